#pragma once
#include "WendleCore/Layout/Geometry.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace wendle {

// The rules of the crop box: a rectangle of fractions (0 to 1) of the shown
// picture, origin at its top left. Drags are given as the pointer's
// translation in points since it went down, with the size the picture is shown
// at; every step of a drag is worked out from the box as it was when the drag
// began. Pure functions; any thread.
namespace CropBox {

// An aspect the box can be held to (width / height); no value is "Free".
struct Choice {
    QString label;
    std::optional<double> value;
};

// The choices for a board picture and for a shot's frame, in the order shown.
const std::vector<Choice>& pictureChoices();
const std::vector<Choice>& frameChoices();

// Neither side of a dragged box gets smaller than this.
inline constexpr double kSmallest = 0.04;
// A box within this of every edge counts as the whole picture.
inline constexpr double kWholeSlack = 0.001;
// A stored crop matches a choice when their aspects differ by less than this part.
inline constexpr double kMatch = 0.02;

Rect whole();
bool isWhole(const Rect& box);

// The largest centred box of `ratio` on a picture of `pixels`.
Rect centred(QSizeF pixels, double ratio);

// The box moved by the translation, kept on the picture; its size never changes.
Rect moved(const Rect& start, QPointF translation, QSizeF shown);

// Corner 0 top left, 1 top right, 2 bottom left, 3 bottom right, dragged by the
// translation while the opposite corner stays put. The box keeps to the side of
// that corner it started on, stays on the picture, and when `ratio` is given
// keeps that aspect in the picture's pixels.
Rect cornerDragged(int corner, const Rect& start, QPointF translation, QSizeF shown, QSizeF pixels,
                   std::optional<double> ratio);

// Quarter turns clockwise after turning by `by`, kept in 0 to 3.
int turned(int turns, int by);

// The aspect a shot frame starts at: 4:5 for an upright picture, else 5:4
// (also for no picture and a square one).
double startRatio(std::optional<QSizeF> pixels);

// The first fixed frame choice whose aspect is within kMatch of the box's
// aspect in the picture's pixels; none when no choice is that close.
std::optional<double> matchedFrameChoice(QSizeF pixels, const Rect& box);

// The index of the choice shown as picked for `ratio`: the first with that
// value, else the first without a value, else 0.
std::size_t chosenIndex(const std::vector<Choice>& choices, std::optional<double> ratio);

// The size the picture is drawn at to fit the area, aspect kept (it may grow).
QSizeF fitted(QSizeF pixels, QSizeF area);

// The box from stored crop numbers, by PictureEdits::soundCrop's rules (the
// rules a board's crop is read by): the whole picture when there is no sound
// crop, a box reaching past the picture moved onto it.
Rect fromStored(const std::optional<std::vector<double>>& crop);

}  // namespace CropBox
}  // namespace wendle
