#include "Harness.h"
#include "PictureFiles.h"

#include "ModelSupport/StalledDrive.h"
#include "Platform/Folders.h"
#include "Support/TestVolumes.h"
#include "WendleModel/Drops/BoardDrops.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/SubBoards/SubBoards.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <future>

using namespace wendle;
using namespace WendleHarness;

namespace {

class SavingTest : public ModelTest {
protected:
    void TearDown() override {
        model.reset();
        if (!liveHome.isEmpty()) QDir(liveHome).removeRecursively();
    }
    // The program's model on a folder of its own in the data home, with the fake clock.
    WendleModel& makeLive(const std::vector<Board>& boards) {
        const QString name = "veskar wendle " + QUuid::createUuid().toString(QUuid::Id128);
        liveHome = Platform::dataHome() + u'/' + name;
        QDir().mkpath(liveHome);
        Storage(liveHome, Platform::dataHome()).saveBoards(boards);
        model = WendleModel::live(name, setup());
        return *model;
    }
    // A small movie file outside the store, for copying into it; its path (empty when it could not be written).
    QString clipOutside() const {
        const QString source = dir.path() + "/clip.mov";
        QFile clip(source);
        if (!clip.open(QIODevice::WriteOnly) || clip.write("movie") != 5) return {};
        return source;
    }
    // The program's model with board 1 on the drive mounted at `mountPoint`,
    // its quit waiting a moment only for the boards' write; the store's folder.
    QString makeLiveOn(const QString& mountPoint) {
        const QString root = mountPoint + "/veskar wendle";
        Storage(root, mountPoint).saveBoards({board(1)});
        WendleModel::Setup quick = setup();
        quick.quitSaveWait = 0.3;
        model = WendleModel::live(WendleModel::OpenedStore{.store = std::make_shared<Storage>(root, mountPoint)},
                                  std::move(quick));
        return root;
    }
    std::vector<Board> liveBoards() const { return Storage(liveHome, Platform::dataHome()).loadBoards(); }
    void retitle(int n, const QString& title) {
        model->update(id(n), [&](Board& b) { b.title = title; });
    }
    // Holds the process's save queue with a task until `release` is kept: the
    // writes queued meanwhile wait behind it. The held task.
    static QFuture<void> holdSaveQueue(std::promise<void>& release) {
        std::shared_future<void> gate = release.get_future().share();
        auto holding = std::make_shared<std::atomic<bool>>(false);
        QFuture<void> held = QtConcurrent::run(&SaveQueue::pool(), [gate, holding] {
            *holding = true;
            gate.wait();
        });
        while (!*holding) QThread::yieldCurrentThread();
        return held;
    }
    QString liveHome;
};

}  // namespace

// A burst is written once, half a second after its first change, off the GUI
// thread, with every change of the burst in it; a change after that starts
// the next wait.
TEST_F(SavingTest, ABurstIsWrittenOnceHalfASecondAfterItsFirstChange) {
    makeLive({board(1)});
    for (int i = 1; i <= 10; ++i) {
        retitle(1, QString::number(i));
        time.advance(0.03);
    }
    EXPECT_TRUE(model->saveWaiting());
    // One save waits for the whole burst; beside it, the live schedule's wait
    // started at start and again by every change.
    EXPECT_EQ(time.waiting(), 1u + 1 + 10);
    EXPECT_EQ(liveBoards().front().title, "Board 1");
    time.advance(0.5 - 0.3 - 0.001);
    WendleModel::waitForSaveQueue();
    EXPECT_EQ(liveBoards().front().title, "Board 1");
    time.advance(0.002);
    WendleModel::waitForSaveQueue();
    EXPECT_EQ(liveBoards().front().title, "10");
    EXPECT_TRUE(waitFor([&] { return !model->saveWaiting(); }));

    time.advance(0.1);  // 0.6 s after the burst began
    retitle(1, "later");
    time.advance(0.499);
    WendleModel::waitForSaveQueue();
    EXPECT_EQ(liveBoards().front().title, "10");
    time.advance(0.001);
    WendleModel::waitForSaveQueue();
    EXPECT_EQ(liveBoards().front().title, "later");
    EXPECT_FALSE(model->saveFailed());
}

