#include "WendleMedia/LoopPlayer.h"

#include "Support/LoopMovies.h"
#include "Support/MovieMatrix.h"
#include "Support/SpecialFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace wendle;
using namespace LoopMovies;

namespace {

// A player of a numbered movie on a hand-moved clock, opened.
struct NumberedLoop {
    explicit NumberedLoop(const char* name, SoundLog* sound = nullptr)
        : player(numberedMovie(dir, name), handOptions(clock, sound)) {
        player.open();
    }
    int at(double time) { return shownAt(player, clock, time); }

    QTemporaryDir dir;
    HandClock clock;
    LoopPlayer player;
};

}  // namespace


// The loop's seam: stepping a picture at a time over two passes shows every
// picture once, in order, and the first pass's last is followed by the first.
TEST(LoopPlayer, ThePicturesRunOnOverTheSeamWithNoneRepeatedMissingOrBlack) {
    NumberedLoop loop("numbered.mp4");
    LoopPlayer& player = loop.player;
    HandClock& clock = loop.clock;
    ASSERT_TRUE(player.waitUntilOpened(20));
    ASSERT_TRUE(player.isOpen());
    EXPECT_DOUBLE_EQ(player.duration(), 2.0);

    std::vector<int> shown, expected;
    for (int step = 0; step < 100; ++step) {
        shown.push_back(shownAt(player, clock, step * 0.04));
        expected.push_back(step % 50);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_NEAR(player.position(), 99 * 0.04 - 2.0, 1e-6);  // within the second pass
    EXPECT_LE(player.stats().mostQueued, 3u);
    EXPECT_FALSE(player.unplayable());
}

// Seeking lands on the picture on screen at the target, at once on the clock.
TEST(LoopPlayer, ASeekShowsTheExactPictureAndTheClockJumpsAtOnce) {
    NumberedLoop loop("seek.mp4");
    LoopPlayer& player = loop.player;
    HandClock& clock = loop.clock;
    ASSERT_EQ(shownAt(player, clock, 0), 0);

    struct Case {
        double to;
        int picture;
        double position;
    };
    for (const Case& c : std::vector<Case>{{1.0, 25, 1.0}, {0, 0, 0}, {-3, 0, 0}, {1.5, 37, 1.5}, {1.99, 49, 1.99},
                                           {2.0, 49, 0}, {99, 49, 0}, {0.46, 11, 0.46}}) {
        SCOPED_TRACE(c.to);
        player.seek(c.to);
        EXPECT_NEAR(player.position(), c.position, 1e-9);
        EXPECT_EQ(shownAt(player, clock, clock.now), c.picture);
        // Playing on from there.
        EXPECT_EQ(shownAt(player, clock, clock.now + 0.04), (c.picture + 1) % 50);
    }

    // Seeks while dragging coalesce: the newest wins, the others are never shown.
    player.seek(0.4);
    player.seek(0.8);
    player.seek(1.2);
    EXPECT_EQ(shownAt(player, clock, clock.now), 30);

    // Paused, the clock stands still and so does the picture; a seek still shows its picture.
    EXPECT_EQ(shownAt(player, clock, clock.now + 0.04), 31);
    player.pause();
    clock.now += 1;
    EXPECT_EQ(pictureNumber(player.frame()), 31);
    player.seek(0.2);
    EXPECT_EQ(shownAt(player, clock, clock.now + 5), 5);
    player.play();
    EXPECT_EQ(shownAt(player, clock, clock.now + 0.08), 7);
}

// A transport stream (a camera's .MTS) has no index: a seek can land past
// the key picture before its target, even past the last one. It still shows
// the exact picture, up to the last, and the video stays playable.
TEST(LoopPlayer, ASeekInAStreamWithoutAnIndexShowsTheExactPicture) {
    QTemporaryDir dir;
    const QString movie = numberedMovie(dir, "camera.ts");
    ASSERT_FALSE(movie.isEmpty());
    for (const auto& [target, number] : std::vector<std::pair<double, int>>{{1.0, 25}, {1.7, 42}, {1.99, 49}, {0.3, 7}}) {
        SCOPED_TRACE(target);
        HandClock clock;
        LoopPlayer player(movie, handOptions(clock));
        player.open();
        ASSERT_EQ(shownAt(player, clock, 0), 0);
        player.seek(target);
        ASSERT_TRUE(player.waitForDue(20));
        EXPECT_EQ(pictureNumber(player.frame()), number);
        EXPECT_FALSE(player.unplayable());
        // And it plays on from there (from the last, over the seam).
        EXPECT_EQ(shownAt(player, clock, clock.now + 0.04), (number + 1) % 50);
        EXPECT_EQ(shownAt(player, clock, clock.now + 0.04), (number + 2) % 50);
    }
}

// Before the board says the size it draws at, pictures come at the shape the
// movie is shown at: an anamorphic one (pixels wider or narrower than high)
// stretched as it is shown, not at its coded size, which the board would fill
// its frame with cropped.
TEST(LoopPlayer, WithNoSizeToDrawAtPicturesComeAtTheShapeTheyAreShown) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        const char* pixels;
        QSize size;
    } cases[] = {
        {"square.mp4", "1", {64, 48}},
        {"anamorphic.mp4", "4/3", {85, 48}},
        {"narrow.mp4", "3/4", {48, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString movie = numberedMovie(dir, c.name, {"-vf", QStringLiteral("setsar=%1").arg(c.pixels)});
        ASSERT_FALSE(movie.isEmpty());
        HandClock clock;
        LoopPlayer player(movie, handOptions(clock));
        player.open();
        // (Stretched, a picture's red reads a little off its number.)
        ASSERT_GE(shownAt(player, clock, 0), 0) << "no picture of the movie";
        EXPECT_EQ(player.frame().size(), c.size);
        ASSERT_GE(shownAt(player, clock, 0.04), 0);
        EXPECT_EQ(player.frame().size(), c.size);
    }
}

// A second of 64 × 48 blue with a red box of `width` × `height` at its top left.
QString redCornerMovie(const QTemporaryDir& dir, int width, int height) {
    return ffmpegMovie(dir, "recorded.mp4",
                       {"-f", "lavfi", "-i", "color=c=blue:s=64x48:r=25:d=1", "-vf",
                        QStringLiteral("drawbox=x=0:y=0:w=%1:h=%2:color=red:t=fill").arg(width).arg(height), "-c:v",
                        "libx264", "-pix_fmt", "yuv420p"});
}

// A movie whose track says it is turned (as a phone held upright records)
// plays upright: pictures come in the turned shape, at the size asked for
// too, and turned the way its matrix says (a quarter turn counter-clockwise
// here, as ffmpeg itself shows it: the recorded top on the left).
TEST(LoopPlayer, ATurnedMoviePlaysUpright) {
    QTemporaryDir dir;
    const QString recorded = redCornerMovie(dir, 64, 24);
    ASSERT_FALSE(recorded.isEmpty());
    const QString turned = ffmpegMovie(dir, "turned.mp4", {"-i", recorded, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
    ASSERT_FALSE(turned.isEmpty());
    for (const QSize asked : {QSize(), QSize(90, 160)}) {
        SCOPED_TRACE(asked.isEmpty() ? "at its own shape" : "at the size asked for");
        HandClock clock;
        LoopPlayer player(turned, handOptions(clock));
        player.setFrameSize(asked);
        player.open();
        ASSERT_TRUE(player.waitForDue(20)) << "no picture of the movie";
        const QImage picture = player.frame();
        ASSERT_EQ(picture.size(), asked.isEmpty() ? QSize(48, 64) : asked);
        const QColor left = picture.pixelColor(picture.width() / 4, picture.height() / 2);
        const QColor right = picture.pixelColor(picture.width() * 3 / 4, picture.height() / 2);
        EXPECT_GT(left.red(), 180) << "left " << left.name().toStdString();
        EXPECT_LT(left.blue(), 80);
        EXPECT_GT(right.blue(), 180) << "right " << right.name().toStdString();
        EXPECT_LT(right.red(), 80);
    }
}

// A movie whose matrix mirrors its pictures (alone, or after a quarter turn)
// plays mirrored, never turned in the mirror's place: a half turn for a
// mirror, the other quarter for a turn and a mirror.
TEST(LoopPlayer, AMirroredMoviePlaysMirrored) {
    QTemporaryDir dir;
    const QString recorded = redCornerMovie(dir, 32, 24);
    ASSERT_FALSE(recorded.isEmpty());
    const struct {
        const char* what;
        std::array<int, 6> matrix;
        QSize size;
        QPoint red;  // a point in the red quarter as shown
    } cases[] = {
        {"mirrored left to right", {-1, 0, 0, 1, 64, 0}, {64, 48}, {48, 12}},
        {"turned a quarter and mirrored: across its diagonal", {0, 1, 1, 0, 0, 0}, {48, 64}, {12, 16}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString movie = withMovieMatrix(recorded, dir.filePath(QStringLiteral("m%1.mp4").arg(n++)), c.matrix);
        ASSERT_FALSE(movie.isEmpty());
        HandClock clock;
        LoopPlayer player(movie, handOptions(clock));
        player.open();
        ASSERT_TRUE(player.waitForDue(20)) << "no picture of the movie";
        const QImage picture = player.frame();
        ASSERT_EQ(picture.size(), c.size);
        const QColor red = picture.pixelColor(c.red);
        EXPECT_GT(red.red(), 180) << red.name().toStdString();
        EXPECT_LT(red.blue(), 80);
    }
}

// Pictures are made at most 1920 pixels on either side, in the shape asked
// for: a tall, narrow video drawn big at a high zoom is not decoded into
// pictures tens of thousands of pixels high, and a wide one is made 1920 wide as before.
TEST(LoopPlayer, PicturesAreMadeAtMost1920OnEitherSide) {
    QTemporaryDir dir;
    const QString numbered = numberedMovie(dir, "numbered.mp4");
    const QString tall = ffmpegMovie(dir, "tall.mp4",
                                     {"-f", "lavfi", "-i", "color=c=black:s=16x4000:r=25:d=0.4", "-c:v", "libx264",
                                      "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(numbered.isEmpty());
    ASSERT_FALSE(tall.isEmpty());
    const struct {
        const char* what;
        QString movie;
        QSize asked;
        QSize made;
    } cases[] = {
        {"wider than 1920", numbered, {3840, 2160}, {1920, 1080}},
        {"within 1920", numbered, {640, 1920}, {640, 1920}},
        {"taller than 1920", numbered, {800, 20000}, {77, 1920}},
        {"a tall movie at its own shape", tall, {}, {8, 1920}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandClock clock;
        LoopPlayer player(c.movie, handOptions(clock));
        player.setFrameSize(c.asked);
        player.open();
        ASSERT_TRUE(player.waitForDue(20)) << "no picture of the movie";
        EXPECT_EQ(player.frame().size(), c.made);
    }
}

// A machine too busy to decode in time: the silent player's clock waits for
// the pictures it has rather than running ever further ahead of them.
TEST(LoopPlayer, AClockThatRanAheadOfThePicturesWaitsForThem) {
    NumberedLoop loop("busy.mp4");
    LoopPlayer& player = loop.player;
    HandClock& clock = loop.clock;
    ASSERT_EQ(shownAt(player, clock, 0), 0);
    clock.now = 1.0;                     // a second went by with no picture taken
    ASSERT_TRUE(player.waitForDue(20));  // the queue is full: three pictures wait
    EXPECT_EQ(pictureNumber(player.frame()), 3);
    EXPECT_NEAR(player.position(), 0.12, 1e-9);
    EXPECT_EQ(shownAt(player, clock, 1.04), 4);
    EXPECT_EQ(shownAt(player, clock, 1.08), 5);
}

// Sound: a new player never opens the device; unmuting opens it once and
// decodes sound into it; muting closes it; a device that refuses leaves the
// video playing, muted.
TEST(LoopPlayer, SoundOpensOnlyWhenAskedForAndARefusalLeavesTheVideoPlayingMuted) {
    QTemporaryDir dir;
    const QString movie =
        numberedMovie(dir, "sound.mp4", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2",
                                         "-c:a", "aac", "-shortest"});
    HandClock clock;
    SoundLog sound;
    LoopPlayer player(movie, handOptions(clock, &sound));
    player.open();
    for (int step = 0; step < 10; ++step) shownAt(player, clock, step * 0.04);
    EXPECT_TRUE(player.isMuted());
    EXPECT_EQ(sound.opened, 0);

    EXPECT_FALSE(player.setMuted(false));
    EXPECT_FALSE(player.setMuted(false));
    EXPECT_EQ(sound.opened, 1);
    ASSERT_TRUE(sound.ring);
    EXPECT_EQ(sound.ring->rate(), 48000);
    // The sound arrives converted for the device, and what the device takes drives the clock.
    ASSERT_TRUE(sound.ring->waitForBuffered(0.2, 20));
    double next = 0;
    ASSERT_TRUE(sound.ring->nextTime(next));
    std::vector<char> taken(48000 * 4 / 10);  // a tenth of a second
    EXPECT_EQ(sound.ring->take(taken.data(), static_cast<qsizetype>(taken.size())), qsizetype(taken.size()));
    EXPECT_NEAR(player.position(), std::fmod(next + 0.1, 2.0), 1e-6);

    const int heard = pictureNumber(player.frame());
    EXPECT_NEAR(heard, std::lround(std::fmod(next + 0.1, 2.0) / 0.04 - 0.5), 1);

    EXPECT_TRUE(player.setMuted(true));
    EXPECT_EQ(sound.closed, 1);
    EXPECT_EQ(sound.opened, 1);

    sound.refuse = true;
    EXPECT_TRUE(player.setMuted(false));
    EXPECT_TRUE(player.isMuted());
    EXPECT_EQ(sound.closed, 2);  // the refused output was dropped at once
    const int before = pictureNumber(player.frame());
    const int after = shownAt(player, clock, clock.now + 0.04);
    EXPECT_EQ(after, (before + 1) % 50);
}

// A stream whose sound turns from stereo to mono part way: the sound goes on
// converted for the device, and the pictures with it.
TEST(LoopPlayer, SoundThatChangesItsChannelsMidwayPlaysOn) {
    QTemporaryDir dir;
    const QString joined = stereoThenMono(dir);
    ASSERT_FALSE(joined.isEmpty());
    HandClock clock;
    SoundLog sound;
    LoopPlayer player(joined, handOptions(clock, &sound));
    player.open();
    ASSERT_TRUE(player.waitUntilOpened(20));
    ASSERT_TRUE(player.isOpen());
    EXPECT_FALSE(player.setMuted(false));
    ASSERT_TRUE(sound.ring);
    // The device takes the sound a twenty-fifth of a second at a time, over the
    // stereo half and on into the mono half; the pictures it makes due are taken.
    std::vector<char> taken(48000 * 4 / 25);
    for (int step = 0; step < 40; ++step) {
        ASSERT_TRUE(sound.ring->waitForBuffered(0.04, 20)) << "no sound after " << step * 0.04 << " s";
        ASSERT_EQ(sound.ring->take(taken.data(), static_cast<qsizetype>(taken.size())), qsizetype(taken.size()));
        player.frame();
    }
    EXPECT_FALSE(player.unplayable());
    EXPECT_FALSE(player.frame().isNull());
}

// A player with no sound device (no seam given one) plays silently.
TEST(LoopPlayer, WithNoSoundDeviceUnmutingKeepsItMuted) {
    NumberedLoop loop("silent.mp4");
    EXPECT_TRUE(loop.player.setMuted(false));
    EXPECT_EQ(loop.at(0), 0);
    EXPECT_EQ(loop.at(0.04), 1);
}

namespace {

// An AVI of raw pictures whose header claims 100,000 × 100,000.
QString hugeHeader(const QTemporaryDir& dir) {
    const QString path = ffmpegMovie(
        dir, "huge.avi", {"-f", "lavfi", "-i", "color=c=red:s=16x16:r=5:d=1", "-c:v", "rawvideo", "-pix_fmt", "bgr24"});
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return {};
    QByteArray bytes = f.readAll();
    const auto put = [&](qsizetype at, quint32 value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    const qsizetype avih = bytes.indexOf("avih");
    const qsizetype strf = bytes.indexOf("strf");
    if (avih < 0 || strf < 0) return {};
    put(avih + 8 + 32, 100000);  // the main header's width and height
    put(avih + 8 + 36, 100000);
    put(strf + 8 + 4, 100000);   // the picture format's
    put(strf + 8 + 8, 100000);
    f.seek(0);
    f.write(bytes);
    return path;
}

QString writtenFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
    return f.fileName();
}

}  // namespace

// A movie cut short whose index survived (written index first) plays what is
// left over and over; once a pass has ended its length is what plays, not
// what the index claims, and a seek stops at it.
TEST(LoopPlayer, ACutMovieLoopsWhatIsLeftAndItsLengthIsWhatPlays) {
    QTemporaryDir dir;
    QFile whole(numberedMovie(dir, "index-first.mp4", {"-movflags", "+faststart"}));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const qsizetype pictures = bytes.indexOf("mdat");
    ASSERT_GT(pictures, 0);
    HandClock clock;
    LoopPlayer player(writtenFile(dir, "cut.mp4", bytes.left(pictures + (bytes.size() - pictures) / 2)), handOptions(clock));
    player.open();
    ASSERT_TRUE(player.waitUntilOpened(20));
    ASSERT_TRUE(player.isOpen());
    EXPECT_DOUBLE_EQ(player.duration(), 2.0);  // the index's claim, until a pass has been played

    int last = -1;
    double time = 0;
    for (int shown = shownAt(player, clock, time); shown >= last; shown = shownAt(player, clock, time += 0.04)) last = shown;
    ASSERT_GT(last, 0);
    ASSERT_LT(last, 49);
    EXPECT_NEAR(player.duration(), (last + 1) * 0.04, 1e-6);
    EXPECT_FALSE(player.unplayable());
    player.seek(1.9);
    EXPECT_EQ(shownAt(player, clock, time), last);
}

// A movie whose every picture comes out of the decoder only at the end of the
// pass (fewer pictures than the decoder holds back: a single picture, or a
// sample table flipped so one is read) shows them, pass after pass, rather
// than opening and showing nothing for ever.
TEST(LoopPlayer, PicturesThatAllComeAtThePassesEndAreShown) {
    QTemporaryDir dir;
    QFile whole(numberedMovie(dir, "index-first.mp4", {"-movflags", "+faststart"}));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QByteArray flipped = whole.readAll();
    const qsizetype times = flipped.indexOf("stts");
    ASSERT_GT(times, 0);
    // The first entry's picture length (after the version, the entry count and the picture count).
    flipped[times + 16] = static_cast<char>(~flipped[times + 16]);

    const std::vector<std::pair<const char*, QString>> cases{
        {"a movie of one picture", numberedMovie(dir, "one.mp4", {"-frames:v", "1"})},
        {"a flipped picture length", writtenFile(dir, "flipped.mp4", flipped)},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(path.isEmpty());
        HandClock clock;
        LoopPlayer player(path, handOptions(clock));
        player.open();
        ASSERT_TRUE(player.waitUntilOpened(20));
        ASSERT_TRUE(player.isOpen());
        ASSERT_TRUE(player.waitForDue(20));
        EXPECT_EQ(pictureNumber(player.frame()), 0);
        EXPECT_FALSE(player.unplayable());
    }
}

// Hostile files: each gives its kind of trouble, within its time, and nothing
// reaches past the player.
TEST(LoopPlayer, HostileFilesAreUnplayableWithTheirKind) {
    QTemporaryDir dir;
    const QString whole = numberedMovie(dir, "whole.mp4");
    QFile wholeFile(whole);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    const QByteArray wholeBytes = wholeFile.readAll();
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    QRandomGenerator random(103);
    for (char& c : noise) c = static_cast<char>(random.bounded(256));
    const QString voice = ffmpegMovie(dir, "voice.m4a", {"-f", "lavfi", "-i", "sine=frequency=440:duration=1"});
    const QString fifo = dir.filePath("fifo.mp4");
    ASSERT_TRUE(SpecialFiles::make(fifo, SpecialFiles::Kind::fifo));
    const QString folder = dir.filePath("folder.mp4");
    ASSERT_TRUE(SpecialFiles::make(folder, SpecialFiles::Kind::folder));

    struct Case {
        const char* what;
        QString path;
        Unplayable kind;
    };
    const std::vector<Case> cases{
        {"a movie cut in half", writtenFile(dir, "half.mp4", wholeBytes.left(wholeBytes.size() / 2)), Unplayable::damaged},
        {"random bytes named .mp4", writtenFile(dir, "noise.mp4", noise), Unplayable::notAMovie},
        {"an empty file", writtenFile(dir, "empty.mp4", {}), Unplayable::notAMovie},
        {"a FIFO", fifo, Unplayable::refused},
        {"a folder", folder, Unplayable::refused},
        {"no such file", dir.filePath("gone.mp4"), Unplayable::unreadable},
        {"sound only", voice, Unplayable::noVideo},
        {"a header claiming 100,000 × 100,000", hugeHeader(dir), Unplayable::tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.path.isEmpty());
        HandClock clock;
        LoopPlayer player(c.path, handOptions(clock));
        player.open();
        ASSERT_TRUE(player.waitUntilOpened(10));
        EXPECT_EQ(player.unplayable(), c.kind);
        EXPECT_FALSE(player.isOpen());
        EXPECT_FALSE(player.waitForDue(0.1));
        EXPECT_TRUE(player.frame().isNull());
    }
}
