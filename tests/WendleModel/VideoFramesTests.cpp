// A video job's frame search and what it adds: the best twelve ticked, the
// search's progress and failure, late results of a closed job dropped and its
// work stopped, stills and loops stored and put in the references section in
// one step; the frame arithmetic and encoders; the search and loops of a
// real movie through the media reader, and answers past any answer's size.
#include "Harness.h"
#include "Support/ScriptedFrames.h"

#include "VeskarMediaReader/FrameLine.h"
#include "VeskarMediaReader/SceneLine.h"
#include "WendleMedia/JpegData.h"
#include "WendleMedia/WebCopy.h"
#include "WendleModel/HelperFrameExtractor.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleModel/WendleWords.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QtConcurrent/QtConcurrentRun>

using namespace wendle;
using namespace WendleHarness;
using TestFrames::ScriptedFrames;

namespace {

class VideoFramesTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Board one = board(1);
        storeBoards({one});
        store = openStore();
        WendleModel::Setup s = setup();
        s.frames = frames;
        model = std::make_unique<WendleModel>(store, std::move(s));
        QDir().mkpath(dir.filePath("in"));
        frames->script("take.mov", ScriptedFrames::facts(31.5, 16.0 / 9));
        frames->script("long.mov", ScriptedFrames::facts(200, 16.0 / 9));
        frames->script("flat.mov", ScriptedFrames::facts(12, 16.0 / 9));
        frames->scriptReport("take.mov", ScriptedFrames::report(std::vector<double>(30, 1.0)));
        frames->scriptReport("long.mov", ScriptedFrames::report({1, 5, 5, 2, 9, 9, 3}));
    }
    QString movie(const QString& name) const {
        QFile f(dir.filePath("in/" + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'm'));
        return f.fileName();
    }
    void start(const QString& name, bool findFrames = false) {
        const auto read = model->videos().startVideo(movie(name), id(1), std::nullopt, std::nullopt, findFrames);
        ASSERT_TRUE(waitFor([&] { return read.isFinished(); }));
    }
    void find() {
        const auto search = model->videos().findBestFrames();
        ASSERT_TRUE(waitFor([&] { return search.isFinished(); }));
    }
    void add() {
        const auto adding = model->videos().addVideo();
        ASSERT_TRUE(waitFor([&] { return adding.isFinished(); }));
    }
    Board one() const { return *model->board(id(1)); }

    std::shared_ptr<ScriptedFrames> frames = std::make_shared<ScriptedFrames>();
};

TEST_F(VideoFramesTest, ASearchSaysItsProgressAndTicksTheBestTwelve) {
    start("take.mov");
    frames->hold();
    const auto search = model->videos().findBestFrames();
    EXPECT_TRUE(model->videos().video()->extracting);
    EXPECT_EQ(model->videos().video()->progress, 0);
    ASSERT_TRUE(waitFor([&] { return model->videos().video()->progress == 0.35; }))
        << "progress lands while the search runs";
    EXPECT_FALSE(model->videos().video()->report);
    frames->open();
    ASSERT_TRUE(waitFor([&] { return search.isFinished(); }));
    const VideoJob& job = *model->videos().video();
    ASSERT_TRUE(job.report);
    EXPECT_EQ(job.report->frames.size(), 30u);
    // Equal sharpness: the first frame of each of twelve runs.
    EXPECT_EQ(job.picked, (std::set<int>{0, 2, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27}));
    EXPECT_TRUE(job.extracting);
    EXPECT_EQ(frames->searches(), std::vector<int>{24}) << "31.5 s asks for 24 samples";
    find();  // after a search that succeeded: nothing
    EXPECT_EQ(frames->searches().size(), 1u);

    // A frames job searches by itself once its facts are read; 200 s asks for 60.
    start("long.mov", true);
    EXPECT_EQ(model->videos().video()->place, VideoPlace::frames);
    ASSERT_TRUE(model->videos().video()->report);
    EXPECT_EQ(model->videos().video()->picked, (std::set<int>{0, 1, 2, 3, 4, 5, 6})) << "seven frames: all ticked";
    EXPECT_EQ(frames->searches().back(), 60);
}

