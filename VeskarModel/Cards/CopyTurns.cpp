/*
 * Orders the copies to each drive by keeping the task the next one has to wait for. Turns and
 * writing counts live in the drive's session, which take and started open on demand, while asks
 * are kept here by drive.
 */
#include "VeskarModel/Cards/CopyTurns.h"

#include "VeskarModel/Flow.h"

#include <utility>

CopyTurns::CopyTurns(QObject& landing, QThreadPool& pool, DriveSessions& drives,
                     std::function<DriveSession&(const QString&)> open)
    : landing_(landing), pool_(pool), drives_(drives), open_(std::move(open)) {}

DriveSession* CopyTurns::find(const QString& drive) const {
    const auto at = drives_.find(drive);
    return at == drives_.end() ? nullptr : at->second.get();
}

auto CopyTurns::turn(const QString& drive) const -> std::optional<Task> {
    const DriveSession* session = find(drive);
    return session ? session->copyTurn() : std::nullopt;
}

void CopyTurns::take(const QString& drive, const Task& copy) {
    // The number is fixed before the copy is awaited, so its end hands on this turn and not
    // whichever is newest by then.
    const int64_t turn = ++taken_;
    open_(drive).takeCopyTurn(copy, turn);
    struct CopyTurnEnd {};
    Flow<CopyTurnEnd>(&landing_, pool_, QStringLiteral("handing on the copy turn of ") + drive)
        .await([copy](CopyTurnEnd&) { return copy; })
        .now([this, drive, turn](CopyTurnEnd&) {
            // Looked up again because the copy may end much later; a session gone by then is not
            // opened anew just to give up a turn.
            if (DriveSession* now = find(drive)) now->handOnCopyTurn(turn);
        })
        .start();
}

void CopyTurns::started(const QString& drive) { open_(drive).copyStarted(); }

void CopyTurns::ended(const QString& drive) {
    if (DriveSession* session = find(drive)) session->copyEnded();
}

auto CopyTurns::lastAsk(const QString& drive) const -> std::optional<Task> {
    const auto at = asks_.find(drive);
    if (at == asks_.end()) return std::nullopt;
    return at->second;
}

void CopyTurns::asked(const QString& drive, const Task& ask) {
    // Finished asks of every drive are swept out here, which keeps the map from growing with
    // drives no longer asked for.
    std::erase_if(asks_, [](const auto& entry) { return entry.second.isFinished(); });
    asks_.insert_or_assign(drive, ask);
}
