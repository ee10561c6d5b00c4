// The settings window's content over a real model and catalog: its pages,
// switches, drive rows and drive pages, the removal question, the help page's
// copies and links, clicked and typed at for real (offscreen).
#include "Application.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarUI/StdText.h"
#include "Harness.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarModel/Messages.h"
#include "VeskarUI/Backups/BackupFolderSheet.h"
#include "VeskarUI/Backups/BackupSettings.h"
#include "VeskarUI/Kit/KitSwitch.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Settings/KnowRow.h"
#include "VeskarUI/Settings/NavigationRow.h"
#include "VeskarUI/Settings/SettingsTexts.h"
#include "VeskarUI/Settings/SettingsView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class Settings : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }

    // The view over the model, shown, with the test's timers and kernel.
    SettingsView& open(AppModel& m, SettingsPage page = SettingsPage::main()) {
        SettingsView::Options o;
        o.after = [this](int ms, std::function<void()> then) { timers.push_back({ms, std::move(then)}); };
        o.kernel = [] { return QStringLiteral("6.1.0-18-amd64"); };
        o.shortcutsHeld = [this] { return held; };
        view = std::make_unique<SettingsView>(m, page, std::move(o));
        view->show();
        return *view;
    }
    template <class W = QWidget>
    W* find(const QString& name) {
        view->refreshNow();
        return view->findChild<W*>(name);
    }
    struct Row {
        QString uuid, name;
        DriveRole role;
    };
    // These drives, and a folder on this computer (F1, "Footage"), in the catalog.
    void catalogue(const std::vector<Row>& rows) {
        Catalog c(space.catalogPath());
        for (const Row& r : rows) catalogueDrive(c, r.uuid, r.name, r.role);
        DriveRecord folder = catalogueDrive(c, "F1", "Footage", DriveRole::working);
        folder.fileSystem = ComputerFolders::fileSystem;
        c.upsertDrive(folder);
    }
    // The stored setting, once the model's writes off the GUI thread have landed.
    QString setting(const QString& key) {
        EXPECT_TRUE(finished(model().idle()));
        return model().catalog().setting(key).value_or("(none)");
    }
    QString label(const QString& name) {
        auto* l = find<QLabel>(name);
        return l ? l->text() : QString("(none)");
    }
    // The titles and subtitles of the drive rows, in order.
    QStringList driveRows() {
        view->refreshNow();
        QStringList out;
        for (NavigationRow* r : view->findChildren<NavigationRow*>())
            if (r->objectName().startsWith("drive:")) out << r->title() + " / " + r->subtitle();
        return out;
    }
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        view->refreshNow();
    }

    struct Timer {
        int ms;
        std::function<void()> then;
    };
    std::vector<Timer> timers;
    bool held = true;
    std::unique_ptr<SettingsView> view;
};

// A fresh catalog: XML and sort on, backup marks off, no Starting up (test
// mode), no Not counted, the empty drives text, the test-mode note; fixed size.
TEST_F(Settings, FreshCatalogShowsTheDefaults) {
    AppModel& m = start();
    SettingsView& v = open(m);
    EXPECT_EQ(v.size(), QSize(500, 620));
    EXPECT_TRUE(find<KitSwitch>("xmlSwitch")->isChecked());
    EXPECT_TRUE(find<KitSwitch>("sortSwitch")->isChecked());
    EXPECT_FALSE(find<KitSwitch>("backupSwitch")->isChecked());
    EXPECT_EQ(find<QWidget>("startingUp"), nullptr);
    EXPECT_EQ(find<QWidget>("notCounted"), nullptr);
    EXPECT_EQ(label("noDrives"), "No drives yet. Plug one in and Veskar asks what it's for.");
    EXPECT_NE(find<LinkButton>("useComputerFolder"), nullptr);
    EXPECT_EQ(find<LinkButton>("backupsButton"), nullptr);
    QStringList notes;
    for (QLabel* l : v.findChildren<QLabel*>("settingsNote")) notes << l->text();
    EXPECT_TRUE(notes.contains("Test mode: only FAKE drives are looked at."));
}