TEST_F(VideoFramesTest, AFailedSearchIsSaidAndCanBeTriedAgain) {
    start("flat.mov");  // no report scripted: unreadable
    find();
    ASSERT_TRUE(model->videos().video());
    EXPECT_FALSE(model->videos().video()->extracting);
    EXPECT_FALSE(model->videos().video()->report);
    EXPECT_EQ(model->videos().video()->failed, "Stills and GIFs can't be made from this video.");
    EXPECT_EQ(model->videos().video()->failedNote, "This may be due to the video's file type or this computer.");
    frames->scriptReport("flat.mov", ScriptedFrames::report({3, 1}));
    find();
    EXPECT_FALSE(model->videos().video()->failed) << "a new search clears the failure";
    ASSERT_TRUE(model->videos().video()->report);
    EXPECT_EQ(model->videos().video()->report->frames.size(), 2u);
}

// A search still running when its job is replaced is stopped; nothing of it lands.
TEST_F(VideoFramesTest, ASearchOfAReplacedJobIsStoppedAndDropped) {
    start("take.mov");
    frames->hold();
    const auto search = model->videos().findBestFrames();
    const auto second = model->videos().startVideo(movie("flat.mov"), id(1), std::nullopt, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return frames->stopped() == 1; })) << "the first job's search was told to stop";
    frames->open();
    ASSERT_TRUE(waitFor([&] { return search.isFinished() && second.isFinished(); }));
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(QFileInfo(model->videos().video()->url).fileName(), "flat.mov");
    EXPECT_FALSE(model->videos().video()->report);
    EXPECT_FALSE(model->videos().video()->extracting);
    EXPECT_FALSE(model->videos().video()->failed);
}

TEST_F(VideoFramesTest, TicksAndLoopsBecomeStillsAndGifsInTheReferencesInOneStep) {
    model->setScreen(WendleModel::Screen::board(id(1)));
    start("long.mov", true);  // seven frames at 0.5, 1.5 … 6.5 s of a 7 s report, 200 s facts
    model->videos().setVideoPicked({4, 1, 99});
    model->videos().setVideoLoopPicked({0, 6});
    const Board before = one();
    const auto adding = model->videos().addVideo();
    EXPECT_TRUE(model->videos().video()->adding);
    EXPECT_FALSE(model->videos().video()->copying) << "only frames: the movie is not copied";
    model->videos().setVideoPicked({});  // the sheet is frozen while adding
    ASSERT_TRUE(waitFor([&] { return adding.isFinished(); }));
    EXPECT_FALSE(model->videos().video());
    EXPECT_TRUE(QDir(store->videosFolder()).entryList(QDir::Files).isEmpty());

    const Board after = one();
    EXPECT_TRUE(after.heroVideos().empty());
    ASSERT_EQ(after.sections.size(), 1u);
    EXPECT_EQ(after.sections[0].kind, SectionKind::references);
    const std::vector<MediaItem>& items = after.sections[0].items;
    ASSERT_EQ(items.size(), 4u) << "two stills (the index past the frames left out), then two loops";
    const double times[] = {1.5, 4.5, 0.5, 6.5};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].time, times[i]);
        EXPECT_EQ(items[i].isLoop, i >= 2);
        EXPECT_TRUE(items[i].file.endsWith(i >= 2 ? ".gif" : ".jpg"));
        const auto bytes = store->mediaData(items[i].file);
        ASSERT_TRUE(bytes);
        QBuffer buffer;
        buffer.setData(*bytes);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), i >= 2 ? QByteArray("gif") : QByteArray("jpeg"));
        if (i >= 2) {
            EXPECT_EQ(reader.imageCount(), 12);
        }
        EXPECT_NEAR(items[i].aspect, 16.0 / 9, 0.03);
    }
    // The loop at 0.5 s starts at 0; the one at 6.5 s of a 7 s report 1.7 s before the end.
    const std::vector<double> starts = frames->loopStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_DOUBLE_EQ(starts[0], 0);
    EXPECT_DOUBLE_EQ(starts[1], 7 - 1.7);
    model->undo();
    EXPECT_EQ(one(), before);
}

