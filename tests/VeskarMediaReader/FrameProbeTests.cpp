// Frames of movies read in the media reader: the poster's moment, the frame
// asked for, the turn of a movie filmed sideways, and what is no movie.
#include "VeskarMediaReader/FrameGrabber.h"
#include "VeskarMediaReader/FrameLine.h"
#include "VeskarMediaReader/FramePictures.h"
#include "VeskarMediaReader/MediaProbe.h"
#include "VeskarMediaReader/SceneLine.h"

#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A clip the ffmpeg program makes from a test pattern; `extra` goes before the output.
QString clip(const QTemporaryDir& dir, const QString& name, const char* size, double seconds, QStringList extra = {}) {
    const QString path = dir.filePath(name);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                             QStringLiteral("testsrc2=size=%1:rate=25:duration=%2").arg(size).arg(seconds), "-pix_fmt",
                             "yuv420p"} +
                     extra + QStringList{path});
    // A fail-safe only: on a loaded machine a clip of half a minute at 720p
    // took ffmpeg over a minute to encode.
    if (!ffmpeg.waitForFinished(300000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg could not make " << name.toStdString() << ": " << ffmpeg.readAllStandardError().toStdString();
        return {};
    }
    return path;
}

// The JPEG's own frame size, from its start-of-frame marker.
QSize jpegSize(const QByteArray& jpeg) {
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i)
        if (quint8(jpeg[i]) == 0xFF && (quint8(jpeg[i + 1]) == 0xC0 || quint8(jpeg[i + 1]) == 0xC2))
            return QSize(quint8(jpeg[i + 7]) << 8 | quint8(jpeg[i + 8]), quint8(jpeg[i + 5]) << 8 | quint8(jpeg[i + 6]));
    return {};
}

TEST(FrameProbe, PostersAndFramesOfRealMovies) {
    QTemporaryDir dir;
    const QString wide = clip(dir, "wide.mp4", "1280x720", 30);
    const QString shortClip = clip(dir, "short.mov", "320x240", 5);
    const QString flat = clip(dir, "flat.mp4", "640x360", 3);
    // A camera's anamorphic picture: pixels a third wider than high, shown 16:9.
    const QString anamorphic = clip(dir, "anamorphic.mp4", "144x108", 3, {"-vf", "setsar=4/3"});
    ASSERT_FALSE(wide.isEmpty() || shortClip.isEmpty() || flat.isEmpty() || anamorphic.isEmpty());
    // Filmed sideways: the same pictures with a display matrix that turns them.
    const QString sideways = dir.filePath("sideways.mp4");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-i", flat, "-c", "copy",
                                           "-metadata:s:v:0", "rotate=90", sideways}),
              0);

    const struct {
        const char* what;
        QString path;
        int side;
        std::optional<double> at;
        QSize shown;
        int turn;
        double time;
        QSize picture;
    } cases[] = {
        {"a 30 s poster at 2 s", wide, 960, std::nullopt, {1280, 720}, 0, 2.0, {960, 540}},
        {"a 5 s poster at 0.5 s", shortClip, 960, std::nullopt, {320, 240}, 0, 0.5, {320, 240}},
        {"a frame asked for, small: the nearest", wide, 96, 17.29, {1280, 720}, 0, 17.28, {96, 54}},
        {"past the end: the last frame", shortClip, 96, 60.0, {320, 240}, 0, 4.96, {96, 72}},
        {"filmed sideways", sideways, 96, 1.0, {640, 360}, 270, 1.0, {96, 54}},
        {"anamorphic pixels", anamorphic, 960, 1.0, {192, 108}, 0, 1.0, {192, 108}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = MediaProbe::frame({c.path, c.side, c.at}, 10);
        ASSERT_TRUE(answer);
        EXPECT_EQ(QSize(answer->width, answer->height), c.shown);
        EXPECT_EQ(answer->turn, c.turn);
        EXPECT_NEAR(answer->time, c.time, 0.021);
        ASSERT_FALSE(answer->jpeg.isEmpty());
        EXPECT_TRUE(answer->jpeg.startsWith("\xFF\xD8"));
        EXPECT_EQ(jpegSize(answer->jpeg), c.picture);
    }
    EXPECT_NEAR(MediaProbe::frame({wide, 96, std::nullopt}, 10)->duration, 30, 0.05);
    // With a quality: turned upright by the reader, ready to send on.
    const auto upright = MediaProbe::frame({sideways, 96, 1.0, 0.82}, 10);
    ASSERT_TRUE(upright);
    EXPECT_EQ(jpegSize(upright->jpeg), QSize(54, 96));
    // The search's and the loop's pictures of anamorphic pixels are as wide as shown too.
    QList<QSize> found, looped;
    const auto sizes = [](QList<QSize>& into) {
        return [&into](const QByteArray& line) {
            const auto h = SceneLine::parse(line.chopped(1));
            if (h && std::holds_alternative<SceneLine::Found>(*h)) into << jpegSize(std::get<SceneLine::Found>(*h).jpeg);
        };
    };
    const SceneLine::ScenesEnd searched = MediaProbe::scenes({anamorphic, 24, 96}, 60, sizes(found));
    ASSERT_TRUE(std::holds_alternative<SceneLine::Scenes>(searched));
    EXPECT_EQ(std::get<SceneLine::Scenes>(searched).width, 192);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.front(), QSize(96, 54));
    EXPECT_EQ(MediaProbe::loop({anamorphic, 1.0, 1.6, 8, 96}, 20, sizes(looped)).count, 12);
    ASSERT_FALSE(looped.isEmpty());
    EXPECT_EQ(looped.front(), QSize(96, 54));
    EXPECT_EQ(MediaProbe::quantiserOf(1.0), 2);
    EXPECT_GT(MediaProbe::quantiserOf(0.5), MediaProbe::quantiserOf(0.82));
}