// "Starting up" warns only after the intro, outside test mode, while the
// program would not open at login; in test mode the hook is not even asked.
// (The allowlist scope looks at no drive of this computer.)
TEST_F(Settings, TheStartUpWarningShowsOnlyWhenTheProgramWontOpenAtLogin) {
    const struct {
        const char* name;
        bool introDone;
        const char* scope;
        bool opensAtLogin, shows;
    } cases[] = {
        {"won't open at login", true, "allowlist", false, true},
        {"opens at login", true, "allowlist", true, false},
        {"before the intro", false, "allowlist", false, false},
        {"test mode", true, "fake", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvironmentValue scope("VeskarDriveScope", QString(c.scope));
        Catalog(space.catalogPath()).setSetting("intro.done", c.introDone ? std::optional<QString>("yes") : std::nullopt);
        AppModel& m = start();
        int asked = 0;
        m.hooks().loginAndUpdates.openAtLogin = [&] {
            ++asked;
            return c.opensAtLogin;
        };
        open(m);
        auto* section = find<QWidget>("startingUp");
        EXPECT_EQ(section != nullptr, c.shows);
        if (section) {
            QStringList texts;
            for (QLabel* l : section->findChildren<QLabel*>()) texts << l->text();
            EXPECT_TRUE(texts.contains(SettingsTexts::loginWarningTitle));
            EXPECT_TRUE(texts.contains(SettingsTexts::loginWarningNote));
        }
        if (QString(c.scope) == "fake") {
            EXPECT_EQ(asked, 0);
        }
        view.reset();
        release();
    }
}

// Stored settings as the switches read them, and what clicking them writes.
TEST_F(Settings, SwitchesReadAndWriteTheirSettings) {
    const struct {
        QString key, stored, control;
        bool on;
    } cases[] = {{"sort.popup", "on", "sortSwitch", true},   {"sort.popup", "off", "sortSwitch", false},
                 {"copy.xml", "off", "xmlSwitch", false},    {"copy.xml", "yes", "xmlSwitch", true},
                 {"backups.checks", "yes", "backupSwitch", false}, {"backups.checks", "on", "backupSwitch", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.key + "=" + c.stored));
        {
            Catalog cat(space.catalogPath());
            cat.setSetting(c.key, c.stored);
        }
        AppModel& m = start();
        open(m);
        EXPECT_EQ(find<KitSwitch>(c.control)->isChecked(), c.on);
        view.reset();
        release();
        Catalog(space.catalogPath()).setSetting(c.key, std::nullopt);
    }
    // Off and on again leaves no "sort.popup" row; XML off writes "off".
    AppModel& m = start();
    open(m);
    click(find<KitSwitch>("sortSwitch"));
    EXPECT_EQ(setting("sort.popup"), "off");
    click(find<KitSwitch>("sortSwitch"));
    EXPECT_EQ(setting("sort.popup"), "(none)");
    click(find<KitSwitch>("xmlSwitch"));
    EXPECT_EQ(setting(VerifiedCopy::xmlSetting), "off");
    click(find<KitSwitch>("backupSwitch"));
    EXPECT_EQ(setting("backups.checks"), "on");
    EXPECT_TRUE(m.sidebar().showBackups());
}

TEST_F(Settings, CountAgainRemovesTheRowAndTheLastRowTheSection) {
    AppModel& m = start();
    m.dontCountRules().dontCount("THM");
    m.dontCountRules().dontCount("LRV");
    open(m);
    ASSERT_NE(find<QWidget>("notCounted"), nullptr);
    QStringList rows;
    for (QLabel* l : find<QWidget>("notCounted")->findChildren<QLabel*>())
        if (l->text().endsWith(" files")) rows << l->text();
    EXPECT_EQ(rows, (QStringList{".LRV files", ".THM files"}));
    click(find<QPushButton>("countAgain:THM"));
    EXPECT_EQ(find<QPushButton>("countAgain:THM"), nullptr);
    EXPECT_EQ(m.dontCountRules().ignoredExtensions(), QStringList{"LRV"});
    click(find<QPushButton>("countAgain:LRV"));
    EXPECT_EQ(find<QWidget>("notCounted"), nullptr);
}

