#pragma once
#include "Common/Tasks.h"
#include "VeskarModel/Drives/DriveSessions.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

// The cards' copies in their turns: each copy to a drive waits for the copy to
// that drive before it (the turn is kept in the drive's session), and the
// copies to a drive are accepted in the order they were asked for (the latest
// ask to it, until it is accepted or refused); a copy to another drive waits
// for none of them. It also counts the copies (a card's or a sort's) writing
// to each drive, so the last to end reads the drive again.
//
// Everything here is called on the GUI thread.
class CopyTurns {
public:
    using Task = Tasks::Task;
    // `landing` and `pool`: where a turn's hand-on lands; `open` opens a
    // drive's session when it has none.
    CopyTurns(QObject& landing, QThreadPool& pool, DriveSessions& drives, std::function<DriveSession&(const QString&)> open);
    CopyTurns(const CopyTurns&) = delete;
    CopyTurns& operator=(const CopyTurns&) = delete;

    // The copy to the drive that a new copy waits for; none while none runs or waits.
    std::optional<Task> turn(const QString& drive) const;
    // `copy` is the drive's last copy: the next copy to it waits for it. The
    // turn goes with the copy, unless a later copy took it meanwhile.
    void take(const QString& drive, const Task& copy);
    // A copy starts writing to the drive; ended says it stopped.
    void started(const QString& drive);
    void ended(const QString& drive);
    // The latest copy to the drive asked for, until it is accepted or refused
    // (the next to the drive waits for it), and a new ask.
    std::optional<Task> lastAsk(const QString& drive) const;
    void asked(const QString& drive, const Task& ask);

private:
    DriveSession* find(const QString& drive) const;

    QObject& landing_;
    QThreadPool& pool_;
    DriveSessions& drives_;
    std::function<DriveSession&(const QString&)> open_;
    std::map<QString, Task> asks_;  // by drive, those not yet accepted or refused
    int64_t taken_ = 0;  // numbers each turn, so an earlier copy's end leaves a later turn alone
};
