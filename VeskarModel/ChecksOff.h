#pragma once

class AppModel;

// Switching all of Veskar's checking off, and on again. While checks are off
// Veskar watches no drives or cards, copies and sorts nothing, backs nothing
// up, and its tray item is hidden: AppModel::asleep() answers for every part
// that holds back. The mode is the catalog setting "checks.asleep" ("on"
// while off), read with the model's start-up and then kept by the model,
// which announces it as Field::asleep.
class ChecksOff {
public:
    // No card copy, sort copy or backup runs: only then may checks go off, as
    // a backup writes to its drive like a copy does.
    static bool canSwitchChecksOff(AppModel& model);
    // Switches checks on or off: keeps the mode and writes the setting off the
    // GUI thread (a write error still switches for this run), starts or stops
    // the work, then tells the shell (hooks.windows.asleepChanged). Nothing without
    // the model's canSleep (AppModel::Setup), when the mode is already the one asked for, or when switching
    // off while something writes.
    static void setChecks(AppModel& model, bool on);
    // Stops everything checks-on runs: drive work, the Downloads watch, the
    // new-downloads prompt, the sort window, the intro and folder set-up, and
    // every open form. Nothing pops up for it.
    static void quietDown(AppModel& model);

    // The stored mode as read at start-up: "on" means checks are off; a
    // missing or unreadable setting means on.
    static bool readStored(AppModel& model);
    static inline const char* const setting = "checks.asleep";

private:
    // Writes the mode on the model's setting writer, tracked until written.
    static void store(AppModel& model, bool off);
};
