#include "SettingsShots.h"
#include "ShotModel.h"

#include "Harness.h"
#include "Settle.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/MessageWords.h"
#include "VeskarModel/Messages.h"
#include "VeskarUI/Settings/SettingsView.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTextStream>
#include <optional>

namespace {

// A model over a fresh catalog in a space of its own.
struct SettingsScene {
    ModelSpace space;
    std::unique_ptr<AppModel> model;

    explicit SettingsScene(const std::function<void(Catalog&)>& fill = {}) {
        if (fill) {
            Catalog c(space.catalogPath());
            fill(c);
        }
        model = shotModel(space);
        model->hooks().loginAndUpdates.appVersion = QStringLiteral("1.21");
        model->globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::held);
        model->globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::held);
    }
};

SettingsView::Options options() {
    SettingsView::Options o;
    o.kernel = [] { return QStringLiteral("6.1.0-18-amd64"); };
    o.fullLength = true;
    return o;
}

void settleSettings() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void shoot(AppModel& m, const SettingsPage& page, const QString& name, const QString& suffix,
           const std::function<void(QWidget&, const QString&)>& save, bool fixed = false) {
    SettingsView::Options o = options();
    o.fullLength = !fixed;
    SettingsView view(m, page, std::move(o));
    view.show();
    settleSettings();
    // The whole page, not only what the window's height shows.
    if (!fixed) {
        if (auto* content = view.findChild<QWidget*>("settingsPage")) view.resize(view.width(), content->sizeHint().height());
    }
    settleSettings();
    save(view, name + suffix);
}

}  // namespace

void settingsStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    {
        SettingsScene fresh;
        shoot(*fresh.model, SettingsPage::main(), "settings-main-fresh", suffix, save, true);
    }
    SettingsScene full([](Catalog& c) {
        DriveRecord work = catalogueDrive(c, "W1", "Studio SSD", DriveRole::working);
        work.capacity = 2'000'000'000'000;
        work.medium = MediumType::ssd;
        work.added = Date::fromReference(760000000);
        c.upsertDrive(work);
        catalogueDrive(c, "B1", "Backup One", DriveRole::backup);
        catalogueDrive(c, "I1", "Time Machine", DriveRole::ignore);
        DriveRecord folder = catalogueDrive(c, "F1", "Footage", DriveRole::working);
        folder.fileSystem = ComputerFolders::fileSystem;
        c.upsertDrive(folder);
        c.addIgnoreRule("THM");
        c.addIgnoreRule("LRV");
        BackupTo::setOn("B1", true, c);
        BackupTo::setPlace("B1", BackupTo::Place::sameFolders(), c);
    });
    AppModel& m = *full.model;
    shoot(m, SettingsPage::main(), "settings-main-full", suffix, save);
    shoot(m, SettingsPage::drive("W1"), "settings-drive-working", suffix, save);
    shoot(m, SettingsPage::drive("B1"), "settings-drive-backup", suffix, save);
    shoot(m, SettingsPage::drive("I1"), "settings-drive-ignored", suffix, save);
    shoot(m, SettingsPage::drive("F1"), "settings-drive-folder", suffix, save);
    shoot(m, SettingsPage::help(), "settings-help", suffix, save);
    shoot(m, SettingsPage::backups(), "settings-backups", suffix, save);
    // Ctrl+Alt+B held by another program first; Ctrl+Alt+O not possible on this desktop.
    m.globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::otherProgram);
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::notPossible);
    shoot(m, SettingsPage::main(), "settings-main-keys-not-held", suffix, save);
    // A switch the catalog could not store: said at the top of the page, in the window as it opens.
    m.messages().put(ModelMessage::failure(FailureKind::catalog, {},
                                           MessageWords::settingNotSaved("catalogue: database or disk is full")));
    shoot(m, SettingsPage::main(), "settings-main-not-saved", suffix, save, true);
    m.messages().dismiss();
    // With checks off, what would reach a drive is disabled, and the keys are let go.
    m.checksOff().setChecks(false);
    for (const GlobalKeys::Key key : {GlobalKeys::Key::sort, GlobalKeys::Key::openBoth})
        m.globalKeys().setHold(key, GlobalKeys::Hold::notAsked);
    shoot(m, SettingsPage::main(), "settings-main-checks-off", suffix, save);
    shoot(m, SettingsPage::drive("W1"), "settings-drive-working-checks-off", suffix, save);
    shoot(m, SettingsPage::help(), "settings-help-checks-off", suffix, save);
    m.checksOff().setChecks(true);
    for (const GlobalKeys::Key key : {GlobalKeys::Key::sort, GlobalKeys::Key::openBoth})
        m.globalKeys().setHold(key, GlobalKeys::Hold::held);
    // Names longer than the window is wide: cut with "…", the controls beside them in sight.
    SettingsScene longNames([](Catalog& c) {
        catalogueDrive(c, "W1", "Studio SSD with a Name Much Longer Than the Settings Window Is Wide",
                       DriveRole::working);
        DriveRecord backup = catalogueDrive(c, "B1", "Archive_Drive_Without_Any_Spaces_In_Its_Long_Name_2026",
                                            DriveRole::backup);
        backup.filesTotal = 10;
        c.upsertDrive(backup);
        BackupTo::setOn("B1", true, c);
    });
    shoot(*longNames.model, SettingsPage::main(), "settings-main-long-names", suffix, save, true);
    shoot(*longNames.model, SettingsPage::drive("W1"), "settings-drive-long-name", suffix, save, true);
    shoot(*longNames.model, SettingsPage::backups(), "settings-backups-long-names", suffix, save, true);
    // A long reason why a setting was not stored, above a long drive name.
    longNames.model->messages().put(ModelMessage::failure(
        FailureKind::catalog, {},
        MessageWords::settingNotSaved("catalogue: unable to open database file /home/someone/.local/share/Veskar/"
                                      "catalog.sqlite-wal: the disk holding it was unplugged or went read-only")));
    shoot(*longNames.model, SettingsPage::drive("W1"), "settings-drive-long-name-not-saved", suffix, save, true);
    longNames.model->messages().dismiss();
    // A folder on this computer deep in the home folder, its folders named at
    // length: the line that says where it is takes up to three lines.
    std::optional<QString> deepId;
    SettingsScene deepFolder([&deepId](Catalog& c) {
        const QString deep = ComputerFolders::home() + "/Documents/Clients and Their Projects Clients and Their Projects/" +
                             "Weddings_Of_The_Whole_Summer_Season_2026/Footage";
        QDir().mkpath(deep);
        try {
            deepId = ComputerFolders::use(deep, c, true).id;
        } catch (const std::exception& e) {
            QTextStream(stderr) << "settings-drive-folder-deep: " << e.what() << "\n";
        }
    });
    if (deepId) shoot(*deepFolder.model, SettingsPage::drive(*deepId), "settings-drive-folder-deep", suffix, save, true);
    // Drives without a name: named by the part each plays.
    SettingsScene nameless([](Catalog& c) {
        DriveRecord work = catalogueDrive(c, "W1", "", DriveRole::working);
        work.lastMount.clear();
        c.upsertDrive(work);
        DriveRecord backup = catalogueDrive(c, "B1", "", DriveRole::backup);
        backup.lastMount.clear();
        backup.filesTotal = 10;
        c.upsertDrive(backup);
        BackupTo::setOn("B1", true, c);
        BackupTo::setPlace("B1", BackupTo::Place::sameFolders(), c);
    });
    shoot(*nameless.model, SettingsPage::backups(), "settings-backups-nameless", suffix, save);
    shoot(*nameless.model, SettingsPage::drive("B1"), "settings-drive-backup-nameless", suffix, save);
    const auto removeQuestion = [&](AppModel& model, const QString& name) {
        SettingsView view(model, SettingsPage::drive("W1"), options());
        view.show();
        // The drives are read off the GUI thread.
        spinUntil([&] { return !model.roleKeeping().catalogued().empty(); });
        view.refreshNow();
        settleSettings();
        if (auto* remove = view.findChild<QWidget*>("removeDrive")) {
            QMetaObject::invokeMethod(remove, "click");
        }
        settleSettings();
        if (QMessageBox* question = view.removeQuestion()) {
            save(*question, name + suffix);
            question->close();
        }
    };
    removeQuestion(m, "settings-remove-question");
    // A drive named at length: the question wraps its name, the title bar's is cut.
    SettingsScene longerName([](Catalog& c) {
        catalogueDrive(c, "W1", "Archive_" + QString("NoSpacesAtAll").repeated(18), DriveRole::working);
    });
    removeQuestion(*longerName.model, "settings-remove-question-long-name");
}
