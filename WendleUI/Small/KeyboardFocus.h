#pragma once
#include <Qt>

namespace wendle {

// Whether a focus that arrives for `reason` was moved there by the user's
// keyboard (Tab, Shift+Tab). A menu closing or the window coming back keeps
// what held before (`before`); a click, or a focus the window gave itself on
// opening, is not the keyboard's.
inline bool focusByKeyboard(Qt::FocusReason reason, bool before) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        return true;
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        return before;
    default:
        return false;
    }
}

}  // namespace wendle
