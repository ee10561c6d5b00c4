#include "WendleModel/Videos/VideoControl.h"
#include "ModelSupport/StalledDrive.h"

#include "Support/LoopMovies.h"
#include "Support/TestVolumes.h"

#include <QFile>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <limits>

using namespace wendle;
using namespace LoopMovies;

namespace {

// Runs the event loop until `done`, at most `milliseconds`; whether it came.
bool controlHeard(const std::function<bool()>& done, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Counts a signal's emissions.
template <typename Sender, typename Signal>
std::shared_ptr<int> counted(const Sender* sender, Signal signal) {
    auto count = std::make_shared<int>(0);
    QObject::connect(sender, signal, [count] { ++*count; });
    return count;
}

// A started control's player has read the file (or given up), and the control has heard it.
void waitForTheOpen(VideoControl& control) {
    ASSERT_TRUE(control.player());
    const auto told = counted(control.player(), &LoopPlayer::changed);
    ASSERT_TRUE(control.player()->waitUntilOpened(20));
    ASSERT_TRUE(controlHeard([&] { return *told > 0; }, 10000));
}

}  // namespace

// A new control is muted and playing, never opens the sound, and is found
// under its file; unmuting opens the sound once, muting closes it, and a
// device that refuses leaves the video playing muted.
TEST(VideoControl, ANewControlPlaysMutedAndTheSoundOpensOnlyWhenAskedFor) {
    QTemporaryDir dir;
    const QString movie = numberedMovie(dir, "hero.mp4");
    HandClock clock;
    SoundLog sound;
    auto control = VideoControl::make(movie, 12, handOptions(clock, &sound));
    EXPECT_TRUE(control->playing());
    EXPECT_TRUE(control->muted());
    EXPECT_EQ(control->clock().time, 0);
    EXPECT_EQ(control->clock().length, 12);
    EXPECT_EQ(VideoControl::find(movie), control);
    EXPECT_FALSE(control->player());

    control->start();
    control->start();  // once only
    waitForTheOpen(*control);
    EXPECT_EQ(control->clock().length, 2);  // the file's own
    EXPECT_EQ(shownAt(*control->player(), clock, 0), 0);
    EXPECT_EQ(shownAt(*control->player(), clock, 0.04), 1);
    EXPECT_EQ(sound.opened, 0);

    const auto changed = counted(control.get(), &VideoControl::changed);
    control->setMuted(false);
    EXPECT_FALSE(control->muted());
    EXPECT_EQ(sound.opened, 1);
    control->setMuted(true);
    EXPECT_TRUE(control->muted());
    EXPECT_EQ(sound.closed, 1);
    EXPECT_EQ(*changed, 2);

    sound.refuse = true;
    control->setMuted(false);
    EXPECT_TRUE(control->muted());
    EXPECT_TRUE(control->playing());
    EXPECT_EQ(*changed, 2);  // nothing changed
    EXPECT_EQ(shownAt(*control->player(), clock, 0.08), 2);

    // Paused by the user before it starts, it starts paused.
    auto later = VideoControl::make(movie, 2, handOptions(clock));
    later->togglePlay();
    later->start();
    EXPECT_FALSE(later->playing());
    EXPECT_FALSE(later->player()->isPlaying());
}

// The length: the file's own replaces the board's when it has one; a file
// that does not say keeps the board's, and the clock runs on past it within it.
TEST(VideoControl, TheFilesOwnLengthReplacesTheBoardsAndATickFallsWithinIt) {
    QTemporaryDir dir;
    const QString longer = ffmpegMovie(dir, "longer.mp4", {"-f", "lavfi", "-i", "color=c=blue:s=32x32:r=4:d=12.5"});
    const QString unsaid = ffmpegMovie(dir, "unsaid.mkv", {"-f", "lavfi", "-i", "color=c=blue:s=32x32:r=25:d=2",
                                                          "-c:v", "libx264", "-f", "matroska", "-live", "1"});
    HandClock clock;
    auto known = VideoControl::make(longer, 12, handOptions(clock));
    known->start();
    waitForTheOpen(*known);
    EXPECT_EQ(known->clock().length, 12.5);

    auto control = VideoControl::make(unsaid, 12, handOptions(clock));
    control->start();
    waitForTheOpen(*control);
    EXPECT_FALSE(control->unplayable());
    EXPECT_EQ(control->player()->duration(), 0);
    EXPECT_EQ(control->clock().length, 12);

    // A tick at 14.2 seconds on a 12-second video shows 2.2.
    ASSERT_TRUE(control->player()->waitForDue(20));
    control->player()->frame();
    clock.now = 14.2;
    const auto ticked = counted(control.get(), &VideoControl::clockChanged);
    control->watch(true);
    ASSERT_TRUE(controlHeard([&] { return *ticked > 0; }, 60000));
    EXPECT_NEAR(control->clock().time, 2.2, 1e-9);
}

// Seeking on the control: clamped to 0 … length, the clock at once, the exact picture shown.
TEST(VideoControl, ASeekIsClampedAndTheClockShowsItAtOnce) {
    QTemporaryDir dir;
    const QString movie = numberedMovie(dir, "seek.mp4");
    HandClock clock;
    auto control = VideoControl::make(movie, 2, handOptions(clock));
    control->start();
    waitForTheOpen(*control);
    struct Case {
        double to;
        double time;
        int picture;
    };
    for (const Case& c : std::vector<Case>{{1.0, 1.0, 25}, {0, 0, 0}, {-3, 0, 0}, {99, 2, 49},
                                           {std::numeric_limits<double>::quiet_NaN(), 0, 0}}) {
        SCOPED_TRACE(c.to);
        control->seek(c.to);
        EXPECT_EQ(control->clock().time, c.time);
        EXPECT_EQ(shownAt(*control->player(), clock, clock.now), c.picture);
    }
    // A control not started yet: 99 on a 12-second video lands at 12.
    auto idle = VideoControl::make(dir.filePath("idle.mp4"), 12, handOptions(clock));
    idle->seek(99);
    EXPECT_EQ(idle->clock().time, 12);
    idle->seek(-3);
    EXPECT_EQ(idle->clock().time, 0);
}

// The clock ticks only while a view watches it; extra leaves do not go below nothing.
TEST(VideoControl, TheClockTicksWhileWatched) {
    auto control = VideoControl::make("/nowhere/watched.mp4", 12);
    control->watch(true);
    control->watch(true);
    control->watch(false);
    EXPECT_TRUE(control->ticking());
    control->watch(false);
    EXPECT_FALSE(control->ticking());
    control->watch(false);  // the count stays at 0
    control->watch(true);
    EXPECT_TRUE(control->ticking());
}

TEST(VideoControl, MinutesAndSecondsText) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0, "0:00"},
                                           {59.9, "0:59"},
                                           {61, "1:01"},
                                           {3725, "62:05"},
                                           {-3, "0:00"},
                                           {std::numeric_limits<double>::quiet_NaN(), "0:00"},
                                           {std::numeric_limits<double>::infinity(), "0:00"},
                                           {-std::numeric_limits<double>::infinity(), "0:00"}}) {
        EXPECT_EQ(VideoControl::minutesSecondsText(c.seconds).toStdString(), c.text) << c.seconds;
    }
}

