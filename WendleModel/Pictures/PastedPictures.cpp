/*
 * Keeps pasted pictures readable from memory while a pool writes them to the store in batches.
 * Each batch is shared by the batch list, the entries of its pictures and the finishing callback,
 * and it leaves through one landing step, reached from that callback or from the wait at quitting,
 * whichever comes first.
 */
#include "WendleModel/Pictures/PastedPictures.h"

#include "Common/Log.h"
#include "Common/Tasks.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>

namespace wendle {

PastedPictures::~PastedPictures() {
    for (const auto& batch : batches_)
        if (!batch->overdue) batch->written.waitForFinished();
}

void PastedPictures::store(const std::shared_ptr<Storage>& storage, std::vector<Picture> pictures, QObject* owner,
                           Landed landed) {
    if (pictures.empty()) return;
    auto batch = std::make_shared<Batch>();
    batch->landed = std::move(landed);
    for (const Picture& p : pictures) {
        batch->names.push_back(p.name);
        pending_[p.name] = {p.bytes, batch};
    }
    // Holds the storage itself, not this object. Exceptions become false here, so one failed write
    // marks its own picture and the others still give their results.
    const std::function<bool(const Picture&)> write = [storage](const Picture& p) {
        try {
            storage->saveMediaAs(p.name, p.bytes);
            return true;
        } catch (const std::exception& e) {
            Log::passedOver(lcModel(), QStringLiteral("storing a pasted picture: %1").arg(QString::fromUtf8(e.what())));
            return false;
        }
    };
    batch->written = QtConcurrent::mapped(&PictureReading::pool(), std::move(pictures), write);
    batches_.push_back(batch);
    Tasks::whenFinished<bool>(owner, batch->written, [this, batch](const QFuture<bool>&) { land(batch); });
}

std::optional<QByteArray> PastedPictures::bytes(const QString& name) const {
    const auto it = pending_.find(name);
    if (it == pending_.end()) return std::nullopt;
    return it->second.first;
}

std::optional<QFuture<void>> PastedPictures::writing(const QString& name) const {
    const auto it = pending_.find(name);
    if (it == pending_.end()) return std::nullopt;
    // This is the future of the whole batch, so a waiter also waits for the pictures pasted along
    // with this one.
    return QFuture<void>(it->second.second->written);
}

bool PastedPictures::finishAll(QDeadlineTimer until) {
    // A copy, because landing erases from the list being walked.
    const auto batches = batches_;
    if (!batches.empty() && finishWait_) finishWait_();
    bool all = true;
    for (const auto& batch : batches) {
        // All batches share the one deadline; a slow batch uses up the time of those after it.
        if (Tasks::finishedBy(batch->written, until)) {
            land(batch);
        } else {
            batch->overdue = true;
            all = false;
        }
    }
    return all;
}

bool PastedPictures::overdue() const {
    return std::any_of(batches_.begin(), batches_.end(), [](const auto& batch) { return batch->overdue; });
}

void PastedPictures::land(const std::shared_ptr<Batch>& batch) {
    const auto at = std::find(batches_.begin(), batches_.end(), batch);
    if (at == batches_.end()) return;  // landed already
    batches_.erase(at);
    std::set<QString> failed;
    for (std::size_t i = 0; i < batch->names.size(); ++i) {
        const int index = static_cast<int>(i);
        // Results keep the order of the names, so result 2 belongs to name 2. A run that ended
        // early has fewer results, and a name without one counts as failed.
        if (index >= batch->written.resultCount() || !batch->written.resultAt(index)) failed.insert(batch->names[i]);
        pending_.erase(batch->names[i]);
    }
    if (batch->landed) batch->landed(failed);
    // The batch has left the list by now, so this looks at the others: of two overdue batches,
    // only the second to land makes the call.
    if (batch->overdue && !overdue() && overdueLanded_) overdueLanded_();
}

}  // namespace wendle
