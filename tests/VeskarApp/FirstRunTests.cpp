// A new user's first run of the real program, start to end: the real parts of
// the model (the desktop's volume notices, the autostart entry, the Downloads
// folder of the home), in the real drive scope of a user who names the drives
// Veskar may use, over a home, a configuration folder, a data folder and a
// volume root of the test's own. The catalog is the program's own one in that
// data folder, made for this run and holding the working drive with its saved
// folder layout; the intro is not done yet. A camera card goes in while the
// intro shows: its pop-up waits for the intro to end.
#include "ShellFixture.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/Sorting/SortSession.h"

#include "Support/FakeNotifications.h"
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Settings/Autostart.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarUI/Intro/AccessStep.h"
#include "VeskarUI/Intro/AllSetView.h"
#include "VeskarUI/Intro/LastPage.h"
#include "VeskarUI/Intro/DriveStep.h"
#include "VeskarUI/Intro/IntroButtons.h"
#include "VeskarUI/Intro/IntroView.h"
#include "VeskarUI/Intro/WelcomeStep.h"
#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/PickRow.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/ToggleSwitch.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTest>

namespace {

bool visible(const QWidget* w) { return w && w->isVisible(); }

QStringList texts(const QWidget* w) {
    QStringList all;
    for (const QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && !l->text().isEmpty()) all << l->text();
    return all;
}

class FirstRun : public Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        ASSERT_TRUE(QDir().mkpath(home() + "/Downloads"));
        ASSERT_TRUE(QDir().mkpath(config()));
        ASSERT_TRUE(QDir().mkpath(program().section('/', 0, -2)));
        popUpGrace = 0.05;
    }

    QString home() const { return space.path() + "/home"; }
    QString config() const { return space.path() + "/config"; }
    // Installed in a folder whose name has a space, as the Exec line must survive.
    QString program() const { return space.path() + "/Veskar Apps/veskar"; }
    QString autostartEntry() const { return config() + "/autostart/veskar.desktop"; }

    // The drives this user lets Veskar see, and the program's own catalog
    // holding the working drive and its layout.
    DriveRecord prepare(const MountedVolume& work) {
        AppStorage::ensureDirectory();
        QFile allowed(RealDrives::allowlistPath());
        EXPECT_TRUE(allowed.open(QIODevice::WriteOnly));
        allowed.write("Studio SSD\nEOS_DIGITAL\n");
        allowed.close();
        Catalog c(AppStorage::defaultCatalogPath());
        const DriveRecord record = catalogueVolume(c, work.mountPoint(), DriveRole::working);
        FolderTemplate::presets().front().template_.save(record.uuid, c);
        return record;
    }

    // The program as it starts: every part its own but the planning store's
    // folder and the updater, which stay the fixture's.
    AppDelegate& launchReal() {
        AppDelegate::Options o = options();
        o.model = {};
        paced(o.model);
        o.statusItem = nullptr;
        o.program = program();
        AppDelegate& d = launch(std::move(o));
        EXPECT_EQ(d.model().scope(), DriveScope::allowlist);
        return d;
    }

    // A camera card with one picture, plugged in: the desktop's notice reaches
    // the model when the event loop next runs.
    static std::unique_ptr<MountedVolume> plugCard(const QString& root) {
        auto card = std::make_unique<MountedVolume>(root, "EOS_DIGITAL");
        if (!card->volume->ok()) return card;
        QDir().mkpath(card->mountPoint() + "/DCIM/100CANON");
        QFile picture(card->mountPoint() + "/DCIM/100CANON/IMG_0001.JPG");
        EXPECT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write(QByteArray(4096, 'j'));
        return card;
    }

    // The card is checked and its pop-up waits.
    static bool held(AppModel& m, const QString& card) {
        return m.cards().values(&CardSession::check1).contains(card) && m.popover().held() == std::optional<QString>(card);
    }

    static IntroView* intro(const AppDelegate& d) {
        return d.setupWindow() ? d.setupWindow()->findChild<IntroView*>() : nullptr;
    }
    template <class T>
    static T* page(const AppDelegate& d) {
        IntroView* view = intro(d);
        return view ? qobject_cast<T*>(view->page()) : nullptr;
    }
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // What the finished run leaves: the intro kept as done in the program's
    // catalog, the autostart entry starting this program at login, the home's
    // Downloads watched (a new download is offered for sorting), the set-up
    // window closed and the card's pop-up, held until now, shown: with no
    // system tray on this desktop, in the main window.
    void expectFinished(AppDelegate& d) {
        AppModel& m = d.model();
        EXPECT_FALSE(m.introFlow().intro());
        EXPECT_FALSE(visible(d.setupWindow()));
        EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
        EXPECT_EQ(Catalog(AppStorage::defaultCatalogPath()).setting("intro.done"), std::optional<QString>("yes"));

        QFile entry(autostartEntry());
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << autostartEntry().toStdString();
        const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.filter(QRegularExpression("^Exec=")), QStringList{"Exec=\"" + program() + "\" --login"});
        EXPECT_TRUE(m.hooks().loginAndUpdates.openAtLogin());

        EXPECT_EQ(d.menuBar()->item(), nullptr) << "the offscreen desktop has no system tray";
        EXPECT_TRUE(visible(d.mainWindow()));
        EXPECT_FALSE(m.popover().held().has_value());

        ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
        ASSERT_TRUE(m.downloadsWatch().watching());
        EXPECT_EQ(m.sorting().folder(SortDownloads::Source::downloads), std::optional<QString>(home() + "/Downloads"));
        ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
        QFile song(home() + "/Downloads/song.wav");
        ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        song.write("RIFF bytes");
        song.close();
        ASSERT_TRUE(runUntil([&] { return m.downloadsWatch().prompt() && m.downloadsWatch().prompt()->size() == 1; }, 10000));
        EXPECT_EQ(m.downloadsWatch().prompt()->front().path, home() + "/Downloads/song.wav");
    }

    const EnvironmentValue home_{"HOME", home()};
    const EnvironmentValue config_{"XDG_CONFIG_HOME", config()};
    const EnvironmentValue scope_{"VeskarDriveScope", QString("allowlist")};
    const EnvironmentValue testMode_{"VeskarTestMode", QString("false")};
};