// Only GIFs picked, and the movie can no longer be read when they are made
// (deleted or damaged after the search): nothing was added, so the sheet stays
// open saying so, the picks kept for another try, instead of closing as done.
TEST_F(VideoFramesTest, FramesOfWhichNothingCouldBeMadeAreSaidAndTheSheetStays) {
    model->setScreen(WendleModel::Screen::board(id(1)));
    start("long.mov", true);
    ASSERT_TRUE(model->videos().video() && model->videos().video()->report);
    model->videos().setVideoPicked({});
    model->videos().setVideoLoopPicked({0, 6});
    frames->scriptReport("long.mov", std::nullopt);  // no loop can be read of it now
    const Board before = one();
    add();
    EXPECT_EQ(frames->loopStarts().size(), 2u);
    ASSERT_TRUE(model->videos().video()) << "the sheet stays open";
    const VideoJob& job = *model->videos().video();
    const WendleWords::VideoFailure said = WendleWords::videoWithoutStills();
    EXPECT_EQ(job.failed, said.failed);
    EXPECT_EQ(job.failedNote, said.note);
    EXPECT_FALSE(job.adding);
    EXPECT_EQ(job.loopPicked, (std::set<int>{0, 6}));
    EXPECT_EQ(one(), before);
    EXPECT_FALSE(model->canUndo());
}

// Some of the GIFs picked cannot be made (the movie's pictures there can't be
// read): what was made is added, and the user is told how many are missing
// rather than finding fewer GIFs than picked without a word.
TEST_F(VideoFramesTest, GifsThatCouldNotBeMadeAreToldAndTheRestAdded) {
    struct Case {
        const char* name;
        VideoPlace place;
        std::set<int> loops;
        std::vector<double> failing;  // loop starts whose pictures can't be read
        std::size_t gifsAdded;
    };
    // Frames at 0.5 … 6.5 s of a 7 s report; a loop starts 0.8 s before its frame.
    const Case cases[] = {
        {"one of three on a board video", VideoPlace::board, {0, 3, 6}, {3.5 - 0.8}, 2},
        {"both of two, a still still made", VideoPlace::frames, {2, 4}, {2.5 - 0.8, 4.5 - 0.8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setProblem(std::nullopt);
        for (const double at : c.failing) frames->failLoopAt(at);
        const bool onlyFrames = c.place == VideoPlace::frames;
        const auto read = model->videos().startVideo(movie("long.mov"), id(1), std::nullopt,
                                                     onlyFrames ? std::nullopt : std::optional(false), onlyFrames);
        ASSERT_TRUE(waitFor([&] { return read.isFinished(); }));
        if (!onlyFrames) find();
        ASSERT_TRUE(model->videos().video() && model->videos().video()->report);
        model->videos().setVideoPicked({1});
        model->videos().setVideoLoopPicked(c.loops);
        const Board before = one();
        const auto oldRefs = std::find_if(before.sections.begin(), before.sections.end(),
                                          [](const BoardSection& s) { return s.kind == SectionKind::references; });
        const std::size_t had = oldRefs == before.sections.end() ? 0 : oldRefs->items.size();
        add();
        EXPECT_FALSE(model->videos().video()) << "what could be made is added and the sheet closes";
        const Board after = one();
        const auto refs = std::find_if(after.sections.begin(), after.sections.end(),
                                       [](const BoardSection& s) { return s.kind == SectionKind::references; });
        ASSERT_NE(refs, after.sections.end());
        std::vector<MediaItem> added(refs->items.begin() + static_cast<std::ptrdiff_t>(had), refs->items.end());
        EXPECT_EQ(std::count_if(added.begin(), added.end(), [](const MediaItem& i) { return i.isLoop; }),
                  static_cast<std::ptrdiff_t>(c.gifsAdded));
        EXPECT_EQ(std::count_if(added.begin(), added.end(), [](const MediaItem& i) { return !i.isLoop; }), 1);
        EXPECT_EQ(model->problem(), WendleWords::gifsNotMade(static_cast<int>(c.failing.size())));
    }
    EXPECT_EQ(WendleWords::gifsNotMade(1), "1 GIF couldn't be made from this video, so it isn't on the board.");
    EXPECT_EQ(WendleWords::gifsNotMade(2), "2 GIFs couldn't be made from this video, so they aren't on the board.");
}

TEST_F(VideoFramesTest, AHeroWithFramesIsCopiedAndClosingWhileLoopsAreMadeKeepsNothing) {
    start("take.mov");
    find();
    model->videos().setVideoLoopPicked({3});
    add();
    const Board added = one();
    ASSERT_EQ(added.heroVideos().size(), 1u);
    EXPECT_TRUE(added.heroVideos()[0].copy);
    const auto refs = std::find_if(added.sections.begin(), added.sections.end(),
                                   [](const BoardSection& s) { return s.kind == SectionKind::references; });
    ASSERT_NE(refs, added.sections.end());
    EXPECT_EQ(refs->items.size(), 13u) << "the twelve ticked stills and one loop";
    ASSERT_EQ(frames->loopMovies().size(), 1u);
    EXPECT_EQ(frames->loopMovies()[0], *added.heroVideos()[0].copy) << "the loop is taken from the store's copy";

    // Closed while its loop is being made: the loop stops, its stills go at quit.
    start("long.mov", true);
    model->videos().setVideoLoopPicked({2});
    const Board before = one();
    frames->hold();
    const auto adding = model->videos().addVideo();
    ASSERT_TRUE(waitFor([&] { return frames->loopStarts().size() == 2; }));
    model->videos().setVideo(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return adding.isFinished(); }));
    frames->open();
    EXPECT_EQ(frames->stopped(), 1);
    EXPECT_EQ(one(), before);
    EXPECT_EQ(model->removals().pending().size(), 7u) << "the seven stills made for it";
}

