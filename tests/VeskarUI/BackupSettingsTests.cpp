// The backup settings page alone (as the settings window will host it) over
// a real model and catalog, with a plugged-in backup drive on a private ext4
// volume for the folder sheet; clicked, tabbed and typed at for real.
#include "Appearance.h"
#include "Application.h"
#include "CardFixture.h"
#include "Support/TickBoxSight.h"
#include "DrawnLines.h"
#include "WheelOver.h"
#include "Screenshots/LayoutCheck.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarUI/Backups/BackupFolderBrowser.h"
#include "VeskarUI/Backups/BackupFolderSheet.h"
#include "VeskarUI/Backups/BackupSettings.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/ElidingComboBox.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/KitSwitch.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <QScopeGuard>
#include <cerrno>

namespace {

class BackupSettingsPage : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }
    // The stored setting, once the model's writes off the GUI thread have landed.
    QString setting(const QString& key) {
        EXPECT_TRUE(finished(model().idle()));
        return model().catalog().setting(key).value_or("(none)");
    }
    static QStringList entries(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i) + " = " + c->itemData(i).toString();
        return out;
    }
    // The page in `window`, shown, over these backup drives (id and name), each of them read.
    BackupSettings* shownIn(QWidget& window, const std::vector<std::pair<QString, QString>>& drives) {
        {
            Catalog c(space.catalogPath());
            for (const auto& [id, name] : drives) catalogueDrive(c, id, name, DriveRole::backup);
        }
        AppModel& m = start();
        for (DriveRecord& d : StandInDrives::records(m)) d.filesTotal = 10;
        m.standInChanged(AppModel::Field::drives);
        auto* page = new BackupSettings(m, &window);
        page->resize(600, 300);
        window.show();
        return page;
    }
    // The volume, holding these folders, catalogued as a backup drive, and the
    // model started over it with its first reads done: the drive's id.
    QString startedOver(const MountedVolume& vault, const QStringList& folders = {}) {
        for (const QString& folder : folders) EXPECT_TRUE(QDir().mkpath(vault.mountPoint() + "/" + folder));
        QString id;
        {
            Catalog c(space.catalogPath());
            id = catalogueVolume(c, vault.mountPoint(), DriveRole::backup).uuid;
        }
        EXPECT_TRUE(finished(start().idle(), 30000));
        return id;
    }
    static void pick(QComboBox* c, const QString& value) {
        const int at = c->findData(value);
        ASSERT_GE(at, 0) << value.toStdString();
        c->setCurrentIndex(at);
        emit c->activated(at);
    }
};

// A fresh catalog: the first switch off, the second on, no grid; each switch
// writes its setting, removing it for its default.
TEST_F(BackupSettingsPage, SwitchesStartFromTheirDefaultsAndWriteAtOnce) {
    AppModel& m = start();
    BackupSettings page(m);
    page.show();
    EXPECT_EQ(page.afterCardSwitch()->text(), "After copying a card, back it up too");
    EXPECT_EQ(page.awakeSwitch()->text(), "Keep the computer awake while backing up");
    EXPECT_FALSE(page.afterCardSwitch()->isChecked());
    EXPECT_TRUE(page.awakeSwitch()->isChecked());
    EXPECT_FALSE(page.findChild<QWidget*>("backupDrivesGrid")->isVisible());
    int notices = 0;
    QObject::connect(&m, &AppModel::modelChanged, [&] { ++notices; });
    const struct {
        KitSwitch* control;
        QString key, on, off;
    } cases[] = {{page.afterCardSwitch(), "backup.afterCard", "on", "(none)"},
                 {page.awakeSwitch(), "backup.awake", "(none)", "off"}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.key.toStdString());
        const bool was = t.control->isChecked();
        QTest::mouseClick(t.control, Qt::LeftButton, {}, QPoint(t.control->width() - 3, t.control->height() / 2));
        EXPECT_EQ(setting(t.key), was ? t.off : t.on);
        QTest::mouseClick(t.control, Qt::LeftButton);
        EXPECT_EQ(setting(t.key), was ? t.on : t.off);
    }
    EXPECT_EQ(notices, 4);
    // A change made elsewhere shows once the model says so.
    m.backupChoicesKeeping().setAfterCard(false);
    EXPECT_FALSE(page.afterCardSwitch()->isChecked());
    m.backupChoicesKeeping().setAfterCard(true);
    EXPECT_TRUE(page.afterCardSwitch()->isChecked());
}

