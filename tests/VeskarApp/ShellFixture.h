#pragma once
// The running program's shell over a real model and a temporary catalog
// (offscreen, the model suite's harness): the delegate is made as veskar makes
// it, with the test's clock, idle time, arguments and updater.
#include "Application.h"
#include "Harness.h"
#include "RecordingStatusItem.h"
#include "Support/LogCatcher.h"

#include "Common/ProgramSettings.h"
#include "VeskarApp/AppDelegate.h"
#include "VeskarApp/SettingsOrigin.h"
#include "VeskarUI/Orb/OrbWidget.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/Metadata.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QUuid>
#include <QMetaObject>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <sys/stat.h>

class Shell : public ModelFixture {
protected:
    void SetUp() override {
        ensureApplication();
        // Named as veskar names itself: settings of a program without an
        // organisation can be neither read nor written.
        SettingsOrigin::nameTheProgram();
        log.emplace();
        // Settings of this test alone: tests run side by side in other processes
        // and must not share (or clear) each other's saved window frame.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        QSettings().remove("veskar main window");
        // The planning area introduced already: the what's-new window shows
        // only in the tests that ask for it (they remove the mark).
        QSettings().setValue("whatsNewWendleShown", true);
        UpdaterDelegate::relaunchPollMs = 50;
        UpdaterDelegate::quietPollMs = 50;
        // The orb holds still: offscreen there is no OpenGL, and animated it
        // would draw on the processor sixty times a second on the GUI thread,
        // which in a sanitizer build (three to four times slower built by
        // Clang at -O0 than by GCC) left the model's work landing late on a
        // loaded machine. Its motion has tests of its own (OrbTests, OrbOnX11).
        OrbWidget::stillFrames = true;
    }
    void TearDown() override {
        const QString planningRoot = delegate && delegate->planning().storage() ? delegate->planning().storage()->root() : QString();
        delegate.reset();
        if (!planningRoot.isEmpty()) QDir(planningRoot).removeRecursively();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        // The windows closed go, and every setting given is written, while the
        // test's settings folder is still there; a copy of the settings held
        // (by the program, or by a test that failed before letting go) goes
        // with it, so that the next test reads its own file.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramSettings::release();
        OrbWidget::stillFrames = false;  // the orb moves again for the program's later tests (OrbOnX11)
        ModelFixture::TearDown();
        QStringList settingsWarnings;
        for (const LogCatcher::Message& m : log->messages())
            if (m.category == QLatin1String("veskar.settings") && m.type != QtDebugMsg) settingsWarnings << m.text;
        log.reset();
        EXPECT_TRUE(settingsWarnings.isEmpty()) << "the settings said:\n" << settingsWarnings.join(u'\n').toStdString();
    }

