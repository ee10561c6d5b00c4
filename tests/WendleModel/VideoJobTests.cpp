#include "FakePasteboard.h"
#include "Harness.h"
#include "ModelSupport/HeldVideoCopy.h"
#include "ModelSupport/StalledDrive.h"
#include "Support/ChangeInPlace.h"
#include "Support/LogCatcher.h"
#include "Support/ScriptedFrames.h"
#include "Support/TestVolumes.h"
#include "UncachedFile.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/HelperFrameExtractor.h"
#include "WendleModel/PictureDrops.h"
#include "WendleModel/Videos/VideoWork.h"
#include "WendleModel/WendleWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <future>
#include <thread>

using namespace wendle;
using namespace WendleHarness;
using TestFrames::ScriptedFrames;

namespace {

HeroVideo storedHero(const QString& name) { return HeroVideo{"/v/" + name, name, 12, 16.0 / 9, std::nullopt}; }

class VideoJobTest : public ModelTest {
protected:
    // Board 1: no sections, two cards at y 300 and 500 and a line. Board 2: a hero video already.
    void SetUp() override {
        ModelTest::SetUp();
        Board one = board(1);
        one.free = {FreeCard(id(11), FreeKind::note, 100, 300), FreeCard(id(12), FreeKind::note, 400, 500)};
        Line line;
        line.id = id(13);
        line.x1 = 0, line.y1 = 250, line.x2 = 50, line.y2 = 700;
        one.lines = {line};
        Board two = board(2);
        two.setHeroVideos({storedHero("first.mov")});
        storeBoards({one, two});
        openModel(openStore());
        QDir().mkpath(dir.filePath("in"));
        frames->script("take.mov", ScriptedFrames::facts(31.5, 16.0 / 9));
        frames->script("tall.mp4", ScriptedFrames::facts(8, 9.0 / 16));
        frames->script("still.mov", ScriptedFrames::facts(5, 4.0 / 3, std::nullopt));
    }
    void openModel(std::shared_ptr<Storage> storage) {
        store = std::move(storage);
        WendleModel::Setup s = setup();
        s.frames = frames;
        model = std::make_unique<WendleModel>(store, std::move(s));
    }
    // The model made again on the same store over this reader.
    void openModelOn(std::shared_ptr<FrameExtractor> reader) {
        model.reset();
        WendleModel::Setup s = setup();
        s.frames = std::move(reader);
        model = std::make_unique<WendleModel>(store, std::move(s));
    }
    QString movie(const QString& name, const QByteArray& bytes = QByteArray(4096, 'm')) const {
        QFile f(dir.filePath("in/" + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Starts a job and waits for its facts.
    void start(const QString& file, int board, std::optional<Point> at = {}, std::optional<bool> asHero = {}) {
        const auto read = model->videos().startVideo(file, id(board), at, asHero);
        ASSERT_TRUE(waitFor([&] { return read.isFinished(); }));
    }
    void add() {
        const auto adding = model->videos().addVideo();
        ASSERT_TRUE(waitFor([&] { return adding.isFinished(); }));
    }
    QStringList copies() const { return QDir(store->videosFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot); }
    Board one() const { return *model->board(id(1)); }

    std::shared_ptr<ScriptedFrames> frames = std::make_shared<ScriptedFrames>();
};

TEST_F(VideoJobTest, WhereAJobPutsItsMovie) {
    const struct {
        const char* what;
        int board;
        std::optional<bool> asHero;
        VideoPlace place;
    } cases[] = {
        {"a board without a hero video", 1, {}, VideoPlace::hero},
        {"a board with one", 2, {}, VideoPlace::board},
        {"asked as hero", 2, true, VideoPlace::hero},
        {"asked not to be", 1, false, VideoPlace::board},
        {"no such board", 9, {}, VideoPlace::hero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(movie("take.mov"), c.board, {}, c.asHero);
        ASSERT_TRUE(model->videos().video());
        EXPECT_EQ(model->videos().video()->place, c.place);
        EXPECT_EQ(model->videos().video()->boardID, id(c.board));
    }
}

// Dropped on the canvas, on a section, pasted from the file manager: each is one job.
TEST_F(VideoJobTest, DropsAndPastesOfMoviesStartTheJob) {
    const QString take = movie("take.mov");
    model->drops().dropOnCanvas({QUrl::fromLocalFile(take)}, {}, Point{640, 480}, id(2));
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->at, (Point{640, 480}));
    EXPECT_EQ(model->videos().video()->place, VideoPlace::board);

    // Its sheet closed first: no paste reaches a board under it.
    model->videos().setVideo(std::nullopt);
    FakePasteboard clipboard;
    clipboard.files = {QUrl::fromLocalFile(dir.filePath("in/note.txt")), QUrl::fromLocalFile(take)};
    model->setScreen(WendleModel::Screen::board(id(1)));
    ASSERT_TRUE(model->clipboard().command(BoardClipboard::Command::paste, std::make_shared<FakePasteboard>(clipboard)));
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->url, take);
    EXPECT_EQ(model->videos().video()->boardID, id(1));
    EXPECT_FALSE(model->videos().video()->at);
    EXPECT_TRUE(waitFor([&] { return model->videos().video()->info.has_value(); }));
}

TEST_F(VideoJobTest, FactsLandOnTheirOwnJobOnlyAndFailuresAreSaid) {
    frames->hold();
    model->videos().startVideo(movie("tall.mp4"), id(1), {}, {});
    const QUuid first = model->videos().video()->id;
    const auto second = model->videos().startVideo(movie("take.mov"), id(1), {}, {});
    EXPECT_NE(model->videos().video()->id, first);
    frames->open();
    ASSERT_TRUE(waitFor([&] { return second.isFinished(); }));
    EXPECT_TRUE(waitFor([&] { return frames->reads() == 2; }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(model->videos().video()->info);
    EXPECT_DOUBLE_EQ(model->videos().video()->info->aspect, 16.0 / 9) << "the first job's late facts fell on the floor";
    EXPECT_FALSE(model->videos().video()->failed);

    const struct {
        const char* file;
        WendleWords::VideoFailure said;
    } failures[] = {
        {"broken.mov", WendleWords::videoUnopened()},
        {"still.mov", WendleWords::videoWithoutPicture()},
    };
    LogCatcher log;
    for (const auto& f : failures) {
        SCOPED_TRACE(f.file);
        start(movie(f.file), 1);
        EXPECT_EQ(model->videos().video()->failed, f.said.failed);
        EXPECT_EQ(model->videos().video()->failedNote, f.said.note);
    }
    // The reader's own reason reaches the log across the pool, not a bare exception.
    EXPECT_EQ(log.count("wendle.model", QtInfoMsg, "no facts of " + dir.filePath("in/broken.mov") + " - the movie could not be read"), 1);
    EXPECT_EQ(log.count("wendle.model", QtWarningMsg, "Video job"), 0);
    EXPECT_EQ(WendleWords::videoUnopened().note,
              "This may be due to the video's file type or this computer. MP4 or MOV works best.");
    add();
    EXPECT_FALSE(model->videos().video()) << "a movie without a picture still goes on the board";
    EXPECT_EQ(one().heroVideos().size(), 1u);
}

// The first hero of a board without sections: the movie copied into the store,
// a "Hero video" section on top, every top-level card and line moved so the
// highest card starts at y 1106; one undo step takes it all back.
TEST_F(VideoJobTest, TheFirstHeroIsCopiedAndMakesRoomInOneStep) {
    const QString take = movie("take.mov");
    model->setScreen(WendleModel::Screen::board(id(1)));
    start(take, 1);
    const Board before = one();
    add();
    EXPECT_FALSE(model->videos().video());
    const Board after = one();
    ASSERT_EQ(after.heroVideos().size(), 1u);
    const HeroVideo hero = after.heroVideos()[0];
    EXPECT_EQ(hero.path, take);
    EXPECT_EQ(hero.name, "take.mov");
    EXPECT_DOUBLE_EQ(hero.duration, 31.5);
    ASSERT_TRUE(hero.copy);
    EXPECT_EQ(QFileInfo(*hero.copy).absolutePath(), QFileInfo(store->videosFolder()).absoluteFilePath());
    QFile copy(*hero.copy);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(4096, 'm'));
    ASSERT_EQ(after.sections.size(), 1u);
    EXPECT_EQ(after.sections[0].kind, SectionKind::hero);
    EXPECT_EQ(after.free[0].y, 1106);
    EXPECT_EQ(after.free[1].y, 1306);
    EXPECT_EQ(after.lines[0].y1, 250 + 806);
    EXPECT_EQ(after.lines[0].y2, 700 + 806);
    EXPECT_EQ(storedBoards()[0].heroVideos(), after.heroVideos());

    model->undo();
    EXPECT_EQ(one(), before);
    EXPECT_TRUE(BoardVideos::videoNeedsCopy(take, store->videosFolder()));
    EXPECT_FALSE(BoardVideos::videoNeedsCopy(*hero.copy, store->videosFolder())) << "a copy is used as it is";
}

// A store reached through a linked home: a movie of its videos folder named by
// the folder's real path is that folder's own file, used as it is and never
// copied a second time.
TEST_F(VideoJobTest, AMovieOfTheVideosFolderByItsRealPathIsNotCopiedAgain) {
    const QString real = dir.filePath("real home");
    const QString linked = dir.filePath("linked home");
    ASSERT_TRUE(QDir().mkpath(real + "/veskar wendle"));
    ASSERT_TRUE(QFile::link(real, linked));
    model.reset();
    auto linkedStore = std::make_shared<Storage>(linked + "/veskar wendle", linked);
    linkedStore->saveBoards({board(1)});
    openModel(std::move(linkedStore));
    start(movie("take.mov"), 1);
    add();
    ASSERT_EQ(copies().size(), 1);
    const QString byRealPath = real + "/veskar wendle/videos/" + copies()[0];
    frames->script(copies()[0], ScriptedFrames::facts(31.5, 16.0 / 9));
    EXPECT_FALSE(BoardVideos::videoNeedsCopy(byRealPath, store->videosFolder()));

    start(byRealPath, 1, Point{500, 400}, false);
    add();
    EXPECT_EQ(copies().size(), 1) << "no second copy";
    const FreeCard played = one().free.back();
    ASSERT_TRUE(played.video);
    EXPECT_EQ(played.video->path, byRealPath);
    EXPECT_FALSE(played.video->copy);
}

// A movie that already lies in the store's videos folder is played from there
// without a copy of its own: quitting keeps that file while a board plays it,
// also once the video whose copy it was has gone.
TEST_F(VideoJobTest, AMovieTakenFromTheVideosFolderKeepsItsFileAtQuit) {
    model->setScreen(WendleModel::Screen::board(id(1)));
    start(movie("take.mov"), 1);
    add();
    ASSERT_EQ(one().heroVideos().size(), 1u);
    ASSERT_TRUE(one().heroVideos()[0].copy);
    const QString copy = *one().heroVideos()[0].copy;
    frames->script(QFileInfo(copy).fileName(), ScriptedFrames::facts(31.5, 16.0 / 9));

    start(copy, 2, Point{500, 400});
    add();
    const FreeCard played = model->board(id(2))->free.back();
    ASSERT_TRUE(played.video);
    EXPECT_EQ(played.video->path, copy);
    EXPECT_FALSE(played.video->copy) << "a file of the videos folder is used as it is";
    model->videos().removeHero(0, id(1));
    ASSERT_TRUE(one().heroVideos().empty());

    model->appWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(copy)) << "board 2 plays it";
    ASSERT_FALSE(storedBoards().empty());
    EXPECT_EQ(storedBoards()[1].free.back().video, played.video);
}

TEST_F(VideoJobTest, VideoCardsLandAtTheDropOrCascadeFromTheCamera) {
    model->setCamera(Point{800, 600});
    const struct {
        const char* what;
        const char* file;
        std::optional<Point> at;
        Point expected;
        double width;
    } cases[] = {
        {"landscape at the drop", "take.mov", Point{500, 400}, {290, 340}, 420},
        {"portrait near the top left, kept inside", "tall.mp4", Point{30, 10}, {20, 20}, 240},
        {"no point, four cards already", "take.mov", {}, {800 - 210 + 26 * 4, 600 - 60 + 26 * 4}, 420},
        {"no point, five", "take.mov", {}, {800 - 210 + 26 * 5, 600 - 60 + 26 * 5}, 420},
        {"no point, six: round again", "take.mov", {}, {590, 540}, 420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(movie(c.file), 2, c.at);
        ASSERT_EQ(model->videos().video()->place, VideoPlace::board);
        add();
        const Board two = *model->board(id(2));
        const FreeCard& card = two.free.back();
        EXPECT_EQ(card.kind, FreeKind::video);
        EXPECT_EQ((Point{card.x, card.y}), c.expected);
        EXPECT_EQ(card.width, c.width);
        ASSERT_TRUE(card.video);
        EXPECT_EQ(card.video->name, QString::fromLatin1(c.file));
        EXPECT_EQ(model->selection(), card.id);
        if (two.free.size() == 2) {  // two more top-level cards before the cascade cases
            model->cards().addCard(FreeKind::note, Point{0, 0}, id(2));
            model->cards().addCard(FreeKind::note, Point{0, 0}, id(2));
        }
    }
}

// A movie dropped on a picture tile is a job without a point: on a board that
// has a hero video already its card cascades from the camera, in view.
TEST_F(VideoJobTest, AMovieDroppedOnAPictureTileLandsInView) {
    model->setCamera(Point{800, 600});
    PictureDrops::tileDrop(*model, DroppedItems{{QUrl::fromLocalFile(movie("take.mov"))}, {}, {}, {}}, id(90), id(2));
    ASSERT_TRUE(model->videos().video());
    ASSERT_TRUE(waitFor([&] { return model->videos().video()->info.has_value(); }));
    ASSERT_EQ(model->videos().video()->place, VideoPlace::board);
    add();
    const FreeCard card = model->board(id(2))->free.back();
    EXPECT_EQ(card.kind, FreeKind::video);
    EXPECT_EQ((Point{card.x, card.y}), (Point{800 - 210, 600 - 60}));
}

TEST_F(VideoJobTest, ClosingDuringTheCopyDeletesItAndAddingTwiceAddsOnce) {
    start(movie("take.mov"), 1);
    const auto adding = model->videos().addVideo();
    EXPECT_TRUE(model->videos().video()->adding && model->videos().video()->copying);
    model->videos().addVideo();  // pressed again while adding: nothing
    model->videos().setVideo(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return adding.isFinished(); }));
    VideoWork::pool().waitForDone();  // a copy made as the job closed is deleted there
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_TRUE(one().heroVideos().empty());

    // A file moved away since it was dropped: no copy, a hero without one.
    const QString gone = movie("take.mov");
    start(gone, 1);
    QFile::remove(gone);
    add();
    ASSERT_EQ(one().heroVideos().size(), 1u);
    EXPECT_FALSE(one().heroVideos()[0].copy);
    EXPECT_TRUE(copies().isEmpty());
}

// The copy of a job closed just as it was made is deleted on the video pool:
// with every worker of the pool held by a poster read, the GUI thread goes on
// and the copy is still there; it goes once they are let go.
TEST_F(VideoJobTest, TheCopyOfAJobClosedAsItLandsIsDeletedOffTheGuiThread) {
    start(movie("take.mov"), 1);
    const auto adding = model->videos().addVideo();
    // No events until the copy has been made, so its landing finds the job
    // closed: the copy is the only work on the video pool, which this waits
    // out without taking any event.
    ASSERT_TRUE(model->videos().video()->copying);
    VideoWork::pool().waitForDone();
    ASSERT_EQ(copies().size(), 1);
    EXPECT_FALSE(adding.isFinished()) << "the copy landed before the job closed";
    model->videos().setVideo(std::nullopt);
    frames->hold();
    const int before = frames->reads();
    const int workers = VideoWork::pool().maxThreadCount();
    for (int i = 0; i < workers; ++i) model->videos().videoPoster(storedHero(QStringLiteral("held%1.mov").arg(i)));
    ASSERT_TRUE(waitFor([&] { return frames->reads() == before + workers && adding.isFinished(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(copies().size(), 1) << "the copy was deleted on the GUI thread";
    frames->open();
    EXPECT_TRUE(waitFor([&] { return copies().isEmpty(); }));
    EXPECT_TRUE(one().heroVideos().empty());
}

// Adding a movie from a drive that stops answering in the middle of its copy:
// the model goes without waiting for the drive, and once the drive answers
// again the stopped copy ends by itself with nothing left in the store.
TEST_F(VideoJobTest, ADriveThatStopsAnsweringMidCopyHoldsUpNothingAndLeavesNothing) {
    TestVolumes::Volume::Options options;
    options.sizeMiB = 320;
    TestVolumes::Volume drive(TestVolumes::Volume::Type::exfat, options);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString take = drive.mountPoint() + "/take.mov";
    ASSERT_TRUE(writeUncachedFile(take, 256));
    start(take, 1);
    model->videos().addVideo();
    const auto inVideos = [&] { return QDir(store->videosFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    ASSERT_TRUE(waitFor([&] { return !inVideos().isEmpty(); })) << "the part file is being written";
    {
        StalledDrive stalled(drive.fuseDaemon(), std::chrono::seconds(30));
        ASSERT_TRUE(stalled.stopped());
        model.reset();
        EXPECT_FALSE(stalled.waited()) << "the model waited for the drive that stopped answering";
    }
    EXPECT_TRUE(waitFor([&] { return inVideos().isEmpty(); })) << inVideos().join(", ").toStdString();
}

// A movie brought from a drive that stops answering while its facts are read:
// the model goes without waiting for the drive, and once the drive answers
// again the read ends by itself, landing nothing.
TEST_F(VideoJobTest, ADriveThatStopsAnsweringWhileTheFactsAreReadHoldsUpNothing) {
    TestVolumes::Volume drive(TestVolumes::Volume::Type::exfat);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString take = drive.mountPoint() + "/take.mov";
    ASSERT_TRUE(writeUncachedFile(take, 1));
    {
        StalledDrive stalled(drive.fuseDaemon(), std::chrono::seconds(30));
        ASSERT_TRUE(stalled.stopped());
        model->videos().startVideo(take, id(1), std::nullopt, std::nullopt);
        model.reset();
        EXPECT_FALSE(stalled.waited()) << "the model waited for the drive that stopped answering";
    }
    EXPECT_TRUE(VideoWork::pool().waitForDone(30000)) << "the read never ended";
}

// A store on a small real tmpfs: the copy needs the file and a gigabyte spare,
// said with its exact texts; the job keeps going and Add works again.
// The movie written in place while Add copies it (its size and times put
// back): the copy is refused, and the job reads the file again as for a movie
// saved over, rather than saying the video could not be copied.
TEST_F(VideoJobTest, AMovieWrittenInPlaceWhileItIsCopiedIsReadAgain) {
    const QString take = movie("take.mov", {});
    ASSERT_TRUE(QFile(take).resize(std::int64_t(24) << 20));  // three chunks, sparse
    start(take, 1);
    const QUuid job = model->videos().video()->id;
    HeldVideoCopy held;
    const auto adding = model->videos().addVideo();
    ASSERT_TRUE(held.reached());
    ASSERT_TRUE(changeInPlace(take, 0));
    held.release();
    ASSERT_TRUE(waitFor([&] { return adding.isFinished(); }));
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->id, job);
    EXPECT_EQ(model->videos().video()->failed, std::nullopt);
    EXPECT_FALSE(model->videos().video()->adding);
    EXPECT_TRUE(model->videos().video()->info) << "the facts read again";
    EXPECT_TRUE(one().heroVideos().empty());
    EXPECT_TRUE(waitFor([&] { return copies().isEmpty(); }));
}

TEST_F(VideoJobTest, NoRoomForTheCopyIsSaidAndAddCanBePressedAgain) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString root = volume.mountPoint() + "/veskar wendle";
    QDir().mkdir(root);
    Storage(root, volume.mountPoint()).saveBoards({board(1)});
    openModel(std::make_shared<Storage>(root, volume.mountPoint()));
    start(movie("take.mov"), 1);
    add();
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->failed, "There isn't room on this computer for a copy of this video.");
    EXPECT_EQ(model->videos().video()->failedNote,
              "Veskar Wendle keeps its own copy of every video, so it plays even if the original is moved or "
              "deleted. It needs about 1 GB free.");
    EXPECT_FALSE(model->videos().video()->adding);
    EXPECT_FALSE(model->videos().video()->copying);
    EXPECT_TRUE(one().heroVideos().empty());
    const auto again = model->videos().addVideo();
    EXPECT_TRUE(model->videos().video()->adding);
    ASSERT_TRUE(waitFor([&] { return again.isFinished(); }));
}

TEST_F(VideoJobTest, RemovingAHeroIsOneStepAndPostersAreReadOnce) {
    const HeroVideo hero = model->board(id(2))->heroVideos()[0];
    model->setScreen(WendleModel::Screen::board(id(2)));
    frames->script("first.mov", ScriptedFrames::facts(12, 16.0 / 9, QColor(Qt::red)));
    EXPECT_FALSE(model->videos().videoPoster(hero));
    EXPECT_FALSE(model->videos().videoPoster(hero));
    ASSERT_TRUE(waitFor([&] { return model->videos().videoPoster(hero).has_value(); }));
    EXPECT_EQ(model->videos().videoPoster(hero)->pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(frames->reads(), 1);

    model->videos().removeHero(5, id(2));
    EXPECT_EQ(model->board(id(2))->heroVideos().size(), 1u);
    model->videos().removeHero(0, id(2));
    EXPECT_TRUE(model->board(id(2))->heroVideos().empty());
    model->undo();
    EXPECT_EQ(model->board(id(2))->heroVideos(), std::vector<HeroVideo>{hero});
}

// A copy named outside the store's videos folder is never played, so neither
// its poster nor its still on paper is read from it: both come from the file
// the video plays.
TEST_F(VideoJobTest, APosterIsReadFromTheFileTheVideoPlays) {
    HeroVideo video{"/v/first.mov", "first.mov", 12, 16.0 / 9, QStringLiteral("/elsewhere/other.mov")};
    ASSERT_EQ(model->videos().videoFile(video), video.path);
    model->update(id(2), [&](Board& b) { b.setHeroVideos({video}); });
    frames->script("first.mov", ScriptedFrames::facts(12, 16.0 / 9, QColor(Qt::red)));
    frames->script("other.mov", ScriptedFrames::facts(12, 16.0 / 9, QColor(Qt::blue)));
    EXPECT_FALSE(model->videos().videoPoster(video));
    ASSERT_TRUE(waitFor([&] { return frames->reads() == 1 && model->videos().videoPoster(video).has_value(); }));
    EXPECT_EQ(model->videos().videoPoster(video)->pixelColor(4, 4), QColor(Qt::red));

    const QFuture<VideoStills> stills = model->videos().videoStills(id(2));
    ASSERT_TRUE(waitFor([&] { return stills.isFinished(); }));
    ASSERT_EQ(stills.resultCount(), 1);
    ASSERT_EQ(stills.result().count(video.path), 1u);
    EXPECT_EQ(stills.result().at(video.path).pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(frames->reads(), 1);
}

// Video work that ended with an error is logged with what failed when the
// videos go, never as a bare exception.
TEST_F(VideoJobTest, WorkThatFailedIsLoggedWithWhatFailedWhenTheVideosGo) {
    // A frame search, which the videos wait for: this movie has facts but no frames.
    const auto read = model->videos().startVideo(movie("take.mov"), id(1), std::nullopt, std::nullopt, true);
    ASSERT_TRUE(waitFor([&] { return read.isFinished(); }));
    ASSERT_TRUE(model->videos().video()->failed);
    LogCatcher log;
    model.reset();
    const QString went = QStringLiteral("as the videos went");
    EXPECT_EQ(log.count("wendle.model", QtWarningMsg, went + ": the movie could not be read"), 1);
    EXPECT_EQ(log.count("wendle.model", QtWarningMsg, went + ": std::exception"), 0);
}

// The posters of a board of many videos are read a few at a time: as the
// videos go, the reads still queued are never begun and those under way are
// not waited for, and their late results land nowhere.
TEST_F(VideoJobTest, TheVideosGoingDropsQueuedPosterReadsAndWaitsForNone) {
    int landed = 0;
    QObject::connect(&model->videos(), &BoardVideos::postersRead, [&] { ++landed; });
    frames->hold();
    const int before = frames->reads();
    const int workers = VideoWork::pool().maxThreadCount();
    for (int i = 0; i < 4 * workers; ++i)
        (void)model->videos().videoPoster(storedHero(QStringLiteral("many%1.mov").arg(i)));
    ASSERT_TRUE(waitFor([&] { return frames->reads() == before + workers; }));
    // Should the going wait for the held reads, this lets them go at last, so
    // that the test fails rather than hangs.
    std::promise<void> gone;
    std::atomic<bool> rescued = false;
    std::thread rescue([&, went = gone.get_future()] {
        if (went.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
            rescued = true;
            frames->open();
        }
    });
    model.reset();
    gone.set_value();
    rescue.join();
    EXPECT_FALSE(rescued) << "the videos waited for the poster reads under way";
    frames->open();
    VideoWork::pool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(frames->reads(), before + workers) << "reads queued before the videos went were begun";
    EXPECT_EQ(landed, 0);
}

// The scripted extractor behind a reader that fails in this way at its first reads.
class FailingReader final : public FrameExtractor {
public:
    FailingReader(std::shared_ptr<ScriptedFrames> inner, Problem::Kind kind, int failures)
        : inner_(std::move(inner)), kind_(kind), failures_(failures) {}
    Info info(const QString& movie) override {
        ++reads_;
        if (failures_.fetch_sub(1) > 0) throw Problem(kind_);
        return inner_->info(movie);
    }
    Report analyse(const QString& movie, int maxFrames, int frameWidth, const Progress& progress,
                   const Stop& stop) override {
        return inner_->analyse(movie, maxFrames, frameWidth, progress, stop);
    }
    std::vector<QImage> loopFrames(const QString& movie, double start, double seconds, double fps, int width,
                                   const Stop& stop) override {
        return inner_->loopFrames(movie, start, seconds, fps, width, stop);
    }
    int reads() const { return reads_; }

private:
    std::shared_ptr<ScriptedFrames> inner_;
    Problem::Kind kind_;
    std::atomic<int> failures_;
    std::atomic<int> reads_ = 0;
};

// A poster the reader failed at (not started, too slow, crashed) is read again
// at the next ask, three reads in all; a movie it cannot read is not.
TEST_F(VideoJobTest, APosterTheReaderFailedAtIsReadAgainAFewTimes) {
    using Kind = FrameExtractor::Problem::Kind;
    const HeroVideo hero = storedHero("first.mov");
    frames->script("first.mov", ScriptedFrames::facts(12, 16.0 / 9, QColor(Qt::red)));
    const struct {
        Kind kind;
        int failures;
        int reads;  // before the poster is settled
        bool poster;
    } cases[] = {
        {Kind::readerStopped, 1, 2, true}, {Kind::tooLong, 2, 3, true},     {Kind::noReader, 1, 2, true},
        {Kind::readerStopped, 9, 3, false}, {Kind::unreadable, 1, 1, false},
    };
    LogCatcher log;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " x" << c.failures);
        const auto reader = std::make_shared<FailingReader>(frames, c.kind, c.failures);
        openModelOn(reader);
        int answers = 0;
        QObject::connect(&model->videos(), &BoardVideos::postersRead, [&] { ++answers; });
        for (int ask = 0; ask < c.reads; ++ask) {
            EXPECT_FALSE(model->videos().videoPoster(hero)) << "ask " << ask;
            ASSERT_TRUE(waitFor([&] { return answers > ask; })) << "ask " << ask << " read nothing";
        }
        const std::optional<QImage> poster = model->videos().videoPoster(hero);
        EXPECT_EQ(poster.has_value(), c.poster);
        if (poster) {
            EXPECT_EQ(poster->pixelColor(4, 4), QColor(Qt::red));
        }
        model.reset();  // waits for any read still going
        EXPECT_EQ(reader->reads(), c.reads);
    }

    // Drawing board 2 for paper waits for its hero's poster through the reader's failures.
    for (const int failures : {2, 9}) {
        SCOPED_TRACE(failures);
        openModelOn(std::make_shared<FailingReader>(frames, Kind::tooLong, failures));
        const QFuture<VideoStills> stills = model->videos().videoStills(id(2));
        ASSERT_TRUE(waitFor([&] { return stills.isFinished(); }));
        EXPECT_EQ(stills.result().size(), failures < 3 ? 1u : 0u);
        model.reset();
    }
    openModel(store);
}

// The video sheet's own facts: a read the reader failed at (not started, too
// slow, crashed) is read once more, so a reader that failed once leaves the
// sheet its facts; a second failure, or a movie it cannot read, is said.
TEST_F(VideoJobTest, TheSheetsFactsAreReadOnceMoreWhenTheReaderFailed) {
    using Kind = FrameExtractor::Problem::Kind;
    const struct {
        Kind kind;
        int failures;
        int reads;
        bool facts;
    } cases[] = {
        {Kind::readerStopped, 1, 2, true}, {Kind::tooLong, 1, 2, true},       {Kind::noReader, 1, 2, true},
        {Kind::readerStopped, 2, 2, false}, {Kind::unreadable, 1, 1, false},
    };
    const QString take = movie("take.mov");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " x" << c.failures);
        const auto reader = std::make_shared<FailingReader>(frames, c.kind, c.failures);
        openModelOn(reader);
        start(take, 1);
        ASSERT_TRUE(model->videos().video());
        const VideoJob& job = *model->videos().video();
        ASSERT_EQ(job.info.has_value(), c.facts);
        if (c.facts) {
            EXPECT_DOUBLE_EQ(job.info->aspect, 16.0 / 9);
            EXPECT_FALSE(job.failed);
        } else {
            EXPECT_EQ(job.failed, WendleWords::videoUnopened().failed);
        }
        model.reset();  // waits for any read still going
        EXPECT_EQ(reader->reads(), c.reads);
    }
    openModel(store);
}

TEST(FrameCounts, SamplesAndShapes) {
    const struct {
        double duration;
        int count;
    } counts[] = {{10, 24}, {100, 40}, {200, 60}, {3600, 60}, {std::nan(""), 24}, {-1, 24}};
    for (const auto& c : counts) EXPECT_EQ(FrameExtractor::frameCount(c.duration), c.count) << c.duration;
    EXPECT_DOUBLE_EQ(FrameExtractor::aspectOf(1920, 1080, 0), 1920.0 / 1080);
    EXPECT_DOUBLE_EQ(FrameExtractor::aspectOf(1920, 1080, 90), 1080.0 / 1920);
    EXPECT_DOUBLE_EQ(FrameExtractor::aspectOf(0, 1080, 0), 1.0);
    EXPECT_DOUBLE_EQ(FrameExtractor::aspectOf(0, 0, 270), 1.0);
}

}  // namespace

namespace {

// The media reader as the program starts it, on movies the ffmpeg program makes.
TEST(HelperFrames, FactsAndPostersOfRealMoviesThroughTheMediaReader) {
    QTemporaryDir dir;
    const QString flat = dir.filePath("flat.mp4");
    const QString sideways = dir.filePath("sideways.mp4");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                           "color=c=red:size=1920x1080:rate=25:duration=12", "-pix_fmt", "yuv420p", flat}),
              0);
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-i", flat, "-c", "copy",
                                           "-metadata:s:v:0", "rotate=90", sideways}),
              0);
    HelperFrameExtractor frames(HelperFrameExtractor::programPath());
    const FrameExtractor::Info info = frames.info(flat);
    EXPECT_NEAR(info.duration, 12, 0.05);
    EXPECT_DOUBLE_EQ(info.aspect, 1920.0 / 1080);
    ASSERT_TRUE(info.poster);
    EXPECT_EQ(info.poster->size(), QSize(960, 540));
    const QColor middle = info.poster->pixelColor(480, 270);
    EXPECT_GT(middle.red(), 230);
    EXPECT_LT(middle.green(), 30);
    const FrameExtractor::Info turned = frames.info(sideways);
    EXPECT_DOUBLE_EQ(turned.aspect, 1080.0 / 1920);
    ASSERT_TRUE(turned.poster);
    EXPECT_EQ(turned.poster->size(), QSize(540, 960));

    const auto kindOf = [](FrameExtractor& extractor, const QString& path) {
        try {
            extractor.info(path);
        } catch (const FrameExtractor::Problem& problem) {
            return std::optional<FrameExtractor::Problem::Kind>(problem.kind);
        }
        return std::optional<FrameExtractor::Problem::Kind>();
    };
    QFile text(dir.filePath("notes.mov"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie");
    text.close();
    EXPECT_EQ(kindOf(frames, text.fileName()), FrameExtractor::Problem::Kind::unreadable);
    HelperFrameExtractor missing(dir.filePath("no-such-reader"));
    EXPECT_EQ(kindOf(missing, flat), FrameExtractor::Problem::Kind::noReader);
}

}  // namespace

