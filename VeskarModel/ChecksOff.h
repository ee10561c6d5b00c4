#pragma once

class Catalog;
class ChecksOffHost;

// Switching all of Veskar's checking off, and on again. While checks are off
// Veskar watches no drives or cards, copies and sorts nothing, backs nothing
// up, and its tray item is hidden: AppModel::asleep() answers for every part
// that holds back. The mode is the catalog setting "checks.asleep" ("on"
// while off), read with the model's start-up and then kept here; the model
// owns one (AppModel::checksOff) and announces the mode as Field::asleep.
// It reaches the rest of the program only through ChecksOffHost.
class ChecksOff {
public:
    explicit ChecksOff(ChecksOffHost& host) : host_(host) {}
    ChecksOff(const ChecksOff&) = delete;
    ChecksOff& operator=(const ChecksOff&) = delete;

    // No card copy, sort copy or backup runs: only then may checks go off.
    bool canSwitchChecksOff();
    // Switches checks on or off: keeps the mode and writes the setting off the
    // GUI thread (a write error is told, and still switches for this run), then the model
    // starts or stops the work and tells the shell (hooks.windows.asleepChanged).
    // Nothing without the model's canSleep (AppModel::Setup), when the mode is
    // already the one asked for, or when switching off while something writes.
    void setChecks(bool on);
    // Checks are off, as stored and then as switched (the model's canSleep aside).
    bool off() const { return off_; }

    // The stored mode, read at start-up on any thread: "on" means checks are
    // off; a missing or unreadable setting means on.
    static bool storedOff(Catalog& catalog);
    // Keeps the mode as start-up read it (not told: nothing listens yet).
    void restore(bool off) { off_ = off; }
    static inline const char* const setting = "checks.asleep";

private:
    // Writes the mode on the model's setting writer, tracked until written.
    void store(bool off);

    ChecksOffHost& host_;
    bool off_ = false;
};