// The save state follows the step the file holds: a change waits, its save
// makes it saved, an undo back to the saved step is saved again and a redo
// waits; a quit waits for the last save.
TEST_F(SavingTest, TheSaveStateFollowsTheStepTheFileHolds) {
    makeLive({board(1)});
    model->setScreen(WendleModel::Screen::board(id(1)));
    EXPECT_EQ(model->saveState(), WendleModel::SaveState::saved);
    retitle(1, "first");
    EXPECT_EQ(model->saveState(), WendleModel::SaveState::waiting);
    time.advance(0.5);
    WendleModel::waitForSaveQueue();
    ASSERT_TRUE(waitFor([&] { return model->saveState() == WendleModel::SaveState::saved; }));

    std::vector<WendleModel::SaveState> states;
    retitle(1, "second");
    states.push_back(model->saveState());
    model->undo();
    EXPECT_EQ(model->board(id(1))->title, "first");
    states.push_back(model->saveState());
    model->redo();
    states.push_back(model->saveState());
    EXPECT_EQ(states, (std::vector{WendleModel::SaveState::waiting, WendleModel::SaveState::saved,
                                   WendleModel::SaveState::waiting}));

    model->appWillTerminate();
    EXPECT_EQ(model->saveState(), WendleModel::SaveState::saved);
    EXPECT_EQ(liveBoards().front().title, "second");
}

// An undo back to the step the file holds, while the change it undoes is
// still being written: that write ends with the undone change in the file,
// so the boards as they stand are written after it, half a second after the
// undo as usual, not only at the next change.
TEST_F(SavingTest, AnUndoWhileItsChangeIsBeingWrittenIsWrittenAfterIt) {
    makeLive({board(1)});
    model->setScreen(WendleModel::Screen::board(id(1)));
    std::promise<void> release;
    const QFuture<void> held = holdSaveQueue(release);

    retitle(1, "undone");
    time.advance(0.5);  // its write waits behind the held queue
    model->undo();
    EXPECT_EQ(model->board(id(1))->title, "Board 1");
    time.advance(0.5);
    release.set_value();
    WendleModel::waitForSaveQueue();
    EXPECT_TRUE(held.isFinished());
    EXPECT_EQ(liveBoards().front().title, "Board 1");
    model->appWillTerminate();
    EXPECT_EQ(model->saveState(), WendleModel::SaveState::saved);
}

// A kept step corrected while a write of it is still queued is a state the
// file never held: undone to, it waits and is written, rather than passing
// for saved with the uncorrected step in the file.
TEST_F(SavingTest, AKeptStepCorrectedWhileItsWriteIsQueuedIsWrittenWhenUndoneTo) {
    makeLive({board(1)});
    model->setScreen(WendleModel::Screen::board(id(1)));
    std::promise<void> release;
    const QFuture<void> held = holdSaveQueue(release);
    retitle(1, "second");
    time.advance(0.5);  // its write waits behind the held queue
    model->clearLastRecord();
    retitle(1, "third");
    model->updateKeptQuietly(id(1), [](Board& b) {
        if (b.title == "second") b.client = "corrected";
    });
    release.set_value();
    WendleModel::waitForSaveQueue();
    QCoreApplication::sendPostedEvents();  // the write's end, handed back
    EXPECT_TRUE(held.isFinished());
    EXPECT_EQ(liveBoards().front().client, "");

    model->undo();
    EXPECT_EQ(model->board(id(1))->title, "second");
    EXPECT_EQ(model->board(id(1))->client, "corrected");
    EXPECT_EQ(model->saveState(), WendleModel::SaveState::waiting);
    time.advance(0.5);
    WendleModel::waitForSaveQueue();
    EXPECT_EQ(liveBoards().front().client, "corrected");
    EXPECT_TRUE(waitFor([&] { return model->saveState() == WendleModel::SaveState::saved; }));
}

