#pragma once
#include "WendleCore/Board/Board.h"
#include "Common/Tasks.h"
#include "WendleCore/Handoff/HandoffPackage.h"
#include "WendleCore/Handoff/WaitingBoard.h"
#include "Common/Tasks.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Handoff/HandoffReach.h"
#include "WendleModel/Handoff/HandoffProblem.h"
#include "WendleModel/Handoff/HandoffReach.h"
#include "WendleModel/Sharing/SendProgress.h"
#include "WendleSync/HandoffLock.h"
#include "WendleSync/StopFlag.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QUuid>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QThreadPool;

namespace wendle {

class ProjectSend;

// Moving a project (a top-level board and every board under it) to the
// user's other computer and back: which project a board belongs to, whether
// it is away, the boards waiting on the service for this computer, the
// progress of each move, and the questions the menus ask. While a project is
// away its boards stay here, view-only: the project board carries the away
// mark and every board under it is away through it.
//
// Published fields announce each assignment with changed(Field); the away
// mark itself is a change of the boards.
class BoardHandoff final : public QObject {
    Q_OBJECT

public:
    // The sealing lock of the key this computer keeps, asked at the start of
    // every move and check; none without a key; throws HandoffKey::Unreadable
    // when a key file is there and gives no key (a move then says so).
    using LockSource = std::function<std::optional<HandoffLock>()>;

    enum class Field { waitingBoards, handoffProgress, askSendAway, askTakeBack, passwordUnread, keyState };
    Q_ENUM(Field)

    // No lock source: the key this computer keeps (HandoffLock::current).
    BoardHandoff(FeatureHost& host, LockSource lock, HandoffReach reach = {}, QObject* parent = nullptr);
    ~BoardHandoff() override;

    // ---- Away (AwayBoards.cpp) ----
    // The project holding the board: parent links followed up while they name
    // boards here, a cycle ending before its first repeat; an unknown board or
    // one without a parent here is its own project.
    QUuid projectID(const QUuid& board) const;
    // The board's project board while that is away.
    std::optional<Board> awayProject(const QUuid& board) const;
    // The waiting listing of the board's project (an unknown id is its own project).
    std::optional<WaitingBoard> waiting(const QUuid& board) const;
    // Whether the board's project is being sent or brought here: that move
    // runs to its end, and no other move of the project starts meanwhile.
    bool moving(const QUuid& board) const;
    // Sets or clears the board's away mark in place: no undo step, no edited
    // stamp, also on a board that is away; then the boards changed. Nothing
    // for an unknown board or the value it has.
    void setAway(const QUuid& board, std::optional<BoardAway> value);

    // The text for any failure of a move (HandoffWords).
    static QString handoffMessage(const std::exception_ptr& error);
    // None also for a key file that gives no key.
    std::optional<HandoffLock> handoffLock() const;
    // The source itself, for asking it off the GUI thread.
    const LockSource& lockSource() const { return lock_; }

    // ---- Sending a project (ProjectSend) ----
    // Moves the project holding the board to the other computer; the task
    // ends with the send, which never fails (its outcome: the away mark,
    // handoffProgress and `problem`).
    Tasks::Task sendToOtherMac(const QUuid& board);
    // Set by the board screen: ends any typing, its text kept.
    void setEndTyping(std::function<void()> hook);
    // Quitting: the projects of sends under way are editable here again,
    // except those whose listing may have reached the service (ProjectSend).
    void letSendsGo();

    // ---- Published ----
    // Boards waiting on the service for this computer; never saved.
    const std::vector<WaitingBoard>& waitingBoards() const { return waitingBoards_; }
    void setWaitingBoards(std::vector<WaitingBoard> value);
    // One entry per project being sent or brought here; it also keeps a second
    // move of the same project from starting.
    const std::map<QUuid, SendProgress>& handoffProgress() const { return handoffProgress_; }
    // None: the project's move ended.
    void setHandoffProgress(const QUuid& project, std::optional<SendProgress> progress);
    // The board whose move question, or take-back question, is up.
    const std::optional<QUuid>& askSendAway() const { return askSendAway_; }
    void setAskSendAway(std::optional<QUuid> value);
    const std::optional<QUuid>& askTakeBack() const { return askTakeBack_; }
    void setAskTakeBack(std::optional<QUuid> value);
    // A move that stopped because a board of the project has a client link
    // whose password this computer cannot read: that board's title (empty
    // when untitled), for the views to say why in their words, which quote
    // the title as they quote names; none once they have said it.
    const std::optional<QString>& passwordUnread() const { return passwordUnread_; }
    void setPasswordUnread(std::optional<QString> title);

