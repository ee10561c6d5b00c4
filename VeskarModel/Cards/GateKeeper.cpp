#include "VeskarModel/Cards/GateKeeper.h"

#include <algorithm>
#include <utility>

GateKeeper::GateKeeper(const CardSessions& cards, const KnownDrives& known, const DriveSessions& drives)
    : cards_(cards), known_(known), drives_(drives) {
    watch_.setInterval(100);
    QObject::connect(&watch_, &QTimer::timeout, [this] {
        sync();
        const bool jobs = std::any_of(drives_.begin(), drives_.end(),
                                      [](const auto& entry) { return entry.second->backgroundJobs(); });
        if (!jobs) watch_.stop();
    });
}

bool GateKeeper::cardWork() const {
    return standInWork_ || cards_.any(&CardSession::verifyJob) || cards_.any(&CardSession::copyInFlight) ||
           cards_.any(&CardSession::beingRead);
}

void GateKeeper::sync() {
    BackgroundGate::State state;
    state.cardWork = cardWork();
    state.userPaused = known_.flagged(&KnownDrive::knowPaused);
    // Settling waits for a drive's getting to know while that runs; one the user
    // paused is not running, and would otherwise hold the backup marks back until
    // the user resumes it.
    for (const auto& [id, session] : drives_) {
        if (session->knowJob() && !state.userPaused.contains(id)) state.knowing.insert(id);
    }
    gate_->set(std::move(state));
}

void GateKeeper::keepInStep() {
    sync();
    if (!watch_.isActive()) watch_.start();
}

void GateKeeper::standInCardWork(bool on) {
    standInWork_ = on;
    sync();
}
