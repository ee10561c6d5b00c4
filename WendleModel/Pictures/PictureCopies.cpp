/*
 * Keeps images in a map sorted by key beside a running cost total; a counter raised on each keep
 * or hit orders eviction.
 */
#include "WendleModel/Pictures/PictureCopies.h"

#include <algorithm>
#include <vector>

namespace wendle {

std::optional<QImage> PictureCopies::lookup(const QString& key) {
    const auto it = kept_.find(key);
    if (it == kept_.end()) return std::nullopt;
    it->second.used = ++clock_;
    return it->second.image;
}

void PictureCopies::keep(const QImage& image, const QString& key, qint64 cost) {
    // A replaced copy's cost comes off first, or it would count twice.
    if (const auto old = kept_.find(key); old != kept_.end()) total_ -= old->second.cost;
    kept_[key] = Entry{image, cost, ++clock_};
    total_ += cost;
    if (total_ <= kLimit) return;

    std::vector<std::pair<qint64, QString>> byUse;
    for (const auto& [k, entry] : kept_)
        if (k != key) byUse.emplace_back(entry.used, k);
    std::sort(byUse.begin(), byUse.end());
    // With 450 MB kept, adding 100 MB evicts from the oldest until at least 50 MB is gone.
    for (const auto& [used, k] : byUse) {
        if (total_ <= kLimit) break;
        total_ -= kept_[k].cost;
        kept_.erase(k);
    }
}

void PictureCopies::forget(const QString& file) {
    // The bar keeps "a.jpg" from matching keys of "a.jpg2".
    const QString prefix = file + u'|';
    for (auto it = kept_.lower_bound(prefix); it != kept_.end() && it->first.startsWith(prefix);) {
        total_ -= it->second.cost;
        it = kept_.erase(it);
    }
}

}  // namespace wendle
