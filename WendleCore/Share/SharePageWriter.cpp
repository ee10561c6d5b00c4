/*
 * Gathers the elements and media of one page and leaves out what has numbers that are not finite.
 * A builder asks picture() or video() for a key, puts it in its element and then calls add().
 * Elements keep the order of the calls, while the first media entry under a key stays. Taking the
 * elements or the media moves them out, so that comes last.
 */
#include "WendleCore/Share/SharePageWriter.h"

#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcSharePage, "wendle.share.page")

namespace wendle {

namespace {

bool finiteEdits(const PictureEdits& edits) {
    if (!edits.crop) return true;
    for (const double v : *edits.crop)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

void SharePageWriter::add(ShareElement element) {
    for (const double v : {element.x, element.y, element.w, element.h, element.z})
        if (!std::isfinite(v)) {
            const std::string_view kind = JsonKit::nameOf(ShareElement::kindNames, element.kind);
            qCWarning(lcSharePage) << "left out of the page: an element of kind"
                                   << QLatin1String(kind.data(), qsizetype(kind.size())) << "whose geometry is not finite";
            return;
        }
    elements_.push_back(std::move(element));
}

std::optional<QString> SharePageWriter::picture(const MediaItem& item) {
    auto made = pictureEntry(item);
    if (!made) return std::nullopt;
    // A later item with the same key adds nothing and just gets the key back.
    if (!media_.count(made->first)) media_.emplace(made->first, std::move(made->second));
    return made->first;
}

std::optional<std::pair<QString, ShareMedia>> SharePageWriter::pictureEntry(const MediaItem& item) {
    if (item.file.isEmpty()) return std::nullopt;
    if (!std::isfinite(item.aspect) || (item.edits && !finiteEdits(*item.edits))) {
        qCWarning(lcSharePage) << "left out of the page: a picture whose aspect or crop is not finite";
        return std::nullopt;
    }
    // Edits that change nothing count as no edits, so such an item shares the key and entry of the
    // untouched picture, while a cropped one gets its own.
    const bool edited = item.edits && !item.edits->isNone();
    const QString key = QStringLiteral("m:") + item.file + (edited ? QStringLiteral("|") + item.edits->key() : QString());
    ShareMedia entry(item.isLoop ? ShareMedia::Kind::loop : ShareMedia::Kind::picture, item.file, item.aspect,
                     std::nullopt, std::nullopt);
    if (edited) entry.edits = item.edits;
    return std::pair{key, std::move(entry)};
}

std::optional<QString> SharePageWriter::video(const HeroVideo& video) {
    if (video.path.isEmpty()) return std::nullopt;
    if (!std::isfinite(video.aspect)) {
        qCWarning(lcSharePage) << "left out of the page: a video whose aspect is not finite";
        return std::nullopt;
    }
    const QString file = video.fileWithin(videosFolder_);
    QString key = ShareMedia::videoName(video.path);
    // Another film under a path already on the page (the clips of two camera
    // cards share a name), played from its own copy: keyed by that copy.
    if (const auto listed = media_.find(key); listed != media_.end() && listed->second.source != file)
        key = ShareMedia::videoName(file);
    if (!media_.count(key))
        media_.emplace(key, ShareMedia(ShareMedia::Kind::video, file, video.aspect, std::nullopt, std::nullopt));
    return key;
}

}  // namespace wendle