// An undo or redo that changes the boards of another project than its own
// (a board card there that opened the deleted board takes its link back, or
// loses it again) marks that project changed like any edit: it waits for the
// write that holds the change, and the file then holds it. A sub-board undone
// inside its project, and a project undone on Home.
TEST_F(SavingTest, AnUndoMarksEveryProjectItChangesUntilTheFileHoldsIt) {
    for (const OpenedElsewhere& c : OpenedElsewhere::cases()) {
        SCOPED_TRACE(c.name);
        model.reset();
        if (!liveHome.isEmpty()) QDir(liveHome).removeRecursively();
        makeLive(c.boards());
        model->setScreen(c.onHome ? WendleModel::Screen::home() : WendleModel::Screen::board(id(1)));
        const auto written = [&] {
            time.advance(0.5);
            WendleModel::waitForSaveQueue();
            return waitFor([&] { return model->saveState() == WendleModel::SaveState::saved; });
        };
        const auto state = [&](int project) {
            const ProjectDocument* document = model->document(WendleModel::UndoScope::of(id(project)));
            return document ? document->saveState() : WendleModel::SaveState::saved;
        };
        const auto stored = [&]() -> std::optional<QUuid> {
            for (const Board& b : liveBoards())
                if (b.id == id(3)) return b.free[0].link;
            ADD_FAILURE() << "board 3 is not in the store file";
            return std::nullopt;
        };
        const auto goesBackOrForth = [&](const char* step, bool undo, std::optional<QUuid> link) {
            SCOPED_TRACE(step);
            undo ? model->undo() : model->redo();
            EXPECT_EQ(model->board(id(3))->free[0].link, link);
            for (const int project : {1, 3})
                EXPECT_EQ(state(project), WendleModel::SaveState::waiting) << "project " << project;
            ASSERT_TRUE(written());
            EXPECT_EQ(stored(), link);
            for (const int project : {1, 3}) EXPECT_EQ(state(project), WendleModel::SaveState::saved) << "project " << project;
        };

        model->subBoards().deleteBoard(id(c.deleted));
        ASSERT_TRUE(written());
        ASSERT_FALSE(stored());
        goesBackOrForth("undone", true, id(c.deleted));
        goesBackOrForth("redone", false, std::nullopt);
        model->appWillTerminate();
        EXPECT_FALSE(stored());
    }
}

// Going inactive while the save queue is busy: the GUI thread is back at
// once, having written nothing itself, and the change is in the file as soon
// as the queue goes on.
TEST_F(SavingTest, GoingInactiveWaitsOnlyAMomentForABusyQueue) {
    makeLive({board(1)});
    retitle(1, "typed");
    std::promise<void> release;
    const QFuture<void> held = holdSaveQueue(release);

    // The queue is held until the test lets it go, so returning at all shows
    // the wait gave up; the bound (far above the wait's own limit) shows it
    // gave up after a moment rather than a long wait.
    QElapsedTimer took;
    took.start();
    model->appWillResignActive();
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(liveBoards().front().title, "Board 1");
    EXPECT_EQ(model->saveState(), WendleModel::SaveState::waiting);

    release.set_value();
    WendleModel::waitForSaveQueue();
    EXPECT_TRUE(held.isFinished());
    EXPECT_EQ(liveBoards().front().title, "typed");
    EXPECT_TRUE(waitFor([&] { return model->saveState() == WendleModel::SaveState::saved; }));
    time.advance(0.5);  // the delayed save of the change finds nothing to write
    WendleModel::waitForSaveQueue();
    EXPECT_EQ(model->saveState(), WendleModel::SaveState::saved);
}

// Quitting 0.2 s after a change writes at once; the delayed save that wakes
// later writes nothing. Stepping back from the front queues the write at once.
TEST_F(SavingTest, QuittingWritesAtOnceAndTheLateSaveDoesNothing) {
    makeLive({board(1)});
    retitle(1, "typed");
    time.advance(0.2);
    model->appWillTerminate();
    EXPECT_EQ(liveBoards().front().title, "typed");

    QFile::remove(liveHome + "/boards.json");
    time.advance(0.5);
    WendleModel::waitForSaveQueue();
    EXPECT_FALSE(QFileInfo::exists(liveHome + "/boards.json"));

    retitle(1, "stepped back");
    model->appWillResignActive();
    WendleModel::waitForSaveQueue();
    EXPECT_EQ(liveBoards().front().title, "stepped back");
}

