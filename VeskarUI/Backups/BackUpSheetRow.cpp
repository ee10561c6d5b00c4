/*
 * Hands the main window one entry built from callbacks that read the request afresh from the model
 * they are given, so nothing about it is kept here. The id and dialog callbacks dereference the
 * request unchecked and rely on the first callback's condition holding.
 */
#include "VeskarUI/Backups/BackUpSheetRow.h"

#include "VeskarModel/Backups/BackupAsks.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/Backups/BackUpSheet.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/ShootSheets/SheetDialog.h"

namespace BackUpSheetRow {

void install() {
    // A later call returns here, so the entry is not added twice.
    static bool done = false;
    if (done) return;
    done = true;
    MainView::addSheet({QStringLiteral("backUp"),
                        [](AppModel& m) { return BackupAsks::of(m).backupAsk().has_value() && !m.popover().shown(); },
                        [](AppModel& m) { return BackupAsks::of(m).backupAsk()->id.toString(); },
                        [](AppModel& m, QWidget* parent) -> QDialog* {
                            auto* dialog = new SheetDialog(new BackUpSheet(m, *BackupAsks::of(m).backupAsk()), QStringLiteral("Back up"), parent);
                            dialog->setObjectName(QStringLiteral("backUpDialog"));
                            return dialog;
                        },
                        [](AppModel& m) { BackupAsks::of(m).setBackupAsk(std::nullopt); },
                        order});
}

}  // namespace BackUpSheetRow
