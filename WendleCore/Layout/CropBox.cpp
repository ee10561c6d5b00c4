/*
 * Does the arithmetic of a crop box held as fractions of the shown picture. Pointer translations
 * are divided by the shown size to become fractions, while aspects are worked out in the picture's
 * pixels, since equal fractions are equal lengths only on a square picture. The functions keep no
 * state between calls: a drag passes in its starting box each time.
 */
#include "WendleCore/Layout/CropBox.h"

#include "WendleCore/Board/MediaItem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace wendle::CropBox {

// Built on the first call and kept for the rest of the program, so callers may hold on to the
// reference.
const std::vector<Choice>& pictureChoices() {
    static const std::vector<Choice> choices{
        {QStringLiteral("Free"), std::nullopt}, {QStringLiteral("1:1"), 1.0},      {QStringLiteral("4:5"), 0.8},
        {QStringLiteral("3:2"), 1.5},           {QStringLiteral("16:9"), 16.0 / 9}, {QStringLiteral("9:16"), 0.5625},
    };
    return choices;
}

const std::vector<Choice>& frameChoices() {
    static const std::vector<Choice> choices{
        {QStringLiteral("4:5"), 0.8},      {QStringLiteral("5:4"), 1.25},   {QStringLiteral("4:3"), 4.0 / 3},
        {QStringLiteral("16:9"), 16.0 / 9}, {QStringLiteral("1:1"), 1.0},    {QStringLiteral("9:16"), 0.5625},
        {QStringLiteral("Free"), std::nullopt},
    };
    return choices;
}

Rect whole() { return Rect(0, 0, 1, 1); }

bool isWhole(const Rect& box) {
    return box.x <= kWholeSlack && box.y <= kWholeSlack && box.width >= 1 - kWholeSlack &&
           box.height >= 1 - kWholeSlack;
}

// Both pixel sides and the ratio must be above zero. For 1600 x 900 and ratio 1, the picture is
// wider than the box, so the height is full, the width is 900 / 1600 = 0.5625 and x is 0.21875.
Rect centred(QSizeF pixels, double ratio) {
    const double a = pixels.width() / pixels.height();
    const double w = a / ratio > 1 ? ratio / a : 1;
    const double h = a / ratio > 1 ? 1 : a / ratio;
    return Rect((1 - w) / 2, (1 - h) / 2, w, h);
}

// A box 0.2 wide at x 0.7, moved 60 points on a picture shown 200 wide, would reach x 1.0 and is
// held at 0.8, its right side on the picture's edge.
Rect moved(const Rect& start, QPointF t, QSizeF shown) {
    const double x = start.x + t.x() / shown.width();
    const double y = start.y + t.y() / shown.height();
    return Rect(std::min(1 - start.width, std::max(0.0, x)), std::min(1 - start.height, std::max(0.0, y)),
                start.width, start.height);
}

namespace {

// The size held to `ratio` in pixels, within the room beside the anchor.
std::pair<double, double> heldSize(double w, double h, double roomW, double roomH, QSizeF pixels, double ratio) {
    const double a = pixels.width() / std::max(pixels.height(), 1.0);
    // The height fraction that goes with this width. On a 2:1 picture with ratio 1, a width of 0.4
    // needs a height of 0.8. A width of 0.6 would need 1.2, more than the picture has, so the
    // height leads instead: 0.3 gives a width of 0.15.
    const double hw = a * w / ratio;
    std::pair<double, double> size = hw <= 1 ? std::pair{w, hw} : std::pair{h * ratio / a, h};
    // Each limit shrinks both sides together to keep the aspect. The height check can only make
    // the width smaller, so it doesn't undo the width check.
    if (size.first > roomW) size = {roomW, a * roomW / ratio};
    if (size.second > roomH) size = {ratio * roomH / a, roomH};
    return size;
}

}  // namespace