// The boards on a drive that stops answering: the quit waits for their write
// a bounded time only, says the change is not saved, and the model goes; once
// the drive answers, the write ends by itself and the file holds it whole.
TEST_F(SavingTest, AQuitWithTheBoardsOnADriveThatStopsAnsweringEndsAndSaysSo) {
    TestVolumes::Volume drive(TestVolumes::Volume::Type::exfat);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString root = makeLiveOn(drive.mountPoint());
    retitle(1, "typed");
    ASSERT_TRUE(flushFileSystemOf(drive.mountPoint().toLocal8Bit().constData()));
    {
        StalledDrive stalled(drive.fuseDaemon(), std::chrono::seconds(30));
        ASSERT_TRUE(stalled.stopped());
        model->appWillTerminate();
        EXPECT_FALSE(stalled.waited()) << "the quit waited for the drive that stopped answering";
        EXPECT_EQ(model->saveState(), WendleModel::SaveState::failed);
        EXPECT_EQ(model->problem(),
                  QStringLiteral("Couldn't save: the disk holding your boards didn't answer in time."));
        model.reset();  // the program's end
        EXPECT_FALSE(stalled.waited()) << "the model's end waited for the drive that stopped answering";
    }
    WendleModel::waitForSaveQueue();
    const std::vector<Board> written = Storage(root, drive.mountPoint()).loadBoards();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.front().title, "typed");
    const QStringList left = QDir(root).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(left.join(u'\n').contains("saving")) << "a half-written file is left: " << left.join(", ").toStdString();
}

// A photo being stored when the drive holding the boards stops answering:
// the quit does not wait for it for ever, deletes nothing, and leaves the
// boards file whole.
TEST_F(SavingTest, AQuitWhileAPhotoIsStoredOnADriveThatStopsAnsweringEnds) {
    TestVolumes::Volume drive(TestVolumes::Volume::Type::exfat);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString root = makeLiveOn(drive.mountPoint());
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString photo = dir.path() + "/photo.jpg";
    ASSERT_TRUE(image.save(photo, "jpeg"));
    ASSERT_TRUE(flushFileSystemOf(drive.mountPoint().toLocal8Bit().constData()));
    {
        StalledDrive stalled(drive.fuseDaemon(), std::chrono::seconds(30));
        ASSERT_TRUE(stalled.stopped());
        ASSERT_TRUE(model->drops().dropURLs({QUrl::fromLocalFile(photo)}, id(1), std::nullopt));
        model->appWillTerminate();
        EXPECT_FALSE(stalled.waited()) << "the quit waited for the drive that stopped answering";
        model.reset();
        EXPECT_FALSE(stalled.waited()) << "the model's end waited for the drive that stopped answering";
    }
    PictureReading::pool().waitForDone();
    WendleModel::waitForSaveQueue();
    const std::vector<Board> written = Storage(root, drive.mountPoint()).loadBoards();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.front().id, id(1));
}

// A picture's copy being read from the drive holding the boards when it stops
// answering: the model's end (the program's) does not wait for the read.
TEST_F(SavingTest, TheModelsEndDoesNotWaitForACopyReadFromADriveThatStoppedAnswering) {
    TestVolumes::Volume drive(TestVolumes::Volume::Type::exfat);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    makeModelOn(drive.mountPoint());
    // Written as a file of its own: the drive's file system takes no stored picture's name
    // without links or a rename that keeps what is there.
    const QString file = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + ".jpg";
    ASSERT_TRUE(QDir().mkpath(store->mediaFolder()));
    QFile written(store->url(file));
    const QByteArray bytes = PictureFiles::encoded(PictureFiles::flat(1600, 1000), "jpg");
    ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write(bytes) == bytes.size());
    written.close();
    BoardPictures& pictures = model->pictures();
    pictures.pixelSize(file, true);
    if (const auto measuring = pictures.measuring(file)) {
        ASSERT_TRUE(waitFor([&] { return measuring->isFinished() && !pictures.measuring(file); }));
    }
    const std::optional<PictureCopy> copy =
        pictures.pictureCopy(MediaItem(id(60), file, 1.6, std::nullopt, false), QSizeF(200, 125));
    ASSERT_TRUE(copy);
    ASSERT_TRUE(flushFileSystemOf(drive.mountPoint().toLocal8Bit().constData()));
    {
        StalledDrive stalled(drive.fuseDaemon(), std::chrono::seconds(30));
        ASSERT_TRUE(stalled.stopped());
        const WendleModel::Task making = pictures.makeCopy(*copy);
        EXPECT_FALSE(making.isFinished());
        model.reset();  // the program's end
        EXPECT_FALSE(stalled.waited()) << "the model's end waited for the drive that stopped answering";
    }
    PictureReading::pool().waitForDone();
    store.reset();
}