// Rows of the catalogued drives; the backups button by backup drives and targets.
TEST_F(Settings, DriveRowsAndTheBackupsButtonFollowTheCatalog) {
    catalogue({{"W1", "FAKE Work", DriveRole::working}, {"I1", "FAKE Junk", DriveRole::ignore},
               {"C1", "FAKE Card", DriveRole::card}});
    AppModel& m = start();
    open(m);
    EXPECT_EQ(driveRows(), (QStringList{"FAKE Junk / Ignored", "FAKE Work / Working",
                                        "Footage / Folder on this computer"}));
    EXPECT_EQ(find<LinkButton>("backupsButton"), nullptr);
    catalogueDrive(m.catalog(), "B1", "FAKE Vault", DriveRole::backup);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_NE(find<LinkButton>("backupsButton"), nullptr);
    EXPECT_EQ(find<LinkButton>("backupsButton")->text(), "Back up to backup drives…");
    EXPECT_TRUE(driveRows().contains("FAKE Vault / Backup"));
    m.backupChoicesKeeping().setOn("B1", true);
    m.backupChoicesKeeping().setPlace("B1", BackupTo::Place::sameFolders());
    EXPECT_EQ(find<LinkButton>("backupsButton")->text(), "Backups: On…");
    click(find<LinkButton>("backupsButton"));
    EXPECT_EQ(view->shownPage(), SettingsPage::backups());
    EXPECT_NE(find<BackupSettings>({}), nullptr);
    click(find<QToolButton>("backToSettings"));
    EXPECT_EQ(view->shownPage(), SettingsPage::main());
}

// The backups page and the help page's drive notes answer from the model
// alone: built, redrawn and clicked while the catalog is kept off the GUI thread.
TEST_F(Settings, BackupsPageAndDriveNotesReadNoCatalogOnTheGuiThread) {
    {
        Catalog c(space.catalogPath());
        DriveRecord b = catalogueDrive(c, "B1", "FAKE Vault", DriveRole::backup);
        b.filesTotal = 3;
        c.upsertDrive(b);
        BackupTo::setOn("B1", true, c);
        BackupTo::setPlace("B1", BackupTo::Place::sameFolders(), c);
    }
    AppModel& m = start();
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        open(m, SettingsPage::backups());
        auto* page = find<BackupSettings>({});
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->onBox("B1"), nullptr);
        EXPECT_TRUE(page->onBox("B1")->isChecked());
        EXPECT_EQ(page->wherePicker("B1")->currentData().toString(), "same");
        open(m, SettingsPage::help());
        click(find<QPushButton>("copyDriveNotes"));
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "a settings page read the catalog on the GUI thread";
    ASSERT_TRUE(runUntil([&] { return view->copiedNotes(); }));
    EXPECT_EQ(QApplication::clipboard()->text(), PlugInNotes::text(m.catalog()));
}