TEST_F(VideoJobTest, StillsForPaperLandOnceEveryPosterIsRead) {
    // Board 2's hero, and on board 1 a video card of a movie the reader gives up on.
    model->update(id(1), [](Board& b) {
        FreeCard card(id(14), FreeKind::video, 0, 0, 320);
        card.video = storedHero("broken.mov");
        b.free.push_back(card);
        b.setHeroVideos({storedHero("first.mov")});
    });
    frames->script("first.mov", ScriptedFrames::facts(12, 16.0 / 9, QColor(Qt::red)));
    frames->hold();
    const QFuture<VideoStills> stills = model->videos().videoStills(id(1));
    QCoreApplication::processEvents();
    EXPECT_FALSE(stills.isFinished()) << "drawing for paper waits for the posters";
    frames->open();
    ASSERT_TRUE(waitFor([&] { return stills.isFinished(); }));
    ASSERT_EQ(stills.resultCount(), 1);
    const VideoStills got = stills.result();
    ASSERT_EQ(got.size(), 1u) << "the movie the reader gave up on has no still";
    EXPECT_EQ(got.at(QStringLiteral("/v/first.mov")).pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(frames->reads(), 2);

    // A poster read already is not read again; the movie found without one
    // is, since its file may have come since.
    const QFuture<VideoStills> again = model->videos().videoStills(id(1));
    ASSERT_TRUE(waitFor([&] { return again.isFinished(); }));
    EXPECT_EQ(again.result().size(), 1u);
    EXPECT_EQ(frames->reads(), 3);
    const QFuture<VideoStills> none = model->videos().videoStills(id(99));
    ASSERT_TRUE(none.isFinished());
    EXPECT_TRUE(none.result().empty());
}

// Two videos of one path, each played from its own copy (a camera names the
// clips of every card alike): on paper each shows the still of its own film.
TEST_F(VideoJobTest, StillsForPaperAreOfTheFilmEachVideoPlays) {
    const QString path = QStringLiteral("/media/card/C0001.MP4");
    const HeroVideo first{path, "C0001.MP4", 10, 16.0 / 9, store->videosFolder() + "/first.mp4"};
    const HeroVideo second{path, "C0001.MP4", 20, 16.0 / 9, store->videosFolder() + "/second.mp4"};
    frames->script("first.mp4", ScriptedFrames::facts(10, 16.0 / 9, QColor(Qt::red)));
    frames->script("second.mp4", ScriptedFrames::facts(20, 16.0 / 9, QColor(Qt::blue)));
    model->update(id(1), [&](Board& b) {
        FreeCard card(id(14), FreeKind::video, 0, 0, 320);
        card.video = second;
        b.free.push_back(card);
        b.setHeroVideos({first});
    });
    const QFuture<VideoStills> stills = model->videos().videoStills(id(1));
    ASSERT_TRUE(waitFor([&] { return stills.isFinished(); }));
    const VideoStills got = stills.result();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got.at(model->videos().videoFile(first)).pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(got.at(model->videos().videoFile(second)).pixelColor(4, 4), QColor(Qt::blue));
}
