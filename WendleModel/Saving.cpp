#include "Common/Log.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleParts.h"
#include "WendleModel/WendleWords.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

// Saving: every change of the boards ends in boardsChanged(), which saves at
// once or, in the live model, once half a second after the first change of a
// burst on the save queue. Quitting and stepping back wait for the queue and
// save on the spot; quitting then deletes stored files no board uses.
namespace wendle {

namespace {

// The one queue every background write of the boards runs on, for the whole process.
QThreadPool& saveQueue() {
    static QThreadPool* queue = [] {
        auto* pool = new QThreadPool;  // lives as long as the process: writes may be queued at its end
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(-1);
        return pool;
    }();
    return *queue;
}

std::vector<Board> plainCopies(const WendleModel::Boards& boards) {
    std::vector<Board> out;
    out.reserve(boards.size());
    for (const auto& b : boards) out.push_back(*b);
    return out;
}

void addMediaOf(const SavedLayout& layout, std::set<QString>& used) {
    for (const BoardSection& section : layout.sections)
        for (const MediaItem& item : section.items) used.insert(item.file);
    for (const FreeCard& card : layout.free)
        if (card.media) used.insert(card.media->file);
}

}  // namespace

void WendleModel::waitForSaveQueue() { saveQueue().waitForDone(); }

void WendleModel::boardsChanged() {
    onModelThread();
    if (liveLinks_) startLiveLinks();
    if (saveDelay_ <= 0) {
        save();
        return;
    }
    if (saveWaiting_) return;
    saveWaiting_ = true;
    after(saveDelay_, [this] { startDelayedSave(); });
}

void WendleModel::startDelayedSave() {
    if (!saveWaiting_) return;  // a save on the spot has taken over
    saveWaiting_ = false;
    if (!storage_) return;
    const std::uint64_t attempt = ++saveAttempts_;
    auto write = QtConcurrent::run(&saveQueue(), [storage = storage_, boards = boards_,
                                                  failed = queueFailed_]() -> std::optional<QString> {
        try {
            storage->saveBoards(plainCopies(boards));
            return std::nullopt;
        } catch (const std::exception& e) {
            failed->store(true);
            qCWarning(lcModel) << "saving the boards failed:" << e.what();
            return WendleWords::reason(e);
        }
    });
    Tasks::whenFinished<std::optional<QString>>(this, write, [this, attempt](const QFuture<std::optional<QString>>& f) {
        saveEnded(attempt, f.result());
    });
}

void WendleModel::save() {
    onModelThread();
    if (!storage_) return;
    const std::uint64_t attempt = ++saveAttempts_;
    try {
        storage_->saveBoards(plainCopies(boards_));
        saveEnded(attempt, std::nullopt);
    } catch (const std::exception& e) {
        qCWarning(lcModel) << "saving the boards failed:" << e.what();
        saveEnded(attempt, WendleWords::reason(e));
    }
}

// A save has ended. The message is shown once while saves keep failing, and
// not at all for a failure overtaken by a later save that worked.
void WendleModel::saveEnded(std::uint64_t attempt, const std::optional<QString>& failure) {
    if (!failure) {
        lastSaved_ = std::max(lastSaved_, attempt);
        saveProblemShown_ = false;
        return;
    }
    saveFailed_ = true;
    if (attempt < lastSaved_ || saveProblemShown_) return;
    saveProblemShown_ = true;
    setProblem(WendleWords::couldNotSave(*failure));
}

void WendleModel::saveNow() {
    onModelThread();
    saveWaiting_ = false;
    waitForSaveQueue();
    save();
}

void WendleModel::appDidBecomeActive() { checkOtherMac(); }

void WendleModel::appWillResignActive() { saveNow(); }

void WendleModel::appWillTerminate() {
    // Pasted cards name picture files that may still be being written.
    pasted_.finishAll();
    saveNow();
    flushRemovals();
}

std::set<QString> WendleModel::mediaInUse() const {
    std::set<QString> used;
    for (const BoardHandle& b : boards_) used.merge(b->mediaFiles());
    if (settings_.logo) used.insert(settings_.logo->file);
    for (const SavedLayout& layout : layouts_) addMediaOf(layout, used);
    return used;
}

// Video copies are swept only when the boards in memory are all the boards:
// after a load that set the file aside or could not read it, the boards on
// disk may name copies these do not.
bool WendleModel::mayDropVideoCopies() const {
    if (boardsUnread_) return false;
    const auto problem = storage_->loadProblem();
    return !problem || problem->kind != Storage::LoadProblem::Kind::fileSetAside;
}

void WendleModel::flushRemovals() {
    onModelThread();
    if (!storage_ || saveFailed()) return;  // the file may still name what memory no longer does

    const std::set<QString> used = mediaInUse();
    std::set<QString> candidates = pendingRemoval_;
    candidates.merge(storage_->savedThisSession());
    for (const QString& name : candidates) {
        if (used.count(name) || storage_->keptBoardsUse(name)) continue;
        try {
            storage_->removeMedia(name);
        } catch (const std::exception&) {
            Log::passedOver(lcModel(), QStringLiteral("deleting the unused picture %1").arg(name));
        }
    }
    pendingRemoval_.clear();

    if (!mayDropVideoCopies()) return;
    std::set<QString> usedVideos;
    for (const BoardHandle& b : boards_) usedVideos.merge(b->videoCopies());
    for (const SavedLayout& layout : layouts_)
        for (const FreeCard& card : layout.free)
            if (card.video && card.video->copy) usedVideos.insert(*card.video->copy);
    for (const QString& path : storage_->videoCopies()) {
        if (usedVideos.count(path) || storage_->keptBoardsUse(QFileInfo(path).fileName())) continue;
        try {
            storage_->removeVideoCopy(path);
        } catch (const std::exception&) {
            Log::passedOver(lcModel(), QStringLiteral("deleting the unused video copy %1").arg(path));
        }
    }
}

double WendleModel::saveDelay() const {
    onModelThread();
    return saveDelay_;
}

bool WendleModel::saveWaiting() const {
    onModelThread();
    return saveWaiting_;
}

bool WendleModel::saveFailed() const {
    onModelThread();
    return saveFailed_ || queueFailed_->load();
}

bool WendleModel::liveLinks() const {
    onModelThread();
    return liveLinks_;
}

bool WendleModel::photosInBackground() const {
    onModelThread();
    return photosInBackground_;
}

const std::set<QString>& WendleModel::pendingRemoval() const {
    onModelThread();
    return pendingRemoval_;
}

void WendleModel::addPendingRemoval(const QString& name) {
    onModelThread();
    pendingRemoval_.insert(name);
}

}  // namespace wendle