// Every settings page answers from the model alone: built, redrawn and clicked
// while the catalog is kept off the GUI thread. What was changed is stored once
// the model is idle, as another catalog on the same file reads it.
TEST_F(Settings, PagesReadAndWriteNoCatalogOnTheGuiThread) {
    catalogue({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Vault", DriveRole::backup}});
    {
        Catalog c(space.catalogPath());
        c.addIgnoreRule("THM");
        c.addIgnoreRule("LRV");
        c.setSetting("know.whole.W1", QString("on"));
        c.setSetting("intro.done", QString("yes"));
    }
    AppModel& m = start();
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        open(m);
        ASSERT_NE(find<QPushButton>("countAgain:LRV"), nullptr) << "the rules are read with start-up";
        EXPECT_TRUE(find<KitSwitch>("xmlSwitch")->isChecked());
        EXPECT_TRUE(find<KitSwitch>("sortSwitch")->isChecked());
        EXPECT_FALSE(find<KitSwitch>("backupSwitch")->isChecked());
        click(find<KitSwitch>("xmlSwitch"));
        click(find<KitSwitch>("sortSwitch"));
        click(find<KitSwitch>("backupSwitch"));
        click(find<QPushButton>("countAgain:THM"));
        m.sidebar().setSectionOpen("recent", false);
        emit m.modelChanged();
        EXPECT_FALSE(find<KitSwitch>("xmlSwitch")->isChecked());
        EXPECT_FALSE(find<KitSwitch>("sortSwitch")->isChecked());
        EXPECT_TRUE(find<KitSwitch>("backupSwitch")->isChecked());
        EXPECT_EQ(find<QPushButton>("countAgain:THM"), nullptr);
        EXPECT_NE(find<QPushButton>("countAgain:LRV"), nullptr);

        click(find<NavigationRow>("drive:W1"));
        ASSERT_NE(find<KnowRow>("knowRow"), nullptr);
        EXPECT_EQ(find<KnowRow>("knowRow")->status(), "Whole drive: carries on next time it's plugged in");
        EXPECT_EQ(find<KnowRow>("knowRow")->wholeButton(), nullptr);
        view->setPage(SettingsPage::drive("F1"));
        ASSERT_NE(find<KnowRow>("knowRow"), nullptr);
        click(find<KnowRow>("knowRow")->wholeButton());
        EXPECT_EQ(find<KnowRow>("knowRow")->wholeButton(), nullptr);
        view->setPage(SettingsPage::help());
        EXPECT_NE(find<QPushButton>("showWelcome"), nullptr);
        view->setPage(SettingsPage::backups());
        EXPECT_NE(find<BackupSettings>({}), nullptr);
        view->setPage(SettingsPage::main());
        emit m.modelChanged();
        EXPECT_NE(find<QPushButton>("countAgain:LRV"), nullptr);
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "a settings page read the catalog on the GUI thread";

    ASSERT_TRUE(finished(m.idle()));
    Catalog stored(space.catalogPath());
    EXPECT_EQ(stored.setting(VerifiedCopy::xmlSetting), "off");
    EXPECT_EQ(stored.setting("sort.popup"), "off");
    EXPECT_EQ(stored.setting("backups.checks"), "on");
    EXPECT_EQ(stored.setting("sidebar.folded"), "recent");
    EXPECT_EQ(stored.setting("know.whole.F1"), "on");
    EXPECT_EQ(stored.setting("know.whole.W1"), "on");
    EXPECT_EQ(stored.ignoreRules(), QSet<QString>{"LRV"});
    // The next start reads what this model kept.
    const KeptSettings next = KeptSettings::read(stored);
    EXPECT_EQ(next.copiesXML, m.copyOptions().copiesXML());
    EXPECT_EQ(next.sortPopsUp, m.sortSettings().popsUp());
    EXPECT_EQ(next.ignored, m.dontCountRules().ignoredExtensions());
    EXPECT_EQ(next.wholeDrives, (QSet<QString>{"W1", "F1"}));
}

// Each kind of drive page: what rows, sections and wording it has.
TEST_F(Settings, DrivePagesByKind) {
    catalogue({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Vault", DriveRole::backup}});
    AppModel& m = start();
    open(m);
    const struct {
        QString row, usedAs, line, remove;
        bool picker, setup, fingerprints;
    } cases[] = {{"W1", "Working", "Drive", "Remove from Veskar…", true, true, true},
                 {"B1", "Backup", "Drive", "Remove from Veskar…", true, false, false},
                 {"F1", "", "Folder", "Stop using this folder…", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.row));
        click(find<NavigationRow>("drive:" + c.row));
        ASSERT_EQ(view->shownPage(), SettingsPage::drive(c.row));
        auto* picker = find<QComboBox>("rolePicker");
        EXPECT_EQ(picker != nullptr, c.picker);
        if (picker) {
            EXPECT_EQ(picker->currentText(), c.usedAs);
        }
        EXPECT_EQ(find<QPushButton>("folderSetupChange") != nullptr, c.setup);
        EXPECT_EQ(find<QWidget>("fingerprints") != nullptr, c.fingerprints);
        EXPECT_EQ(find<KnowRow>("knowRow") != nullptr, c.fingerprints);
        QStringList texts;
        for (QLabel* l : find<QWidget>("driveLine")->findChildren<QLabel*>()) texts << l->text();
        EXPECT_EQ(texts.value(0), c.line);
        EXPECT_EQ(find<LinkButton>("removeDrive")->text(), c.remove);
        click(find<QToolButton>("backToSettings"));
        EXPECT_EQ(view->shownPage(), SettingsPage::main());
    }
    // "Change…" opens the drive's folder set-up for editing.
    click(find<NavigationRow>("drive:W1"));
    click(find<QPushButton>("folderSetupChange"));
    ASSERT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); }));  // once the drive's layout is read
}

