#pragma once
#include "Common/Tasks.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <exception>
#include <functional>
#include <map>
#include <optional>

namespace wendle {

// The share-service work of one document's boards, one link at a time: work on
// a link (a client send, a phone send, a switch-off) runs only after the work
// queued before it on the same link has ended, however that ended, so no two
// of them reach the share service in an undefined order. Links are named by
// keys: "b:" (a board's client link) or "s:" (its phone link) and the board's
// id in upper case.
//
// Work on different links runs alongside. A chain that goes stops waiting:
// the work it still held never starts, and its callers see it cancelled.
class SendChain final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;

    explicit SendChain(QObject* parent = nullptr);

    static QString clientKey(const QUuid& board);
    static QString phoneKey(const QUuid& board);
    // The board a key names; none for a key of no board.
    static std::optional<QUuid> boardOf(const QString& key);

    // What the task of work that ended cancelled fails with.
    struct Stopped : std::exception {
        const char* what() const noexcept override { return "the work on the link was stopped before it ended"; }
    };

    // Runs `work` once the work queued earlier on the link has ended; the
    // task ends as `work`'s does, with its error (Stopped when it was cancelled).
    Task chained(const QString& key, std::function<Task()> work);
    // What the next work on the link waits for, taken out of this chain (none
    // when it holds nothing for the link), to be carried to another chain:
    // a board that changes documents keeps its order.
    std::optional<Task> release(const QString& key);
    void adopt(const QString& key, Task last);

private:
    std::map<QString, Task> last_;  // by link: ends when the last work queued on it has
};

}  // namespace wendle