// Rows per backup drive: a drive never read gets texts only; same-named drives
// keep rows of their own; the picker's entries follow the stored place and
// whether the drive is plugged in; each control writes its setting.
TEST_F(BackupSettingsPage, DriveRowsWriteTheirOwnSettings) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "B1", "FAKE Vault", DriveRole::backup);
        catalogueDrive(c, "B2", "FAKE Vault", DriveRole::backup);
        catalogueDrive(c, "B3", "FAKE Fresh", DriveRole::backup);
        BackupTo::setPlace("B2", BackupTo::Place::inside("Archive/2024/Backups"), c);
    }
    AppModel& m = start();
    for (DriveRecord& d : StandInDrives::records(m)) {
        if (d.uuid != "B3") d.filesTotal = 10;
    }
    StandInDrives::mounts(m)["B1"] = space.volumeRoot() + "/B1";
    m.standInChanged(AppModel::Field::drives);
    BackupSettings page(m);
    page.show();
    ASSERT_TRUE(page.onBox("B1") && page.onBox("B2"));
    EXPECT_EQ(page.onBox("B3"), nullptr);
    EXPECT_EQ(page.wherePicker("B3"), nullptr);
    QStringList texts;
    for (QLabel* l : page.findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("Not read yet"));
    EXPECT_TRUE(texts.contains("Plug it in once so Veskar can read it."));

    EXPECT_EQ(entries(page.wherePicker("B1")),
              (QStringList{"Asked the first time = ", "Same folders as on your working drive = same",
                           "Choose a folder\u2026 = choose"}));
    EXPECT_EQ(entries(page.wherePicker("B2")),
              (QStringList{"Asked the first time = ", "Same folders as on your working drive = same",
                           "Inside \u201cBackups\u201d = in:Archive/2024/Backups"}))
        << "unplugged: no choosing";
    EXPECT_EQ(page.wherePicker("B2")->currentData().toString(), "in:Archive/2024/Backups");
    EXPECT_LE(page.wherePicker("B1")->maximumWidth(), 260);
    // The wheel passing over a picker neither changes the place nor opens the folder chooser.
    wheelOver(page.wherePicker("B2"), -1);
    wheelOver(page.wherePicker("B1"), 1);
    EXPECT_EQ(page.wherePicker("B2")->currentData().toString(), "in:Archive/2024/Backups");
    EXPECT_EQ(page.wherePicker("B1")->currentData().toString(), "");

    // Each drive's controls write that drive's settings only.
    QTest::mouseClick(page.onBox("B1"), Qt::LeftButton, {}, QPoint(6, page.onBox("B1")->height() / 2));
    EXPECT_EQ(setting("backup.to.B1"), "on");
    EXPECT_EQ(setting("backup.to.B2"), "(none)");
    QTest::mouseClick(page.onBox("B1"), Qt::LeftButton, {}, QPoint(6, page.onBox("B1")->height() / 2));
    EXPECT_EQ(setting("backup.to.B1"), "(none)") << "off removes the setting";
    pick(page.wherePicker("B1"), "same");
    EXPECT_EQ(setting("backup.where.B1"), "same");
    EXPECT_EQ(setting("backup.where.B2"), "in:Archive/2024/Backups");
    // Held to 260, the longest choice fits its field: whole, or cut with "…" and whole in the tip.
    {
        auto* same = qobject_cast<ElidingComboBox*>(page.wherePicker("B1"));
        ASSERT_TRUE(same) << "a plain pop-up menu clips a choice longer than it mid-letter";
        same->grab();
        QStyleOptionComboBox option;
        option.initFrom(same);
        const QRect field = same->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, same);
        const QString shown = same->shownText();
        EXPECT_LE(same->fontMetrics().horizontalAdvance(shown), field.width() - 2) << shown.toStdString();
        if (shown != same->currentText()) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_EQ(same->toolTip(), Look::plainTip(same->currentText()));
        }
    }
    pick(page.wherePicker("B2"), "");
    EXPECT_EQ(setting("backup.where.B2"), "(none)");
    EXPECT_EQ(entries(page.wherePicker("B2")).size(), 2) << "the stored folder's entry goes with it";
    pick(page.wherePicker("B1"), "");
    EXPECT_EQ(setting("backup.where.B1"), "(none)");
}