// The job's board deleted while the sheet is open: Add makes nothing, and work
// under way when the board goes leaves nothing behind; the sheet says it failed.
TEST_F(VideoFramesTest, AddingToABoardDeletedMeanwhileAddsNothingAndSaysSo) {
    const WendleWords::VideoFailure said = WendleWords::videoNotCopied(std::runtime_error("gone"));
    const auto failedAsSaid = [&] {
        ASSERT_TRUE(model->videos().video()) << "the sheet stays open";
        EXPECT_EQ(model->videos().video()->failed, said.failed);
        EXPECT_EQ(model->videos().video()->failedNote, said.note);
        EXPECT_FALSE(model->videos().video()->adding);
        EXPECT_FALSE(model->videos().video()->copying);
    };
    const auto videoCopies = [&] {
        return QDir(store->videosFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    };

    // Gone while its loop is made, after its copy.
    start("long.mov");
    find();
    model->videos().setVideoLoopPicked({2});
    frames->hold();
    const auto adding = model->videos().addVideo();
    ASSERT_TRUE(waitFor([&] { return !frames->loopStarts().empty(); }));
    model->subBoards().deleteBoard(id(1));
    ASSERT_FALSE(model->board(id(1)));
    frames->open();
    ASSERT_TRUE(waitFor([&] { return adding.isFinished(); }));
    failedAsSaid();
    EXPECT_TRUE(waitFor([&] { return videoCopies().isEmpty(); })) << "the copy made for it goes at once";
    EXPECT_EQ(model->removals().pending().size(), 8u) << "the seven stills and the loop made for it go at quit";

    // Gone before Add is pressed: nothing is made at all.
    const QStringList media = QDir(store->mediaFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    const int loops = static_cast<int>(frames->loopStarts().size());
    const auto again = model->videos().addVideo();
    ASSERT_TRUE(waitFor([&] { return again.isFinished(); }));
    failedAsSaid();
    EXPECT_TRUE(videoCopies().isEmpty());
    EXPECT_EQ(QDir(store->mediaFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot), media);
    EXPECT_EQ(static_cast<int>(frames->loopStarts().size()), loops);
}

TEST(FramePicks, BestPicksJpegAndGif) {
    const auto withSharpness = [](const std::vector<double>& values) {
        return ScriptedFrames::report(values).frames;
    };
    const struct {
        std::vector<double> sharpness;
        int count;
        std::set<int> picks;
    } cases[] = {
        {{1, 5, 5, 2, 9, 9, 3}, 3, {1, 2, 4}},
        {{1, 2, 3, 4, 5}, 12, {0, 1, 2, 3, 4}},
        {{1, 2, 3}, 0, {}},
        {{}, 12, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FrameExtractor::bestPicks(withSharpness(c.sharpness), c.count), c.picks);

    QImage red(64, 36, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QImage back = QImage::fromData(jpegData(red, 0.85), "JPEG");
    EXPECT_EQ(back.size(), red.size());
    EXPECT_GT(back.pixelColor(32, 18).red(), 230);

    std::vector<QImage> pictures;
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::white)}) {
        QImage p(48, 27, QImage::Format_RGB32);
        p.fill(colour);
        pictures.push_back(p);
    }
    QByteArray gif = FrameExtractor::gif(pictures, 0.125);
    QBuffer buffer(&gif);
    QImageReader reader(&buffer, "gif");
    EXPECT_EQ(reader.imageCount(), 4);
    EXPECT_EQ(reader.loopCount(), -1) << "played again for ever";
    for (const QImage& expected : pictures) {
        const QImage read = reader.read();
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.size(), QSize(48, 27));
        EXPECT_EQ(read.pixelColor(10, 10).rgb(), expected.pixelColor(10, 10).rgb());
        EXPECT_NEAR(reader.nextImageDelay(), 125, 10);
    }
    EXPECT_TRUE(FrameExtractor::gif({}, 0.125).isEmpty());
}

