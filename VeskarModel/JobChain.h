#pragma once
#include "Common/Tasks.h"

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <list>
#include <optional>
#include <vector>

class QThreadPool;
class StopFlags;

// The model's jobs: the chain, which runs drive work one job at a time in the
// order asked for, and the tracked jobs and setting writes the model waits
// for before it calls itself idle. The model owns one (AppModel::jobChain()),
// made with the pool the chain's turns run on and the stop flags a job's key
// is read from. Every step lands on this object's thread: once it is gone,
// none runs.
class JobChain final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;

    JobChain(QThreadPool& pool, StopFlags& stops, QObject* parent = nullptr);
    JobChain(const JobChain&) = delete;
    JobChain& operator=(const JobChain&) = delete;

    // Adds a job to the chain: it starts once every job added before it has
    // ended, and ends when the future its work returns ends. With a stop key,
    // the key is cleared now (the work is accepted) unless an eject holds it,
    // and a stop asked for the key before the job's turn skips its work. A job whose turn comes after
    // this object is gone does nothing; a work that throws counts as ended.
    Task add(std::function<Task()> work, const std::optional<QString>& stopKey = std::nullopt);
    // Starts a job on this thread's next turn as a tracked task; a task that ends with it.
    Task track(std::function<Task()> job);
    // Tracks a task already running (a setting write) until it ends.
    void keep(const Task& task);
    // How many tracked jobs and setting writes have not ended yet.
    std::size_t tracked() const;
    // The chain's last job and the tracked tasks not ended yet.
    std::vector<Task> running() const;
    // Ends once every task `running` lists has ended, asked again after each
    // one ends, so that tasks started meanwhile are waited for too.
    Task whenAllEnded(std::function<std::vector<Task>()> running);

private:
    void onThread() const;

    QThreadPool& pool_;
    StopFlags& stops_;
    std::optional<Task> last_;  // the chain's last job
    std::list<Task> tracked_;   // the tracked jobs and setting writes not ended yet
};
