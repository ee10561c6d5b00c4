#pragma once

// The backup set-up sheet in the main window: shown while the model asks for
// it, before every other registered sheet; only its own button (or closing its
// window) takes it down, through the model.
namespace BackupSetupSheetRow {

inline constexpr int order = -1;

// Registers the sheet with the main window (once per process).
void install();

}  // namespace BackupSetupSheetRow
