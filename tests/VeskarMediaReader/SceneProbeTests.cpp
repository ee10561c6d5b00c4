// A movie's best frames and loops, searched for in the media reader: the
// arithmetic of scenes and sharpness, the search and the loop on real movies
// the ffmpeg program makes, and the lines both sides say about them.
#include "VeskarMediaReader/FrameMath.h"
#include "VeskarMediaReader/MediaProbe.h"
#include "VeskarMediaReader/SceneLine.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using FrameMath::Histogram;
using FrameMath::Range;

// The whole weight sits in one of 32 bins, each covering 8 grey levels, so bin 0 stands for black
// and bin 31 for white. Two such histograms with different bins have nothing in common, which
// makes the strongest possible cut.
Histogram allIn(int bin) {
    Histogram h{};
    h[static_cast<std::size_t>(bin)] = 1;
    return h;
}

// Pixels are stored row by row without padding, so (x, y) is at y * width + x. The turning test
// below counts on this order.
FrameMath::Grey greyOfValues(int width, int height, const std::function<uint8_t(int, int)>& value) {
    FrameMath::Grey g;
    g.width = width;
    g.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) g.bytes.push_back(value(x, y));
    return g;
}

TEST(FrameMath, ScenesAreCutWhereTheHistogramsJumpAndHalvedWhileLong) {
    Histogram half{};
    half[0] = half[31] = 0.5;  // half as far from the all-white sample as black is
    // A cut is placed midway between the two samples that differ: 3.9375 and 4.0625 give 4. While
    // fewer scenes than asked for exist, the longest is halved, so 4 to 10 splits at 7. In the
    // last case the jumps lie at 2.125 and 2.375; only the stronger first one is kept, and the
    // remaining 2.375 s are halved at 3.3125. An empty scenes list marks the case that is checked
    // by formula instead.
    const struct {
        const char* what;
        std::vector<double> times;
        std::vector<Histogram> histograms;
        int count;
        double end;
        std::vector<Range> scenes;
    } cases[] = {
        {"a cut at 4 s, then the longer part halved", {3.9375, 4.0625}, {allIn(0), allIn(31)}, 3, 10,
         {{0, 4}, {4, 7}, {7, 10}}},
        {"one sample: halving stops at 0.625 s", {5}, {allIn(3)}, 24, 10, {}},
        {"one scene asked for", {3.9375, 4.0625}, {allIn(0), allIn(31)}, 1, 10, {{0, 10}}},
        {"a window of 0.4 s", {0.1, 0.2}, {allIn(0), allIn(31)}, 24, 0.4, {{0, 0.4}}},
        {"a cut too near the start: halving alone", {0.15, 0.25}, {allIn(0), allIn(31)}, 2, 1.5, {{0, 0.75}, {0.75, 1.5}}},
        {"a cut within 0.5 s of a stronger one", {2.0, 2.25, 2.5}, {allIn(0), allIn(31), half}, 3, 4.5,
         {{0, 2.125}, {2.125, 3.3125}, {3.3125, 4.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Range> scenes = FrameMath::splitScenes(c.times, c.histograms, c.count, c.end, 0.35);
        // Ten seconds are halved to 5, 2.5, 1.25 and 0.625 s, where halving ends because the
        // pieces are shorter than a second. That makes 16 scenes although 24 were allowed. These
        // values are exact in binary, so comparing with == is sound.
        if (c.scenes.empty()) {
            ASSERT_EQ(scenes.size(), 16u);
            for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(scenes[i], (Range{i * 0.625, (i + 1) * 0.625}));
        } else {
            EXPECT_EQ(scenes, c.scenes);
        }
    }
    // Samples: every eighth of a second up to 30 s, 240 over a longer window, none in a tiny one.
    const std::vector<double> ten = FrameMath::sampleTimes(0, 10);
    // Each sample lies in the middle of its eighth of a second, so the first is at 0.0625 and the
    // last at 10 - 0.0625 = 9.9375.
    ASSERT_EQ(ten.size(), 80u);
    EXPECT_DOUBLE_EQ(ten.front(), 0.0625);
    EXPECT_NEAR(ten.back(), 9.9375, 1e-9);
    const std::vector<double> long_ = FrameMath::sampleTimes(0, 120);
    // At eight a second, 120 s would need 960 samples. The cap of 240 widens the step to 120 / 240
    // = 0.5 s, and the first sample moves to the middle of that step, 0.25.
    ASSERT_EQ(long_.size(), 240u);
    EXPECT_DOUBLE_EQ(long_.front(), 0.25);
    EXPECT_NEAR(long_[1] - long_[0], 0.5, 1e-9);
    // A window of 0.05 s ends before 0.0625 s, the middle of the first eighth.
    EXPECT_TRUE(FrameMath::sampleTimes(0, 0.05).empty());
}

TEST(FrameMath, HistogramsSharpnessAndGreySizes) {
    // A picture already within the limit keeps its size and is not enlarged. A larger one keeps
    // its shape: 1080 * 64 / 1920 = 36.
    EXPECT_EQ(FrameMath::greySize(50, 40, 64).width, 50);
    EXPECT_EQ(FrameMath::greySize(1920, 1080, 64).width, 64);
    EXPECT_EQ(FrameMath::greySize(1920, 1080, 64).height, 36);
    const FrameMath::Grey flat = greyOfValues(20, 10, [](int, int) { return uint8_t(77); });
    EXPECT_EQ(FrameMath::lumaHistogram(flat), allIn(77 / 8));
    EXPECT_EQ(FrameMath::laplacianSharpness(flat), 0);
    // A picture two pixels wide has no pixel with neighbours on both sides, so its sharpness is 0
    // in spite of the hard edge from 0 to 255.
    EXPECT_EQ(FrameMath::laplacianSharpness(greyOfValues(2, 50, [](int x, int) { return uint8_t(x * 255); })), 0);
    const FrameMath::Grey checks = greyOfValues(8, 8, [](int x, int y) { return uint8_t((x + y) % 2 ? 255 : 0); });
    // An even ramp from 0 to 210 has brightness but almost no change of slope, which is what a
    // Laplacian measures; the checkerboard changes at each pixel.
    const FrameMath::Grey soft = greyOfValues(8, 8, [](int x, int) { return uint8_t(x * 30); });
    EXPECT_GT(FrameMath::laplacianSharpness(checks), FrameMath::laplacianSharpness(soft));
    // Bins 0 and 1 are neighbours, yet the strength is the full 1: what counts is how much weight
    // moved, not how far.
    EXPECT_NEAR(FrameMath::cutStrength(allIn(0), allIn(1)), 1.0, 1e-12);
    // Turning: the top-left corner goes to the top-right a quarter turn on.
    const FrameMath::Grey corner = greyOfValues(3, 2, [](int x, int y) { return uint8_t(x == 0 && y == 0 ? 9 : 0); });
    // A quarter turn swaps the sides, so 3 by 2 becomes 2 by 3. Index 1 is then the second pixel
    // of the first row, the top-right corner.
    const FrameMath::Grey turned = FrameMath::turned(corner, 90);
    EXPECT_EQ(turned.width, 2);
    EXPECT_EQ(turned.height, 3);
    EXPECT_EQ(turned.bytes[1], 9);
}

// A failure is recorded with ADD_FAILURE, which unlike ASSERT may be used in a function that
// returns a value. It does not stop the test, so callers must check for the empty path before
// going on.
QString ffmpegMakes(const QTemporaryDir& dir, const QString& name, const QStringList& arguments) {
    const QString path = dir.filePath(name);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments + QStringList{path});
    // The wait comes first because the exit code means something only once the process has
    // finished. A program that cannot start or runs past 60 s fails the wait.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg could not make " << name.toStdString() << ": " << ffmpeg.readAllStandardError().toStdString();
        return {};
    }
    return path;
}

// Three seconds of black, then three of a moving test pattern.
QString twoScenes(const QTemporaryDir& dir) {
    // Both parts share one size and frame rate, as the concat filter needs inputs that match.
    return ffmpegMakes(dir, "two.mp4",
                       {"-f", "lavfi", "-i", "color=c=black:size=320x240:rate=25:duration=3", "-f", "lavfi", "-i",
                        "testsrc2=size=320x240:rate=25:duration=3", "-filter_complex", "[0:v][1:v]concat=n=2:v=1[v]",
                        "-map", "[v]", "-pix_fmt", "yuv420p"});
}

// A search of 24 scenes in 96-pixel frames, its found frames kept.
SceneLine::ScenesEnd searched(const QString& movie, std::vector<SceneLine::Found>& found) {
    return MediaProbe::scenes({movie, 24, 96}, 60, [&](const QByteArray& line) {
        // The last byte is the newline that ends each line, and the parser takes the line without
        // it. Progress and end lines also pass through here and are left out.
        const auto h = SceneLine::parse(line.chopped(1));
        if (h && std::holds_alternative<SceneLine::Found>(*h)) found.push_back(std::get<SceneLine::Found>(*h));
    });
}

TEST(SceneProbe, ASearchFindsTheCutAndTheSharpestFrameOfEachScene) {
    QTemporaryDir dir;
    const QString movie = twoScenes(dir);
    ASSERT_FALSE(movie.isEmpty());
    std::vector<SceneLine::Heard> heard;
    // An ASSERT inside the lambda returns from the lambda alone. The search would go on and the
    // test with it, though it is marked as failed.
    const SceneLine::ScenesEnd end = MediaProbe::scenes({movie, 24, 160}, 60, [&](const QByteArray& line) {
        ASSERT_TRUE(line.endsWith('\n'));
        const auto h = SceneLine::parse(line.chopped(1));
        ASSERT_TRUE(h) << line.toStdString();
        heard.push_back(*h);
    });
    ASSERT_TRUE(std::holds_alternative<SceneLine::Scenes>(end));
    const SceneLine::Scenes& scenes = std::get<SceneLine::Scenes>(end);
    EXPECT_NEAR(scenes.duration, 6, 0.05);
    EXPECT_EQ(scenes.width, 320);
    // The cut at 3 s, each half halved while a second or longer: eight scenes of 0.75 s.
    ASSERT_EQ(scenes.ranges.size(), 8u);
    // The samples on either side of the change are at 2.9375 and 3.0625, and their middle is
    // exactly 3. The fourth range therefore ends at the cut and the fifth begins the pattern.
    EXPECT_NEAR(scenes.ranges[3].second, 3.0, 1e-9);
    EXPECT_NEAR(scenes.ranges.back().second, 6.0, 0.05);

    std::vector<SceneLine::Found> found;
    std::vector<double> progress;
    for (const auto& h : heard) {
        if (const auto* f = std::get_if<SceneLine::Found>(&h)) found.push_back(*f);
        if (const auto* p = std::get_if<SceneLine::Progress>(&h)) progress.push_back(p->fraction);
    }
    ASSERT_EQ(found.size(), 8u);
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        // The frames arrive in the order of their scenes, one for each, so the index here serves
        // for both found and ranges.
        EXPECT_EQ(found[i].scene, int(i));
        const auto [low, high] = scenes.ranges[i];
        EXPECT_GE(found[i].time, low);
        EXPECT_LE(found[i].time, high);
        EXPECT_TRUE(found[i].jpeg.startsWith("\xFF\xD8"));
        // Black has no edges; the test pattern has many.
        if (i < 4) EXPECT_EQ(found[i].sharpness, 0);
        else EXPECT_GT(found[i].sharpness, 100);
    }
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_NEAR(progress.back(), 1.0, 1e-9);
    // Progress may repeat a value but must not go back, across the sampling and the frame search
    // alike.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST(SceneProbe, LoopsAreTheFramesAtTheirRateAndWhatIsNoVideoSaysWhy) {
    QTemporaryDir dir;
    const QString movie = twoScenes(dir);
    const QString sound = ffmpegMakes(dir, "sound.m4a", {"-f", "lavfi", "-i", "sine=frequency=440:duration=2"});
    ASSERT_FALSE(movie.isEmpty() || sound.isEmpty());
    std::vector<double> times;
    // The request asks for 1.6 s from 1.0 s on at 8 frames a second: 1.6 * 8 = 12.8, of which 12
    // whole frames are given.
    const SceneLine::LoopEnd loop = MediaProbe::loop({movie, 1.0, 1.6, 8, 480}, 20, [&](const QByteArray& line) {
        const auto h = SceneLine::parse(line.chopped(1));
        ASSERT_TRUE(h && std::holds_alternative<SceneLine::Found>(*h));
        times.push_back(std::get<SceneLine::Found>(*h).time);
    });
    EXPECT_EQ(loop, (SceneLine::LoopEnd{0, 12}));
    ASSERT_EQ(times.size(), 12u);
    // At 25 frames a second the frames are 0.04 s apart, so the nearest one is at most 0.02 s from
    // the moment asked for. The tolerance of 0.021 leaves a little room for rounding.
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 1.0 + i * 0.125, 0.021) << i;

    QFile text(dir.filePath("notes.mov"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie at all");
    text.close();
    const auto quiet = [](const QByteArray&) {};
    // The sound file opens properly but has no picture, which is told apart from a file that
    // cannot be read at all. The text file carries a movie's name, so its content has to decide.
    const struct {
        QString path;
        SceneLine::Problem problem;
    } refused[] = {
        {sound, SceneLine::Problem::noVideoTrack},
        {text.fileName(), SceneLine::Problem::unreadable},
        {dir.filePath("missing.mp4"), SceneLine::Problem::unreadable},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path.toStdString());
        EXPECT_EQ(MediaProbe::scenes({r.path, 24, 960}, 20, quiet), SceneLine::ScenesEnd(r.problem));
    }
    // A loop has no problem to report: an unreadable file gives the default end, and the callback
    // is not checked for lines.
    EXPECT_EQ(MediaProbe::loop({text.fileName(), 0, 1.6, 8, 480}, 20, quiet), SceneLine::LoopEnd{});
}

