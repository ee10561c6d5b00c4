/*
 * Answers plain reads of the model's state and passes small requests on to the feature objects
 * that do the work. The setters store through publish together with the field they change, and
 * announce sends the signals for a field. Nearly all methods call onModelThread before they touch
 * state. Several getters return references to the live members, so a caller that needs the old
 * value across a change must copy it first.
 */
#include "WendleModel/Briefs/BoardBriefs.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/Phones/PhoneTicks.h"

#include <QPointer>

Q_LOGGING_CATEGORY(lcModel, "wendle.model")

namespace wendle {

// The signal naming the field goes out first, then the general one for listeners that follow the
// model as a whole.
void WendleModel::announce(Field field) {
    emit changed(field);
    emit modelChanged();
}

Date WendleModel::now() const { return clock_.now(); }

// Both functions hold the bare model pointer, so the returned clock must not be called once the
// model is gone. Wakes already scheduled are covered by after().
WendleModel::Clock WendleModel::clock() {
    return {[this] { return now(); }, [this](double seconds, std::function<void()> wake) { after(seconds, std::move(wake)); }};
}

void WendleModel::after(double seconds, std::function<void()> wake) {
    // The guarded pointer turns null when the model is destroyed, so a wake that comes due later
    // is dropped instead of running on state that no longer exists.
    QPointer<WendleModel> self(this);
    clock_.after(seconds, [self, wake = std::move(wake)] {
        if (self) wake();
    });
}

const WendleModel::Boards& WendleModel::boards() const {
    onModelThread();
    return boards_;
}

// A full copy, which the caller may change without touching the list; boardHandle shares the board
// and spares the copy.
std::optional<Board> WendleModel::board(const QUuid& id) const {
    const BoardHandle b = boardHandle(id);
    if (!b) return std::nullopt;
    return *b;
}

// Walks the list and takes the first match. The handle keeps its board alive even after the list
// has been replaced.
WendleModel::BoardHandle WendleModel::boardHandle(const QUuid& id) const {
    onModelThread();
    for (const BoardHandle& b : boards_)
        if (b->id == id) return b;
    return nullptr;
}

const WendleModel::Screen& WendleModel::screen() const {
    onModelThread();
    return screen_;
}

WendleModel::BoardTab WendleModel::tab() const {
    onModelThread();
    return tab_;
}

void WendleModel::setTab(BoardTab value) {
    onModelThread();
    publish(tab_, value, Field::tab);
}

const std::optional<QString>& WendleModel::problem() const {
    onModelThread();
    return problem_;
}

void WendleModel::setProblem(std::optional<QString> value) {
    onModelThread();
    publish(problem_, std::move(value), Field::problem);
}

const StudioSettings& WendleModel::settings() const {
    onModelThread();
    return settings_;
}

const QString& WendleModel::macID() const {
    onModelThread();
    return macID_;
}

const std::shared_ptr<Storage>& WendleModel::storage() const {
    onModelThread();
    return storage_;
}

// ---- Owned by features still to come ----

void WendleModel::startLiveLinks() {
    onModelThread();
    // With live links off the call does nothing, and no timer starts.
    if (liveLinks_) sharing_->startLiveTimer();
}

void WendleModel::checkOtherMac() {
    onModelThread();
    handoff_->checkOtherMac();
}

void WendleModel::forgetSharesIfServerChanged() {
    onModelThread();
    // The host kept and the one to keep are the sharing's settings, in memory.
    if (const std::optional<QString> host = phones_->forgetSharesIfServerChanged(sharing_->keptServerHost()))
        sharing_->keepServerHost(*host);
}

void WendleModel::noteLocalTicks(const Boards& before) {
    onModelThread();
    // Without a phone ticks object the changed ticks go unnoted.
    if (phoneTicks_) phoneTicks_->noteLocalTicks(before);
}

ShareServer WendleModel::shareServer() const { return shareServer_(); }

// ---- What the shot list reaches ----

void WendleModel::openCropJob(const CropJob& job) {
    onModelThread();
    pictures_->setCropJob(job);
}

// With the Shots tab open this gives nothing, while boardOnScreen still gives the board's id.
std::optional<QUuid> WendleModel::boardInFront() const {
    onModelThread();
    if (screen_.kind != Screen::Kind::board || tab_ != BoardTab::board) return std::nullopt;
    // What lies over the board (the picture viewer and the client preview over
    // the whole window; the video, write-up, brief and add-shot sheets; an
    // opened document): menu commands never reach behind it.
    if (shots_->viewer() || printing_->clientPreview() || videos_->video() || writeUps_->writeUp() ||
        briefs_->briefJob() || shots_->addShot() || documentCards_->openFile())
        return std::nullopt;
    return screen_.id;
}

// Looks at the screen kind alone, so the tab and whatever lies over the board make no difference.
std::optional<QUuid> WendleModel::boardOnScreen() const {
    onModelThread();
    if (screen_.kind != Screen::Kind::board) return std::nullopt;
    return screen_.id;
}

}  // namespace wendle
