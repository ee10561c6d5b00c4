/*
 * Describes five sheets to the main window as rows of functions over the app model. Each row has a
 * name, a test of whether its sheet is due, a value identifying the pending request, a maker for
 * the dialog and a function that drops the request. A sheet is therefore driven by an optional in
 * the model: setting it makes the sheet due, and the last function ends that. The identifying and
 * making functions read the optional without checking it, so they may run only while the test
 * holds.
 */
#include "VeskarUI/ShootSheets/ShootSheetRows.h"

#include "VeskarModel/Popover.h"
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
    // One flag serves the whole process. That is enough because the functions capture nothing and
    // are given the model on each call.
    static bool done = false;
    if (done) return;
    done = true;
    MainView::addSheet({QStringLiteral("newShoot"),
                        [](AppModel& m) { return m.shootForms().newShootFor().has_value() && !m.popover().shown(); },
                        [](AppModel& m) { return *m.shootForms().newShootFor(); },
                        [](AppModel& m, QWidget* parent) -> QDialog* {
                            return new SheetDialog(new NewShootSheet(m, *m.shootForms().newShootFor()), ShootTexts::newProject, parent);
                        },
                        [](AppModel& m) { m.shootForms().setNewShootFor(std::nullopt); }});
    MainView::addSheet({QStringLiteral("addToShoot"),
                        [](AppModel& m) { return m.shootForms().addToShootFor().has_value() && !m.popover().shown(); },
                        [](AppModel& m) { return *m.shootForms().addToShootFor(); },
                        [](AppModel& m, QWidget* parent) -> QDialog* {
                            return new SheetDialog(new AddToShootSheet(m, *m.shootForms().addToShootFor()), ShootTexts::addToProject, parent);
                        },
                        [](AppModel& m) { m.shootForms().setAddToShootFor(std::nullopt); }});
    // Unlike the other rows, this one also waits while the popover has a form, not just while it
    // is shown. Its identity comes from the sheet's own shownKey() instead of directly from the
    // request.
    MainView::addSheet({QStringLiteral("addFolders"),
                        [](AppModel& m) { return m.shootForms().addFolders().has_value() && !m.popover().shown() && !m.popover().form(); },
                        [](AppModel& m) { return AddFoldersSheet::shownKey(*m.shootForms().addFolders()); },
                        [](AppModel& m, QWidget* parent) -> QDialog* {
                            // The sheet and its title are both made from this one copy, so they
                            // agree even if building the sheet changes the request in the model.
                            const AppModel::AddFolders pending = *m.shootForms().addFolders();
                            return new SheetDialog(new AddFoldersSheet(m, pending),
                                                   ShootTexts::addFoldersHeading(pending.missing.label(), pending.missing.shootName()),
                                                   parent);
                        },
                        [](AppModel& m) { m.shootForms().setAddFolders(std::nullopt); }});
    // Identified by the card alone: another set of clashes for the same card counts as the same
    // request. Dismissing goes through cancelAsk() instead of clearing an optional here, so
    // closing the window is handled as a cancelled question.
    MainView::addSheet({QStringLiteral("copyClash"),
                        [](AppModel& m) { return m.copyOutcomes().clashes().has_value() && !m.popover().shown(); },
                        [](AppModel& m) { return m.copyOutcomes().clashes()->card; },
                        [](AppModel& m, QWidget* parent) -> QDialog* {
                            auto* sheet = new CopyClashSheet(m);
                            const auto clashes = m.copyOutcomes().clashes()->plan.clashes.size();
                            return new SheetDialog(sheet, ShootTexts::clashHeading(clashes), parent);
                        },
                        [](AppModel& m) { CopyClashSheet::cancelAsk(m); }});
    MainView::addSheet({QStringLiteral("copyResult"),
                        [](AppModel& m) { return m.copyOutcomes().result().has_value() && !m.popover().shown(); },
                        [](AppModel& m) { return m.copyOutcomes().result()->card; },
                        [](AppModel& m, QWidget* parent) -> QDialog* {
                            // Built in a statement of its own because the window's title is asked
                            // of the finished sheet.
                            auto* sheet = new CopyResultSheet(m);
                            return new SheetDialog(sheet, sheet->title(), parent);
                        },
                        [](AppModel& m) { m.copyOutcomes().setResult(std::nullopt); }});
}

}  // namespace ShootSheets