// The Fingerprints row over the model's getting-to-know state: the text
// follows the progress, Pause or Resume follows a running job (never the
// paused set alone), and the whole-drive button goes once it was asked for.
// Then clicked: Pause turns into Resume and back, and asking for the whole
// drive clears the pause and takes the button away.
TEST_F(Settings, KnowRowStatesAndButtons) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    const DriveRecord w = *m.drive("W1");
    HeldJob job;
    open(m, SettingsPage::drive("W1"));
    const QString none = "(none)";
    const struct {
        const char* name;
        bool job, whole, paused;
        std::optional<DriveScanner::KnowProgress> progress;
        QString status, pause;
        bool wholeButton;
    } cases[] = {
        {"idle", false, false, false, std::nullopt,
         "Knows the last 14 days of footage, and anything Veskar has copied or checked", none, true},
        {"idle, paused set but no job", false, false, true, std::nullopt,
         "Knows the last 14 days of footage, and anything Veskar has copied or checked", none, true},
        {"getting to know", true, false, false, DriveScanner::KnowProgress{333, 1000},
         "Getting to know the last 14 days \u00b7 33%", "Pause", true},
        {"paused", true, false, true, DriveScanner::KnowProgress{333, 1000},
         "Getting to know the last 14 days \u00b7 33% \u00b7 paused", "Resume", true},
        {"job without progress yet", true, false, false, std::nullopt,
         "Knows the last 14 days of footage, and anything Veskar has copied or checked", "Pause", true},
        {"whole drive, getting to know", true, true, false, DriveScanner::KnowProgress{999, 1000},
         "Getting to know the whole drive \u00b7 99%", "Pause", false},
        {"whole drive, paused, nothing to do", true, true, true, DriveScanner::KnowProgress{0, 0},
         "Getting to know the whole drive \u00b7 100% \u00b7 paused", "Resume", false},
        {"whole drive known, no work", false, true, false, std::nullopt,
         "Whole drive: carries on next time it's plugged in", none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInDrives::clearJobs(m, DriveSession::Job::knowing);
        if (c.job) m.openDrive("W1").holdJob(DriveSession::Job::knowing, job.future());
        if (c.whole) m.gettingToKnow().knowWholeDrive(w);  // the whole-drive cases come last: nothing takes it back
        ASSERT_EQ(m.gettingToKnow().knowsWholeDrive("W1"), c.whole);
        StandInDrives::clearProgress(m, DriveSession::Job::knowing);
        if (c.progress) m.openDrive("W1").showProgress(DriveSession::Job::knowing, *c.progress);
        if (c.paused) m.gettingToKnow().pause(w); else m.gettingToKnow().resume(w);
        auto* row = find<KnowRow>("knowRow");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->status(), c.status);
        EXPECT_EQ(row->findChild<QLabel*>("knowStatus")->text(), c.status);
        EXPECT_EQ(row->pauseButton() ? row->pauseButton()->text() : none, c.pause);
        ASSERT_EQ(row->wholeButton() != nullptr, c.wholeButton);
        if (c.wholeButton) {
            EXPECT_EQ(row->wholeButton()->text(), "Get to know the whole drive");
            EXPECT_EQ(row->wholeButton()->toolTip(),
                      Look::plainTip("Fingerprints every photo, video and audio file on FAKE Work in the "
                                     "background. Reads only. Carries on where it left off."));
        }
    }

    // Clicked, over a running job of the last days, with a model that starts
    // without the whole-drive wish the cases above stored.
    view.reset();
    StandInDrives::clearJobs(m, DriveSession::Job::knowing);
    release();
    Catalog(space.catalogPath()).setSetting("know.whole.W1", std::nullopt);
    AppModel& again = start();
    open(again, SettingsPage::drive("W1"));
    again.gettingToKnow().resume(w);
    again.openDrive("W1").holdJob(DriveSession::Job::knowing, job.future());
    again.openDrive("W1").showProgress(DriveSession::Job::knowing, DriveScanner::KnowProgress{500, 1000});
    click(find<KnowRow>("knowRow")->pauseButton());
    EXPECT_TRUE((again.known("W1") && again.known("W1")->knowPaused));
    EXPECT_EQ(find<KnowRow>("knowRow")->pauseButton()->text(), "Resume");
    EXPECT_EQ(find<KnowRow>("knowRow")->status(), "Getting to know the last 14 days \u00b7 50% \u00b7 paused");
    click(find<KnowRow>("knowRow")->pauseButton());
    EXPECT_FALSE((again.known("W1") && again.known("W1")->knowPaused));
    EXPECT_EQ(find<KnowRow>("knowRow")->pauseButton()->text(), "Pause");
    click(find<KnowRow>("knowRow")->pauseButton());
    click(find<KnowRow>("knowRow")->wholeButton());
    EXPECT_TRUE(again.gettingToKnow().knowsWholeDrive("W1"));
    EXPECT_FALSE((again.known("W1") && again.known("W1")->knowPaused));
    auto* row = find<KnowRow>("knowRow");
    EXPECT_EQ(row->wholeButton(), nullptr);
    ASSERT_NE(row->pauseButton(), nullptr);
    EXPECT_EQ(row->pauseButton()->text(), "Pause");
    EXPECT_TRUE(row->status().startsWith("Getting to know the whole drive")) << s(row->status());

    view.reset();
    StandInDrives::clearJobs(again, DriveSession::Job::knowing);
    StandInDrives::clearProgress(again, DriveSession::Job::knowing);
    job.release();
}