Rect cornerDragged(int corner, const Rect& s, QPointF t, QSizeF shown, QSizeF pixels, std::optional<double> ratio) {
    const bool left = corner % 2 == 0, top = corner < 2;
    // The opposite corner, which the new size is measured from.
    const double ax = left ? s.x + s.width : s.x;
    const double ay = top ? s.y + s.height : s.y;
    const double mx = std::clamp((left ? s.x : s.x + s.width) + t.x() / shown.width(), 0.0, 1.0);
    const double my = std::clamp((top ? s.y : s.y + s.height) + t.y() / shown.height(), 0.0, 1.0);
    double w = std::max(std::abs(mx - ax), kSmallest);
    double h = std::max(std::abs(my - ay), kSmallest);
    // The room between the fixed corner and the picture's edge on the side the box lies.
    const double roomW = left ? ax : 1 - ax;
    const double roomH = top ? ay : 1 - ay;
    if (!ratio) {
        if (!left) w = std::min(w, roomW);
        if (!top) h = std::min(h, roomH);
    } else {
        std::tie(w, h) = heldSize(w, h, roomW, roomH, pixels, *ratio);
    }
    const double x = std::max(0.0, left ? ax - w : ax);
    const double y = std::max(0.0, top ? ay - h : ay);
    return Rect(x, y, std::min(1.0, w), std::min(1.0, h));
}

// In C++ the remainder of a negative number is negative or zero: from 0 turned by -1 it is -1,
// adding 4 gives 3, and the second remainder brings 4 back to 0.
int turned(int turns, int by) { return ((turns + by) % 4 + 4) % 4; }

double startRatio(std::optional<QSizeF> pixels) {
    if (!pixels) return 1.25;
    return pixels->width() / std::max(pixels->height(), 1.0) < 1 ? 0.8 : 1.25;
}

std::optional<double> matchedFrameChoice(QSizeF pixels, const Rect& box) {
    // Written as negated comparisons so that a NaN height also ends here, before the division.
    if (!(box.height > 0) || !(pixels.height() > 0)) return std::nullopt;
    // On a 1000 x 800 picture, a box 0.8 wide and 1 high is 800 x 800 pixels, so r is 1 and the
    // 1:1 choice matches.
    const double r = pixels.width() * box.width / (pixels.height() * box.height);
    for (const Choice& choice : frameChoices())
        if (choice.value && std::abs(*choice.value / r - 1) < kMatch) return choice.value;
    return std::nullopt;
}

std::size_t chosenIndex(const std::vector<Choice>& choices, std::optional<double> ratio) {
    // Compared exactly, with two empty values equal, so no ratio finds "Free" at this step. A
    // ratio outside the list falls through to the next search.
    const auto same = std::find_if(choices.begin(), choices.end(), [&](const Choice& c) { return c.value == ratio; });
    if (same != choices.end()) return std::size_t(same - choices.begin());
    const auto free = std::find_if(choices.begin(), choices.end(), [](const Choice& c) { return !c.value; });
    return free != choices.end() ? std::size_t(free - choices.begin()) : 0;
}

QSizeF fitted(QSizeF pixels, QSizeF area) {
    const double sx = pixels.width() > 0 ? area.width() / pixels.width() : area.width();
    const double sy = pixels.height() > 0 ? area.height() / pixels.height() : area.height();
    // The smaller scale lets both sides fit: 1000 x 500 in 400 x 400 has scales 0.4 and 0.8 and is
    // drawn at 400 x 200.
    const double scale = std::min(sx, sy);
    return QSizeF(pixels.width() * scale, pixels.height() * scale);
}

Rect fromStored(const std::optional<std::vector<double>>& crop) {
    // A board's edits come with their crop made sound where they were read;
    // edits made here go through the same rules, so the box is on the picture.
    const auto box = PictureEdits::soundCrop(crop);
    return box ? Rect((*box)[0], (*box)[1], (*box)[2], (*box)[3]) : whole();
}

}  // namespace wendle::CropBox