// The search and a loop of a movie the ffmpeg program makes, through the media
// reader as the program starts it; what is no movie, and a search stopped.
TEST(HelperFrames, SearchesAndLoopsOfARealMovieThroughTheMediaReader) {
    QTemporaryDir dir;
    const QString two = dir.filePath("two.mp4");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                           "color=c=black:size=640x360:rate=25:duration=3", "-f", "lavfi", "-i",
                                           "testsrc2=size=640x360:rate=25:duration=3", "-filter_complex",
                                           "[0:v][1:v]concat=n=2:v=1[v]", "-map", "[v]", "-pix_fmt", "yuv420p", two}),
              0);
    HelperFrameExtractor frames(HelperFrameExtractor::programPath());
    std::vector<double> progress;
    std::mutex progressLock;
    const FrameExtractor::Report report = frames.analyse(two, 24, 320, [&](double f) {
        std::lock_guard lock(progressLock);
        progress.push_back(f);
    }, nullptr);
    EXPECT_NEAR(report.duration, 6, 0.05);
    EXPECT_DOUBLE_EQ(report.aspect, 640.0 / 360);
    ASSERT_EQ(report.scenes.size(), 8u);
    ASSERT_EQ(report.frames.size(), 8u);
    EXPECT_EQ(report.frames[0].image.size(), QSize(320, 180));
    EXPECT_LT(report.frames[0].image.pixelColor(160, 90).lightness(), 30);
    EXPECT_EQ(report.frames[0].sharpness, 0);
    EXPECT_GT(report.frames[7].sharpness, 100);
    const std::set<int> best = FrameExtractor::bestPicks(report.frames, 2);
    EXPECT_EQ(best.size(), 2u);
    EXPECT_GE(*best.rbegin(), 4) << "the sharp half wins its run";
    ASSERT_FALSE(progress.empty());
    EXPECT_NEAR(progress.back(), 1.0, 1e-9);

    const std::vector<QImage> loop = frames.loopFrames(two, 4.0, 1.6, 8, 160, nullptr);
    ASSERT_EQ(loop.size(), 12u);
    EXPECT_EQ(loop[0].size(), QSize(160, 90));
    // The loop as a GIF: twelve pictures, played again for ever, each for 0.125 s.
    QByteArray gif = FrameExtractor::gif(loop, 0.125);
    QBuffer gifBuffer(&gif);
    QImageReader gifReader(&gifBuffer, "gif");
    EXPECT_EQ(gifReader.imageCount(), 12);
    EXPECT_EQ(gifReader.loopCount(), -1);
    for (int i = 0; i < 12; ++i) {
        ASSERT_FALSE(gifReader.read().isNull()) << i;
        EXPECT_NEAR(gifReader.nextImageDelay(), 125, 10) << i;
    }

    const auto kindOf = [&](const QString& path, const FrameExtractor::Stop& stop) {
        try {
            frames.analyse(path, 24, 320, {}, stop);
        } catch (const FrameExtractor::Problem& problem) {
            return std::optional<FrameExtractor::Problem::Kind>(problem.kind);
        }
        return std::optional<FrameExtractor::Problem::Kind>();
    };
    QFile text(dir.filePath("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie");
    text.close();
    const QString sound = dir.filePath("sound.m4a");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                           "sine=frequency=440:duration=2", sound}),
              0);
    EXPECT_EQ(kindOf(text.fileName(), nullptr), FrameExtractor::Problem::Kind::unreadable);
    EXPECT_EQ(kindOf(sound, nullptr), FrameExtractor::Problem::Kind::noVideoTrack);
    try {
        frames.info(sound);
        ADD_FAILURE() << "a sound file has no facts";
    } catch (const FrameExtractor::Problem& problem) {
        EXPECT_EQ(problem.kind, FrameExtractor::Problem::Kind::noVideoTrack);
    }
    EXPECT_THROW(frames.loopFrames(text.fileName(), 0, 1.6, 8, 160, nullptr), FrameExtractor::Problem);
    // Stopped is said only of a request given up on for the stop, never of
    // one the reader answered: the stop ended the work, not its end.
    auto stop = std::make_shared<std::atomic<bool>>(true);
    EXPECT_EQ(kindOf(two, stop), FrameExtractor::Problem::Kind::stopped);
}