// A backup drive without a name is shown by the folder it was mounted at:
// in its row and the names of the row's controls, and in the folder sheet's
// heading, first crumb and empty list.
TEST_F(BackupSettingsPage, ANamelessDriveByItsFolder) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "B1", "FAKE Vault", DriveRole::backup);
    }
    AppModel& m = start();
    for (DriveRecord& d : StandInDrives::records(m)) {
        d.name.clear();
        d.lastMount = "/media/someone/NO NAME";
        d.filesTotal = 10;
    }
    m.standInChanged(AppModel::Field::drives);
    BackupSettings page(m);
    page.show();
    ASSERT_TRUE(page.onBox("B1") && page.wherePicker("B1"));
    EXPECT_EQ(page.onBox("B1")->accessibleName(), "Back up to NO NAME");
    EXPECT_EQ(page.wherePicker("B1")->accessibleName(), "Where backups go on NO NAME");
    QStringList names;
    for (LineLimitedLabel* l : page.findChildren<LineLimitedLabel*>()) names << l->text();
    EXPECT_TRUE(names.contains("NO NAME")) << names.join(", ").toStdString();

    BackupFolderSheet sheet(m, "B1", "", &page);
    sheet.show();
    EXPECT_EQ(sheet.findChild<QLabel*>("heading")->text(), "Where should backups go on NO NAME?");
    EXPECT_EQ(sheet.windowTitle(), "Where should backups go on NO NAME?");
    QStringList crumbs;
    for (QToolButton* b : sheet.browser()->findChildren<QToolButton*>("crumb")) {
        if (b->isVisible()) crumbs << b->accessibleName();
    }
    EXPECT_EQ(crumbs, QStringList{"NO NAME"});
    EXPECT_EQ(sheet.browser()->findChild<QLabel*>("emptyText")->text(), "NO NAME isn't plugged in.");
}

// The folder sheet starts in the stored folder (at the top, "Use this folder"
// off, without one); Cancel writes nothing; "Use this folder" stores the place.
TEST_F(BackupSettingsPage, FolderSheetStartsFromTheStoredPlace) {
    MountedVolume vault(space.volumeRoot(), "FAKE-VAULT");
    REQUIRE_VOLUME(vault);
    for (const char* folder : {"Backups/2024", "Archive"}) ASSERT_TRUE(QDir().mkpath(vault.mountPoint() + "/" + folder));
    write(vault.mountPoint() + "/Backups/2024/a.txt", "a");
    const QString id = startedOver(vault);
    AppModel& m = model();
    BackupSettings page(m);
    page.show();
    ASSERT_TRUE(page.wherePicker(id));

    pick(page.wherePicker(id), "choose");
    BackupFolderSheet* sheet = page.folderSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>("heading")->text(), "Where should backups go on FAKE-VAULT?");
    EXPECT_EQ(sheet->browser()->folder(), "");
    EXPECT_FALSE(sheet->useButton()->isEnabled()) << "the top of a drive is never the folder";
    EXPECT_EQ(page.wherePicker(id)->currentData().toString(), "") << "the picker goes on showing the stored place";
    ASSERT_TRUE(runUntil([&] { return sheet->browser()->shown().contains("Backups"); }));
    QTest::mouseClick(sheet->findChild<KitButton*>("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(setting("backup.where." + id), "(none)");

    m.backupChoicesKeeping().setPlace(id, BackupTo::Place::inside("Backups"));
    pick(page.wherePicker(id), "choose");
    sheet = page.folderSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->browser()->folder(), "Backups");
    ASSERT_TRUE(runUntil([&] { return sheet->browser()->shown() == QStringList{"2024"}; }));
    const auto items = sheet->browser()->list()->findItems("2024", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(sheet->browser()->list()->viewport(), Qt::LeftButton, {},
                      sheet->browser()->list()->visualItemRect(items.front()).center());
    EXPECT_EQ(sheet->browser()->folder(), "Backups/2024");
    QTest::mouseClick(sheet->useButton(), Qt::LeftButton);
    EXPECT_EQ(setting("backup.where." + id), "in:Backups/2024");
    EXPECT_EQ(page.wherePicker(id)->currentText(), "Inside \u201c2024\u201d");

    // With the keyboard moved onto a button (by Tab), Return presses that
    // button: "Back" goes up a folder and Cancel writes nothing.
    pick(page.wherePicker(id), "choose");
    sheet = page.folderSheet();
    ASSERT_TRUE(sheet);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    auto* up = sheet->browser()->findChild<QToolButton*>("back");
    ASSERT_TRUE(up && up->isEnabled());
    sheet->useButton()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != up; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), up);
    QTest::keyClick(up, Qt::Key_Return);
    EXPECT_EQ(sheet->browser()->folder(), "Backups");
    ASSERT_TRUE(sheet->isVisible());
    // The bar is made anew for the folder gone to: the keyboard stays on
    // "Back", so a second Return goes up again rather than pressing whatever
    // came next.
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "back");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(sheet->browser()->folder(), "");
    ASSERT_TRUE(sheet->isVisible());
    auto* cancel = sheet->findChild<KitButton*>("cancelButton");
    cancel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(setting("backup.where." + id), "in:Backups/2024");
}

