// The settings window's content over a real model and catalog: its main page,
// switches, drive rows, the version and shortcut sections, and every page kept
// off the catalog on the GUI thread, clicked for real (offscreen).
#include "Settings.h"

#include "Appearance.h"
#include "CardFixture.h"

#include <algorithm>
#include <map>

#include "VeskarUI/Backups/BackupFolderBrowser.h"
#include "VeskarUI/Kit/Blocks.h"

#include <QListWidget>

#include <QThread>
#include <QScrollArea>
#include <atomic>

namespace {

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
// The hook reads the desktop's autostart entry: it is asked off the GUI
// thread only, also while the window follows the model's changes.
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
        std::atomic<int> asked = 0;
        std::atomic<int> askedOnGuiThread = 0;
        QThread* const gui = QThread::currentThread();
        m.hooks().loginAndUpdates.openAtLogin = [&, gui] {
            ++asked;
            if (QThread::currentThread() == gui) ++askedOnGuiThread;
            return c.opensAtLogin;
        };
        open(m);
        m.sidebar().setShowBackups(!m.sidebar().showBackups());  // a change the window follows
        ASSERT_TRUE(finished(m.idle()));
        auto* section = find<QWidget>("startingUp");
        EXPECT_EQ(askedOnGuiThread, 0);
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

// By keyboard: "Count again" pressed with Space takes its row away and the
// focus goes on to the control that came after it, so the next one is pressed
// the same way; a page made again keeps the focus on a legal link too.
TEST_F(Settings, TheFocusStaysInThePageWhenItsControlGoes) {
    EnvironmentValue site("VeskarWebSite", QString("example.com"));
    AppModel& m = start();
    m.dontCountRules().dontCount("THM");
    m.dontCountRules().dontCount("LRV");
    SettingsView& v = open(m);
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("(none)"); };
    find<QPushButton>("countAgain:LRV")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(runUntil([&] { return m.dontCountRules().ignoredExtensions() == QStringList{"THM"}; }));
    v.refreshNow();
    EXPECT_EQ(focused(), "countAgain:THM");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(runUntil([&] { return m.dontCountRules().ignoredExtensions().isEmpty(); }));
    v.refreshNow();
    EXPECT_EQ(find<QWidget>("notCounted"), nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(find<QWidget>("settingsPage")->isAncestorOf(QApplication::focusWidget())) << s(focused());

    auto* terms = find<LinkButton>("legal:Terms");
    ASSERT_NE(terms, nullptr);
    terms->setFocus();
    m.dontCountRules().dontCount("MP4");  // the page is made again
    ASSERT_TRUE(runUntil([&] { return find<QWidget>("notCounted") != nullptr; }));
    EXPECT_EQ(focused(), "legal:Terms");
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

// The symbols of the main page (the drive rows' icons and chevrons, the
// start-up warning's triangle) are drawn in the ink of the appearance in
// force, and the key caps' edges in a faint ink of it, also after the desktop
// turns dark and back while the window shows: nothing on the page changes
// then, so nothing makes the page again.
TEST_F(Settings, SymbolsAndKeyCapsFollowTheAppearance) {
    EnvironmentValue scope("VeskarDriveScope", QString("allowlist"));
    catalogue({});
    Catalog(space.catalogPath()).setSetting("intro.done", "yes");
    AppModel& m = start();
    m.hooks().loginAndUpdates.openAtLogin = [] { return false; };
    open(m);
    ASSERT_TRUE(runUntil([&] { return find<QWidget>("startingUp") != nullptr; }));
    const auto symbols = [&] {
        QList<QLabel*> out;
        for (QLabel* l : view->findChildren<QLabel*>())
            if (!l->pixmap().isNull() && l->isVisibleTo(view.get())) out << l;
        return out;
    };
    // The folder's row with its icon and chevron, the help row's chevron, the triangle.
    ASSERT_GE(symbols().size(), 4);
    // The colour most of a symbol's most opaque pixels have (the triangle's mark stays white).
    const auto mostInk = [](const QLabel* symbol) {
        const QImage image = symbol->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        int opaque = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) opaque = std::max(opaque, qAlpha(image.pixel(x, y)));
        std::map<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QRgb c = image.pixel(x, y); qAlpha(c) == opaque) ++counts[qRgb(qRed(c), qGreen(c), qBlue(c))];
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        return most == counts.end() ? QString("(none)") : QColor(most->first).name();
    };
    const QPalette light = lightAppearance();
    const QPalette dark = darkAppearance();
    for (const QPalette* palette : {&dark, &light}) {
        view->setPalette(*palette);
        const QString ink = palette->color(QPalette::WindowText).name();
        for (QLabel* symbol : symbols())
            EXPECT_EQ(mostInk(symbol), ink) << symbol->parentWidget()->objectName().toStdString()
                                            << (palette == &dark ? " in dark" : " in light");
        // A cap's top edge: lighter than the window in dark, darker in light.
        const QList<QLabel*> caps = view->findChildren<QLabel*>("keyCap");
        ASSERT_EQ(caps.size(), 2);
        for (QLabel* cap : caps) {
            const int edge = qGray(cap->grab().toImage().pixel(cap->width() / 2, 0));
            const int window = qGray(palette->color(QPalette::Window).rgb());
            if (palette == &dark) {
                EXPECT_GT(edge, window) << s(cap->text()) << " in dark";
            } else {
                EXPECT_LT(edge, window) << s(cap->text()) << " in light";
            }
        }
    }
}

