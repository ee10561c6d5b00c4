#pragma once
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <optional>
#include <vector>

// Layout of the picture sections of a board: rows of equal height, a fixed gap
// between tiles and between rows, pictures in order left to right, top row
// first. Frames are in points from the section content's top-left corner, y
// growing downwards.
//
// Aspects are the pictures' width / height. Real pictures give positive finite
// values; anything else is taken as the nearest usable aspect (not a number:
// a square; zero, negative or huge: held within 1/10000 ... 10000), and a
// result that would still not be finite is given as nothing, so no input makes
// these functions crash, hang or hand back an unusable frame.
namespace wendle::Mosaic {

// Pictures first ... end - 1 (half-open).
struct Range {
    std::int64_t first = 0;
    std::int64_t end = 0;
    bool operator==(const Range&) const = default;
};

// The partition of the pictures, in order, into `count` rows (at least one, at
// most one per picture) whose aspect sums are as equal as possible; ties go to
// the earliest split. A section so large that the search's tables would pass
// about 32 MB (thousands of pictures in hundreds of rows) is split instead
// where the running sum comes nearest each row's share, in bounded memory.
std::vector<Range> rows(const std::vector<double>& aspects, std::int64_t count);

// Pictures flowed like words into `rows` rows of fixed height, followed by
// empty slots filling the rest; nothing when they do not fit.
std::optional<std::vector<QRectF>> fill(const std::vector<double>& aspects, std::int64_t rows, QSizeF size,
                                        double gap);

// Justified rows filling the whole size: one frame per picture.
std::vector<QRectF> layout(const std::vector<double>& aspects, std::int64_t rows, QSizeF size, double gap);

// fill() with the preferred row count, else layout() in grownRows() rows.
std::vector<QRectF> section(const std::vector<double>& aspects, std::int64_t preferred, QSizeF size, double gap);

// Enough rows for a block about 1.6 times as wide as high, at least `preferred`.
std::int64_t grownRows(const std::vector<double>& aspects, std::int64_t preferred);

// The size a section grows to so that its pictures fit; it never shrinks.
// A preferred count below 1 counts as 1.
QSizeF grown(const std::vector<double>& aspects, std::int64_t preferred, double width, double height, double gap);

// A width for a new section of the pictures, between min and max (min wins).
double width(const std::vector<double>& aspects, std::int64_t rows, double height, double min, double max);

// The preferred rows for a number of pictures: one more per 16 beyond 12, 1 ... 6.
std::int64_t rowCount(std::int64_t items, std::int64_t preferred);

}  // namespace wendle::Mosaic
