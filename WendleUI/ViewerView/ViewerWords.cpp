/*
 * Builds the viewer's wording on demand as plain functions that keep no state; the two with
 * arguments format numbers, and the time caption can come back empty.
 */
#include "WendleUI/ViewerView/ViewerWords.h"

#include <QCoreApplication>
#include <cmath>

namespace wendle::ViewerWords {

namespace {

QString viewerText(const char* text) { return QCoreApplication::translate("ViewerView", text); }

// Frames sit within a video: far beyond a day's length of seconds is no position.
constexpr double kLastViewerSecond = 1e12;

}  // namespace

// The place is joined on after both numbers are filled in, so a percent sign in it is never read
// as a placeholder.
QString position(long long index, long long count, const std::optional<QString>& place) {
    const QString at = viewerText("%1 of %2").arg(index).arg(count);
    return place ? at + QStringLiteral(" · ") + *place : at;
}

QString onTheBoard() { return viewerText("On the board"); }

std::optional<QString> fromTheVideoAt(double seconds) {
    // Checked before the cast, since converting a NaN or an out-of-range double to an integer is
    // undefined; -0.5 is refused here rather than truncated to 0:00. 3725.9 passes and gives
    // 62:05.
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= kLastViewerSecond) return std::nullopt;
    const long long whole = static_cast<long long>(seconds);
    return QStringLiteral("From the video at %1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString closeTip() { return viewerText("Close (Esc)"); }
QString previous() { return viewerText("Previous picture"); }
QString next() { return viewerText("Next picture"); }
QString makeShot() { return viewerText("Make shot"); }
QString addedToTheShotList() { return viewerText("Added to the shot list"); }
QString setAsCover() { return viewerText("Set as cover"); }
QString theCover() { return viewerText("The cover"); }
QString remove() { return viewerText("Remove"); }

}  // namespace wendle::ViewerWords
