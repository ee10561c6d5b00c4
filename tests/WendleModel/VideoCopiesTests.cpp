// The boards' videos copied into a real store in the background: one copy for
// a path however many videos have it, recorded without an undo step, a copy
// that does not count made again, files of the store and missing files left
// alone, a full volume refused and tried again, an edit made meanwhile kept,
// quitting during a large copy ending it at once with nothing left behind,
// and a project deleted meanwhile ending the copies only it wanted.
#include "Harness.h"
#include "ModelSupport/HeldVideoCopy.h"
#include "ModelSupport/StalledDrive.h"
#include "Support/TestVolumes.h"
#include "UncachedFile.h"
#include "WendleModel/SubBoards/SubBoards.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

using namespace wendle;
using namespace WendleHarness;

namespace {

HeroVideo heroAt(const QString& path, std::optional<QString> copy = std::nullopt) {
    return HeroVideo{path, QFileInfo(path).fileName(), 12, 16.0 / 9, std::move(copy)};
}

class VideoCopiesTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        QDir().mkpath(dir.filePath("in"));
    }
    QString userFile(const QString& name, const QByteArray& bytes = QByteArray(4096, 'v')) const {
        QFile f(dir.filePath("in/" + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    void open(const std::vector<Board>& boards) {
        storeBoards(boards);
        store = openStore();
        model = std::make_unique<WendleModel>(store, setup());
    }
    // Waits until no copy is claimed or under way.
    bool copiesEnded() const {
        return waitFor([&] { return model->videos().videosBeingCopied().empty(); });
    }
    // Every name in the videos folder, hidden part files too.
    QStringList inVideos() const {
        return QDir(store->videosFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    std::vector<HeroVideo> videosOf(int n) const { return model->board(id(n))->allVideos(); }
};

TEST_F(VideoCopiesTest, OnePathOnTwoBoardsIsCopiedOnceAndRecordedQuietlyOnEvery) {
    const QString take = userFile("take.mov");
    Board one = board(1);
    one.setHeroVideos({heroAt(take), heroAt(take)});
    Board two = board(2);
    FreeCard card(id(21), FreeKind::video, 100, 300);
    card.video = heroAt(take);
    two.free = {card};
    open({one, two});
    const Date editedBefore = model->board(id(1))->edited;

    model->videos().copyVideosIn(std::nullopt);
    EXPECT_EQ(model->videos().videosBeingCopied(), std::set<QString>{take}) << "claimed at once, on the GUI thread";
    ASSERT_TRUE(copiesEnded());
    ASSERT_EQ(inVideos().size(), 1u) << "copied once";
    const QString copy = store->videosFolder() + u'/' + inVideos()[0];
    for (int n : {1, 2})
        for (const HeroVideo& v : videosOf(n)) EXPECT_EQ(v.copy, copy) << n;
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray(4096, 'v'));
    for (int n : {1, 2}) EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::of(id(n))), 0u);
    EXPECT_EQ(model->board(id(1))->edited, editedBefore);
}

// A board opened while the start-up copy still runs claims nothing again; each
// new board page asks for its own videos, the same page again does not.
TEST_F(VideoCopiesTest, ABoardOpenedWhileItsVideoIsCopiedStartsNoSecondCopy) {
    const QString take = userFile("take.mov");
    const QString other = userFile("other.mov");
    Board one = board(1);
    one.setHeroVideos({heroAt(take)});
    Board two = board(2);
    two.setHeroVideos({heroAt(take), heroAt(other)});
    open({one, two});

    model->videos().copyVideosIn(std::nullopt);
    ASSERT_EQ(model->videos().videosBeingCopied().size(), 2u);
    // Nothing can land before the event loop runs: both copies are still going.
    model->setScreen(WendleModel::Screen::board(id(2)));
    EXPECT_EQ(model->videos().videosBeingCopied().size(), 2u);
    ASSERT_TRUE(copiesEnded());
    EXPECT_EQ(inVideos().size(), 2u) << "one copy of each file";

    using Screen = WendleModel::Screen;
    const struct {
        Screen page;
        bool claims;
    } steps[] = {
        {Screen::board(id(2)), false},  // the same board again
        {Screen::home(), false},
        {Screen{Screen::Kind::settings, {}}, false},
        {Screen::board(id(2)), true},  // back from settings
        {Screen::board(id(1)), true},
    };
    for (const auto& step : steps) {
        model->setScreen(step.page);
        EXPECT_EQ(!model->videos().videosBeingCopied().empty(), step.claims);
        ASSERT_TRUE(copiesEnded());
    }
    EXPECT_EQ(inVideos().size(), 2u) << "copies that count are kept, never made again";
    // The page rule leaves the tab alone.
    EXPECT_EQ(model->tab(), WendleModel::BoardTab::board);
}

TEST_F(VideoCopiesTest, OnlyACopyInsideTheVideosFolderCountsAndTheStoresOwnFilesAreNeverCopied) {
    store = openStore();
    QDir().mkpath(store->videosFolder());
    const QString inside = store->videosFolder() + "/kept.mov";
    QFile keptFile(inside);
    ASSERT_TRUE(keptFile.open(QIODevice::WriteOnly));
    keptFile.write("kept");
    keptFile.close();
    const QString outsideCopy = userFile("elsewhere.mov");
    const QString linked = store->videosFolder() + "/linked.mov";
    ASSERT_TRUE(QFile::link(outsideCopy, linked));

    const struct {
        const char* what;
        HeroVideo video;
        bool copiedAgain;
    } cases[] = {
        {"a copy that was deleted", heroAt(userFile("a.mov"), store->videosFolder() + "/gone.mov"), true},
        {"a copy outside the videos folder", heroAt(userFile("b.mov"), outsideCopy), true},
        {"a copy that links out of the videos folder", heroAt(userFile("c.mov"), linked), true},
        {"a copy that counts", heroAt(userFile("d.mov"), inside), false},
        {"a file inside the videos folder", heroAt(inside), false},
        {"a missing file", heroAt(dir.filePath("in/missing.mov")), false},
    };
    Board one = board(1);
    std::vector<HeroVideo> heroes;
    for (const auto& c : cases) heroes.push_back(c.video);
    one.setHeroVideos(heroes);
    open({one});
    const QStringList before = inVideos();

    model->videos().copyVideosIn(std::vector<QUuid>{id(1)});
    ASSERT_TRUE(copiesEnded());
    const std::vector<HeroVideo> after = videosOf(1);
    ASSERT_EQ(after.size(), std::size(cases));
    int made = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        if (cases[i].copiedAgain) {
            ++made;
            ASSERT_TRUE(after[i].copy);
            EXPECT_NE(after[i].copy, cases[i].video.copy);
            EXPECT_EQ(QFileInfo(*after[i].copy).absolutePath(), store->videosFolder());
            EXPECT_TRUE(QFileInfo(*after[i].copy).isFile());
        } else {
            EXPECT_EQ(after[i].copy, cases[i].video.copy) << "nothing recorded";
        }
    }
    EXPECT_EQ(inVideos().size(), static_cast<std::size_t>(before.size() + made));
    EXPECT_TRUE(QFileInfo(outsideCopy).isFile()) << "the user's file is only read";
}