// Two controls of one file: the newer is found; once it is gone, the older
// still alive is; once both are gone, none is.
TEST(VideoControl, TheRegistryFindsTheNewestLiveControl) {
    const QString file = QStringLiteral("/nowhere/twice.mov");
    auto older = VideoControl::make(file, 1);
    {
        auto newer = VideoControl::make(file, 1);
        EXPECT_EQ(VideoControl::find(file), newer);
    }
    EXPECT_EQ(VideoControl::find(file), older);
    older.reset();
    EXPECT_FALSE(VideoControl::find(file));
    // A control made after all others went is found again.
    auto again = VideoControl::make(file, 1);
    EXPECT_EQ(VideoControl::find(file), again);
}

// A movie on a mount whose FUSE daemon stops answering: the open ends within
// its limit as unplayable, and the window's thread never waits on it.
TEST(VideoControl, AMovieOnAStalledMountIsUnplayableWithinTheOpenLimit) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::exfat);
    ASSERT_TRUE(volume.ok()) << volume.skipReason().toStdString();
    QTemporaryDir dir;
    const QString made = numberedMovie(dir, "stalled.mp4");
    const QString movie = volume.mountPoint() + "/stalled.mp4";
    ASSERT_TRUE(QFile::copy(made, movie));
    const int daemon = volume.fuseDaemon();
    ASSERT_GT(daemon, 0);
    ASSERT_TRUE(flushFileSystemOf(volume.mountPoint().toLocal8Bit().constData()));
    ASSERT_EQ(::kill(daemon, SIGSTOP), 0);
    struct Resume {
        int daemon;
        ~Resume() { ::kill(daemon, SIGCONT); }
    } resume{daemon};

    HandClock clock;
    LoopPlayer::Options options = handOptions(clock);
    options.openLimit = std::chrono::milliseconds(1000);
    {
        auto control = VideoControl::make(movie, 2, options);
        const auto changed = counted(control.get(), &VideoControl::changed);
        const auto began = std::chrono::steady_clock::now();
        control->start();
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(500));
        ASSERT_TRUE(controlHeard([&] { return *changed > 0; }, 10000));
        EXPECT_EQ(control->unplayable(), Unplayable::unreadable);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(3000));
        ::kill(daemon, SIGCONT);  // the stuck read ends and the player's thread with it
    }
}
