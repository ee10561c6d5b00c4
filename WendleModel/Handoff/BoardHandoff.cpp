/*
 * Owns the published state of a move and hands the sending itself to ProjectSend, which is built
 * with a reference back to this object. Each setter stores its value first and then emits changed,
 * so a slot called directly reads the new value.
 */
#include "WendleModel/Handoff/BoardHandoff.h"

#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleModel/Handoff/ProjectSend.h"
#include "WendleSync/HandoffKey.h"

#include <QThreadPool>

namespace wendle {

QThreadPool& BoardHandoff::workPool() {
    // Four: a bringing holds its thread while its pieces are fetched on the
    // share service pool, and a key's work still finds one.
    static QThreadPool* pool = [] {
        // Never deleted: a QThreadPool's destructor waits for its running work, which could hold
        // up the exit.
        auto* made = new QThreadPool;
        made->setMaxThreadCount(4);
        return made;
    }();
    return *pool;
}

BoardHandoff::BoardHandoff(FeatureHost& host, LockSource lock, HandoffReach reach, QObject* parent)
    : QObject(parent), host_(host), lock_(std::move(lock)), reach_(reach) {
    if (!lock_) lock_ = [] { return HandoffLock::current(); };
    // reach_ took a copy above, so moving the parameter on leaves it whole.
    send_ = std::make_unique<ProjectSend>(host_, *this, std::move(reach));
}

// Does not wait for workers: a bringing shares ownership of the flag and can still read it
// afterwards.
BoardHandoff::~BoardHandoff() { stop_->stop(); }

QString BoardHandoff::handoffMessage(const std::exception_ptr& error) { return HandoffWords::message(error); }

std::optional<HandoffLock> BoardHandoff::handoffLock() const {
    try {
        // Other exceptions pass through to the caller.
        return lock_();
    } catch (const HandoffKey::Unreadable&) {
        return std::nullopt;
    }
}

Tasks::Task BoardHandoff::sendToOtherMac(const QUuid& board) { return send_->sendToOtherMac(board); }

void BoardHandoff::setEndTyping(std::function<void()> hook) { send_->setEndTyping(std::move(hook)); }

void BoardHandoff::letSendsGo() { send_->letGoForQuit(); }

void BoardHandoff::setWaitingBoards(std::vector<WaitingBoard> value) {
    waitingBoards_ = std::move(value);
    emit changed(Field::waitingBoards);
}

// bringHere refuses a project that has an entry, so erasing it lets the next move start.
void BoardHandoff::setHandoffProgress(const QUuid& project, std::optional<SendProgress> progress) {
    if (progress)
        handoffProgress_[project] = std::move(*progress);
    else
        handoffProgress_.erase(project);
    emit changed(Field::handoffProgress);
}

void BoardHandoff::setAskSendAway(std::optional<QUuid> value) {
    askSendAway_ = value;
    emit changed(Field::askSendAway);
}

void BoardHandoff::setAskTakeBack(std::optional<QUuid> value) {
    askTakeBack_ = value;
    emit changed(Field::askTakeBack);
}

void BoardHandoff::setPasswordUnread(std::optional<QString> title) {
    passwordUnread_ = std::move(title);
    emit changed(Field::passwordUnread);
}

}  // namespace wendle
