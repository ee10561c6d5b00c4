#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <optional>

// Where the tray popover goes: pure functions of screen rectangles (Qt's
// coordinates, y growing downwards), so every placement is a table test.
namespace PopoverPlacement {

// The gap between the icon (or its stand-in strip) and the popover.
constexpr int gap = 4;

// A strip `thickness` high standing for the tray icon on another screen: it
// keeps the button's distance from the right edge of its own screen `from`,
// at the top of `to`, or at its bottom when the button sits in the lower half
// of `from` (a bottom panel).
QRect spot(const QRect& button, const QRect& from, const QRect& to, int thickness);

// The strip the popover hangs from instead of the icon itself, or none when it
// hangs from the icon. `own` is the frame of the screen the icon's window is
// on, if known; `screens` every screen's frame in the desktop's order;
// `target` the frame of the screen the popover must show on, if any.
// - With a target other than the icon's screen: spot() onto the target.
// - Else an icon on its screen: none.
// - Else (a panel hidden above the screen) a strip at the top of the
//   highest screen under the icon; none without such a screen.
// The icon's screen is `own` when it holds the icon, else the screen that does.
std::optional<QRect> anchorSpot(const std::optional<QRect>& own, const QList<QRect>& screens,
                                const std::optional<QRect>& target, const QRect& button, int thickness);

// The top-left corner of a popover of `size` opened by `anchor` (the icon,
// a strip, or the pointer as a 1 × 1 rectangle): centred under it, hanging
// down from a top panel or rising up from a bottom one, always inside
// `available` (a popover larger than it keeps its top-left corner inside).
QPoint place(const QRect& anchor, const QRect& available, const QSize& size);

// The corner of a popover with no icon place known: the top right of the
// available area.
QPoint topRight(const QRect& available, const QSize& size);

// The screen an opening the user did not ask for goes to: the one named
// `builtIn` (the built-in display's connector), else the primary one; its
// index in `names`, none when there are no screens.
std::optional<int> builtInPick(const QStringList& names, const QString& builtIn, int primary);

}  // namespace PopoverPlacement
