#include "WendleUI/HomeView/Covers.h"

#include <algorithm>

namespace wendle {

Covers::Covers(WendleModel& model, QObject* parent) : QObject(parent), model_(model) {}

std::optional<PictureCopy> Covers::copyFor(const MediaItem& item, QSizeF box) {
    if (auto copy = model_.pictures().pictureCopy(item, box)) return copy;
    // No step serves: the stored picture is small enough itself, or the box
    // needs more than the largest step. Either way the whole picture is shown,
    // read as a copy of its own size so that nothing is decoded here (a small
    // one under the smallest step's name, as it always was).
    if (model_.pictures().uncopied().count(item.file)) return std::nullopt;
    const bool edited = item.edits && !item.edits->isNone();
    const auto size = model_.pictures().pixelSize(item.file, !edited);
    if (!size) {
        // Its header is read off this thread; then the copy asked for now is made.
        if (const auto measuring = model_.pictures().measuring(item.file); measuring && !measuring_.count(item.file)) {
            measuring_.emplace(item.file, std::make_pair(item, box));
            Tasks::afterDone(this, *measuring, [this, file = item.file] {
                const auto asked = measuring_.extract(file);
                image(asked.mapped().first, asked.mapped().second);
                emit landed();
            });
        }
        return std::nullopt;
    }
    PictureCopy copy;
    copy.file = item.file;
    if (edited) copy.edits = item.edits;
    copy.longest = std::max(size->width(), size->height());
    copy.step = std::max(copy.longest, PictureCopy::steps.front());
    return copy;
}

QImage Covers::image(const MediaItem& item, QSizeF box) {
    const auto copy = copyFor(item, box);
    if (!copy) return {};
    const QString key = copy->key();
    if (const auto kept = model_.pictures().copies().lookup(key)) return *kept;
    if (!pending_.count(key)) {
        pending_.insert(key);
        Tasks::afterDone(this, model_.pictures().makeCopy(*copy), [this, key] {
            pending_.erase(key);
            emit landed();
        });
    }
    if (const auto near = model_.pictures().nearestCopy(*copy)) return *near;
    return {};
}

}  // namespace wendle