// By keyboard alone: Tab to the row, Return opens it; the picker changes the
// role; the removal question cancels on Escape and, confirmed, forgets the
// drive and goes back to the main page.
TEST_F(Settings, RoleChangeAndRemovalByKeyboard) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    SettingsView& v = open(m);
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    auto* row = find<NavigationRow>("drive:W1");
    for (int i = 0; i < 40 && !row->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v, Qt::Key_Tab);
    ASSERT_TRUE(row->hasFocus());
    QTest::keyClick(row, Qt::Key_Return);
    v.refreshNow();
    ASSERT_EQ(v.shownPage(), SettingsPage::drive("W1"));

    auto* picker = find<QComboBox>("rolePicker");
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);  // Working → Backup
    ASSERT_TRUE(runUntil([&] { return m.drive("W1") && m.drive("W1")->role != DriveRole::working; }));  // read again off the GUI thread
    v.refreshNow();
    EXPECT_EQ(m.catalog().drive("W1")->role, DriveRole::backup);
    EXPECT_EQ(find<QComboBox>("rolePicker")->currentText(), "Backup");

    auto* remove = find<LinkButton>("removeDrive");
    remove->setFocus();
    QTest::keyClick(remove, Qt::Key_Space);
    QMessageBox* question = v.removeQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Remove FAKE Work from Veskar?");
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);
    QTest::keyClick(question, Qt::Key_Escape);
    EXPECT_TRUE(runUntil([&] { return v.removeQuestion() == nullptr; }));
    EXPECT_TRUE(m.catalog().drive("W1").has_value());
    EXPECT_EQ(v.shownPage(), SettingsPage::drive("W1"));

    QTest::keyClick(find<LinkButton>("removeDrive"), Qt::Key_Space);
    question = v.removeQuestion();
    ASSERT_NE(question, nullptr);
    auto* confirm = question->findChild<QPushButton*>("confirmRemove");
    confirm->setFocus();
    QTest::keyClick(confirm, Qt::Key_Space);
    ASSERT_TRUE(runUntil([&] { return !m.drive("W1"); }));  // read again off the GUI thread
    v.refreshNow();
    EXPECT_FALSE(m.catalog().drive("W1").has_value());
    EXPECT_EQ(v.shownPage(), SettingsPage::main());
    EXPECT_TRUE(driveRows().isEmpty());
}

// A drive whose page is open and that leaves the catalog shows the main page,
// while the page asked for stays.
TEST_F(Settings, ADrivePageWhoseDriveIsGoneShowsTheMainPage) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    SettingsView& v = open(m, SettingsPage::drive("W1"));
    EXPECT_EQ(v.shownPage(), SettingsPage::drive("W1"));
    m.roleKeeping().remove(*m.catalog().drive("W1"));
    ASSERT_TRUE(runUntil([&] { return !m.drive("W1"); }));  // read again off the GUI thread
    v.refreshNow();
    EXPECT_EQ(v.shownPage(), SettingsPage::main());
    EXPECT_EQ(v.page(), SettingsPage::drive("W1"));
}

