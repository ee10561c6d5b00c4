#pragma once
#include "VeskarModel/BackgroundGate.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Drives/DriveSessions.h"
#include "VeskarModel/Drives/KnownDrives.h"

#include <QTimer>
#include <memory>

// Keeps the gate the background readers ask before each file (getting to know
// working drives, fingerprinting backup drives, settling backup copies) in
// step with the card work, the user's pauses and the running getting-to-know
// jobs. It reads the cards' sessions and the drives' sessions it is made with
// and writes the gate on the GUI thread; the readers' threads only read the gate.
class GateKeeper {
public:
    GateKeeper(const CardSessions& cards, const KnownDrives& known, const DriveSessions& drives);
    GateKeeper(const GateKeeper&) = delete;
    GateKeeper& operator=(const GateKeeper&) = delete;

    // What the background readers ask; shared with their work off the GUI thread.
    std::shared_ptr<BackgroundGate> gate() const { return gate_; }
    // A card is being read, checked or copied: background fingerprinting waits.
    bool cardWork() const;
    // Writes the gate from the state of now.
    void sync();
    // A background job started: the gate is written now and every tenth of a
    // second while background jobs run (the card work changes in many places).
    void keepInStep();

    // State for tests: card work as if a card were being read (or no longer),
    // written to the gate at once.
    void standInCardWork(bool on);

private:
    const CardSessions& cards_;
    const KnownDrives& known_;
    const DriveSessions& drives_;
    std::shared_ptr<BackgroundGate> gate_ = std::make_shared<BackgroundGate>();
    QTimer watch_;
    bool standInWork_ = false;
};
