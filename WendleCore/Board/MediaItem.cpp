/*
 * Works out a picture's shape from its edits, brings a crop read from a board back onto the
 * picture, and maps edits and pictures to and from JSON. Edits read by PictureEdits::fromJson() go
 * through soundCrop() before aspect(), unedited() or key() see them. The two aspect methods undo
 * each other, so their steps run in opposite orders. heldAspect() limits a finished aspect for
 * drawing and leaves the stored one alone.
 */
#include "WendleCore/Board/MediaItem.h"

#include "Common/JsonRecord.h"
#include "Common/NumberText.h"
#include "Common/Text.h"

#include <algorithm>
#include <cmath>

namespace wendle {

PictureEdits::PictureEdits(std::int64_t turns, bool flipped, std::optional<std::vector<double>> crop)
    : turns(turns & 3), flipped(flipped), crop(std::move(crop)) {}

bool PictureEdits::isNone() const { return turns == 0 && !flipped && !crop; }

// A negative count is caught first because % keeps its sign in C++: -1 % 4 is -1, which is no
// count of turns.
int PictureEdits::quarterTurns() const { return turns > 0 ? static_cast<int>(turns % 4) : 0; }

bool PictureEdits::sideways() const { return quarterTurns() % 2 == 1; }

// The turn comes before the crop, whose fractions are of the turned picture. A stored 1.5 with one
// turn becomes 0.667, and a crop 0.5 wide and 1 high makes that 0.333. The floor of 0.0001 keeps
// an aspect of 0 from dividing by zero.
double PictureEdits::aspect(double a) const {
    if (sideways()) a = 1 / std::max(a, 0.0001);
    if (crop && crop->size() == 4 && (*crop)[3] > 0) a = a * (*crop)[2] / (*crop)[3];
    return a;
}

// Takes the crop off first, then the turn: 0.333 * 1 / 0.5 is 0.667, which turned back is 1.5.
double PictureEdits::unedited(double a) const {
    if (crop && crop->size() == 4 && (*crop)[2] > 0 && (*crop)[3] > 0) a = a * (*crop)[3] / (*crop)[2];
    if (sideways()) a = 1 / std::max(a, 0.0001);
    return a;
}

QString PictureEdits::key() const {
    QString k = QStringLiteral("t") + QString::number(turns) + QStringLiteral("f") +
                (flipped ? QStringLiteral("1") : QStringLiteral("0"));
    if (crop) {
        QStringList parts;
        for (double v : *crop) parts.push_back(NumberText::fixed(v, 4));
        k += QStringLiteral(":") + parts.join(u',');
    }
    return k;
}

constexpr auto pictureEditsFields = JsonRecord::fields(
    JsonRecord::field("turns", &PictureEdits::turns),
    JsonRecord::field("flipped", &PictureEdits::flipped),
    JsonRecord::field("crop", &PictureEdits::crop));

JsonKit::Json PictureEdits::toJson() const {
    return JsonRecord::write(*this, pictureEditsFields);
}

PictureEdits PictureEdits::fromJson(const JsonKit::Json& j) {
    PictureEdits edits = JsonRecord::read<PictureEdits>(j, pictureEditsFields);
    edits.crop = soundCrop(edits.crop);
    return edits;
}

std::optional<std::vector<double>> PictureEdits::soundCrop(const std::optional<std::vector<double>>& crop) {
    if (!crop || crop->size() != 4) return std::nullopt;
    // A NaN in x or y would come out of std::clamp() unchanged. An infinite width passes here and
    // is cut to 1 below.
    if (!std::all_of(crop->begin(), crop->end(), [](double v) { return !std::isnan(v); })) return std::nullopt;
    const double w = (*crop)[2], h = (*crop)[3];
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    // Rounding may leave a box drawn on the picture a hair past its edge: that
    // box is on the picture and stays as it is.
    constexpr double kHair = 1e-9;
    const auto onPicture = [](double start, double size) { return start >= 0 && size <= 1 && start + size <= 1 + kHair; };
    if (onPicture((*crop)[0], w) && onPicture((*crop)[1], h)) return crop;
    // The size is cut first, so that 1 - width is never below 0 and std::clamp() gets a valid
    // range. With x 0.8 and width 0.5 the box moves to x 0.5; a width of 1.2 becomes 1 at x 0.
    const double width = std::min(w, 1.0), height = std::min(h, 1.0);
    return std::vector<double>{std::clamp((*crop)[0], 0.0, 1 - width), std::clamp((*crop)[1], 0.0, 1 - height), width,
                               height};
}

double heldAspect(double aspect, double otherwise) {
    constexpr double kNarrowest = 0.05;
    constexpr double kWidest = 20;
    return std::isfinite(aspect) && aspect > 0 ? std::clamp(aspect, kNarrowest, kWidest) : otherwise;
}

double MediaItem::shownAspect(double aspect) { return heldAspect(aspect, 4.0 / 3.0); }

MediaItem::MediaItem(QUuid id, QString file, double aspect, std::optional<double> time, bool isLoop)
    : id(id), file(std::move(file)), aspect(aspect), time(time), isLoop(isLoop) {}

bool MediaItem::operator==(const MediaItem& o) const {
    // Whether both have a caption is settled first, so *o.caption is read only when it holds one.
    const bool sameCaption = caption.has_value() == o.caption.has_value() && (!caption || Text::same(*caption, *o.caption));
    return id == o.id && Text::same(file, o.file) && aspect == o.aspect && time == o.time && isLoop == o.isLoop &&
           sameCaption && edits == o.edits;
}

constexpr auto mediaItemFields = JsonRecord::fields(
    JsonRecord::field("id", &MediaItem::id),
    JsonRecord::field("file", &MediaItem::file),
    JsonRecord::field("aspect", &MediaItem::aspect),
    JsonRecord::field("time", &MediaItem::time),
    JsonRecord::field("isLoop", &MediaItem::isLoop),
    JsonRecord::field("caption", &MediaItem::caption),
    JsonRecord::field("edits", &MediaItem::edits));

JsonKit::Json MediaItem::toJson() const {
    return JsonRecord::write(*this, mediaItemFields);
}

MediaItem MediaItem::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<MediaItem>(j, mediaItemFields);
}

}  // namespace wendle
