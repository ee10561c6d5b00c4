// The backup set-up sheet in the main window over a real model and catalog:
// its rows as the model publishes them, its switch and button, and the role
// question of a drive plugged in while it shows or after it closed.
#include "Application.h"
#include "Harness.h"
#include "VeskarModel/BackgroundGate.h"

#include "VeskarUI/Backups/BackupSetupSheet.h"
#include "VeskarUI/Backups/BackupSetupSheetRow.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/KitSwitch.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/RolePrompt.h"
#include "Screenshots/LayoutCheck.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <set>

namespace {

class BackupSetup : public ModelFixture {
protected:
    void SetUp() override {
        ensureApplication();
        BackupSetupSheetRow::install();
    }
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static QStringList shownRows(BackupSetupSheet& sheet) {
        QStringList out;
        for (QWidget* row : sheet.findChildren<QWidget*>("setupRow")) {
            if (!row->isVisible()) continue;
            QStringList parts;
            for (QLabel* l : row->findChildren<QLabel*>()) {
                if (!l->text().isEmpty()) parts << l->text();
            }
            if (row->findChild<Spinner*>()) parts << "(spinner)";
            if (row->findChild<StatusLabel*>()) parts << "(green)";
            out << parts.join(" | ");
        }
        return out;
    }
    static BackupSetupSheet* sheetIn(MainView& view) { return qobject_cast<BackupSetupSheet*>(view.presented()); }
    // The window shown and the sheet asked for: the sheet it presents, or null.
    BackupSetupSheet* open(MainView& view) {
        view.show();
        model().backupSetupOffer().setShown(true);
        runUntil([&] { return sheetIn(view) != nullptr; });
        return sheetIn(view);
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// The rows and the button follow what the model publishes, in the open sheet.
TEST_F(BackupSetup, RowsAndButtonFollowTheModel) {
    AppModel& m = start();
    MainView view(m);
    BackupSetupSheet* opened = open(view);
    ASSERT_NE(opened, nullptr);
    BackupSetupSheet& sheet = *opened;
    EXPECT_EQ(view.presentedName(), "backupSetup");
    EXPECT_EQ(sheet.button()->text(), "Not now");
    QWidget* waiting = sheet.findChild<QWidget*>("setupWaiting");
    ASSERT_NE(waiting, nullptr);
    EXPECT_NE(waiting->findChild<Spinner*>(), nullptr);
    EXPECT_NE(waiting->findChild<QLabel*>()->text().indexOf("Waiting for a backup drive\u2026 Plug one in."), -1);

    const auto backup = [](const QString& id, const QString& name, int64_t total, int64_t hashed) {
        DriveRecord d;
        d.uuid = id;
        d.name = name;
        d.role = DriveRole::backup;
        d.filesTotal = total;
        d.filesHashed = hashed;
        return d;
    };
    const struct {
        const char* name;
        std::vector<DriveRecord> drives;
        std::set<QString> plugged, busy, fingerprinting;
        QStringList rows;
    } cases[] = {
        {"one drive, read now", {backup("B", "FAKE Vault", 10, 0)}, {"B"}, {"B"}, {"B"},
         {"FAKE Vault | Indexing\u2026 | (spinner)"}},
        {"fingerprinting with nothing to count",
         {backup("B", "FAKE Vault", 10, 0)}, {"B"}, {}, {"B"},
         {"FAKE Vault | Fingerprinting \u00b7 100% | (spinner)"}},
        {"sorted by name, one plugged and idle, one unplugged, one complete",
         {backup("C", "FAKE Zed", 1000, 1000), backup("B", "FAKE Vault 10", 1000, 999),
          backup("A", "FAKE Vault 9", 1000, 400)},
         {"B"}, {}, {},
         {"FAKE Vault 9 | Unplugged at 40% \u2014 plug it in to carry on", "FAKE Vault 10 | 99% fingerprinted",
          "FAKE Zed | Ready | (green)"}},
        {"a nameless drive, by the folder it was mounted at",
         {[&] {
             DriveRecord d = backup("D", "", 1000, 1000);
             d.lastMount = "/media/someone/NO NAME";
             return d;
         }()},
         {}, {}, {},
         {"NO NAME | Ready | (green)"}},
        {"a nameless drive never mounted, by what it is, opening its row",
         {backup("D", "", 1000, 1000)}, {}, {}, {},
         {"The backup drive | Ready | (green)"}},
        // Read whole and found empty it is ready; pulled before its first read
        // ended, nothing is known of it yet.
        {"an empty drive read, and one never read",
         {[&] {
              DriveRecord d = backup("E", "FAKE Empty", 0, 0);
              d.readAt = Date::fromReference(0);
              return d;
          }(),
          backup("N", "FAKE New", 0, 0), backup("P", "FAKE Pulled", 0, 0)},
         {"N"}, {}, {},
         {"FAKE Empty | Ready | (green)", "FAKE New | 0% fingerprinted",
          "FAKE Pulled | Unplugged at 0% — plug it in to carry on"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        StandInDrives::records(m) = t.drives;
        StandInDrives::mounts(m).clear();
        for (const QString& id : t.plugged) StandInDrives::mounts(m)[id] = space.volumeRoot() + "/" + id;
        StandInDrives::busy(m).clear();
        for (const QString& id : t.busy) StandInDrives::busy(m)[id] = "Reading";
        StandInDrives::clearProgress(m, DriveSession::Job::fingerprinting);
        for (const QString& id : t.fingerprinting) m.openDrive(id).showProgress(DriveSession::Job::fingerprinting, AppModel::KnowProgress{0, 0});
        m.standInChanged(AppModel::Field::drives);
        settle();
        ASSERT_EQ(sheetIn(view), &sheet) << "the sheet stays open while the model changes";
        EXPECT_EQ(shownRows(sheet), t.rows);
        EXPECT_EQ(sheet.findChildren<QFrame*>("divider").size(), t.rows.size() - 1);
        EXPECT_EQ(sheet.button()->text(), "Done");
        EXPECT_EQ(sheet.findChild<QWidget*>("setupWaiting"), nullptr);
    }

    // Return is the button: the offer is stored and the sheet goes.
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QTest::keyClick(&sheet, Qt::Key_Escape);
    settle();
    EXPECT_EQ(sheetIn(view), &sheet) << "Escape leaves the sheet where it is";
    QTest::keyClick(&sheet, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return view.presented() == nullptr; }));
    EXPECT_FALSE(m.backupSetupOffer().shown());
    ASSERT_TRUE(finished(m.idle()));  // written off the GUI thread
    EXPECT_EQ(m.catalog().setting("setup.backupsOffered"), QString("yes"));
}

// A long drive name beside a long status fits the sheet's fixed width: it
// wraps, then ends in "…" with the whole name in its tip; the status stays whole.
TEST_F(BackupSetup, ALongDriveNameFitsBesideItsStatus) {
    AppModel& m = start();
    MainView view(m);
    BackupSetupSheet* opened = open(view);
    ASSERT_NE(opened, nullptr);
    BackupSetupSheet& sheet = *opened;
    EXPECT_EQ(sheet.width(), BackupSetupSheet::sheetWidth);
    DriveRecord d;
    d.uuid = "B";
    d.name = "FAKE Vault of the whole summer season of weddings, portraits and the launch films, kept twice";
    d.role = DriveRole::backup;
    d.filesTotal = 1000;
    d.filesHashed = 400;
    StandInDrives::records(m) = {d};
    StandInDrives::mounts(m).clear();
    m.standInChanged(AppModel::Field::drives);
    settle();
    ASSERT_EQ(sheetIn(view), &sheet);
    ASSERT_EQ(shownRows(sheet).size(), 1);
    EXPECT_EQ(sheet.width(), BackupSetupSheet::sheetWidth);
    EXPECT_EQ(LayoutCheck::problems(sheet), QStringList());
}

// The symbols follow the appearance: after the desktop turns dark while the
// sheet shows (and back), the drive row's symbol is in the secondary ink of
// the palette around it and the heading's in its blue, never left in the
// colours of the appearance before.
TEST_F(BackupSetup, TheSymbolsFollowTheAppearance) {
    const QPalette before = QApplication::palette();
    QPalette light(QColor(236, 236, 236));
    QPalette dark(QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    light.setColor(QPalette::Highlight, QColor(0, 122, 255));
    dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
    QApplication::setPalette(light);
    AppModel& m = start();
    MainView view(m);
    BackupSetupSheet* opened = open(view);
    ASSERT_NE(opened, nullptr);
    BackupSetupSheet& sheet = *opened;
    DriveRecord d;
    d.uuid = "B";
    d.name = "FAKE Vault";
    d.role = DriveRole::backup;
    d.filesTotal = 10;
    d.filesHashed = 10;
    StandInDrives::records(m) = {d};
    m.standInChanged(AppModel::Field::drives);
    ASSERT_TRUE(runUntil([&] { return shownRows(sheet).size() == 1; }));
    // The ink of the symbol, opaque: its most opaque pixel (edges are blended).
    const auto ink = [](const QLabel* l) {
        const QImage drawn = l->pixmap().toImage();
        QColor best(0, 0, 0, 0);
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                if (c.alpha() > best.alpha()) best = c;
            }
        }
        best.setAlpha(255);
        return best.name();
    };
    const auto inks = [&] {
        QStringList out;
        for (const QLabel* l : sheet.findChildren<QLabel*>()) {
            if (l->isVisible() && !l->pixmap().isNull()) out << ink(l);
        }
        out.sort();
        return out;
    };
    const auto opaque = [](QColor c) {
        c.setAlpha(255);
        return c.name();
    };
    for (const QPalette* p : {&light, &dark, &light}) {
        QApplication::setPalette(*p);
        QStringList want{opaque(Look::systemBlue(*p)), opaque(Look::ink(*p, Look::secondary))};
        want.sort();
        runUntil([&] { return inks() == want; }, 5000);
        EXPECT_EQ(inks(), want) << (p == &dark ? "in dark" : "in light");
    }
    QApplication::setPalette(before);
}

// The switch shows and sets the backup checks; Tab reaches it and Space flips it.
TEST_F(BackupSetup, SwitchSetsBackupChecks) {
    AppModel& m = start();
    MainView view(m);
    BackupSetupSheet* opened = open(view);
    ASSERT_NE(opened, nullptr);
    BackupSetupSheet& sheet = *opened;
    KitSwitch* on = sheet.checksSwitch();
    EXPECT_EQ(on->text(), "Check my projects against backup drives");
    EXPECT_FALSE(on->isChecked());
    QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(on->width() - 4, on->height() / 2));
    EXPECT_TRUE(m.sidebar().showBackups());
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_EQ(m.catalog().setting("backups.checks"), QString("on"));

    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    sheet.button()->setFocus();
    for (int i = 0; i < 4 && QApplication::focusWidget() != on; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), on);
    QTest::keyClick(on, Qt::Key_Space);
    EXPECT_FALSE(m.sidebar().showBackups());
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_FALSE(m.catalog().setting("backups.checks").has_value());
    // A change made elsewhere (the header's switch) shows at once.
    m.sidebar().setShowBackups(true);
    settle();
    EXPECT_TRUE(on->isChecked());
}