    // A working drive as the end-to-end runs find it: catalogued, with the
    // first preset layout saved for it and the video folder of the project
    // Acme, Launch, of 2 May 2024 made on it. Its id and that folder, below
    // the drive's top.
    struct WorkingDrive {
        QString id;
        QString videoFolder;
    };
    WorkingDrive catalogueWorkingDrive(const QString& mountPoint) {
        WorkingDrive out;
        Catalog c(space.catalogPath());
        out.id = catalogueVolume(c, mountPoint, DriveRole::working).uuid;
        const FolderTemplate layout = FolderTemplate::presets().front().template_;
        layout.save(out.id, c);
        out.videoFolder = "Clients/Acme/" +
                          layout.shootFolderName(Date::fromQDateTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0))), "Launch") +
                          "/Video";
        QDir().mkpath(mountPoint + u'/' + out.videoFolder);
        catalogueVolume(c, mountPoint, DriveRole::working);
        return out;
    }

    // A download at `path` that finished a minute before the test's clock.
    void writeFinishedDownload(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF bytes");
        ASSERT_TRUE(f.flush());
        const timespec at{static_cast<time_t>(clock.unixSeconds()) - 60, 0};
        const timespec times[2] = {at, at};
        ASSERT_EQ(::futimens(f.handle(), times), 0);
    }

    // Clips shot on 2 May 2024 at noon on the card, random bytes of `size`
    // each, whose destination in the working drive's video folder the user
    // gave on an earlier visit of the card. Written before the card is
    // plugged in, once the program is launched.
    void writeToldClips(const MountedVolume& card, const WorkingDrive& drive, int clips, int size) {
        for (int i = 1; i <= clips; ++i) {
            const QString path = card.mountPoint() + QStringLiteral("/DCIM/100TEST/CLIP%1.MOV").arg(i);
            QDir().mkpath(path.section(u'/', 0, -2));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            QByteArray bytes(size, Qt::Uninitialized);
            QRandomGenerator gen{quint32(i)};
            for (char& b : bytes) b = char(gen.generate() & 0xff);
            ASSERT_EQ(f.write(bytes), bytes.size());
            ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0)), QFileDevice::FileModificationTime));
        }
        Check1Result::Group group;
        group.camera = Metadata::unknownCamera;
        group.day = QStringLiteral("2024-05-02");
        group.kind = MediaKind::video;
        ASSERT_NE(delegate, nullptr);
        delegate->model().catalog().setSetting(
            DestinationKeys::destinationKey(DestinationKeys::destination, card.uuid, drive.id, group), drive.videoFolder);
    }

    // The catalog as a user who finished the intro left it (or not).
    void introDone(bool done) {
        Catalog c(space.catalogPath());
        c.setSetting("intro.done", done ? std::optional<QString>("yes") : std::nullopt);
    }

    AppDelegate::Options options(QStringList arguments = {"veskar"}) {
        AppDelegate::Options o;
        o.model.catalogPath = space.catalogPath();
        o.model.parts = std::make_unique<Recorder>(record);
        o.model.events = std::make_unique<VolumeEvents>();
        o.model.clock = [this] { return clock; };
        o.model.sortHome = homeWithDownloads();
        paced(o.model);
        o.arguments = std::move(arguments);
        o.idle = [this](QObject*, const std::function<void(double)>& answer) {
            ++idleLooks;
            answer(idle);
        };
        o.program = "/usr/bin/veskar";
        o.endNow = [this] { ++endedNow; };
        o.notesDelayMs = 1000;
        o.quietWatchMs = 50;
        o.quitPollMs = 200;
        // A planning store of this test alone; its delayed saves never come,
        // so only the quit writes what changed.
        o.planningFolder = QStringLiteral("veskar wendle ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        o.planning.clock = {[this] { return clock; }, [](double, std::function<void()>) {}};
        o.statusItem = [this](auto, auto, auto) { return std::make_unique<RecordingStatusItem>(tray); };
        return o;
    }

    // Makes the delegate and runs the launch steps.
    AppDelegate& launch(AppDelegate::Options o) {
        delegate = std::make_unique<AppDelegate>(std::move(o));
        QObject::connect(delegate.get(), &AppDelegate::quitNow, [this] { ++quits; });
        delegate->launch();
        return *delegate;
    }
    AppDelegate& launch(QStringList arguments = {"veskar"}) { return launch(options(std::move(arguments))); }
    // The intro done, launched at login with the updater given.
    AppDelegate& launchAtLogin(std::unique_ptr<Updates> updates) {
        introDone(true);
        AppDelegate::Options o = options({"veskar", "--login"});
        o.updates = std::move(updates);
        return launch(std::move(o));
    }

    // Runs the event loop until everything posted to the GUI thread so far has
    // run: a marker posted behind it came through (twice, for work the first
    // round posted in turn). What a check that something did not happen waits
    // for, when that thing would come through this queue.
    static bool drainGuiQueue() {
        for (int round = 0; round < 2; ++round) {
            const auto through = std::make_shared<bool>(false);
            QMetaObject::invokeMethod(qApp, [through] { *through = true; }, Qt::QueuedConnection);
            if (!runUntil([&] { return *through; })) return false;
        }
        return true;
    }

    // The program's settings file is in here for the whole test, whatever
    // its program writes on the way out (the fixture's last member to go).
    QTemporaryDir settingsDir;
    std::optional<LogCatcher> log;  // what the program logs while the test runs
    std::shared_ptr<StatusRecord> tray = std::make_shared<StatusRecord>();
    std::unique_ptr<AppDelegate> delegate;
    Date clock = Date::fromUnix(1'766'000'000);
    double idle = 0;
    int idleLooks = 0;  // how often the shell asked for the idle time
    int quits = 0;
    int endedNow = 0;
};
