#pragma once
#include "WendleCore/Board/SavedLayout.h"

#include <QWidget>
#include <vector>

namespace wendle {

// The small picture of a layout on its card and its chip: the sections a new
// board starts with as a row of blocks, left to right, each as wide as its
// section is relative to the others and holding a hint of its kind (picture
// tiles, text lines, title bars). Drawn from section kinds and widths alone,
// at an aspect of 1.6; an empty layout shows a pointer over "Drop anything".
class LayoutDiagram : public QWidget {
    Q_OBJECT
public:
    struct Plan {
        SectionKind kind;
        double width;  // in board points; only the ratios count
        bool operator==(const Plan&) const = default;
    };
    using Plans = std::vector<Plan>;
    static constexpr double kAspect = 1.6;

    // The sections of a built-in layout, in order.
    static Plans plansOf(LayoutKind kind);
    // A saved layout's sections by y, then x (0 for none; equal places keep
    // their order), a section without a width counting 500.
    static Plans plansOf(const SavedLayout& layout);
    // The blocks' widths in a diagram `width` wide: the row's share by
    // section width, but never under 8 (the row may then overflow).
    static std::vector<double> blockWidths(const Plans& plans, double width);
    // Draws the diagram filling `area` (its height should be width / 1.6).
    static void paint(QPainter& painter, const QRectF& area, const Plans& plans, const QWidget* colours);

    explicit LayoutDiagram(Plans plans, QWidget* parent = nullptr);
    const Plans& plans() const { return plans_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Plans plans_;
};

}  // namespace wendle