// A web poster: the frame near 1 s, upright and at most 2048 long, as the
// reader's own JPEG; nothing for what has no picture there, the reader unharmed.
TEST(HelperFrames, WebPostersThroughTheMediaReader) {
    QTemporaryDir dir;
    const auto make = [&](const QString& name, const QStringList& input) {
        const QString path = dir.filePath(name);
        EXPECT_EQ(QProcess::execute("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i"} +
                                                  input + QStringList{path}),
                  0);
        return path;
    };
    // Red, green only from 0.9 s to 1.1 s.
    const QString three = make("three.mp4", {"color=c=red:size=2560x1440:rate=25:duration=3", "-vf",
                                             "drawbox=c=green:t=fill:enable='between(t,0.9,1.1)'", "-pix_fmt", "yuv420p"});
    const QString sideways = dir.filePath("sideways.mp4");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-i", three, "-c", "copy",
                                           "-metadata:s:v:0", "rotate=90", sideways}),
              0);
    const QString sound = make("sound.m4a", {"sine=frequency=440:duration=2"});
    QFile whole(three);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(dir.filePath("cut.mp4"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 5));
    cut.close();
    QFile text(dir.filePath("notes.mov"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie");
    text.close();

    HelperFrameExtractor frames(HelperFrameExtractor::programPath());
    const WebCopy::FrameAt frameAt = [&](const QString& movie, double seconds, int side, double quality) {
        return frames.frameAt(movie, seconds, side, quality);
    };
    const struct {
        QString movie;
        QSize size;
    } posters[] = {{three, {2048, 1152}}, {sideways, {1152, 2048}}};
    for (const auto& p : posters) {
        SCOPED_TRACE(p.movie.toStdString());
        const QByteArray jpeg = WebCopy::poster(p.movie, frameAt);
        const QImage poster = QImage::fromData(jpeg, "JPEG");
        EXPECT_EQ(poster.size(), p.size);
        EXPECT_GT(poster.pixelColor(poster.width() / 2, poster.height() / 2).green(), 100) << "the frame at 1 s";
        EXPECT_LT(poster.pixelColor(poster.width() / 2, poster.height() / 2).red(), 100);
    }
    for (const QString& none : {sound, cut.fileName(), text.fileName(), dir.filePath("missing.mp4")})
        EXPECT_TRUE(WebCopy::poster(none, frameAt).isEmpty()) << none.toStdString();
    EXPECT_FALSE(WebCopy::poster(three, frameAt).isEmpty()) << "the reader still answers";
}

// A stand-in for the media reader that answers every request with the lines
// written to its ".answer" file beside it.
QString standInReader(const QTemporaryDir& dir) {
    const QString program = dir.filePath("reader");
    QFile script(program);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s' '" + FrameLine::readyLine() +
                 "'\nwhile read request; do cat \"$0.answer\"; done\n");
    script.close();
    EXPECT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    return program;
}

void answerWith(const QString& program, const QByteArray& lines) {
    QFile answer(program + ".answer");
    ASSERT_TRUE(answer.open(QIODevice::WriteOnly | QIODevice::Truncate));
    answer.write(lines);
}

// The kind of problem a read throws; none when it gives what it gives.
std::optional<FrameExtractor::Problem::Kind> problemOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const FrameExtractor::Problem& p) {
        return p.kind;
    }
    return std::nullopt;
}

}  // namespace

// A grainy frame makes a large JPEG (well over a mebibyte as its answer
// carries it): it still comes whole, and the reader is not ended for it.
TEST(HelperFrames, AGrainyFrameComesWhole) {
    QTemporaryDir dir;
    const QString grainy = dir.filePath("grainy.mp4");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                           "color=c=gray:size=2048x1152:rate=25:duration=1.5", "-vf", "noise=alls=60",
                                           "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "ultrafast", grainy}),
              0);
    HelperFrameExtractor frames(HelperFrameExtractor::programPath(), 1);
    const QByteArray jpeg = WebCopy::poster(grainy, [&](const QString& movie, double seconds, int side, double quality) {
        return frames.frameAt(movie, seconds, side, quality);
    });
    EXPECT_GT(jpeg.size(), 1 << 20) << "a picture that takes more than a mebibyte";
    EXPECT_EQ(QImage::fromData(jpeg, "JPEG").size(), QSize(2048, 1152));
    EXPECT_FALSE(frames.frameAt(grainy, 0.5, 2048, 1).isEmpty()) << "the best quality, larger still";
    EXPECT_EQ(frames.started(), 1) << "the reader was not ended";
}

