#include "VeskarUI/ShootSheets/ShootSheetRows.h"

#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/ShootSheets/AddFoldersSheet.h"
#include "VeskarUI/ShootSheets/AddToShootSheet.h"
#include "VeskarUI/ShootSheets/CopyClashSheet.h"
#include "VeskarUI/ShootSheets/CopyResultSheet.h"
#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarUI/ShootSheets/SheetDialog.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

namespace ShootSheets {

void install() {
    static bool done = false;
    if (done) return;
    done = true;
    MainView::addSheet({QStringLiteral("newShoot"),
                        [](AppModel& m) { return m.newShootFor().has_value() && !m.popoverShown(); },
                        [](AppModel& m) { return *m.newShootFor(); },
                        [](AppModel& m, QWidget* parent) -> QDialog* {
                            return new SheetDialog(new NewShootSheet(m, *m.newShootFor()), ShootTexts::newProject, parent);
                        },
                        [](AppModel& m) { m.setNewShootFor(std::nullopt); }});
    MainView::addSheet({QStringLiteral("addToShoot"),
                        [](AppModel& m) { return m.addToShootFor().has_value() && !m.popoverShown(); },
                        [](AppModel& m) { return *m.addToShootFor(); },
                        [](AppModel& m, QWidget* parent) -> QDialog* {
                            return new SheetDialog(new AddToShootSheet(m, *m.addToShootFor()), ShootTexts::addToProject, parent);
                        },
                        [](AppModel& m) { m.setAddToShootFor(std::nullopt); }});
    MainView::addSheet({QStringLiteral("addFolders"),
                        [](AppModel& m) { return m.addFolders().has_value() && !m.popoverShown() && !m.popover().form(); },
                        [](AppModel& m) { return m.addFolders()->id(); },
                        [](AppModel& m, QWidget* parent) -> QDialog* {
                            const AppModel::AddFolders pending = *m.addFolders();
                            return new SheetDialog(new AddFoldersSheet(m, pending),
                                                   ShootTexts::addFoldersHeading(pending.missing.label(), pending.missing.shootName()),
                                                   parent);
                        },
                        [](AppModel& m) { m.setAddFolders(std::nullopt); }});
    MainView::addSheet({QStringLiteral("copyClash"),
                        [](AppModel& m) { return m.copyClashes().has_value() && !m.popoverShown(); },
                        [](AppModel& m) { return m.copyClashes()->card; },
                        [](AppModel& m, QWidget* parent) -> QDialog* {
                            auto* sheet = new CopyClashSheet(m);
                            return new SheetDialog(sheet, ShootTexts::clashHeading(m.copyClashes()->plan.clashes.size()), parent);
                        },
                        [](AppModel& m) { m.setCopyClashes(std::nullopt); }});
    MainView::addSheet({QStringLiteral("copyResult"),
                        [](AppModel& m) { return m.copyResult().has_value() && !m.popoverShown(); },
                        [](AppModel& m) { return m.copyResult()->card; },
                        [](AppModel& m, QWidget* parent) -> QDialog* {
                            return new SheetDialog(new CopyResultSheet(m), ShootTexts::copyLeftOut, parent);
                        },
                        [](AppModel& m) { m.setCopyResult(std::nullopt); }});
}

}  // namespace ShootSheets