// The progress of a 10 s movie's 80 samples: at samples 0, 8, … 72, then once per scene.
TEST(SceneProbe, ProgressIsSaidEveryEighthSampleThenOncePerScene) {
    QTemporaryDir dir;
    const QString ten = ffmpegMakes(dir, "ten.mp4", {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=10",
                                                     "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(ten.isEmpty());
    std::vector<double> progress;
    const SceneLine::ScenesEnd end = MediaProbe::scenes({ten, 24, 96}, 60, [&](const QByteArray& line) {
        const auto h = SceneLine::parse(line.chopped(1));
        if (h && std::holds_alternative<SceneLine::Progress>(*h)) progress.push_back(std::get<SceneLine::Progress>(*h).fraction);
    });
    ASSERT_TRUE(std::holds_alternative<SceneLine::Scenes>(end));
    const std::size_t scenes = std::get<SceneLine::Scenes>(end).ranges.size();
    // Ten seconds give 80 samples, and one report for every eighth makes 10; each scene then adds
    // one more.
    ASSERT_EQ(progress.size(), 10 + scenes);
    // Sampling fills the first 0.7 of the progress. The last report in this part is at sample 72:
    // 72 * 0.7 / 80 = 0.63.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(progress[i], i * 8 * 0.7 / 80) << i;
    // The other 0.3 is shared evenly among the scenes. With 16 of them the first report would be
    // 0.7 + 0.3 / 16 = 0.71875, and the last one reaches 1 whatever their number.
    for (std::size_t k = 1; k <= scenes; ++k) EXPECT_NEAR(progress[9 + k], 0.7 + 0.3 * k / scenes, 1e-12) << k;
}

// Sound from 0 s, its video only from 2 s to 12 s: the samples and scenes lie
// within the video's own stretch, on the movie's clock.
TEST(SceneProbe, AVideoThatStartsLateKeepsNoSceneBeforeIt) {
    QTemporaryDir dir;
    const QString video = ffmpegMakes(dir, "video.mp4", {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=10",
                                                         "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(video.isEmpty());
    // The offset applies to the input named after it, so only the video is moved by 2 s while the
    // sound starts at 0. The maps pick the sound from the first input and the picture from the
    // second.
    const QString late = ffmpegMakes(dir, "late.mp4", {"-f", "lavfi", "-i", "sine=frequency=440:duration=12", "-itsoffset",
                                                       "2", "-i", video, "-map", "0:a", "-map", "1:v", "-c:v", "copy"});
    ASSERT_FALSE(late.isEmpty());
    std::vector<SceneLine::Found> found;
    const SceneLine::ScenesEnd end = searched(late, found);
    ASSERT_TRUE(std::holds_alternative<SceneLine::Scenes>(end));
    const SceneLine::Scenes& scenes = std::get<SceneLine::Scenes>(end);
    EXPECT_NEAR(scenes.duration, 12, 0.05);
    ASSERT_FALSE(scenes.ranges.empty());
    // The first range has to begin where the video does. If it began at 0, a scene could cover two
    // seconds that hold no frame.
    EXPECT_DOUBLE_EQ(scenes.ranges.front().first, 2.0);
    EXPECT_NEAR(scenes.ranges.back().second, 12, 0.05);
    for (const auto& [low, high] : scenes.ranges) EXPECT_GT(high, low);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().scene, 0) << "scenes count only from the video's start";
    for (const SceneLine::Found& f : found) {
        EXPECT_GE(f.time, 2.0);
        // A frame may be half a frame's length before its scene, because the nearest frame to a
        // moment can lie just ahead of it.
        EXPECT_GE(f.time, scenes.ranges[static_cast<std::size_t>(f.scene)].first - 0.021);
    }
}

// A camcorder's transport stream (a key frame every second), where a seek
// lands on a packet the decoder cannot start from: every frame of a loop and
// of a search is still the one at its own moment, near the end too.
TEST(SceneProbe, FramesOfATransportStreamAreTakenAtTheirOwnMoments) {
    QTemporaryDir dir;
    const QString stream = ffmpegMakes(dir, "clip.mts", {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=6",
                                                         "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25", "-f", "mpegts"});
    ASSERT_FALSE(stream.isEmpty());
    // The three starts fall on a key frame's second, between two of them, and near the end. From
    // 5.5 s the fifth moment is already 6.0, past the last frame at 149 / 25 = 5.96. The loop
    // still gives 12 frames, the late ones being that last frame.
    for (const double start : {1.0, 3.3, 5.5}) {
        SCOPED_TRACE(start);
        std::vector<double> times;
        const SceneLine::LoopEnd loop = MediaProbe::loop({stream, start, 1.6, 8, 160}, 20, [&](const QByteArray& line) {
            const auto h = SceneLine::parse(line.chopped(1));
            ASSERT_TRUE(h && std::holds_alternative<SceneLine::Found>(*h));
            times.push_back(std::get<SceneLine::Found>(*h).time);
        });
        ASSERT_EQ(loop, (SceneLine::LoopEnd{0, 12}));
        ASSERT_EQ(times.size(), 12u);
        // Each at its moment, within a frame, or the last frame once the clip has ended.
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], std::min(start + i * 0.125, 5.96), 0.041) << i;
    }

    std::vector<SceneLine::Found> found;
    const SceneLine::ScenesEnd end = searched(stream, found);
    ASSERT_TRUE(std::holds_alternative<SceneLine::Scenes>(end));
    const SceneLine::Scenes& scenes = std::get<SceneLine::Scenes>(end);
    // A complete stream leaves no scene without a frame, unlike the movie cut short further down.
    ASSERT_EQ(found.size(), scenes.ranges.size());
    for (const SceneLine::Found& f : found) {
        // The range is looked up by the scene number that the frame carries, not by its place in
        // the list.
        const auto [low, high] = scenes.ranges[static_cast<std::size_t>(f.scene)];
        EXPECT_GE(f.time, low) << "scene " << f.scene;
        EXPECT_LE(f.time, high) << "scene " << f.scene;
    }
}

// A movie cut short (a card pulled while the camera wrote it, its header
// written first): the grabber gives the last frame there is for every moment
// past the cut. No scene is given a frame from outside its stretch, nor two
// scenes the same frame, nor a loop that frame for the moments past the cut.
TEST(SceneProbe, AMovieCutShortGivesNoSceneNorLoopAFrameOfAnother) {
    QTemporaryDir dir;
    const QString two = twoScenes(dir);
    ASSERT_FALSE(two.isEmpty());
    // With faststart the index is written ahead of the pictures. Otherwise an MP4 made by ffmpeg
    // has it at the end, and cutting the file would take it away, leaving a movie that cannot be
    // opened at all.
    const QString fast = ffmpegMakes(dir, "fast.mp4", {"-i", two, "-c", "copy", "-movflags", "+faststart"});
    ASSERT_FALSE(fast.isEmpty());
    QFile whole(fast);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(dir.filePath("cut.mp4"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // A third of the bytes is kept, which holds the header and the first part of the pictures. The
    // file is closed right after, so everything is on disk before the search opens it.
    cut.write(bytes.left(bytes.size() / 3));
    cut.close();

    std::vector<SceneLine::Found> found;
    const SceneLine::ScenesEnd end = searched(cut.fileName(), found);
    ASSERT_TRUE(std::holds_alternative<SceneLine::Scenes>(end));
    const SceneLine::Scenes& scenes = std::get<SceneLine::Scenes>(end);
    EXPECT_NEAR(scenes.duration, 6, 0.05) << "the length the header claims";
    ASSERT_FALSE(found.empty());
    EXPECT_LT(found.size(), scenes.ranges.size()) << "the scenes past the cut have no frame";
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(found[i].scene);
        // Scenes without a frame are missing from found, so its index need not match the scene
        // number; the range has to be found through the number.
        const auto [low, high] = scenes.ranges[static_cast<std::size_t>(found[i].scene)];
        EXPECT_GE(found[i].time, low - 0.021);
        EXPECT_LE(found[i].time, high + 0.021);
        if (i > 0) {
            // Times that rise strictly show that no frame was given to two scenes.
            EXPECT_GT(found[i].time, found[i - 1].time);
        }
    }
    // A loop across the cut: the moments past the last frame there is have no
    // picture, rather than that last frame over and over.
    const auto last = MediaProbe::frame({cut.fileName(), 96, 60.0}, 20);
    ASSERT_TRUE(last && !last->jpeg.isEmpty());
    std::vector<double> looped;
    // Starting half a second before the last frame, the moments at 0, 0.125, 0.25, 0.375 and 0.5 s
    // have a picture, and those from 0.625 s on do not. The fifth falls on the last frame itself,
    // so four or five are accepted.
    const SceneLine::LoopEnd loop = MediaProbe::loop({cut.fileName(), last->time - 0.5, 1.6, 8, 96}, 20,
                                                     [&](const QByteArray& line) {
                                                         const auto h = SceneLine::parse(line.chopped(1));
                                                         ASSERT_TRUE(h && std::holds_alternative<SceneLine::Found>(*h));
                                                         looped.push_back(std::get<SceneLine::Found>(*h).time);
                                                     });
    // The count tells how many frames were really sent, not the 12 that were asked for.
    EXPECT_EQ(loop.count, static_cast<int>(looped.size()));
    ASSERT_GE(looped.size(), 4u);
    EXPECT_LE(looped.size(), 5u) << "half a second at 8 a second, and no more";
    for (std::size_t i = 1; i < looped.size(); ++i) EXPECT_GT(looped[i], looped[i - 1]) << i;
}

TEST(SceneLine, LinesBothWaysAndNothingElse) {
    const SceneLine::ScenesRequest search{"/tmp/a take.mov", 40, 960};
    const SceneLine::LoopRequest loop{"/tmp/b.mp4", 3.25, 1.6, 8, 480};
    EXPECT_EQ(SceneLine::parseRequest(SceneLine::requestLine(search)), SceneLine::Request(search));
    EXPECT_EQ(SceneLine::parseRequest(SceneLine::requestLine(loop)), SceneLine::Request(loop));
    // The zero byte in the middle is deliberate: the length of 7 has to be given, as a QByteArray
    // made from the text alone would stop there. It also shows that the line carries bytes and not
    // a C string.
    const SceneLine::Found found{4.5, 812.5, 3, QByteArray("\xFF\xD8\x00jpeg", 7)};
    const SceneLine::Scenes scenes{1920, 1080, 90, 31.2, {{0, 4.5}, {4.5, 31.2}}};
    // The flag at the end of the ranges is left out in the scenes above, so both a mirrored and an
    // unmirrored movie go through the line.
    const SceneLine::Scenes mirrored{1920, 1080, 0, 2, {{0, 2}}, true};
    // This array and the next belong together by index: each entry here is what parsing the line
    // at the same place must give. A new kind of line has to be added to both, at the same
    // position.
    const SceneLine::Heard lines[] = {SceneLine::Progress{0.25}, found, SceneLine::ScenesEnd(scenes),
                                      SceneLine::ScenesEnd(mirrored),
                                      SceneLine::ScenesEnd(SceneLine::Problem::noVideoTrack),
                                      SceneLine::LoopEnd{270, 12}, SceneLine::LoopEnd{90, 12, true}, SceneLine::LoopEnd{}};
    const QByteArray said[] = {SceneLine::progressLine(0.25), SceneLine::foundLine(found), SceneLine::scenesLine(scenes),
                               SceneLine::scenesLine(mirrored), SceneLine::scenesLine(SceneLine::Problem::noVideoTrack),
                               SceneLine::loopLine({270, 12}), SceneLine::loopLine({90, 12, true}),
                               SceneLine::loopLine({})};
    for (std::size_t i = 0; i < std::size(lines); ++i) EXPECT_EQ(SceneLine::parse(said[i].chopped(1)), lines[i]) << i;
    // Besides another reader's request, these are values out of range: no scenes, an empty path, a
    // start before 0, and a loop of 3600 s at 30 a second, which would mean 108000 frames.
    for (const char* line : {R"({"read":"frame","path":"/a","side":96})", R"({"read":"scenes","path":"/a","scenes":0,"side":96})",
                             R"({"read":"scenes","path":"","scenes":24,"side":96})",
                             R"({"read":"loop","path":"/a","start":-1,"seconds":1.6,"fps":8,"side":480})",
                             R"({"read":"loop","path":"/a","start":0,"seconds":3600,"fps":30,"side":480})"})
        EXPECT_FALSE(SceneLine::parseRequest(line)) << line;
    // Progress ends at 1, a turn must be a quarter step, so 45 is refused, and a problem must be
    // one of the known names. A found line without its jpeg, a loop without its count and a
    // mirrored flag given as a number are refused too.
    for (const char* line : {R"({"progress":1.5})", R"({"found":{"time":1,"sharpness":1,"scene":0}})",
                             R"({"scenes":{"problem":"tired"}})", R"({"scenes":{"width":1,"height":1,"turn":45,"duration":1,"ranges":[]}})",
                             R"({"loop":{"turn":0}})", R"({"loop":{"turn":0,"count":1,"mirrored":1}})",
                             R"({"frame":null})", "{"})
        EXPECT_FALSE(SceneLine::parse(line)) << line;
}

}  // namespace