// A clip with one key frame: a moment more frames on from it than a grab
// decodes has no frame, rather than an earlier one given as that moment's.
TEST(FrameProbe, AMomentBeyondTheFramesAGrabDecodesHasNoFrame) {
    QTemporaryDir dir;
    const QString oneKey = clip(dir, "one-key.mp4", "160x120", 60,
                                {"-c:v", "libx264", "-preset", "ultrafast", "-g", "2000", "-keyint_min", "2000",
                                 "-sc_threshold", "0"});
    ASSERT_FALSE(oneKey.isEmpty());
    const auto within = MediaProbe::frame({oneKey, 96, 30.0}, 20);  // 750 frames on
    ASSERT_TRUE(within);
    EXPECT_FALSE(within->jpeg.isEmpty());
    EXPECT_NEAR(within->time, 30, 0.021);

    const auto beyond = MediaProbe::frame({oneKey, 96, 55.0}, 20);  // 1375 frames on
    ASSERT_TRUE(beyond);
    EXPECT_TRUE(beyond->jpeg.isEmpty()) << "a frame of " << beyond->time << " s given for 55 s";
    std::vector<double> times;
    MediaProbe::loop({oneKey, 55.0, 1.6, 8, 96}, 20, [&](const QByteArray& line) {
        const auto h = SceneLine::parse(line.chopped(1));
        if (h && std::holds_alternative<SceneLine::Found>(*h)) times.push_back(std::get<SceneLine::Found>(*h).time);
    });
    for (const double time : times) EXPECT_GE(time, 54.9) << "a loop's picture from before its moments";
}

// A clip of 64 s with one key frame whose pictures name themselves: the left
// half's brightness is 16 + 3 × (the picture's number mod 64), the right
// half's 16 + 3 × (its number ÷ 64), coded without loss.
QString numberedOneKey(const QTemporaryDir& dir) {
    const QString path = dir.filePath("numbered-one-key.mp4");
    const int made = QProcess::execute(
        "ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                   "color=c=black:s=64x48:r=25:d=64,format=yuv420p,"
                   "geq=lum='if(lt(X,32),16+3*mod(N,64),16+3*floor(N/64))':cb=128:cr=128",
                   "-c:v", "libx264", "-qp", "0", "-g", "2000", "-keyint_min", "2000", "-sc_threshold", "0", path});
    return made == 0 ? path : QString();
}

// The number of a picture numberedOneKey made, from its brightness.
int pictureNumber(const AVFrame* frame) {
    const auto at = [frame](int x) { return (frame->data[0][24 * frame->linesize[0] + x] - 16 + 1) / 3; };
    return at(16) + 64 * at(48);
}

// A grabber over numberedOneKey's movie.
class FrameGrabber : public testing::Test {
protected:
    void SetUp() override {
        const QString movie = numberedOneKey(dir);
        ASSERT_FALSE(movie.isEmpty());
        opened = MediaProbe::openMovie(movie, 60);
        ASSERT_TRUE(opened);
        grabber.emplace(*opened);
        ASSERT_TRUE(grabber->usable());
    }
    QTemporaryDir dir;
    std::optional<MediaProbe::OpenedMovie> opened;
    std::optional<MediaProbe::FrameGrabber> grabber;
};

// Moments 4 s apart through a movie of one key frame, asked in order: each
// is its own picture, also those more frames from the key frame than one
// grab decodes, as the grabber reads on rather than seeking back to the key
// frame for each. A moment behind them, and one close ahead, still are.
TEST_F(FrameGrabber, MomentsInOrderThroughALongGroupOfPicturesAreEachTheirOwnFrame) {
    std::vector<double> moments;
    for (double at = 2; at < 64; at += 4) moments.push_back(at);
    moments.insert(moments.end(), {10.0, 11.0});
    for (const double at : moments) {
        SCOPED_TRACE(at);
        const auto grab = grabber->grab(at, 0);
        ASSERT_TRUE(grab) << "no frame";
        EXPECT_NEAR(grab->time, at, 0.001);
        EXPECT_EQ(pictureNumber(grab->frame), static_cast<int>(std::lround(at * 25)));
    }
}

