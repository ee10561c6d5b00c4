#include "WendleCore/Board/MediaItem.h"

#include "Common/NumberText.h"
#include "Common/Text.h"

#include <algorithm>

namespace wendle {

PictureEdits::PictureEdits(std::int64_t turns, bool flipped, std::optional<std::vector<double>> crop)
    : turns(turns & 3), flipped(flipped), crop(std::move(crop)) {}

bool PictureEdits::isNone() const { return turns == 0 && !flipped && !crop; }

double PictureEdits::aspect(double a) const {
    // A negative odd count read from a file does not turn the picture.
    if (turns > 0 && turns % 2 == 1) a = 1 / std::max(a, 0.0001);
    if (crop && crop->size() == 4 && (*crop)[3] > 0) a = a * (*crop)[2] / (*crop)[3];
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

JsonKit::Json PictureEdits::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["turns"] = turns;
    j["flipped"] = flipped;
    JsonKit::putOptional(j, "crop", crop);
    return j;
}

PictureEdits PictureEdits::fromJson(const JsonKit::Json& j) {
    PictureEdits e;
    e.turns = JsonKit::require<std::int64_t>(j, "turns");
    e.flipped = JsonKit::require<bool>(j, "flipped");
    e.crop = JsonKit::optional<std::vector<double>>(j, "crop");
    return e;
}

MediaItem::MediaItem(QUuid id, QString file, double aspect, std::optional<double> time, bool isLoop)
    : id(id), file(std::move(file)), aspect(aspect), time(time), isLoop(isLoop) {}

bool MediaItem::operator==(const MediaItem& o) const {
    const bool sameCaption = caption.has_value() == o.caption.has_value() && (!caption || Text::same(*caption, *o.caption));
    return id == o.id && Text::same(file, o.file) && aspect == o.aspect && time == o.time && isLoop == o.isLoop &&
           sameCaption && edits == o.edits;
}

JsonKit::Json MediaItem::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["id"] = JsonKit::uuid(id);
    j["file"] = JsonKit::text(file);
    j["aspect"] = aspect;
    JsonKit::putOptional(j, "time", time);
    j["isLoop"] = isLoop;
    JsonKit::putOptional(j, "caption", caption);
    JsonKit::putOptional(j, "edits", edits);
    return j;
}

MediaItem MediaItem::fromJson(const JsonKit::Json& j) {
    MediaItem m;
    m.id = JsonKit::require<QUuid>(j, "id");
    m.file = JsonKit::require<QString>(j, "file");
    m.aspect = JsonKit::require<double>(j, "aspect");
    m.time = JsonKit::optional<double>(j, "time");
    m.isLoop = JsonKit::require<bool>(j, "isLoop");
    m.caption = JsonKit::optional<QString>(j, "caption");
    m.edits = JsonKit::optional<PictureEdits>(j, "edits");
    return m;
}

}  // namespace wendle