// A drive plugged in while the sheet is open gets its role question on top of
// it; made a backup drive, it gets its row, read for real until it is ready.
// After the sheet closes, the next new drive's question shows on its own.
TEST_F(BackupSetup, NewDrivesAreAskedWhileOpenAndAfterwards) {
    AppModel& m = start();
    MainView view(m);
    BackupSetupSheet* opened = open(view);
    ASSERT_NE(opened, nullptr);
    BackupSetupSheet& sheet = *opened;

    MountedVolume vault(space.volumeRoot(), "FAKE-VAULT");
    REQUIRE_VOLUME(vault);
    QDir(vault.mountPoint()).mkpath("Clients/Acme/Video");
    write(vault.mountPoint() + "/Clients/Acme/Video/A001.mov", QByteArray(200000, 'a'));
    write(vault.mountPoint() + "/Clients/Acme/Video/A002.mov", QByteArray(300000, 'b'));
    std::set<QString> seen;
    QObject::connect(&m, &AppModel::changed, &sheet, [&] {
        for (const BackupSetupSheet::Row& r : BackupSetupSheet::rows(m)) seen.insert(r.status);
    });
    emit events().mounted(vault.mountPoint());
    ASSERT_TRUE(runUntil([&] { return sheet.rolePrompt() != nullptr; }));
    EXPECT_EQ(sheetIn(view), &sheet) << "the question opens over the sheet, which stays";
    EXPECT_EQ(sheet.rolePrompt()->parentWidget(), &sheet);
    QTest::mouseClick(sheet.rolePrompt()->findChild<KitButton*>("role-backup"), Qt::LeftButton);
    const auto read = [&] {
        const std::optional<DriveRecord> d = m.drive(vault.uuid);
        return d && d->filesTotal == 2 && d->filesHashed == 2;
    };
    ASSERT_TRUE(runUntil([&] { return read() && shownRows(sheet) == QStringList{"FAKE-VAULT | Ready | (green)"}; },
                         30000))
        << shownRows(sheet).join("; ").toStdString();
    EXPECT_TRUE(seen.contains("Indexing\u2026"));
    EXPECT_EQ(sheet.rolePrompt(), nullptr);
    EXPECT_EQ(sheet.button()->text(), "Done");

    QTest::mouseClick(sheet.button(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return view.presented() == nullptr; }));

    MountedVolume next(space.volumeRoot(), "FAKE-NEXT");
    REQUIRE_VOLUME(next);
    emit events().mounted(next.mountPoint());
    ASSERT_TRUE(runUntil([&] { return qobject_cast<RolePromptSheet*>(view.presented()) != nullptr; }));
    EXPECT_EQ(m.roleQuestions().asked()->name, "FAKE-NEXT");
    QTest::mouseClick(view.presented()->findChild<KitButton*>("role-backup"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return m.drive(next.uuid) && m.drive(next.uuid)->role == DriveRole::backup; }));
    ASSERT_TRUE(finished(m.idle(), 30000) && drained());
    EXPECT_FALSE(m.backupSetupOffer().shown()) << "once offered, the sheet is not offered again";
}