// The folder sheet open over the backups page while the model changes under
// it: a notice coming is said in place, and checks switched off make the page
// again; the sheet stays open through both, and its choice is stored.
TEST_F(Settings, TheFolderSheetStaysOpenWhileThePageIsMadeAgain) {
    MountedVolume vault(space.volumeRoot(), "FAKE-VAULT");
    REQUIRE_VOLUME(vault);
    ASSERT_TRUE(QDir().mkpath(vault.mountPoint() + "/Backups"));
    write(vault.mountPoint() + "/Backups/a.txt", "a");
    QString id;
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, vault.mountPoint(), DriveRole::backup).uuid;
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    open(m, SettingsPage::backups());
    BackupSettings* page = find<BackupSettings>({});
    ASSERT_TRUE(page && page->wherePicker(id));
    QComboBox* where = page->wherePicker(id);
    const int choose = where->findData("choose");
    ASSERT_GE(choose, 0);
    where->setCurrentIndex(choose);
    emit where->activated(choose);
    const QPointer<BackupFolderSheet> sheet = page->folderSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(runUntil([&] { return sheet->browser()->shown().contains("Backups"); }));

    const auto settle = [&] {
        view->refreshNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    m.messages().put(ModelMessage::notice("FAKE Other can't be a working drive."));
    settle();
    EXPECT_EQ(label("settingsMessage"), "FAKE Other can't be a working drive.");
    EXPECT_EQ(find<BackupSettings>({}), page) << "a notice is no reason to make the page again";
    ASSERT_TRUE(sheet) << "the notice took the sheet with it";
    EXPECT_TRUE(sheet->isVisible());

    record->asleep = true;
    m.standInChanged(AppModel::Field::check2);
    settle();
    BackupSettings* again = find<BackupSettings>({});
    ASSERT_TRUE(again);
    ASSERT_TRUE(sheet) << "the page made again took the sheet with it";
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(again->folderSheet(), sheet.data()) << "the new page knows the sheet open over it";
    m.messages().dismiss();
    record->asleep = false;
    m.standInChanged(AppModel::Field::check2);
    settle();
    EXPECT_FALSE(find<QLabel>("settingsMessage")->isVisible());
    ASSERT_TRUE(sheet);

    const auto items = sheet->browser()->list()->findItems("Backups", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(sheet->browser()->list()->viewport(), Qt::LeftButton, {},
                      sheet->browser()->list()->visualItemRect(items.front()).center());
    QTest::mouseClick(sheet->useButton(), Qt::LeftButton);
    EXPECT_EQ(setting("backup.where." + id), "in:Backups");
    EXPECT_FALSE(sheet && sheet->isVisible());
}

// On the backups page a backup drive's name longer than the window is wide
// wraps onto a second line, is cut there with "…" and given whole as its
// tip, level with the row's controls; the where picker beside it
// keeps its own width (at most 260), the same as a short-named drive's, and
// the row's controls stand side by side inside the window.
TEST_F(Settings, ALongBackupDriveNameIsCutAndThePickerKeepsItsWidth) {
    const QString longName = "FAKE Archive_Drive_Without_Any_Spaces_In_Its_Long_Name_2026 and some more words";
    catalogue({{"B1", longName, DriveRole::backup}, {"B2", "FAKE Vault", DriveRole::backup}});
    AppModel& m = start();
    for (DriveRecord& d : StandInDrives::records(m)) d.filesTotal = 10;
    m.standInChanged(AppModel::Field::drives);
    open(m, SettingsPage::backups());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    auto* page = find<BackupSettings>({});
    ASSERT_NE(page, nullptr);
    QComboBox* longs = page->wherePicker("B1");
    QComboBox* shorts = page->wherePicker("B2");
    ASSERT_TRUE(longs && shorts);
    const int wanted = std::min(260, shorts->sizeHint().width());
    EXPECT_EQ(longs->width(), wanted);
    EXPECT_EQ(shorts->width(), wanted);
    const auto inView = [&](const QWidget* w) { return QRect(w->mapTo(view.get(), QPoint()), w->size()); };
    EXPECT_LE(inView(longs).right(), view->width());

    LineLimitedLabel* name = nullptr;
    for (LineLimitedLabel* l : page->findChildren<LineLimitedLabel*>())
        if (l->text() == longName) name = l;
    ASSERT_NE(name, nullptr);
    const QStringList shown = name->shownLines(name->width());
    ASSERT_EQ(shown.size(), 2) << "the name goes on onto a second line";
    EXPECT_TRUE(longName.startsWith(shown.front()));
    EXPECT_TRUE(shown.back().endsWith(u'\u2026'));
    EXPECT_TRUE(name->toolTip().contains(longName));
    const QRect box = inView(page->onBox("B1"));
    EXPECT_LT(inView(name).right(), box.left());
    EXPECT_LT(box.right(), inView(longs).left());
    // Only as tall as its lines, its middle level with the box's and the picker's.
    EXPECT_EQ(name->height(), name->heightForWidth(name->width()));
    EXPECT_NEAR(inView(name).center().y(), box.center().y(), 2);
    EXPECT_NEAR(inView(name).center().y(), inView(longs).center().y(), 2);
}

// The backups page's grid in the window as it opens, its default font and
// size: beside the 260-wide picker and a backup drive with a long name, each
// heading ("Back up to it" too) stays on one line, whole; the name gives up its room.
TEST_F(Settings, TheBackupGridsHeadingsFitOnOneLineBesideALongName) {
    {
        Catalog c(space.catalogPath());
        DriveRecord b = catalogueDrive(c, "B1", "FAKE Archive Drive With A Name Much Longer Than The Window", DriveRole::backup);
        b.filesTotal = 3;
        c.upsertDrive(b);
        BackupTo::setOn("B1", true, c);
        BackupTo::setPlace("B1", BackupTo::Place::inside("Backups/Clients/2026 Weddings and Portraits"), c);
    }
    AppModel& m = start();
    open(m, SettingsPage::backups());
    auto* page = find<BackupSettings>({});
    ASSERT_NE(page, nullptr);
    QCoreApplication::processEvents();
    QStringList heads;
    for (QLabel* head : page->findChildren<QLabel*>("gridHead")) {
        heads << head->text();
        SCOPED_TRACE(s(head->text()));
        EXPECT_GE(head->width(), head->fontMetrics().horizontalAdvance(head->text()));
        EXPECT_LT(head->height(), 2 * head->fontMetrics().lineSpacing());
    }
    EXPECT_EQ(heads, (QStringList{"Backup drive", "Back up to it", "Where"}));
    ASSERT_NE(page->wherePicker("B1"), nullptr);
    EXPECT_LE(page->wherePicker("B1")->width(), 260);
}

// The backups page in the window as it opens (500 wide), beside a read
// backup drive whose long name has no spaces: the page keeps to the window's
// width, its right margin as wide as its left, rather than running past the
// edge by the room the name would not give up.
TEST_F(Settings, TheBackupsPageKeepsToTheWindowBesideALongName) {
    catalogue({{"B1", "FAKE_Archive_Drive_Without_Any_Spaces_In_Its_Long_Name_2026", DriveRole::backup}});
    AppModel& m = start();
    for (DriveRecord& d : StandInDrives::records(m)) d.filesTotal = 10;
    m.standInChanged(AppModel::Field::drives);
    open(m, SettingsPage::backups());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_TRUE(runUntil([&] { return find<BackupSettings>({})->wherePicker("B1") != nullptr; }));
    auto* scroll = view->findChild<QScrollArea*>("settingsScroll");
    ASSERT_NE(scroll, nullptr);
    QCoreApplication::processEvents();
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    const BackupSettings* page = find<BackupSettings>({});
    const QRect grid(page->mapTo(scroll->viewport(), QPoint()), page->size());
    EXPECT_EQ(scroll->viewport()->width() - 1 - grid.right(), grid.left()) << "the margins differ";
    EXPECT_LE(page->wherePicker("B1")->width(), 260);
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

// Shortcut rows name the keys while the program holds them, else how to bind
// them: each row by its own key, and the sort switch's help names Ctrl+Alt+B
// only while it is held. The open page follows each change of a hold.
TEST_F(Settings, ShortcutRowsNameTheKeysOrTheCommands) {
    AppModel& m = start();
    const auto caps = [&] {
        QStringList texts;
        for (QLabel* l : view->findChildren<QLabel*>("keyCap")) texts << l->text();
        return texts;
    };
    const auto sortHelp = [&] {
        auto* sort = view->findChild<KitSwitch*>("sortSwitch");
        return sort ? sort->toolTip() : QString("(none)");
    };
    open(m);
    EXPECT_EQ(caps(), (QStringList{"Ctrl+Alt+O", "Ctrl+Alt+B"}));
    EXPECT_TRUE(sortHelp().contains("Ctrl+Alt+B opens Sort downloads any time.")) << s(sortHelp());
    m.globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::otherProgram);
    ASSERT_TRUE(runUntil([&] { return caps() == QStringList{"Ctrl+Alt+O", "Not set"}; })) << s(caps().join(','));
    EXPECT_FALSE(sortHelp().contains("Ctrl+Alt+B")) << s(sortHelp());
    EXPECT_TRUE(sortHelp().contains("Click it to copy the download into a project.")) << s(sortHelp());
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::otherProgram);
    ASSERT_TRUE(runUntil([&] { return caps() == QStringList{"Not set", "Not set"}; })) << s(caps().join(','));
    QStringList tips;
    for (QLabel* l : view->findChildren<QLabel*>("keyCap")) tips << l->parentWidget()->toolTip();
    ASSERT_EQ(tips.size(), 2);
    EXPECT_TRUE(tips[0].contains("veskar --open-both")) << s(tips[0]);
    EXPECT_TRUE(tips[1].contains("veskar --sort")) << s(tips[1]);
    m.globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::held);
    ASSERT_TRUE(runUntil([&] { return caps() == QStringList{"Not set", "Ctrl+Alt+B"}; })) << s(caps().join(','));
    EXPECT_TRUE(sortHelp().contains("Ctrl+Alt+B opens Sort downloads any time.")) << s(sortHelp());
}

