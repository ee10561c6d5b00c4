#pragma once

class AppDelegate;
class QWidget;

// The planning area is introduced to each user once. A user who finished the
// intro before meets it in the what's-new window, at the first start that
// finds it not yet introduced; that start's release notes are held back. A
// user still to finish the intro meets it on the intro's last pages and is
// only marked. The mark is written before the window is made, so a crash or
// a quit while it shows never brings it back.
namespace WendleWhatsNew {

// The setting that marks the planning area introduced.
inline constexpr const char* shownSetting = "whatsNewWendleShown";

// The window, once made (it is kept, closed, for the rest of the run); none before.
QWidget* window();

}  // namespace WendleWhatsNew

// The gate and the window, run once per start after the launch steps.
void showWendleWhatsNewIfNeeded(AppDelegate& delegate);