// Cameras number their clips afresh on every card, and a card mounts where
// the last one did: a board's copy of the first card's clip stays its own when
// another board's video, without a copy, has the same path while the second
// card is in, and nothing deletes it at quit.
TEST_F(VideoCopiesTest, ACopyThatCountsStaysWhenAnotherFileTakesItsPath) {
    const QString take = userFile("MVI_0001.MOV", "first card's clip");
    store = openStore();
    const QString own = store->copyVideo(take, std::int64_t(1) << 40);
    userFile("MVI_0001.MOV", "second card's clip");
    Board one = board(1), two = board(2);
    one.setHeroVideos({heroAt(take, own)});
    two.setHeroVideos({heroAt(take)});
    open({one, two});

    model->videos().copyVideosIn(std::nullopt);
    ASSERT_TRUE(copiesEnded());
    EXPECT_EQ(videosOf(1).at(0).copy, own);
    const std::optional<QString> made = videosOf(2).at(0).copy;
    ASSERT_TRUE(made && *made != own);
    const auto contents = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(contents(*made), "second card's clip");
    model->appWillTerminate();
    EXPECT_EQ(contents(own), "first card's clip");
}

// A store reached by another path than the one its boards were saved under
// (the home a link to the same folder): the copy the board names is its own,
// so it plays that copy, not the user's file (gone here), and nothing is
// copied again.
TEST_F(VideoCopiesTest, ACopyNamedByAnotherPathToTheStoreIsPlayedAndNotMadeAgain) {
    const QString real = dir.path() + "/real home";
    const QString linked = dir.path() + "/linked home";
    ASSERT_TRUE(QDir().mkpath(real + "/veskar wendle"));
    ASSERT_TRUE(QFile::link(real, linked));
    const QString take = userFile("take.mov");
    QString copy;
    {
        Storage earlier(real + "/veskar wendle", real);
        copy = earlier.copyVideo(take, std::int64_t(1) << 40);
        Board one = board(1);
        one.setHeroVideos({heroAt(take, copy)});
        earlier.saveBoards({one});
    }
    ASSERT_TRUE(QFile::remove(take));
    store = std::make_shared<Storage>(linked + "/veskar wendle", linked);
    model = std::make_unique<WendleModel>(store, setup());
    const HeroVideo hero = videosOf(1).at(0);
    int found = 0;
    QObject::connect(&model->videos(), &BoardVideos::copiesFound, [&] { ++found; });

    model->videos().copyVideosIn(std::nullopt);
    ASSERT_TRUE(copiesEnded());
    EXPECT_EQ(found, 1);
    EXPECT_EQ(model->videos().videoFile(hero), copy);
    EXPECT_EQ(videosOf(1).at(0).copy, copy) << "the board keeps its words";
    EXPECT_EQ(inVideos().size(), 1u) << "copied once";
}

