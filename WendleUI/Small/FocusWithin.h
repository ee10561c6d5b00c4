#pragma once

class QWidget;

namespace wendle {

// Tab and Shift+Tab kept inside a view laid over the window (the client
// preview, the picture viewer): round its own controls, never on to the
// screen hidden beneath it.
namespace FocusWithin {

// Gives the focus to the next (or previous) control inside `within` that
// takes it by Tab, from the one that has it; false when there is none.
bool step(QWidget& within, bool next);

}  // namespace FocusWithin
}  // namespace wendle