// A backup drive pulled in the middle of its fingerprinting: its row says how
// far it got, in the catalog's own count, and asks for the drive back.
TEST_F(BackupSetup, ADrivePulledMidFingerprintingSaysHowFarItGot) {
    AppModel& m = start();
    MainView view(m);
    BackupSetupSheet* opened = open(view);
    ASSERT_NE(opened, nullptr);
    BackupSetupSheet& sheet = *opened;

    MountedVolume vault(space.volumeRoot(), "FAKE-VAULT", QString(), 192);
    REQUIRE_VOLUME(vault);
    QDir(vault.mountPoint()).mkpath("Clients/Acme/Video");
    constexpr int files = 400;
    for (int i = 0; i < files; ++i)
        write(vault.mountPoint() + QString("/Clients/Acme/Video/A%1.mov").arg(i, 3, 10, QChar('0')),
              QByteArray(256 * 1024, char('a' + i % 26)));
    emit events().mounted(vault.mountPoint());
    ASSERT_TRUE(runUntil([&] { return sheet.rolePrompt() != nullptr; }));
    QTest::mouseClick(sheet.rolePrompt()->findChild<KitButton*>("role-backup"), Qt::LeftButton);
    // Card work holds the fingerprinting once its first fingerprints are stored.
    ASSERT_TRUE(runUntil([&] {
        const std::optional<DriveRecord> d = m.catalog().drive(vault.uuid);
        return d && d->filesHashed > 0;
    }, 30000)) << shownRows(sheet).join("; ").toStdString();
    m.gateKeeper().standInCardWork(true);
    // Held at the gate and looked again: the job has stored what it had read.
    const int64_t looks = m.gateKeeper().gate()->held().backup;
    ASSERT_TRUE(runUntil([&] { return m.gateKeeper().gate()->held().backup >= looks + 2; }, 30000));
    ASSERT_TRUE(drained());
    const QStringList held = shownRows(sheet);
    ASSERT_EQ(held.size(), 1);
    EXPECT_TRUE(held.front().startsWith("FAKE-VAULT | ")) << held.front().toStdString();
    EXPECT_FALSE(held.front().contains("Unplugged")) << held.front().toStdString();

    const QString point = vault.mountPoint();
    emit events().aboutToUnmount(point);
    ASSERT_TRUE(vault.volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, vault.uuid) && !StandInDrives::anyDrive(m, &DriveSession::fingerprinting); }));
    settle();
    const std::optional<DriveRecord> stored = m.catalog().drive(vault.uuid);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->filesTotal, files);
    ASSERT_GT(stored->filesHashed, 0);
    ASSERT_LT(stored->filesHashed, files) << "pulled in the middle";
    const int64_t percent = stored->filesHashed * 100 / files;
    ASSERT_TRUE(runUntil([&] { return !shownRows(sheet).isEmpty() && shownRows(sheet).front().contains("Unplugged"); }))
        << shownRows(sheet).join("; ").toStdString();
    EXPECT_EQ(shownRows(sheet),
              QStringList{QString("FAKE-VAULT | Unplugged at %1% \u2014 plug it in to carry on").arg(percent)});
    EXPECT_EQ(sheet.button()->text(), "Done");
    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(finished(m.idle(), 30000));
}

}  // namespace