// A folder of the backup drive whose listing fails (an I/O error while it is
// read) is said to be unreadable, never shown as empty; once it reads again,
// going back into it lists its folders.
TEST_F(BackupSettingsPage, AFolderThatCannotBeReadIsNeverShownEmpty) {
    MountedVolume vault(space.volumeRoot(), "FAKE-VAULT");
    REQUIRE_VOLUME(vault);
    const QString id = startedOver(vault, {"Backups/2024"});
    AppModel& m = model();
    const struct {
        QString folder, said, other, listed;
    } cases[] = {
        {"", "Veskar couldn't read the folders on FAKE-VAULT.", "Backups", "Backups"},
        {"Backups", "Veskar couldn't read the folders inside \u201cBackups\u201d.", "", "2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString failing = c.folder.isEmpty() ? vault.mountPoint() : vault.mountPoint() + "/" + c.folder;
        ReadOnlyFile::setListingHook([failing](const QString& folder) {
            if (folder == failing) throw ReadOnlyFile::ReadError::readFailed(EIO);
        });
        const auto unhooked = qScopeGuard([] { ReadOnlyFile::setListingHook({}); });
        QWidget window;
        auto* browser = new BackupFolderBrowser(m, id, c.folder, &window);
        window.resize(440, 240);
        window.show();
        ASSERT_TRUE(runUntil([&] { return !browser->listing(); }));
        auto* empty = browser->findChild<QLabel*>("emptyText");
        EXPECT_TRUE(empty->isVisible());
        EXPECT_EQ(empty->text(), c.said);

        ReadOnlyFile::setListingHook({});
        browser->setFolder(c.other);
        ASSERT_TRUE(runUntil([&] { return !browser->listing(); }));
        browser->setFolder(c.folder);
        ASSERT_TRUE(runUntil([&] { return !browser->listing(); }));
        EXPECT_TRUE(browser->shown().contains(c.listed)) << browser->shown().join(", ").toStdString();
        EXPECT_FALSE(empty->isVisible());
    }
}

// The backup drive pulled while its folders are browsed, at its top or inside
// a folder: the browser says the drive isn't plugged in, never that it has no
// folders (its backups are all there); plugged in again, it lists them.
TEST_F(BackupSettingsPage, AnUnpluggedDriveIsNeverSaidToHaveNoFolders) {
    MountedVolume vault(space.volumeRoot(), "FAKE-VAULT");
    REQUIRE_VOLUME(vault);
    const QString id = startedOver(vault, {"Backups/2024"});
    AppModel& m = model();
    for (const auto& [folder, listed] : {std::pair<QString, QString>{"", "Backups"}, {"Backups", "2024"}}) {
        SCOPED_TRACE(folder.toStdString());
        QWidget window;
        auto* browser = new BackupFolderBrowser(m, id, folder, &window);
        window.resize(440, 240);
        window.show();
        ASSERT_TRUE(runUntil([&] { return browser->shown().contains(listed); }));
        const QString mount = StandInDrives::mounts(m).at(id);
        StandInDrives::mounts(m).erase(id);
        m.standInChanged(AppModel::Field::mounts);
        auto* empty = browser->findChild<QLabel*>("emptyText");
        EXPECT_TRUE(browser->shown().isEmpty());
        EXPECT_TRUE(empty->isVisible());
        EXPECT_EQ(empty->text(), "FAKE-VAULT isn't plugged in.");
        StandInDrives::mounts(m)[id] = mount;
        m.standInChanged(AppModel::Field::mounts);
        ASSERT_TRUE(runUntil([&] { return browser->shown().contains(listed); }));
        EXPECT_FALSE(empty->isVisible());
    }
}

// The folder stored for backups was renamed or deleted on the backup drive
// (the backup then says it isn't there and asks to choose again): the folder
// sheet, which opens on it, says it isn't on the drive any more rather than
// show it as an empty folder, and "Use this folder" stays off, so the gone
// folder is not stored again; a folder that is there can be chosen.
TEST_F(BackupSettingsPage, AStoredFolderThatIsGoneCannotBeChosenAgain) {
    MountedVolume vault(space.volumeRoot(), "FAKE-VAULT");
    REQUIRE_VOLUME(vault);
    const QString id = startedOver(vault, {"Backups/2024"});
    // As the settings page opens it for the folder stored.
    auto sheet = std::make_unique<BackupFolderSheet>(model(), id, "Backups/Gone", nullptr);
    sheet->show();
    ASSERT_TRUE(runUntil([&] { return !sheet->browser()->listing(); }));
    auto* empty = sheet->browser()->findChild<QLabel*>("emptyText");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), "\u201cGone\u201d isn't on FAKE-VAULT any more.");
    EXPECT_FALSE(sheet->useButton()->isEnabled());
    QTest::mouseClick(sheet->useButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->isVisible());

    QTest::mouseClick(sheet->browser()->findChild<QToolButton*>("back"), Qt::LeftButton);
    ASSERT_EQ(sheet->browser()->folder(), "Backups");
    ASSERT_TRUE(runUntil([&] { return sheet->browser()->shown() == QStringList{"2024"}; }));
    EXPECT_TRUE(sheet->useButton()->isEnabled());
    QTest::mouseClick(sheet->useButton(), Qt::LeftButton);
    EXPECT_EQ(setting("backup.where." + id), "in:Backups");
}

