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

int PictureEdits::quarterTurns() const { return turns > 0 ? static_cast<int>(turns % 4) : 0; }

bool PictureEdits::sideways() const { return quarterTurns() % 2 == 1; }

double PictureEdits::aspect(double a) const {
    if (sideways()) a = 1 / std::max(a, 0.0001);
    if (crop && crop->size() == 4 && (*crop)[3] > 0) a = a * (*crop)[2] / (*crop)[3];
    return a;
}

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
    return JsonRecord::read<PictureEdits>(j, pictureEditsFields);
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