// By clicks: Get started, Continue (notifications already allowed by the
// desktop's server), the working drive picked for the user, Done.
TEST_F(FirstRun, ByClicksOntoTheWorkingDrive) {
    FakeNotifications server(false);
    ASSERT_TRUE(server.start());
    MountedVolume work(space.volumeRoot(), "Studio SSD", {}, 32);
    REQUIRE_VOLUME(work);
    prepare(work);
    AppDelegate& d = launchReal();
    AppModel& m = d.model();
    const auto press = [](QAbstractButton* b) {
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->text().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    };
    ASSERT_TRUE(visible(d.setupWindow()));
    EXPECT_FALSE(visible(d.mainWindow()));
    ASSERT_TRUE(page<WelcomeStep>(d));
    press(page<WelcomeStep>(d)->buttons()->next());

    auto* access = page<AccessStep>(d);
    ASSERT_TRUE(access);
    ASSERT_TRUE(runUntil([&] { return access->allowed()->isVisible(); })) << "the server answers";
    const std::unique_ptr<MountedVolume> card = plugCard(space.volumeRoot());
    REQUIRE_VOLUME(*card);
    ASSERT_TRUE(runUntil([&] { return held(m, card->uuid); }, 30000));
    EXPECT_FALSE(visible(d.mainWindow())) << "held while the intro shows";
    press(access->buttons()->next());

    auto* drives = page<DriveStep>(d);
    ASSERT_TRUE(drives);
    ASSERT_TRUE(runUntil([&] { return !drives->rows().empty(); }, 10000)) << "the volumes, read off the GUI thread";
    EXPECT_TRUE(texts(drives->rows().front().second).contains("Drive \u00B7 your working drive"));
    EXPECT_EQ(drives->forward()->text(), "Use Studio SSD");
    press(drives->forward());

    // The all-set page shows once the drive's folder layout is read off the GUI thread.
    ASSERT_TRUE(runUntil([&] { return page<AllSetView>(d) != nullptr; }, 10000));
    settle();
    auto* allSet = page<AllSetView>(d);
    ASSERT_TRUE(allSet);
    ASSERT_TRUE(allSet->drivePanel());
    EXPECT_TRUE(texts(allSet->drivePanel()).contains("New projects on Studio SSD"));
    EXPECT_FALSE(visible(d.mainWindow()));
    press(allSet->forward());
    // The planning area's two pages, and "Done" on the last.
    settle();
    ASSERT_TRUE(page<LastPage>(d));
    press(page<LastPage>(d)->forward());
    settle();
    ASSERT_TRUE(page<LastPage>(d) && page<LastPage>(d)->done());
    press(page<LastPage>(d)->done());
    expectFinished(d);
    delegate.reset();
    server.stop();
}