// A key not held says why on its row: another program took it, checks are
// off (the key comes back with them, so no binding is offered), or nothing
// can be held on this desktop. The open page follows each reason as it changes.
TEST_F(Settings, AShortcutRowSaysWhyItsKeyIsNotHeld) {
    AppModel& m = start();
    open(m);
    const auto rows = [&] {
        QStringList shown;
        for (QLabel* cap : view->findChildren<QLabel*>("keyCap")) shown << cap->text() << cap->parentWidget()->toolTip();
        return shown;
    };
    const QString bindOpenBoth = " To use a key of your own, bind \"veskar --open-both\" to it in your desktop's "
                                 "keyboard settings.";
    const QString bindSort = " To use a key of your own, bind \"veskar --sort\" to it in your desktop's keyboard "
                             "settings.";
    const struct {
        GlobalKeys::Hold hold;
        QString openBoth, sort;
    } cases[] = {
        {GlobalKeys::Hold::otherProgram, "Another program holds Ctrl+Alt+O." + bindOpenBoth,
         "Another program holds Ctrl+Alt+B." + bindSort},
        {GlobalKeys::Hold::notAsked, "Veskar checks are off. Ctrl+Alt+O works only while they're on.",
         "Veskar checks are off. Ctrl+Alt+B works only while they're on."},
        {GlobalKeys::Hold::notPossible, "Veskar can't hold Ctrl+Alt+O on this desktop." + bindOpenBoth,
         "Veskar can't hold Ctrl+Alt+B on this desktop." + bindSort},
    };
    for (const auto& c : cases) {
        m.globalKeys().setHold(GlobalKeys::Key::openBoth, c.hold);
        m.globalKeys().setHold(GlobalKeys::Key::sort, c.hold);
        const QStringList wanted{"Not set", Look::plainTip(c.openBoth), "Not set", Look::plainTip(c.sort)};
        EXPECT_TRUE(runUntil([&] { return rows() == wanted; })) << s(rows().join('\n'));
    }
}

}  // namespace

