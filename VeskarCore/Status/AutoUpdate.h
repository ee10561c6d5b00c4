#pragma once
#include "Common/Date.h"

#include <QString>
#include <optional>

class Catalog;

// When an update may install quietly: never while a card is copied, checked or
// plugged in, never while a backup or other work runs, never while a window is
// open or the user is at the computer. Pure rules over a snapshot of the
// program's state (the model builds it: QuietUpdates::autoUpdateNow), and the mark
// left in the catalog just before a quiet install, so that the process started
// after it knows it and stays out of the user's way.
namespace AutoUpdate {

// The user must have been idle this long (seconds).
inline constexpr double idleNeeded = 600;
// A launch this soon after the mark is the relaunch after a quiet install.
inline constexpr double relaunchWithin = 600;
// Input this recent means someone is back at the computer.
inline constexpr double backWithin = 30;

// The catalog setting holding the mark: seconds since 1970 as decimal text.
inline const QString relaunchSetting = QStringLiteral("updates.quietRelaunch");

// The moment as the model and the program see it.
struct Now {
    double idle = 0;         // seconds since the user's last input
    bool copying = false;    // a card copy (or the downloads sort copy) runs
    bool backingUp = false;  // a backup to a backup drive runs
    bool checking = false;   // cards or drives are being read, checked or got to know
    bool cardIn = false;     // a card is plugged in
    bool windowOpen = false; // a window of the program is visible or minimised
    bool asleep = false;     // checks are switched off
    bool introDone = false;  // the first-run intro is finished
    bool otherWork = false;  // the planning area has work under way
    bool operator==(const Now&) const = default;
};

// Why an install waits, in the order the reasons are tested.
enum class Wait { copying, backingUp, otherWork, checking, cardIn, windowOpen, asleep, intro, inUse };

// The first reason to wait, or nothing when an update may install now.
std::optional<Wait> wait(const Now& now);
// Input within the last 30 seconds.
bool someoneIsBack(double idle);

// Leaves the mark with the time `now`; a catalog error is ignored (the next
// launch is then an ordinary one).
void markQuietRelaunch(Catalog& catalog, Date now);
// The mark as stored, or none (a catalog error is logged and counts as none).
std::optional<QString> readQuietRelaunch(Catalog& catalog);
// Whether the stored mark says a quiet relaunch at `now`: a number from 0 to
// 600 seconds before it. A clock set back, a stale or unreadable mark: false.
bool isQuietRelaunch(const QString& mark, Date now);

}  // namespace AutoUpdate
