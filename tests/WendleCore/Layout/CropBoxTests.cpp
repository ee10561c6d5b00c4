#include "WendleCore/Layout/CropBox.h"
#include "WendleCore/Layout/CropEditing.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

std::vector<double> numbers(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

// Stored crop numbers come from board files: a box reaching past the picture
// is brought back onto it, and one of no size means the whole picture.
TEST(CropBox, StoredNumbersAlwaysGiveABoxOnThePicture) {
    struct Row {
        const char* what;
        std::vector<double> stored;
        std::vector<double> box;
    };
    const std::vector<Row> rows{
        {"a box on the picture stays", {0.1, 0.2, 0.5, 0.6}, {0.1, 0.2, 0.5, 0.6}},
        {"reaching past the right and bottom edges", {0.8, 0.9, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}},
        {"left of and above the picture", {-0.5, -2, 0.3, 0.4}, {0, 0, 0.3, 0.4}},
        {"larger than the picture", {0.2, 0.2, 3, 1.5}, {0, 0, 1, 1}},
        {"no width", {0.2, 0.2, 0, 0.5}, {0, 0, 1, 1}},
        {"a negative height", {0.2, 0.2, 0.5, -0.5}, {0, 0, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(numbers(CropBox::fromStored(row.stored)), row.box);
    }

    // The sheet opened on such a crop shows the box on the picture; a drag
    // keeps it there.
    CropEditing editing(false);
    editing.load(PictureEdits(0, false, std::vector<double>{0.5, 0.5, -0.4, 0.4}), QSizeF(400, 300));
    EXPECT_EQ(numbers(editing.crop()), (std::vector<double>{0, 0, 1, 1}));
    editing.load(PictureEdits(0, false, std::vector<double>{0.9, 0, 0.4, 0.4}), QSizeF(400, 300));
    editing.moveBox(QPointF(100, 0), QSizeF(400, 300));
    EXPECT_EQ(numbers(editing.crop()), (std::vector<double>{0.6, 0, 0.4, 0.4}));
}