// With checks off nothing in the settings reaches a drive: "Show" brings no
// intro back, "Use a folder on this computer…" takes no folder up, a working
// drive's "Change…" opens no folder set-up. Each is disabled, a click does
// nothing, and the model refuses the same asks from anywhere else. With
// checks on again, each click does what it says.
TEST_F(Settings, WithChecksOffNothingInTheSettingsReachesADrive) {
    canSleep = true;
    catalogue({{"W1", "FAKE Work", DriveRole::working}});
    AppModel& m = start();
    m.introFlow().finishIntro();
    open(m);
    for (const bool off : {true, false}) {
        SCOPED_TRACE(off ? "checks off" : "checks on");
        m.checksOff().setChecks(!off);
        ASSERT_EQ(m.asleep(), off);

        view->setPage(SettingsPage::main());
        auto* computer = find<LinkButton>("useComputerFolder");
        ASSERT_NE(computer, nullptr);
        EXPECT_EQ(computer->isEnabled(), !off);
        click(computer);
        EXPECT_EQ(m.computerFolders().computerSetup(), !off);
        if (off) {
            m.computerFolders().startComputerFolderSetup();
            EXPECT_FALSE(m.computerFolders().computerSetup());
        }
        m.computerFolders().cancelComputerFolderSetup();

        click(find<NavigationRow>("drive:W1"));
        auto* change = find<QPushButton>("folderSetupChange");
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->isEnabled(), !off);
        click(change);
        if (off) {
            m.setup().startFolderSetup(*m.drive("W1"), true);
            ASSERT_TRUE(finished(m.idle()));
            EXPECT_FALSE(m.setup().folderSetup().has_value());
        } else {
            EXPECT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); }));  // once its layout is read
        }

        view->setPage(SettingsPage::help());
        auto* show = find<QPushButton>("showWelcome");
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->isEnabled(), !off);
        click(show);
        if (off) m.introFlow().startIntro(true);
        EXPECT_EQ(m.introFlow().intro().has_value(), !off);
    }
}

