#pragma once
#include "VeskarApp/Wendle/SamplePictures.h"

#include <QSizeF>
#include <QString>
#include <QWidget>

// A fixed picture of a planning board for people who have not used the
// planning area yet: the board's design, 1160 × 560 points, scaled as a whole
// to the width asked for, in light colours whatever the appearance, inside a
// rounded frame with a faint border. It has no model and takes no input; to
// assistive tools it is one element with one label.
class SampleBoard : public QWidget {
    Q_OBJECT
public:
    static inline const QString accessibleLabel = QStringLiteral(
        "A sample board: hero reference, goal, deliverables, visual references, logistics and moodboard");

    explicit SampleBoard(double width, QWidget* parent = nullptr);
    SampleBoard(double width, const SamplePictures& pictures, QWidget* parent = nullptr);
    // The board's size at a width: the design's proportions.
    static QSizeF sizeFor(double width);
    double boardWidth() const { return width_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double width_;
    const SamplePictures& pictures_;
};