// A grainy square movie searched at the side the board asks for: its found
// frame, at the finest quantiser, passes a mebibyte on its line, and still
// comes whole without the reader being ended for it.
TEST(HelperFrames, AGrainyFoundFrameComesWhole) {
    QTemporaryDir dir;
    const QString grainy = dir.filePath("grainy.mp4");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                           "nullsrc=size=960x960:rate=2:duration=1,geq=lum='random(1)*255':"
                                           "cb='random(2)*255':cr='random(3)*255'",
                                           "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "ultrafast", "-qp", "0",
                                           grainy}),
              0);
    HelperFrameExtractor frames(HelperFrameExtractor::programPath(), 1);
    const QByteArray finest = frames.frameAt(grainy, 0, 960, 1);
    EXPECT_GT(finest.toBase64().size(), 1 << 20) << "a frame that takes more than a mebibyte on its line";
    const FrameExtractor::Report report = frames.analyse(grainy, 1, 960, {}, nullptr);
    ASSERT_EQ(report.frames.size(), 1u);
    EXPECT_EQ(report.frames[0].image.size(), QSize(960, 960));
    EXPECT_EQ(frames.started(), 2) << "one reader for the frame, one for the search, neither ended";
}

// A hostile movie may make the reader send pictures without end: a search or
// a loop whose answer holds more pictures than its request can give, or more
// bytes together than any answer, ends the reader there (too long) rather
// than being held; an answer within both is taken. The reader here is a
// stand-in that answers every request with the lines the test wrote.
TEST(HelperFrames, AnAnswerWithMorePicturesOrBytesThanAnyIsNone) {
    QTemporaryDir dir;
    const QString program = standInReader(dir);
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer out(&jpeg);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && picture.save(&out, "JPEG"));
    const qsizetype both = 2 * jpeg.size();
    const auto found = [&](int count) {
        QByteArray lines;
        for (int i = 0; i < count; ++i) lines += SceneLine::foundLine({0.5 + i, 10, std::min(i, 1), jpeg});
        return lines;
    };
    const QByteArray scenesEnd = SceneLine::scenesLine(SceneLine::Scenes{64, 36, 0, 2, {{0, 1}, {1, 2}}});
    const struct {
        const char* what;
        bool loop;
        int pictures;
        qsizetype room;
        std::optional<FrameExtractor::Problem::Kind> problem;
    } cases[] = {
        {"a search with as many as it asked for", false, 2, both, std::nullopt},
        {"a search with more than it asked for", false, 3, 100 * both, FrameExtractor::Problem::Kind::tooBig},
        {"a search with more bytes than any answer", false, 2, both - 1, FrameExtractor::Problem::Kind::tooBig},
        {"a loop with as many as it asked for", true, 2, both, std::nullopt},
        {"a loop with more than it asked for", true, 3, 100 * both, FrameExtractor::Problem::Kind::tooBig},
        {"a loop with more bytes than any answer", true, 2, both - 1, FrameExtractor::Problem::Kind::tooBig},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerWith(program, found(c.pictures) + (c.loop ? SceneLine::loopLine({0, c.pictures}) : scenesEnd));
        HelperFrameExtractor frames(program, 1, c.room);
        std::optional<FrameExtractor::Problem::Kind> problem;
        std::string said;
        std::size_t taken = 0;
        try {
            // Two scenes asked for; a loop of 0.25 s at 8 pictures a second.
            taken = c.loop ? frames.loopFrames("take.mov", 0, 0.25, 8, 64, nullptr).size()
                           : frames.analyse("take.mov", 2, 64, {}, nullptr).frames.size();
        } catch (const FrameExtractor::Problem& p) {
            problem = p.kind;
            said = p.what();
        }
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(said, c.problem ? "the media reader's answer was too big" : "");
        EXPECT_EQ(taken, c.problem ? 0u : 2u);
    }
}