// On a real full disk: the reason is shown once while saves keep failing,
// again once saving worked in between; nothing is deleted at quit.
TEST_F(SavingTest, AFullDiskIsSaidOnceAndNothingIsDeletedAtQuit) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    makeModelOn(volume.mountPoint());
    const QString root = volume.mountPoint() + "/veskar wendle";
    const QString unused = store->saveMedia("picture", "jpg");

    QFile filler(volume.mountPoint() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    fillUp(filler);
    retitle(1, "first");
    const std::optional<QString> full = QStringLiteral("Couldn't save: No space left on device.");
    EXPECT_EQ(model->problem(), full);
    EXPECT_TRUE(model->saveFailed());
    model->setProblem(std::nullopt);  // the user dismissed it
    retitle(1, "second");
    EXPECT_EQ(model->problem(), std::nullopt);
    EXPECT_EQ(model->saveState(), WendleModel::SaveState::failed);  // until a save succeeds

    filler.resize(0);
    retitle(1, "third");
    EXPECT_EQ(Storage(root, volume.mountPoint()).loadBoards().front().title, "third");
    EXPECT_EQ(model->saveState(), WendleModel::SaveState::saved);
    filler.seek(0);
    fillUp(filler);
    retitle(1, "fourth");
    EXPECT_EQ(model->problem(), full);

    model->appWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(store->url(unused)));
    filler.close();
    model.reset();
    store.reset();
}

// What quitting deletes: the pictures edits gave up and the ones written this
// run, unless a board, its trash, a board kept unread, the studio logo, a
// saved layout or a layout kept unread uses them; video copies neither a board
// nor a board kept unread names, unless the boards file was set aside at start.
TEST_F(SavingTest, QuittingDeletesOnlyWhatNothingUses) {
    auto earlier = openStore();
    auto picture = [&](Storage& s) { return s.saveMedia("bytes", "jpg"); };
    struct File {
        const char* what;
        QString name;
        bool pending;
        bool kept;
    };
    std::vector<File> files{
        {"given up, unused", picture(*earlier), true, false},
        {"earlier run, never given up", picture(*earlier), false, true},
        {"named by a board kept unread", picture(*earlier), true, true},
        {"the studio logo", picture(*earlier), true, true},
        {"in a saved layout", picture(*earlier), true, true},
        {"in a board's trash", picture(*earlier), true, true},
        {"named by a layout kept unread", picture(*earlier), true, true},
    };
    StudioSettings settings;
    settings.logo = MediaItem(id(50), files[3].name, 1, std::nullopt, false);
    earlier->saveSettings(settings);
    SavedLayout layout;
    layout.id = id(51);
    layout.sections = {BoardSection(id(52), SectionKind::moodboard, "Mood",
                                    {MediaItem(id(53), files[4].name, 1, std::nullopt, false)})};
    earlier->saveLayouts({layout});
    // A layout of another version after it, which this one keeps as it is.
    QByteArray layouts = readFile("layouts.json").trimmed();
    ASSERT_TRUE(layouts.endsWith(']'));
    layouts.chop(1);
    layouts += R"(,{"id":"x","base":"hologram","media":")" + files[6].name.toUtf8() + "\"}]";
    writeFile("layouts.json", layouts);
    const QString source = clipOutside();
    ASSERT_FALSE(source.isEmpty());
    const QString usedVideo = earlier->copyVideo(source, std::int64_t(1) << 40);
    const QString strayVideo = earlier->copyVideo(source, std::int64_t(1) << 40);
    const QString keptVideo = earlier->copyVideo(source, std::int64_t(1) << 40);

    Board b = board(1);
    TrashItem item;
    item.id = id(54);
    item.deleted = time.now;
    item.picture = MediaItem(id(55), files[5].name, 1, std::nullopt, false);
    b.trash = std::vector<TrashItem>{item};
    b.hero = HeroVideo{source, "clip.mov", 1, 1, usedVideo};
    const std::string keptEntry = R"({"id":"x","layout":"hologram","media":")" + files[2].name.toStdString() +
                                  R"(","hero":{"copy":")" + keptVideo.toStdString() + "\"}}";
    writeFile("boards.json", "[" + QByteArray::fromStdString(*JsonKit::dump(b.toJson())) + "," + keptEntry.c_str() + "]");

    WendleModel& m = makeModel();
    files.push_back({"written this run, unused", picture(*store), false, false});
    files.push_back({"written this run, used", picture(*store), false, true});
    m.update(id(1), [&](Board& board) {
        board.sections.push_back(BoardSection(id(56), SectionKind::references, "Refs",
                                              {MediaItem(id(57), files.back().name, 1, std::nullopt, false)}));
    });
    for (const File& f : files)
        if (f.pending) m.removals().add(f.name);
    m.appWillTerminate();
    for (const File& f : files) EXPECT_EQ(QFileInfo::exists(store->url(f.name)), f.kept) << f.what;
    EXPECT_TRUE(m.removals().pending().empty());
    EXPECT_TRUE(QFileInfo::exists(usedVideo));
    EXPECT_FALSE(QFileInfo::exists(strayVideo));
    EXPECT_TRUE(QFileInfo::exists(keptVideo)) << "named by a board kept unread";

    // After a boards file set aside, the boards in memory may not be all: no video copy goes.
    const QString another = store->copyVideo(source, std::int64_t(1) << 40);
    model.reset();
    writeFile("boards.json", "not json");
    makeModel().appWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(another));
}

