#include "Platform/BootTimer.h"
#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Phones/PhoneTicks.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/WendleModel.h"

#include <QGuiApplication>

// Send chains: each document keeps the chain of its boards' links; the model
// hands work on a link to the document of the board's project, carrying the
// link's place in line along when the board has changed documents since (a
// board deleted, or standing on its own once its board card went), so work on
// one link never overlaps however the boards move.
namespace wendle {

WendleModel::Task WendleModel::chained(const QString& key, std::function<Task()> work) {
    onModelThread();
    const std::optional<QUuid> board = SendChain::boardOf(key);
    ProjectDocument& owner = documentFor(board ? scopeOf(*board) : UndoScope::home());
    for (const auto& [scope, document] : documents_) {
        if (document.get() == &owner) continue;
        if (std::optional<Task> last = document->sendChain().release(key)) owner.sendChain().adopt(key, *last);
    }
    return owner.sendChain().chained(key, std::move(work));
}

SharingReach WendleModel::sharingReach(bool ownClock) {
    SharingReach reach;
    reach.shareServer = [this] { return shareServer_(); };
    reach.chained = [this](const QString& key, std::function<Task()> work) { return chained(key, std::move(work)); };
    reach.queueSwitchOff = [this](const PendingSwitchOff& entry) { queueSwitchOff(entry); };
    reach.drawings = [this]() -> Drawings& { return drawings_; };
    reach.liveLinks = [this] { return liveLinks_; };
    // Live waits on the continuous clock, unless the model was given a clock.
    if (ownClock) reach.after = [this](double seconds, std::function<void()> wake) {
        Platform::BootTimer::after(this, seconds, std::move(wake));
    };
    else reach.after = [this](double seconds, std::function<void()> wake) { after(seconds, std::move(wake)); };
    // The crew phones' half of a push.
    reach.phoneNeedsUpdate = [this](const QUuid& board, const CardHeights& heights) {
        return phones_->phoneNeedsUpdate(board, heights);
    };
    reach.sendToPhone = [this](const QUuid& board, const CardHeights& heights) {
        return phones_->sendToPhone(board, heights);
    };
    return reach;
}

PhonesReach WendleModel::phonesReach() {
    PhonesReach reach;
    reach.shareServer = [this] { return shareServer_(); };
    reach.chained = [this](const QString& key, std::function<Task()> work) { return chained(key, std::move(work)); };
    reach.queueSwitchOff = [this](const PendingSwitchOff& entry) { queueSwitchOff(entry); };
    reach.drawings = [this]() -> Drawings& { return drawings_; };
    reach.takePhoneTicks = [this](const QUuid& board) { return Task(phoneTicks_->takePhoneTicks(board)); };
    reach.dropTicks = [this](const QUuid& board) {
        if (phoneTicks_) phoneTicks_->dropQueue(board);
    };
    return reach;
}

PhoneTicksReach WendleModel::phoneTicksReach(bool ownClock) {
    PhoneTicksReach reach;
    reach.shareServer = [this] { return shareServer_(); };
    reach.after = sharingReach(ownClock).after;
    reach.applicationActive = [] {
        return !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
               QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
    return reach;
}

SwitchOffs& WendleModel::switchOffs() {
    onModelThread();
    return *switchOffs_;
}

void WendleModel::queueSwitchOff(const PendingSwitchOff& entry) {
    onModelThread();
    switchOffs_->queueSwitchOff(entry);
}

void WendleModel::retrySwitchOffs() {
    onModelThread();
    switchOffs_->retrySwitchOffs();
}

}  // namespace wendle