// A line longer than any answer is told as too big, not as too long a wait,
// for the facts and a search alike: the reader is ended for it either way.
TEST(HelperFrames, ALineLongerThanAnyAnswerIsTooBig) {
    QTemporaryDir dir;
    const QString program = standInReader(dir);
    answerWith(program, QByteArray(FrameLine::kLongestAnswer + 1, 'x') + '\n');
    HelperFrameExtractor frames(program, 1);
    EXPECT_EQ(problemOf([&] { frames.info("take.mov"); }), FrameExtractor::Problem::Kind::tooBig);
    EXPECT_EQ(problemOf([&] { frames.analyse("take.mov", 2, 64, {}, nullptr); }), FrameExtractor::Problem::Kind::tooBig);
    EXPECT_EQ(frames.started(), 2) << "one reader for the facts, one for the search, each ended";
}

// A line that is no answer (to facts, a frame, a search or a loop) tells the
// movie as unreadable and ends the reader that said it: its next answer would
// be no more to be trusted, and a fresh one takes the next request.
TEST(HelperFrames, ALineThatIsNoAnswerEndsTheReader) {
    QTemporaryDir dir;
    const QString program = standInReader(dir);
    answerWith(program, "not an answer\n");
    HelperFrameExtractor frames(program, 1);
    using Kind = FrameExtractor::Problem::Kind;
    EXPECT_EQ(problemOf([&] { frames.info("take.mov"); }), Kind::unreadable);
    EXPECT_EQ(frames.frameAt("take.mov", 1, 64, 0.8), QByteArray());
    EXPECT_EQ(problemOf([&] { frames.analyse("take.mov", 2, 64, {}, nullptr); }), Kind::unreadable);
    EXPECT_EQ(problemOf([&] { frames.loopFrames("take.mov", 0, 0.25, 8, 64, nullptr); }), Kind::unreadable);
    EXPECT_EQ(frames.started(), 4) << "each reader that said it was ended";
}

// The reader's pictures are taken only as whole JPEGs within the side asked,
// as every other answer of a reader is: a poster, found frame, loop picture or
// frame in another format, or larger than asked, or cut short, is none, so a
// reader gone wrong (or made to by a movie) never has another picture reader
// parse its bytes here, nor a picture of any size held.
TEST(HelperFrames, OnlyAWholeJpegWithinTheSideAskedIsTakenAsAPicture) {
    QTemporaryDir dir;
    const QString program = standInReader(dir);
    const auto encoded = [](QSize size, const char* format) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer out(&bytes);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && picture.save(&out, format));
        return bytes;
    };
    const QByteArray jpeg = encoded({64, 36}, "JPEG");
    const struct {
        const char* what;
        QByteArray bytes;
        bool taken;
    } cases[] = {
        {"a JPEG within the side", jpeg, true},
        {"a PNG", encoded({64, 36}, "PNG"), false},
        {"a BMP", encoded({64, 36}, "BMP"), false},
        {"a JPEG larger than asked", encoded({1000, 20}, "JPEG"), false},
        {"a JPEG cut short", jpeg.left(jpeg.size() - 2), false},
    };
    const auto found = [](const QByteArray& bytes) {
        return SceneLine::foundLine({0.5, 10, 0, bytes}) + SceneLine::foundLine({1.5, 10, 1, bytes});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HelperFrameExtractor frames(program, 1);
        answerWith(program, FrameLine::answerLine(FrameLine::Answer{64, 36, 0, 5, 0.5, c.bytes, false}));
        EXPECT_EQ(frames.info("take.mov").poster.has_value(), c.taken) << "the poster";
        EXPECT_EQ(!frames.frameAt("take.mov", 0.5, 64, 0.8).isEmpty(), c.taken) << "a frame";

        answerWith(program, found(c.bytes) + SceneLine::scenesLine(SceneLine::Scenes{64, 36, 0, 2, {{0, 1}, {1, 2}}}));
        std::size_t frameCount = 0;
        try {
            frameCount = frames.analyse("take.mov", 2, 64, {}, nullptr).frames.size();
        } catch (const FrameExtractor::Problem& p) {
            EXPECT_EQ(p.kind, FrameExtractor::Problem::Kind::unreadable);
        }
        EXPECT_EQ(frameCount, c.taken ? 2u : 0u) << "the found frames";

        answerWith(program, found(c.bytes) + SceneLine::loopLine({0, 2}));
        std::size_t loopCount = 0;
        try {
            loopCount = frames.loopFrames("take.mov", 0, 0.25, 8, 64, nullptr).size();
        } catch (const FrameExtractor::Problem& p) {
            EXPECT_EQ(p.kind, FrameExtractor::Problem::Kind::unreadable);
        }
        EXPECT_EQ(loopCount, c.taken ? 2u : 0u) << "the loop's pictures";
    }
}
