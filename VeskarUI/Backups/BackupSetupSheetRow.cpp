/*
 * Hands the main window the functions that tell when the set-up sheet is due and build it.
 */
#include "VeskarUI/Backups/BackupSetupSheetRow.h"

#include "VeskarUI/Backups/BackupSetupSheet.h"
#include "VeskarUI/MainWindow/MainView.h"

namespace BackupSetupSheetRow {

void install() {
    // Lasts for the whole process, so a second call can't add the sheet twice.
    static bool done = false;
    if (done) return;
    done = true;
    MainView::addSheet({QStringLiteral("backupSetup"), [](AppModel& m) { return m.backupSetupOffer().shown(); },
                        [](AppModel&) { return QString(); },
                        [](AppModel& m, QWidget* parent) -> QDialog* { return new BackupSetupSheet(m, parent); },
                        {},
                        order});
}

}  // namespace BackupSetupSheetRow