// A backup drive with a long name, with and without spaces: the folder
// sheet's heading, which names it, wraps inside the sheet's width, broken
// inside a name with no space to break at, never cut at the sheet's edge.
TEST_F(BackupSettingsPage, TheFolderSheetsHeadingWrapsALongDriveName) {
    BackupFolderSheet* sheet = nullptr;
    const std::vector<std::pair<QString, QString>> drives{
        {"B1", "FAKE Vault of the whole summer season of weddings and launch films"},
        {"B2", "FAKE_VAULT_OF_THE_WHOLE_SUMMER_SEASON_OF_WEDDINGS_AND_LAUNCH_FILMS_2026"}};
    QWidget window;
    shownIn(window, drives);
    for (const auto& [id, name] : drives) {
        SCOPED_TRACE(name.toStdString());
        sheet = new BackupFolderSheet(model(), id, QString(), &window);
        sheet->show();
        QCoreApplication::processEvents();
        QLabel* heading = sheet->findChild<QLabel*>("heading");
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->text(), "Where should backups go on " + name + "?");
        EXPECT_EQ(sheet->width(), BackupFolderSheet::sheetWidth);
        expectLinesFit(heading);
        EXPECT_EQ(LayoutCheck::problems(*sheet), QStringList());
        delete sheet;
    }
}

