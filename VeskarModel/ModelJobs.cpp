#include "VeskarModel/ModelCore.h"

#include <utility>

// The model's jobs: the chain's and the tracked ones (jobChain()), checking
// the cards again, and waiting for the jobs of the whole model to end.

auto ModelCore::jobChain() const -> const JobChain& {
    onModelThread();
    return jobs_;
}

ModelCore::Task ModelCore::addToChain(std::function<Task()> work, const std::optional<QString>& stopKey) {
    return jobs_.add(std::move(work), stopKey);
}

ModelCore::Task ModelCore::trackJob(std::function<Task()> job) { return jobs_.track(std::move(job)); }

void ModelCore::recheckCards() {
    onModelThread();
    // With checks off no card is read; coming on again checks every card anew.
    if (asleep()) return;
    // A twin gets no session of its own: it is never checked.
    for (const DriveRecord& card : driveList_.connectedCards()) {
        if (CardSession* session = isTwin(card.uuid) ? cards_.session(card.uuid) : &cards_.open(card.uuid)) session->recheck();
    }
}

ModelCore::Task ModelCore::idle() {
    onModelThread();
    return jobs_.whenAllEnded([this] {
        std::vector<Task> tasks = jobs_.running();
        if (backupCheck_.running()) tasks.push_back(*backupCheck_.running());
        for (const auto& [id, task] : cards_.values(&CardSession::verifyJob)) tasks.push_back(task);
        for (const auto& [id, session] : driveSessions_) {
            if (const std::optional<Task> read = session->backupRead()) tasks.push_back(*read);
            if (const std::optional<Task> watching = session->watchStart()) tasks.push_back(*watching);
        }
        return tasks;
    });
}

ModelCore::Task ModelCore::backupsSettled() {
    onModelThread();
    return jobs_.whenAllEnded([this] {
        std::vector<Task> tasks;
        // A look at a volume still to land may start a backup drive's read.
        if (volumeJudging_.lastLook()) tasks.push_back(*volumeJudging_.lastLook());
        if (backupCheck_.running()) tasks.push_back(*backupCheck_.running());
        for (const auto& [id, session] : driveSessions_) {
            for (const std::optional<Task>& job : {session->backupRead(), session->fingerprintJob(), session->settleJob()}) {
                if (job) tasks.push_back(*job);
            }
        }
        return tasks;
    });
}
