#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Links/BoardLinks.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/Studio/SettingsWrites.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Writing/WritingSetup.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

// Saving: every change of the boards ends in boardsChanged(), which saves at
// once or, in the live model, once half a second after the first change of a
// burst on the save queue. Going inactive queues the write at once and waits
// for it a moment; quitting waits until it has ended, then deletes stored
// files no board uses. The documents' clean indexes say what the file holds.
namespace wendle {

namespace {

std::vector<Board> plainCopies(const WendleModel::Boards& boards) {
    std::vector<Board> out;
    out.reserve(boards.size());
    for (const auto& b : boards) out.push_back(*b);
    return out;
}

}  // namespace

void WendleModel::waitForSaveQueue() { SaveQueue::pool().waitForDone(); }

void WendleModel::setSaveWait(std::function<void()> waiting) {
    onModelThread();
    saves_->setWaiting(std::move(waiting));
}

WendleModel::SaveState WendleModel::saveState() const {
    onModelThread();
    // Pasted pictures a quit gave up waiting for: the boards name files not yet there.
    if (pictures_->pasted().overdue()) return SaveState::failed;
    SaveState worst = SaveState::saved;
    for (const auto& [scope, document] : documents_) {
        const SaveState state = document->saveState();
        if (state == SaveState::failed) return state;
        if (state == SaveState::waiting) worst = state;
    }
    return worst;
}

std::optional<QString> WendleModel::saveFailure() const {
    onModelThread();
    if (pictures_->pasted().overdue()) return WendleWords::diskDidNotAnswer();
    for (const auto& [scope, document] : documents_)
        if (document->saveState() == SaveState::failed) return document->saveFailure();
    return std::nullopt;
}

void WendleModel::followSaveState() {
    const SaveState now = saveState();
    if (now == announcedSaveState_) return;
    announcedSaveState_ = now;
    announce(Field::saveState);
}

void WendleModel::boardsChanged() {
    onModelThread();
    if (liveLinks_) startLiveLinks();
    if (saveDelay_ <= 0) {
        save();
        return;
    }
    if (saveDue_) return;
    saveDue_ = true;
    after(saveDelay_, [this] { startDelayedSave(); });
}

void WendleModel::startDelayedSave() {
    if (!saveDue_) return;  // a save asked for at once has taken over
    saveDue_ = false;
    queueSave();
}

SaveQueue::Steps WendleModel::documentSteps() const {
    SaveQueue::Steps steps;
    steps.reserve(documents_.size());
    for (const auto& [scope, document] : documents_) steps.emplace_back(document.get(), document->step());
    return steps;
}

void WendleModel::queueSave(SaveQueue::Then then) {
    saveDue_ = false;
    // "Saved" is judged against the last write that ended: one still queued
    // may write a step the boards have left (an undo back meanwhile).
    if (!storage_ || (saveState() == SaveState::saved && saves_->idle())) {
        if (then) then(std::nullopt);
        return;
    }
    saves_->write(storage_, boards_, documentSteps(), std::move(then));
}

void WendleModel::writeThen(std::function<void(std::optional<QString>)> then) {
    onModelThread();
    // Never heard inside the call that ended the write (a wait for the queue).
    SaveQueue::Then heard = [this, then = std::move(then)](const std::optional<QString>& failure) {
        QMetaObject::invokeMethod(this, [then, failure] { then(failure); }, Qt::QueuedConnection);
    };
    if (saveDelay_ > 0) return queueSave(std::move(heard));
    if (storage_ && saveState() != SaveState::saved) save();
    heard(saveFailure());
}

void WendleModel::save() {
    onModelThread();
    if (!storage_) return;
    const SaveQueue::Steps steps = documentSteps();
    try {
        storage_->saveBoards(plainCopies(boards_));
        saveEnded({steps, std::nullopt});
    } catch (const std::exception& e) {
        qCWarning(lcModel) << "saving the boards failed:" << e.what();
        saveEnded({steps, WendleWords::reason(e)});
    }
}

// A save has ended. Its failure is said when saving starts to fail, not again
// while saves keep failing, and not while the store refuses to write over a
// boards file it could not read (which was said at start).
void WendleModel::saveEnded(const SaveQueue::Ended& ended) {
    const bool wasFailing = saveState() == SaveState::failed;
    for (const auto& [document, step] : ended.steps)
        if (document) document->saveEnded(step, ended.failure);
    if (ended.failure && !wasFailing && saveState() == SaveState::failed && !boardsUnread_)
        setProblem(WendleWords::couldNotSave(*ended.failure));
}

void WendleModel::saveNow() {
    onModelThread();
    if (saveDelay_ <= 0) {
        saveDue_ = false;
        saves_->wait(std::nullopt);
        save();
        return;
    }
    queueSave();
    saves_->wait(kInactiveWait);
}

void WendleModel::saveAndWait() {
    onModelThread();
    // The pictures pasted last are written first, within the same limit: one
    // that could not be written takes its card off in this write, and one the
    // disk still holds back fails the save as a write it holds back does.
    const QDeadlineTimer by(std::lround(quitSaveWait_ * 1000));
    if (!pictures_->pasted().finishAll(by)) {
        qCWarning(lcModel) << "pasted pictures were not stored in time; the disk holding the boards does not answer";
        followSaveState();
    }
    if (saveDelay_ <= 0) return saveNow();
    queueSave();
    if (saves_->wait(std::max(0.0, double(by.remainingTime()) / 1000))) return;
    qCWarning(lcModel) << "the boards' write did not end in time; the disk holding them does not answer";
    // Only the documents the file does not hold yet fail: the write under
    // way still ends them once the disk answers.
    SaveQueue::Steps unwritten = documentSteps();
    std::erase_if(unwritten, [](const auto& entry) { return entry.first->saveState() == SaveState::saved; });
    saveEnded({std::move(unwritten), WendleWords::diskDidNotAnswer()});
}

void WendleModel::appDidBecomeActive() { checkOtherMac(); }

void WendleModel::appWillResignActive() { saveNow(); }

void WendleModel::appWillTerminate() {
    videos_->stopCopies();  // a large video copy never holds up quitting
    // A project whose move is under way stays here, unless its listing may
    // already have reached the service: that one stays away, for taking back.
    handoff_->letSendsGo();
    // Pastes still being checked land first: their pictures are then written
    // with the others, which the save below waits for. Photos stored on the
    // picture pool land on their boards before these are saved; one held by a
    // disk that stopped answering does not hold the quit. A logo chosen just
    // before is in the settings' last write.
    const QDeadlineTimer landingsBy(std::lround(quitSaveWait_ * 1000));
    bool landed = clipboard_->finishPastes(landingsBy);
    for (PhotoLandings* landings : {&pictures_->photoLandings(), &shots_->photoLandings(), &budgets_->receiptLandings(),
                                    &links_->photoLandings(), &drops_->documentLandings(),
                                    &documentCards_->documentLandings(), &studio_->logoLandings()})
        landed = landings->finishAll(landingsBy) && landed;
    if (!landed)
        qCWarning(lcModel) << "quitting with photos or documents still being stored, held by a disk that does not "
                              "answer: they are not on their boards, and nothing unused is deleted";
    writing_->finishWrites();  // the writer's address typed last is kept
    sharing_->finishSettingWrites();  // and the share service's
    saveAndWait();
    landed = landed && !pictures_->pasted().overdue();
    if (settingsWrites_) settingsWrites_->finish();  // the file names the logo it keeps
    // With a photo still being stored, what it stored would pass for unused;
    // and the disk that holds it back would hold the look through the store.
    if (landed) removals_->flush();
}

double WendleModel::saveDelay() const {
    onModelThread();
    return saveDelay_;
}

bool WendleModel::saveWaiting() const { return saveState() == SaveState::waiting; }

bool WendleModel::saveFailed() const { return saveState() == SaveState::failed; }

bool WendleModel::liveLinks() const {
    onModelThread();
    return liveLinks_;
}

bool WendleModel::photosInBackground() const {
    onModelThread();
    return photosInBackground_;
}

void WendleModel::giveUpFile(const QString& file) {
    onModelThread();
    if (removals_) removals_->add(file);  // none yet while the features are being made
    pictures_->forget(file);
}

}  // namespace wendle