// The folder sheet's title bar names the backup drive as it is named: a
// "[*]" kept rather than dropped as a not-saved mark, a line break read as a
// space rather than breaking the title.
TEST_F(BackupSettingsPage, TheFolderSheetsTitleBarNamesTheDriveAsItIsNamed) {
    struct Case {
        QString id, name, shown;
    };
    const Case cases[] = {
        {"B1", "FAKE Vault [*]", "Where should backups go on FAKE Vault [*]?"},
        {"B2", "FAKE [*][*] Twice", "Where should backups go on FAKE [*][*] Twice?"},
        {"B3", "FAKE Line\nTwo", "Where should backups go on FAKE Line Two?"},
    };
    std::vector<std::pair<QString, QString>> drives;
    for (const Case& c : cases) drives.emplace_back(c.id, c.name);
    QWidget window;
    shownIn(window, drives);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        BackupFolderSheet sheet(model(), c.id, QString(), &window);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        EXPECT_EQ(sheet.windowHandle()->title(), c.shown);
    }
}

// A folder a few long names deep: the folder sheet keeps its width, each
// crumb reads from its start and ends in "…" (whole in its tip), and the
// caption, wrapping onto more lines after a click deeper, stays under the list.
TEST_F(BackupSettingsPage, DeepLongFoldersFitTheFolderSheet) {
    MountedVolume vault(space.volumeRoot(), "FAKE-VAULT");
    REQUIRE_VOLUME(vault);
    const QString deep = "Backups of the whole summer season/Weddings at the old harbour hall/Second camera and the drone";
    const QString inside = "Inside a folder with a name as long as a sentence, kept for the second drone";
    ASSERT_TRUE(QDir().mkpath(vault.mountPoint() + "/" + deep + "/" + inside));
    const QString id = startedOver(vault);
    AppModel& m = model();
    BackupSettings page(m);
    page.show();
    m.backupChoicesKeeping().setPlace(id, BackupTo::Place::inside(deep));
    pick(page.wherePicker(id), "choose");
    BackupFolderSheet* sheet = page.folderSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(runUntil([&] { return sheet->browser()->shown() == QStringList{inside}; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->width(), BackupFolderSheet::sheetWidth);
    EXPECT_EQ(LayoutCheck::problems(*sheet), QStringList());
    QStringList tips;
    for (QToolButton* crumb : sheet->browser()->findChildren<QToolButton*>("crumb")) {
        if (crumb->isVisible() && !crumb->toolTip().isEmpty()) tips << crumb->accessibleName();
    }
    EXPECT_FALSE(tips.isEmpty()) << "a cut crumb gives its whole name in its tip";

    QListWidget* list = sheet->browser()->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_EQ(sheet->browser()->folder(), deep + "/" + inside);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->width(), BackupFolderSheet::sheetWidth);
    EXPECT_EQ(LayoutCheck::problems(*sheet), QStringList());
}

// A backup drive with many folders, walked by the keyboard down its list: the
// drives read again meanwhile (as they are while another drive is read or
// fingerprinted) leave the keyboard on its folder, in sight, so the next Return
// opens that folder, not the first.
TEST_F(BackupSettingsPage, TheFolderListKeepsItsPlaceWhenTheDrivesAreReadAgain) {
    MountedVolume vault(space.volumeRoot(), "FAKE-VAULT");
    REQUIRE_VOLUME(vault);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(QDir().mkpath(vault.mountPoint() + QString("/Client %1").arg(i, 2, 10, QChar('0'))));
    const QString id = startedOver(vault);
    AppModel& m = model();
    BackupFolderSheet sheet(m, id, QString(), nullptr);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QListWidget* list = sheet.browser()->list();
    ASSERT_TRUE(runUntil([&] { return !sheet.browser()->listing() && list->count() >= 40; }));
    list->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 30; ++i) QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentItem()->text(), "Client 30");

    m.standInChanged(AppModel::Field::drives);
    m.standInChanged(AppModel::Field::mounts);
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->currentItem());
    EXPECT_EQ(list->currentItem()->text(), "Client 30");
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->currentItem()))) << "in sight";
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(sheet.browser()->folder(), "Client 30");
}

