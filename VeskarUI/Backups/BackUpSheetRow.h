#pragma once

// The back-up sheet in the main window: shown while the model holds a backup
// request and the tray item's popover is not showing; the user's dismissal
// clears the request.
namespace BackUpSheetRow {

// The window's sheet number of the back-up sheet, after the copy result sheet.
inline constexpr int order = 8;

// Registers the sheet with the main window (once per process).
void install();

}  // namespace BackUpSheetRow