    // ---- From the other computer ----
    // Refreshes waitingBoards from the service's listing (CheckingOtherMac.cpp):
    // nothing while a refresh runs, an empty list without a key, the list left
    // as it is while sharing is off, the service cannot be asked or the key
    // file gives no key. Never tells the user anything.
    Tasks::Task checkOtherMac();
    bool checkingOtherMac() const { return checkingOtherMac_; }
    // Fetches the project waiting on the service, writes its files into the
    // store and takes its boards in (BringingHere.cpp). Every failure ends in
    // `problem` with the boards untouched; the task itself never fails.
    Tasks::Task bringHere(const QUuid& project);
    // Makes the board's away project editable here again (TakingBack.cpp):
    // withdraws this computer's waiting move, brings the project home when the
    // other computer sent it back, or only clears the mark.
    Tasks::Task takeBack(const QUuid& board);
    // Merges a received project into the boards (TakingIn.cpp): home in place
    // over the away project, new at the front, or as a copy when it clashes.
    // `videoCopies` maps a video's path on the other computer to its copy here.
    void takeIn(HandoffPackage package, const std::map<QString, QString>& videoCopies);

    // ---- The key both computers share (HandoffKeys.cpp) ----
    // The keyring and the key file are read and written on a worker thread;
    // each action lands here and publishes keyState. `unreadable`: a key file
    // is there that gives no key; it is left as it is.
    enum class KeyState { unknown, none, kept, unreadable };
    KeyState keyState() const { return keyState_; }
    // Looks whether this computer keeps a key.
    void lookAtKey();
    // Makes a new key and keeps it in place of any other: the key, to be
    // shown once, or none when it could not be kept (`problem` says so).
    QFuture<std::optional<QString>> makeKey();
    // Keeps the key in pasted text; `notAKey` at once, keeping nothing, for
    // text that holds no key of ours. `withdrawn`, once stopped before the
    // worker comes to keep the key, keeps nothing and lands as `withdrawn`.
    enum class KeyUse { used, notAKey, notKept, withdrawn };
    QFuture<KeyUse> useKey(const QString& pasted, std::shared_ptr<const StopFlag> withdrawn = nullptr);
    QFuture<bool> forgetKey();

    // The bringings and the key's keyring and file work run here, off the
    // global pool Qt's painter fills with: held by the service or the
    // keyring they would hold the screen. Lives to the end of the process;
    // a bringing ends with stop_ (what waits for work to end waits here).
    static QThreadPool& workPool();

signals:
    void changed(BoardHandoff::Field field);

private:
    void setKeyState(KeyState state);
    // What a key action on a worker gives: its result, the key state after
    // it, and whether it failed (then `problem` says so).
    template <class T>
    struct KeyDone {
        T result;
        KeyState state;
        bool failed = false;
    };
    template <class T>
    // `whenFailed`: the result when the work throws (logged, and failed).
    QFuture<T> keyWork(std::function<KeyDone<T>()> work, QString failure, T whenFailed);

    struct Bringing;
    void landBrought(const std::shared_ptr<Bringing>& run);
    void forgetBrought(const std::shared_ptr<Bringing>& run);
    void endBringing(const std::shared_ptr<Bringing>& run, std::exception_ptr failure);
    void addBroughtBytes(const QUuid& project, qint64 bytes);
    void withoutWaiting(const QUuid& project);
    // The phone and client links of the project's boards off here, the
    // service not told: the other computer has the project, and the pages
    // its crew and clients see (TakingBack.cpp).
    void linksLeftThere(const QUuid& project);
    // The refreshed list less what may be stale in it: the projects that left
    // the list since the ask began, and those being moved, which keep their
    // entry as it stands.
    std::vector<WaitingBoard> stillWaiting(std::vector<WaitingBoard> found) const;

    FeatureHost& host_;
    LockSource lock_;
    std::unique_ptr<ProjectSend> send_;
    HandoffReach reach_;
    bool checkingOtherMac_ = false;
    // Projects that left the waiting list while a refresh waited for the
    // service: the listing it gets may have been read before they left.
    std::set<QUuid> leftWhileChecking_;
    // Set when the feature goes: work on workers stops at its next piece.
    std::shared_ptr<StopFlag> stop_ = std::make_shared<StopFlag>();
    std::vector<WaitingBoard> waitingBoards_;
    std::map<QUuid, SendProgress> handoffProgress_;
    std::optional<QUuid> askSendAway_;
    std::optional<QUuid> askTakeBack_;
    std::optional<QString> passwordUnread_;
    KeyState keyState_ = KeyState::unknown;
};

}  // namespace wendle