// A drive that looks like a card (camera folders at its top, on a real
// volume) is refused as working: the picker does not stay on Working and the
// reason heads the page.
TEST_F(Settings, ACardLookingDriveIsRefusedAsWorking) {
    MountedVolume volume(space.volumeRoot(), "FAKE Odd");
    REQUIRE_VOLUME(volume);
    QDir().mkpath(volume.mountPoint() + "/DCIM/100CANON");
    DriveRecord d;
    {
        Catalog c(space.catalogPath());
        d = catalogueVolume(c, volume.mountPoint(), DriveRole::ignore);
    }
    AppModel& m = start();
    StandInDrives::mounts(m)[d.uuid] = volume.mountPoint();
    SettingsView& v = open(m, SettingsPage::drive(d.uuid));
    auto* picker = find<QComboBox>("rolePicker");
    ASSERT_NE(picker, nullptr);
    picker->setCurrentIndex(0);
    emit picker->activated(0);
    ASSERT_TRUE(finished(m.idle()));  // the volume is read off the GUI thread
    v.refreshNow();
    EXPECT_NE(m.catalog().drive(d.uuid)->role, DriveRole::working);
    if (auto* still = find<QComboBox>("rolePicker")) {
        EXPECT_NE(still->currentText(), "Working");
    }
    ASSERT_TRUE(m.messages().sentence().has_value());
    EXPECT_EQ(label("settingsMessage"), *m.messages().sentence());
    EXPECT_TRUE(m.messages().sentence()->contains("FAKE Odd"));
}

// The version section without an updater, and with one through the hooks.
TEST_F(Settings, VersionSectionFollowsTheUpdateHooks) {
    AppModel& m = start();
    open(m);
    EXPECT_EQ(label("version"), "Version ?");
    EXPECT_FALSE(find<QPushButton>("checkForUpdates")->isEnabled());
    EXPECT_EQ(find<QPushButton>("checkForUpdates")->toolTip(), Look::plainTip("This build doesn't check for updates."));
    EXPECT_FALSE(find<KitSwitch>("autoUpdateSwitch")->isEnabled());
    EXPECT_FALSE(find<KitSwitch>("autoUpdateSwitch")->isChecked());
    EXPECT_EQ(find<KitSwitch>("autoUpdateSwitch")->toolTip(), Look::plainTip("This build doesn't check for updates."));

    QStringList calls;
    bool automatic = true;
    m.hooks().loginAndUpdates.appVersion = "2.3";
    m.hooks().loginAndUpdates.checkForUpdates = [&] { calls << "check"; };
    m.hooks().loginAndUpdates.autoUpdates = [&] { return automatic; };
    m.hooks().loginAndUpdates.setAutoUpdates = [&](bool on) { calls << QString("auto %1").arg(on); automatic = on; };
    emit m.modelChanged();
    EXPECT_EQ(label("version"), "Version 2.3");
    click(find<QPushButton>("checkForUpdates"));
    EXPECT_TRUE(find<KitSwitch>("autoUpdateSwitch")->isChecked());
    click(find<KitSwitch>("autoUpdateSwitch"));
    click(find<KitSwitch>("autoUpdateSwitch"));
    EXPECT_EQ(calls, (QStringList{"check", "auto 0", "auto 1"}));
    EXPECT_TRUE(find<KitSwitch>("autoUpdateSwitch")->toolTip().contains("Veskar downloads each update"));
}

// Shortcut rows name the keys while the program holds them, else how to bind them.
TEST_F(Settings, ShortcutRowsNameTheKeysOrTheCommands) {
    AppModel& m = start();
    open(m);
    QStringList caps;
    for (QLabel* l : view->findChildren<QLabel*>("keyCap")) caps << l->text();
    EXPECT_EQ(caps, (QStringList{"Ctrl+Alt+O", "Ctrl+Alt+B"}));
    held = false;
    view.reset();
    open(m);
    QStringList tips;
    for (QLabel* l : view->findChildren<QLabel*>("keyCap")) tips << l->parentWidget()->toolTip();
    ASSERT_EQ(tips.size(), 2);
    EXPECT_TRUE(tips[0].contains("veskar --open-both")) << s(tips[0]);
    EXPECT_TRUE(tips[1].contains("veskar --sort")) << s(tips[1]);
}