// The copy needs the file and a gigabyte spare: a 64 MiB store refuses every
// copy, and the next visit to the board tries again.
TEST_F(VideoCopiesTest, ACopyRefusedForSpaceIsTriedAgainOnTheNextVisit) {
    TestVolumes::Volume::Options small;
    small.sizeMiB = 64;
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs, small);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString root = volume.mountPoint() + "/veskar wendle";
    QDir().mkdir(root);
    const QString take = userFile("take.mov");
    Board one = board(1);
    one.setHeroVideos({heroAt(take)});
    Storage(root, volume.mountPoint()).saveBoards({one});
    store = std::make_shared<Storage>(root, volume.mountPoint());
    model = std::make_unique<WendleModel>(store, setup());

    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        model->setScreen(WendleModel::Screen::home());
        model->setScreen(WendleModel::Screen::board(id(1)));
        EXPECT_EQ(model->videos().videosBeingCopied(), std::set<QString>{take});
        ASSERT_TRUE(copiesEnded());
        EXPECT_FALSE(videosOf(1)[0].copy);
        EXPECT_TRUE(inVideos().isEmpty());
    }
}

TEST_F(VideoCopiesTest, ABoardEditedWhileItsCopyRunsKeepsTheEdit) {
    const QString take = userFile("take.mov");
    Board one = board(1);
    one.setHeroVideos({heroAt(take)});
    open({one});
    model->setScreen(WendleModel::Screen::board(id(1)));  // starts its copy
    ASSERT_FALSE(model->videos().videosBeingCopied().empty());
    model->update(id(1), [](Board& b) { b.title = "Renamed while copying"; });
    ASSERT_TRUE(copiesEnded());
    EXPECT_EQ(model->board(id(1))->title, "Renamed while copying");
    ASSERT_TRUE(videosOf(1)[0].copy);
    model->undo();
    EXPECT_NE(model->board(id(1))->title, "Renamed while copying");
    EXPECT_TRUE(videosOf(1)[0].copy) << "the copy is recorded in the undo history too";
}

// A video added and undone before its copy lands comes back with Redo
// played from that copy.
TEST_F(VideoCopiesTest, AVideoUndoneWhileItsCopyRunsComesBackWithTheCopy) {
    const QString take = userFile("take.mov");
    open({board(1)});
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->update(id(1), [&](Board& b) {
        FreeCard card(id(21), FreeKind::video, 100, 300);
        card.video = heroAt(take);
        b.free.push_back(card);
    });
    model->videos().copyVideosIn(std::nullopt);
    ASSERT_FALSE(model->videos().videosBeingCopied().empty());
    // Nothing lands before the event loop runs: the add is undone first.
    model->undo();
    ASSERT_TRUE(videosOf(1).empty());
    ASSERT_TRUE(copiesEnded());
    ASSERT_EQ(inVideos().size(), 1u);
    model->redo();
    ASSERT_EQ(videosOf(1).size(), 1u);
    EXPECT_EQ(videosOf(1)[0].copy, store->videosFolder() + u'/' + inVideos()[0]);
}