// A boards file that could not be read is kept as it was for the user, and
// so is what it names, at every later quit too: here the boards came back
// from the backup, and a later run lets go of a picture the kept file also
// holds, beside a video copy only the kept file names. A copy nothing names
// still goes.
TEST_F(SavingTest, QuittingKeepsWhatABoardsFileSetAsideInAnEarlierRunNames) {
    const QString source = clipOutside();
    ASSERT_FALSE(source.isEmpty());
    QString picture, video, stray;
    {
        Storage earlier(folder(), dir.path());
        picture = earlier.saveMedia("bytes", "jpg");
        video = earlier.copyVideo(source, std::int64_t(1) << 40);
        stray = earlier.copyVideo(source, std::int64_t(1) << 40);
    }
    Board backedUp = board(1);
    backedUp.sections.push_back(
        BoardSection(id(56), SectionKind::references, "Refs", {MediaItem(id(57), picture, 1, std::nullopt, false)}));
    Board later = backedUp;
    later.hero = HeroVideo{source, "clip.mov", 1, 1, video};
    writeFile("boards.json.bak", "[" + QByteArray::fromStdString(*JsonKit::dump(backedUp.toJson())) + "]");
    const QByteArray damaged = "[" + QByteArray::fromStdString(*JsonKit::dump(later.toJson()));
    writeFile("boards.json", damaged.chopped(3));

    makeModel().appWillTerminate();
    ASSERT_TRUE(store->loadProblem());
    ASSERT_TRUE(store->loadProblem()->restored);
    model.reset();

    WendleModel& next = makeModel();
    ASSERT_FALSE(store->loadProblem());
    next.update(id(1), [](Board& b) { b.sections.clear(); });
    next.removals().add(picture);
    next.appWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(store->url(picture)));
    EXPECT_TRUE(QFileInfo::exists(video));
    EXPECT_FALSE(QFileInfo::exists(stray));

    // One set aside that cannot be looked in may name anything of an earlier
    // run: only the pictures written this run, which it cannot name, go.
    const QString older = store->saveMedia("bytes", "jpg");
    const QString olderCopy = store->copyVideo(source, std::int64_t(1) << 40);
    model.reset();
    ASSERT_TRUE(QDir().mkdir(folder() + "/boards-unreadable-1.json"));
    WendleModel& third = makeModel();
    const QString fresh = store->saveMedia("bytes", "jpg");
    third.removals().add(older);
    third.appWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(store->url(older)));
    EXPECT_TRUE(QFileInfo::exists(olderCopy));
    EXPECT_FALSE(QFileInfo::exists(store->url(fresh)));
}

