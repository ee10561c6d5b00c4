#pragma once
#include "VeskarApp/Wendle/SamplePictures.h"

#include <QRectF>
#include <array>

class QPainter;

// Draws the sample board at its design size, 1160 × 560 points, from the top
// left: the title, then four columns (hero reference with its goal and
// deliverables, twelve visual references, the logistics table, the moodboard).
// Its colours are fixed light ones, whatever the desktop's appearance.
class SampleBoardPainter {
public:
    static constexpr double designWidth = 1160;
    static constexpr double designHeight = 560;

    // Where the parts go, in design points.
    struct Layout {
        double columnsTop = 0;
        QRectF hero;
        QRectF goal;
        QRectF deliverables;
        std::array<QRectF, 12> visual;
        QRectF logistics;  // the whole table, its lines included
        std::array<QRectF, 5> logisticsRows;
        std::array<QRectF, 7> moodboard;
    };
    static Layout layout();
    // The logistics rows' heights: 420 points shared by their weights.
    static std::array<double, 5> logisticsRowHeights();
    // The board's paper and ink.
    static QColor paper();
    static QColor ink();

    explicit SampleBoardPainter(const SamplePictures& pictures) : pictures_(pictures) {}
    void paint(QPainter& painter) const;

private:
    void paintFirstColumn(QPainter& painter, const Layout& at) const;
    void paintVisualReferences(QPainter& painter, const Layout& at) const;
    void paintLogistics(QPainter& painter, const Layout& at) const;
    void paintMoodboard(QPainter& painter, const Layout& at) const;

    const SamplePictures& pictures_;
};