// The page reads and writes through the model alone: built, clicked and
// redrawn while the catalog is kept off the GUI thread. The settings are stored
// once the model's writes have landed, the last of quick changes last.
TEST_F(BackupSettingsPage, ReadsAndWritesOnlyThroughTheModel) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "B1", "FAKE Vault", DriveRole::backup);
        BackupTo::setPlace("B1", BackupTo::Place::inside("Backups"), c);
    }
    AppModel& m = start();
    StandInDrives::records(m).front().filesTotal = 3;
    m.standInChanged(AppModel::Field::drives);
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        BackupSettings page(m);
        page.show();
        EXPECT_EQ(page.wherePicker("B1")->currentData().toString(), "in:Backups") << "read with start-up";
        for (int i = 0; i < 3; ++i) QTest::mouseClick(page.afterCardSwitch(), Qt::LeftButton);
        QTest::mouseClick(page.onBox("B1"), Qt::LeftButton, {}, QPoint(6, page.onBox("B1")->height() / 2));
        pick(page.wherePicker("B1"), "same");
        emit m.modelChanged();
        EXPECT_TRUE(page.afterCardSwitch()->isChecked());
        EXPECT_TRUE(page.onBox("B1")->isChecked());
        EXPECT_EQ(page.wherePicker("B1")->currentData().toString(), "same");
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the page read the catalog on the GUI thread";
    EXPECT_EQ(setting("backup.afterCard"), "on");
    EXPECT_EQ(setting("backup.to.B1"), "on");
    EXPECT_EQ(setting("backup.where.B1"), "same");
}

// Tab reaches every control in turn, Space sets the switches and the box.
TEST_F(BackupSettingsPage, EveryControlByKeyboard) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "B1", "FAKE Vault", DriveRole::backup);
    }
    AppModel& m = start();
    StandInDrives::records(m).front().filesTotal = 3;
    m.standInChanged(AppModel::Field::drives);
    BackupSettings page(m);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.afterCardSwitch()->setFocus();
    const QList<QWidget*> order{page.afterCardSwitch(), page.awakeSwitch(), page.onBox("B1"), page.wherePicker("B1")};
    for (int i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(QApplication::focusWidget(), order[i]);
        if (auto* box = qobject_cast<QCheckBox*>(order[i])) {
            const bool was = box->isChecked();
            QTest::keyClick(box, Qt::Key_Space);
            EXPECT_NE(box->isChecked(), was);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(setting("backup.afterCard"), "on");
    EXPECT_EQ(setting("backup.awake"), "off");
    EXPECT_EQ(setting("backup.to.B1"), "on");
}

// The grid is made again when the desktop's appearance changes or a drive is
// read for the first time: the keyboard stays on the control it was on, that
// drive's, rather than losing its place (or landing on another drive's box,
// where the next Space would switch that drive's backups).
TEST_F(BackupSettingsPage, TheKeyboardKeepsItsPlaceWhenTheGridIsMadeAgain) {
    QWidget window;
    BackupSettings* page = shownIn(window, {{"B1", "FAKE Vault"}, {"B2", "FAKE Archive"}, {"B3", "FAKE Fresh"}});
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(page->onBox("B2"));
    page->onBox("B2")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), page->wherePicker("B2"));

    const auto focusOn = [&](QWidget* w) { return runUntil([&] { return QApplication::focusWidget() == w; }, 2000); };
    window.setPalette(Appearance::scheme(true));
    EXPECT_TRUE(focusOn(page->wherePicker("B2"))) << "after the turn to dark";

    // B3 not read yet, then read.
    const auto setRead = [&](bool read) {
        for (DriveRecord& d : StandInDrives::records(model())) {
            if (d.uuid == "B3") d.filesTotal = read ? 10 : 0;
        }
        model().standInChanged(AppModel::Field::drives);
        return runUntil([&] { return (page->onBox("B3") != nullptr) == read && page->onBox("B2")->isVisible(); }, 5000);
    };
    ASSERT_TRUE(setRead(false));
    page->onBox("B2")->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), page->onBox("B2"));
    ASSERT_TRUE(setRead(true));
    EXPECT_TRUE(focusOn(page->onBox("B2"))) << "after another drive's row changed";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(setting("backup.to.B2"), "on");
    EXPECT_EQ(setting("backup.to.B1"), "(none)");
    EXPECT_EQ(setting("backup.afterCard"), "(none)") << "nor reached another switch";
}

}  // namespace

