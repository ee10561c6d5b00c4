// The wrapping layout of the chip rows, over real widgets: what it measures
// for a width (or none) and where it puts each widget.
#include "WendleUI/Small/WrapLayout.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace wendle;

namespace {

// One row of chips and the layout expected of it; `placed` needs a point for each item, in the
// same order, as the test reads both by one index.
struct WrapCase {
    const char* name;
    std::vector<QSize> items;
    std::optional<int> width;
    QSize reported;
    std::vector<QPoint> placed;  // each item's top-left, in a box at the reported size
};

}  // namespace

// Checks each case twice, by measure() on bare sizes and by a layout holding real widgets, so the
// two cannot drift apart.
TEST(WrapLayout, MeasuresAndPlacesAsItWraps) {
    const QSize chip(60, 26);
    const std::vector<WrapCase> cases{
        {"three fit in 200 (132 + 60 = 192), the fourth wraps 32 below", {chip, chip, chip, chip}, 200, {200, 58},
         {{0, 0}, {66, 0}, {132, 0}, {0, 32}}},
        {"no width wraps at 700 and is as wide as the widest line",
         std::vector<QSize>(12, chip), std::nullopt, {9 * 66 + 60, 58},
         {{0, 0}, {66, 0}, {132, 0}, {198, 0}, {264, 0}, {330, 0}, {396, 0}, {462, 0}, {528, 0}, {594, 0}, {0, 32}, {66, 32}}},
        {"a chip wider than the line stands alone and the next starts a line", {chip, {300, 26}, chip}, 200, {200, 90},
         {{0, 0}, {0, 32}, {0, 64}}},
        {"a line is as tall as its tallest chip, all top-aligned", {{60, 20}, {60, 40}, chip}, 130, {130, 72},
         {{0, 0}, {66, 0}, {0, 46}}},
        {"no chips with a width", {}, 200, {200, 0}, {}},
        {"no chips at all", {}, std::nullopt, {0, 0}, {}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget row;
        auto* layout = new WrapLayout(6, &row);
        std::vector<QWidget*> chips;
        for (const QSize& size : c.items) {
            auto* w = new QWidget(&row);
            // A bare QWidget has no size hint of its own; the fixed size is what the layout has to
            // go by.
            w->setFixedSize(size);
            layout->addWidget(w);
            chips.push_back(w);
        }
        EXPECT_EQ(WrapLayout::measure(c.items, c.width, 6), c.reported);
        // A given width is answered through heightForWidth(), none through sizeHint().
        if (c.width) EXPECT_EQ(layout->heightForWidth(*c.width), c.reported.height());
        else EXPECT_EQ(layout->sizeHint(), c.reported);
        EXPECT_TRUE(layout->hasHeightForWidth());
        // The row is never shown, so the chips are placed by this direct call.
        layout->setGeometry(QRect(QPoint(0, 0), c.reported));
        for (std::size_t i = 0; i < chips.size(); ++i) {
            EXPECT_EQ(chips[i]->pos(), c.placed[i]) << "chip " << i;
            EXPECT_EQ(chips[i]->size(), c.items[i]) << "each chip at its own size";
        }
    }
}
