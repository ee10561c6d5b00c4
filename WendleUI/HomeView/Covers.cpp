#include "WendleUI/HomeView/Covers.h"

#include <algorithm>

namespace wendle {

Covers::Covers(WendleModel& model, QObject* parent) : QObject(parent), model_(model) {}

std::optional<PictureCopy> Covers::copyFor(const MediaItem& item, QSizeF box) {
    if (auto copy = model_.pictureCopy(item, box)) return copy;
    // The stored picture is small enough itself: its smallest copy stands in,
    // so that nothing is decoded here.
    if (model_.uncopied().count(item.file)) return std::nullopt;
    const bool edited = item.edits && !item.edits->isNone();
    const auto size = model_.pixelSize(item.file, !edited);
    if (!size) return std::nullopt;
    PictureCopy copy;
    copy.file = item.file;
    if (edited) copy.edits = item.edits;
    copy.step = PictureCopy::steps.front();
    copy.longest = std::max(size->width(), size->height());
    return copy;
}

QImage Covers::image(const MediaItem& item, QSizeF box) {
    const auto copy = copyFor(item, box);
    if (!copy) return {};
    const QString key = copy->key();
    if (const auto kept = model_.copies().lookup(key)) return *kept;
    if (!pending_.count(key)) {
        pending_.insert(key);
        Tasks::afterDone(this, model_.makeCopy(*copy), [this, key] {
            pending_.erase(key);
            emit landed();
        });
    }
    if (const auto near = model_.nearestCopy(*copy)) return *near;
    return {};
}

}  // namespace wendle