// Quitting, either way, during the copy of a 2 GiB file: it ends between two
// chunks, without waiting for the rest, and its part file goes.
TEST_F(VideoCopiesTest, QuittingDuringALargeCopyEndsItAtOnceAndLeavesNoPartFile) {
    const QString large = userFile("large.mov", {});
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(std::int64_t(2) << 30));  // sparse: nothing is written
    }
    Board one = board(1);
    one.setHeroVideos({heroAt(large)});
    open({one});
    for (const bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "the model destroyed" : "the program quits");
        if (!model) model = std::make_unique<WendleModel>(store, setup());
        model->videos().copyVideosIn(std::nullopt);
        ASSERT_TRUE(waitFor([&] { return !inVideos().isEmpty(); })) << "the part file is being written";
        if (destroyed) {
            model.reset();
        } else {
            model->appWillTerminate();
            ASSERT_TRUE(copiesEnded());
            EXPECT_FALSE(videosOf(1)[0].copy);
            model.reset();
        }
        // Neither the part file nor a finished copy: the copy was ended, not
        // waited for.
        EXPECT_TRUE(inVideos().isEmpty()) << inVideos().join(", ").toStdString();
    }
}

// A video on a drive that stops answering in the middle of its copy: the
// model goes (the board closed, the program quitting) without waiting for the
// drive, and once the drive answers again the stopped copy ends by itself
// with nothing left in the store.
TEST_F(VideoCopiesTest, ADriveThatStopsAnsweringMidCopyHoldsUpNothingAndLeavesNothing) {
    TestVolumes::Volume::Options options;
    options.sizeMiB = 320;
    TestVolumes::Volume drive(TestVolumes::Volume::Type::exfat, options);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString take = drive.mountPoint() + "/take.mov";
    ASSERT_TRUE(writeUncachedFile(take, 256));
    Board one = board(1);
    one.setHeroVideos({heroAt(take)});
    open({one});
    model->videos().copyVideosIn(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !inVideos().isEmpty(); })) << "the part file is being written";
    {
        StalledDrive stalled(drive.fuseDaemon(), std::chrono::seconds(30));
        ASSERT_TRUE(stalled.stopped());
        model.reset();
        EXPECT_FALSE(stalled.waited()) << "the model waited for the drive that stopped answering";
    }
    EXPECT_TRUE(waitFor([&] { return inVideos().isEmpty(); })) << inVideos().join(", ").toStdString();
}

// A project deleted while its videos are copied: no board is left to record
// them on, so the copy under way ends between two chunks and those waiting
// are not made; a file another board still plays is copied all the same. The
// copy under way is held after its first chunk until the project has gone.
TEST_F(VideoCopiesTest, DeletingAProjectEndsTheCopiesOnlyItWanted) {
    const QString large = userFile("large.mov", {});
    ASSERT_TRUE(QFile(large).resize(std::int64_t(24) << 20));  // three chunks, sparse
    const QString other = userFile("other.mov");
    const QString shared = userFile("shared.mov");
    Board one = board(1);
    one.setHeroVideos({heroAt(large), heroAt(other), heroAt(shared)});
    Board two = board(2);
    two.setHeroVideos({heroAt(shared)});
    open({one, two});

    HeldVideoCopy held;
    model->videos().copyVideosIn(std::vector<QUuid>{id(1)});
    ASSERT_EQ(model->videos().videosBeingCopied().size(), 3u);
    ASSERT_TRUE(held.reached()) << "the large copy is under way";
    model->subBoards().deleteBoard(id(1));
    ASSERT_FALSE(model->board(id(1)));
    held.release();
    ASSERT_TRUE(copiesEnded());
    ASSERT_EQ(inVideos().size(), 1u) << inVideos().join(", ").toStdString();
    EXPECT_EQ(videosOf(2)[0].copy, store->videosFolder() + u'/' + inVideos()[0]);
    QFile copied(store->videosFolder() + u'/' + inVideos()[0]);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray(4096, 'v'));
}

}  // namespace