// A store reached by another path than the one its boards were saved under
// (the home a link to the same folder): the copies the boards name are the
// same files, and quitting keeps them; a copy no board names still goes.
TEST_F(SavingTest, QuittingKeepsVideoCopiesTheBoardsNameByAnotherPathToTheStore) {
    const QString real = dir.path() + "/real home";
    const QString linked = dir.path() + "/linked home";
    ASSERT_TRUE(QDir().mkpath(real + "/veskar wendle"));
    ASSERT_TRUE(QFile::link(real, linked));
    const QString source = clipOutside();
    ASSERT_FALSE(source.isEmpty());
    QString usedVideo, ownMovie;
    {
        Storage earlier(real + "/veskar wendle", real);
        usedVideo = earlier.copyVideo(source, std::int64_t(1) << 40);
        ownMovie = earlier.copyVideo(source, std::int64_t(1) << 40);
        Board b = board(1);
        b.hero = HeroVideo{source, "clip.mov", 1, 1, usedVideo};
        Board inFolder = board(2);
        // A movie the user keeps in the videos folder itself, named by the real path too.
        inFolder.hero = HeroVideo{ownMovie, "own.mov", 1, 1, std::nullopt};
        earlier.saveBoards({b, inFolder});
    }
    ASSERT_TRUE(usedVideo.startsWith(real + "/veskar wendle/videos/"));
    const QString third = Storage(real + "/veskar wendle", real).copyVideo(source, std::int64_t(1) << 40);

    store = std::make_shared<Storage>(linked + "/veskar wendle", linked);
    model = std::make_unique<WendleModel>(store, setup());
    ASSERT_EQ(model->boards().size(), 2u);
    model->appWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(usedVideo));
    EXPECT_TRUE(QFileInfo::exists(ownMovie));
    EXPECT_FALSE(QFileInfo::exists(third));
}

// A store moved since its boards were saved (a home restored under another
// name, a drive mounted elsewhere): the boards name their copies in the
// folder where the store was, which is no more. Those copies are the same
// files, and quitting keeps them; a copy no board names still goes.
TEST_F(SavingTest, QuittingKeepsVideoCopiesTheBoardsNameWhereTheStoreUsedToBe) {
    const QString source = clipOutside();
    ASSERT_FALSE(source.isEmpty());
    auto earlier = openStore();
    const QString used = earlier->copyVideo(source, std::int64_t(1) << 40);
    const QString stray = earlier->copyVideo(source, std::int64_t(1) << 40);
    const QString before = dir.path() + "/old home/veskar wendle/videos/";
    Board b = board(1);
    b.hero = HeroVideo{source, "clip.mov", 1, 1, before + QFileInfo(used).fileName()};
    earlier->saveBoards({b});
    earlier.reset();

    makeModel().appWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(used));
    EXPECT_FALSE(QFileInfo::exists(stray));
}

// The studio settings are written at each change. When that write fails (here
// on a real full disk) settings.json still names the logo memory has let go:
// quitting keeps that picture, so the logo the file brings back at the next
// start is whole. Once the file no longer names it, it goes.
TEST_F(SavingTest, TheLogoSettingsJsonStillNamesStaysWhenItsWriteFailed) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    WendleModel& m = makeModelOn(volume.mountPoint());
    const QString root = volume.mountPoint() + "/veskar wendle";
    const QString logo = store->saveMedia("logo", "png");
    m.studio().updateSettings([&](StudioSettings& s) { s.logo = MediaItem(id(50), logo, 1, std::nullopt, false); });
    ASSERT_TRUE(waitFor([&] { return !m.writingSettings(); }));
    ASSERT_EQ(m.problem(), std::nullopt);

    QFile filler(volume.mountPoint() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    fillUp(filler);
    m.studio().removeLogo();
    ASSERT_TRUE(waitFor([&] { return !m.writingSettings(); }));
    EXPECT_EQ(m.problem(), QStringLiteral("Couldn't save settings: No space left on device."));
    EXPECT_EQ(m.removals().pending(), std::set<QString>{logo});

    m.appWillTerminate();
    const StudioSettings stored = Storage(root, volume.mountPoint()).loadSettings();
    ASSERT_TRUE(stored.logo);
    EXPECT_EQ(stored.logo->file, logo);
    EXPECT_TRUE(QFileInfo::exists(store->url(logo)));

    // Once a write of the settings without it worked, the logo goes at quit.
    filler.resize(0);
    model.reset();
    store = std::make_shared<Storage>(root, volume.mountPoint());
    model = std::make_unique<WendleModel>(store, setup());
    model->studio().removeLogo();
    ASSERT_TRUE(waitFor([&] { return !model->writingSettings(); }));
    EXPECT_EQ(model->problem(), std::nullopt);
    model->appWillTerminate();
    EXPECT_FALSE(QFileInfo::exists(store->url(logo)));
    filler.close();
    model.reset();
    store.reset();
}