// The time limit passing while the decoder is still short of the moment
// gives no frame, never the last one decoded, which is of an earlier moment.
TEST_F(FrameGrabber, TheTimeRunningOutBeforeTheMomentGivesNoFrame) {
    int decoded = 0;
    grabber->onFrameDecoded([&] {
        // Five frames in, the limit is behind us.
        if (++decoded == 5) opened->demuxer->source->setDeadline(MediaProbe::Clock::now() - std::chrono::seconds(1));
    });
    const auto grab = grabber->grab(6, 0);
    EXPECT_GE(decoded, 5);
    EXPECT_FALSE(grab) << "a frame of " << grab->time << " s for the moment 6 s";
}

TEST(FrameProbe, WhatIsNoMovieGivesNoFrame) {
    QTemporaryDir dir;
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString good = clip(dir, "good.mp4", "320x240", 2);
    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    for (const QString& path : {put("text.mov", "not a movie at all"), dir.filePath("missing.mov"), dir.path()})
        EXPECT_FALSE(MediaProbe::frame({path, 96, std::nullopt}, 5)) << path.toStdString();
    const QString sound = dir.filePath("sound.m4a");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                           "sine=frequency=440:duration=2", sound}),
              0);
    const auto soundOnly = MediaProbe::frame({sound, 96, std::nullopt}, 5);
    ASSERT_TRUE(soundOnly) << "a movie file, but without video";
    EXPECT_TRUE(soundOnly->noVideo);
    EXPECT_TRUE(soundOnly->jpeg.isEmpty());
    // A movie cut short keeps what its header says, read without harm.
    if (const auto cut = MediaProbe::frame({put("cut.mp4", bytes.left(bytes.size() / 3)), 96, std::nullopt}, 5)) {
        EXPECT_EQ(QSize(cut->width, cut->height), QSize(320, 240));
    }
}

TEST(FrameLine, RequestsAndAnswersBothWaysAndNothingElse) {
    const FrameLine::Request poster{"/tmp/a take.mov", 960, std::nullopt};
    const FrameLine::Request at{"/tmp/b.mp4", 96, 12.5};
    EXPECT_EQ(FrameLine::parseRequest(FrameLine::requestLine(poster)), poster);
    EXPECT_EQ(FrameLine::parseRequest(FrameLine::requestLine(at)), at);
    const FrameLine::Request forTheWeb{"/tmp/c.mp4", 2048, 1.0, 0.82};
    EXPECT_EQ(FrameLine::parseRequest(FrameLine::requestLine(forTheWeb)), forTheWeb);
    FrameLine::Answer soundOnly;
    soundOnly.duration = 2;
    soundOnly.noVideo = true;
    EXPECT_EQ(FrameLine::parseAnswer(FrameLine::answerLine(soundOnly)),
              std::optional<std::optional<FrameLine::Answer>>(soundOnly));
    const FrameLine::Answer answer{1920, 1080, 90, 31.2, 2.0, QByteArray("\xFF\xD8jpeg\x00bytes", 12)};
    EXPECT_EQ(FrameLine::parseAnswer(FrameLine::answerLine(answer)), std::optional<std::optional<FrameLine::Answer>>(answer));
    FrameLine::Answer mirrored = answer;
    mirrored.mirrored = true;
    EXPECT_EQ(FrameLine::parseAnswer(FrameLine::answerLine(mirrored)),
              std::optional<std::optional<FrameLine::Answer>>(mirrored));
    EXPECT_EQ(FrameLine::parseAnswer(FrameLine::answerLine(std::nullopt)),
              std::optional<std::optional<FrameLine::Answer>>(std::optional<FrameLine::Answer>()));
    for (const char* line : {R"({"read":"movie","path":"/a.mov"})", R"({"read":"frame","path":"","side":96})",
                             R"({"read":"frame","path":"/a","side":0})", R"({"read":"frame","path":"/a","side":99999})",
                             R"({"read":"frame","path":"/a","side":96,"at":-1})",
                             R"({"read":"frame","path":"/a","side":96,"quality":1.5})",
                             R"({"read":"frame","path":"/a","side":96,"quality":"fine"})", R"({"read":"frame","path":7,"side":96})",
                             "not json", "[]"})
        EXPECT_FALSE(FrameLine::parseRequest(line)) << line;
    for (const char* line : {R"({"facts":null})", R"({"frame":{"width":1,"height":1,"turn":45,"duration":1,"time":0}})",
                             R"({"frame":{"width":-1,"height":1,"turn":0,"duration":1,"time":0}})",
                             R"({"frame":{"width":1,"height":1,"turn":0,"duration":1,"time":0,"jpeg":"*not base64*"}})",
                             R"({"frame":{"width":1,"height":1,"turn":0,"time":0}})",
                             R"({"frame":{"width":0,"height":0,"turn":0,"duration":1,"time":0,"noVideo":1}})",
                             R"({"frame":{"width":1,"height":1,"turn":0,"duration":1,"time":0,"mirrored":"yes"}})", "{"})
        EXPECT_FALSE(FrameLine::parseAnswer(line)) << line;
    EXPECT_EQ(FrameLine::posterTime(30), 2.0);
    EXPECT_EQ(FrameLine::posterTime(5), 0.5);
}

}  // namespace