// By keys alone: Return on the welcome page; Tab to the sort switch, Space
// twice (off, then on again), Return; on the drive page Tab to the option of a
// folder on this computer and Space, back with Shift+Tab to the working drive
// and Space, Return; Return on the all-set page.
TEST_F(FirstRun, ByKeysAloneOntoTheWorkingDrive) {
    MountedVolume work(space.volumeRoot(), "Studio SSD", {}, 32);
    REQUIRE_VOLUME(work);
    const DriveRecord studio = prepare(work);
    AppDelegate& d = launchReal();
    AppModel& m = d.model();
    ASSERT_TRUE(visible(d.setupWindow()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.setupWindow()));
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // A key goes to the widget with the keyboard or, with none (the page's
        // rows made again under it), to the active window, as a user's would.
        QWidget* target = QApplication::focusWidget();
        if (!target) target = QApplication::activeWindow();
        ASSERT_TRUE(target) << "a window of the program has the keyboard";
        QTest::keyClick(target, k, mods);
        settle();
    };
    // Tab (or Shift+Tab) until the widget has the keyboard, as a user would.
    const auto tabTo = [&](QWidget* target, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        for (int i = 0; i < 20 && QApplication::focusWidget() != target; ++i) key(Qt::Key_Tab, mods);
        ASSERT_EQ(QApplication::focusWidget(), target);
    };

    ASSERT_TRUE(page<WelcomeStep>(d));
    key(Qt::Key_Return);
    auto* access = page<AccessStep>(d);
    ASSERT_TRUE(access);
    EXPECT_TRUE(access->allow()->isVisible()) << "no notification server on this bus";
    tabTo(access->sortSwitch());
    key(Qt::Key_Space);
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_EQ(m.catalog().setting("sort.popup"), std::optional<QString>("off"));
    key(Qt::Key_Space);
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_EQ(m.catalog().setting("sort.popup"), std::nullopt);

    const std::unique_ptr<MountedVolume> card = plugCard(space.volumeRoot());
    REQUIRE_VOLUME(*card);
    ASSERT_TRUE(runUntil([&] { return held(m, card->uuid); }, 30000));
    key(Qt::Key_Return);

    auto* drives = page<DriveStep>(d);
    ASSERT_TRUE(drives);
    // The volumes the page offers are read off the GUI thread: a user tabs once they show.
    ASSERT_TRUE(runUntil([&] { return !drives->rows().empty(); }, 10000));
    ASSERT_EQ(m.introFlow().introPick(), std::optional<QString>(studio.uuid));
    tabTo(drives->computerRow());
    key(Qt::Key_Space);
    EXPECT_TRUE(m.introFlow().introComputerPicked());
    EXPECT_EQ(drives->forward()->text(), "Use this computer");
    PickRow* studioRow = nullptr;
    for (const auto& [id, row] : drives->rows())
        if (id == studio.uuid) studioRow = row;
    ASSERT_TRUE(studioRow);
    tabTo(studioRow, Qt::ShiftModifier);
    key(Qt::Key_Space);
    EXPECT_FALSE(m.introFlow().introComputerPicked());
    EXPECT_EQ(drives->forward()->text(), "Use Studio SSD");
    key(Qt::Key_Return);

    // The all-set page shows once the drive's folder layout is read off the GUI thread.
    ASSERT_TRUE(runUntil([&] { return page<AllSetView>(d) != nullptr; }, 10000));
    settle();
    auto* allSet = page<AllSetView>(d);
    ASSERT_TRUE(allSet);
    ASSERT_TRUE(allSet->drivePanel());
    EXPECT_FALSE(visible(d.mainWindow()));
    key(Qt::Key_Return);
    // The planning area's two pages: Return goes on, then opens the boards.
    ASSERT_TRUE(page<LastPage>(d));
    key(Qt::Key_Return);
    ASSERT_TRUE(page<LastPage>(d));
    key(Qt::Key_Return);
    expectFinished(d);
    delegate.reset();
}

}  // namespace