// The folder browser's path bar follows the appearance: after the desktop
// turns dark while it shows (and back), each crumb is in the ink of the
// palette around it, the folder it is in in full and the others secondary;
// none stays in the ink of the appearance it was drawn in.
TEST_F(BackupSettingsPage, TheBrowserPathBarFollowsTheAppearance) {
    AppModel& m = start();
    QWidget window;
    auto* browser = new BackupFolderBrowser(m, "B1", "Backups/2024", &window);
    window.resize(440, 240);
    browser->resize(400, 200);
    window.show();
    QPalette light(QColor(236, 236, 236));
    QPalette dark(QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    for (const QPalette* p : {&light, &dark, &light}) {
        window.setPalette(*p);
        QStringList shown;
        for (QToolButton* crumb : browser->findChildren<QToolButton*>("crumb")) {
            if (!crumb->isVisible()) continue;
            const double opacity = crumb->accessibleName() == "2024" ? 1.0 : Look::secondary;
            EXPECT_EQ(crumb->palette().color(QPalette::ButtonText).name(QColor::HexArgb).toStdString(),
                      Look::ink(*p, opacity).name(QColor::HexArgb).toStdString())
                << crumb->accessibleName().toStdString() << (p == &dark ? " in dark" : " in light");
            shown << crumb->accessibleName();
        }
        EXPECT_EQ(shown, (QStringList{"the backup drive", "Backups", "2024"}));
    }
}

// The drive symbols of the grid follow the appearance too: after the desktop
// turns dark while the page shows (and back), each is drawn in the secondary
// ink of the palette around it, never left in that of the appearance before.
TEST_F(BackupSettingsPage, TheDriveSymbolsFollowTheAppearance) {
    QWidget window;
    BackupSettings* page = shownIn(window, {{"B1", "FAKE Vault"}});
    ASSERT_TRUE(page->onBox("B1"));
    QPalette light(QColor(236, 236, 236));
    QPalette dark(QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    // The ink of each drive symbol on show.
    auto inks = [&] {
        QStringList out;
        for (QLabel* l : page->findChild<QWidget*>("backupDrivesGrid")->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->pixmap().isNull()) continue;
            const QImage drawn = l->pixmap().toImage();
            QColor ink;
            for (int y = 0; y < drawn.height() && !ink.isValid(); ++y) {
                for (int x = 0; x < drawn.width() && !ink.isValid(); ++x) {
                    if (drawn.pixelColor(x, y).alpha() > 0) ink = drawn.pixelColor(x, y);
                }
            }
            ink.setAlpha(255);
            out << ink.name();
        }
        return out;
    };
    for (const QPalette* p : {&light, &dark, &light}) {
        window.setPalette(*p);
        QColor want = Look::ink(*p, Look::secondary);
        want.setAlpha(255);
        runUntil([&] { return inks() == QStringList{want.name()}; }, 5000);
        EXPECT_EQ(inks(), QStringList{want.name()}) << (p == &dark ? "in dark" : "in light");
    }
}

// A drive's "Back up to it" box shows, ticked or not, on a light and on a dark
// desktop: an empty box is never lost against the window.
TEST_F(BackupSettingsPage, TheBackUpToItBoxShowsLightAndDark) {
    QWidget window;
    BackupSettings* page = shownIn(window, {{"B1", "FAKE Vault"}, {"B2", "FAKE Archive"}});
    ASSERT_TRUE(page->onBox("B1") && page->onBox("B2"));
    ASSERT_FALSE(page->onBox("B1")->isChecked());
    // The grid is made again for the stored choice.
    page->onBox("B2")->click();
    ASSERT_TRUE(runUntil([&] { return page->onBox("B2") && page->onBox("B2")->isChecked(); }, 5000));
    for (const bool dark : {false, true}) {
        window.setPalette(Appearance::scheme(dark));
        for (const char* drive : {"B1", "B2"}) {
            QCheckBox* box = page->onBox(drive);
            ASSERT_TRUE(box);
            EXPECT_GE(tickBoxEdgeContrast(*box), 40)
                << (box->isChecked() ? "ticked" : "unticked") << (dark ? " in dark" : " in light");
        }
    }
}