// The help page of an install given a support address and a site: exact
// clipboard texts, "Copied" until 2 s after the first of two quick copies, the
// web-mail link, the legal links, "Show" and the kernel.
TEST_F(Settings, HelpPageCopiesOpensAndShows) {
    const EnvironmentValue address("VeskarSupportAddress", QString("help@veskar.test"));
    const EnvironmentValue site("VeskarWebSite", QString("veskar.test"));
    AppModel& m = start();
    QList<QUrl> opened;
    m.hooks().desktop.openWebPage = [&](const QUrl& u) { opened << u; };
    int setups = 0;
    m.hooks().windows.showSetup = [&] { ++setups; };
    m.hooks().loginAndUpdates.appVersion = "2.3";
    open(m);
    click(find<NavigationRow>("helpRow"));
    ASSERT_EQ(view->shownPage(), SettingsPage::help());
    EXPECT_EQ(label("driveNotesHeader"), "Veskar 2.3 · Linux 6.1");
    EXPECT_EQ(label("supportAddress"), "help@veskar.test");

    auto* copy = find<QPushButton>("copyAddress");
    click(copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "help@veskar.test");
    EXPECT_EQ(copy->text(), "Copied");
    click(copy);
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].ms, 2000);
    timers[0].then();
    EXPECT_EQ(copy->text(), "Copy");
    EXPECT_FALSE(view->copiedAddress());
    timers[1].then();
    EXPECT_EQ(copy->text(), "Copy");

    auto* notes = find<QPushButton>("copyDriveNotes");
    click(notes);
    ASSERT_TRUE(runUntil([&] { return view->copiedNotes(); })) << "the notes are put together off the GUI thread";
    EXPECT_EQ(QApplication::clipboard()->text(), PlugInNotes::text(m.catalog()));
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith("(nothing yet)"));
    EXPECT_EQ(notes->text(), "Copied");
    EXPECT_TRUE(view->copiedNotes());
    timers.back().then();
    EXPECT_EQ(notes->text(), "Copy drive notes");

    click(find<QPushButton>("openWebMail"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], SettingsTexts::webMailLink("2.3", "6.1.0-18-amd64"));
    QStringList links;
    for (LinkButton* l : find<QWidget>("legalLinks")->findChildren<LinkButton*>()) {
        links << l->text();
        click(l);
    }
    EXPECT_EQ(links, (QStringList{"Privacy", "Terms", "Refunds"}));
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[1], QUrl("https://veskar.test/privacy"));
    EXPECT_EQ(opened[3], QUrl("https://veskar.test/refunds"));

    m.introFlow().finishIntro();  // shown again even once done
    ASSERT_TRUE(m.introDone());
    click(find<QPushButton>("showWelcome"));
    EXPECT_EQ(m.introFlow().intro(), AppModel::IntroStep::welcome);
    EXPECT_EQ(setups, 1);
}

// An install given no address and no site shows neither: Help says how to
// report a problem, with no buttons that would mail nobody, and no legal links.
TEST_F(Settings, HelpPageWithoutAVendorSaysHowToReportAProblem) {
    const EnvironmentValue address("VeskarSupportAddress", QString());
    const EnvironmentValue site("VeskarWebSite", QString());
    AppModel& m = start();
    m.hooks().loginAndUpdates.appVersion = "2.3";
    open(m);
    click(find<NavigationRow>("helpRow"));
    ASSERT_EQ(view->shownPage(), SettingsPage::help());
    EXPECT_EQ(label("reportProblem"), SettingsTexts::reportProblem);
    EXPECT_EQ(label("driveNotesHeader"), "Veskar 2.3 · Linux 6.1");
    EXPECT_FALSE(view->findChild<QLabel*>("supportAddress"));
    EXPECT_FALSE(view->findChild<QPushButton*>("copyAddress"));
    EXPECT_FALSE(view->findChild<QPushButton*>("openWebMail"));
    EXPECT_FALSE(view->findChild<QWidget*>("legalLinks"));
    EXPECT_TRUE(view->findChild<QPushButton*>("copyDriveNotes"));
    EXPECT_EQ(SettingsTexts::versionHelp(true), "Veskar checks for updates once a day. Every update is included.");
}

// The help flag: set while the window shows a drive page, it moves to help
// and is cleared; set again later, it works again; set before the view is
// made, the view opens on help and clears it.
TEST_F(Settings, TheHelpFlagOpensTheHelpPageAndIsCleared) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    SettingsView& v = open(m, SettingsPage::drive("W1"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m.settingsHelp().setAsked(true);
        EXPECT_TRUE(runUntil([&] { return v.page() == SettingsPage::help(); }));
        EXPECT_FALSE(m.settingsHelp().asked());
        v.setPage(SettingsPage::drive("W1"));
    }
    view.reset();
    m.settingsHelp().setAsked(true);
    SettingsView& again = open(m);
    EXPECT_EQ(again.shownPage(), SettingsPage::help());
    EXPECT_FALSE(m.settingsHelp().asked());
}

}  // namespace
