#pragma once
#include "WendleModel/Documents/ProjectDocument.h"
#include "WendleCore/Store/Storage.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QThreadPool;

namespace wendle {

// The planning model's writes of the boards file on the process's one save
// queue: one thread, so writes never overlap and end in the order asked for.
// Each write carries the step every document stood at when it was asked for;
// its end is handed back on the owner's thread, in the order of the writes,
// either when the queue says so or when a wait finds it ended.
class SaveQueue final : public QObject {
    Q_OBJECT

public:
    using Steps = std::vector<std::pair<QPointer<ProjectDocument>, ProjectDocument::Step>>;
    struct Ended {
        Steps steps;
        std::optional<QString> failure;  // the reason, in the user's words
    };

    explicit SaveQueue(std::function<void(const Ended&)> ended, QObject* parent = nullptr);

    // Queues a write of the boards, which stood at `steps`; `then` hears its
    // failure (none: written) once its end has been handed back.
    using Then = std::function<void(const std::optional<QString>&)>;
    void write(std::shared_ptr<Storage> storage, UndoHistory::Boards boards, Steps steps, Then then = {});
    // Waits until every write of the process queued so far has ended, at most
    // `seconds` (none: as long as it takes), and hands back the writes of this
    // queue that ended. True when none of them is left.
    bool wait(std::optional<double> seconds);
    // Called by wait, on the owner's thread, before it waits.
    void setWaiting(std::function<void()> waiting) { waiting_ = std::move(waiting); }
    bool idle() const { return pending_.empty(); }

    // The process's save queue, for work that must run between writes.
    static QThreadPool& pool();

private:
    struct Pending {
        Steps steps;
        QFuture<std::optional<QString>> write;
        Then then;
    };
    void handBack();

    std::function<void(const Ended&)> ended_;
    std::function<void()> waiting_;
    std::deque<Pending> pending_;
};

}  // namespace wendle
