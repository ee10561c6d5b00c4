#include "StoreFixture.h"

#include "../Board/BoardSample.h"
#include "Support/TestVolumes.h"
#include "WendleCore/Store/UserExport.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace wendle;
using namespace StoreFiles;

namespace {

std::vector<Board> boards(int count, int from) {
    std::vector<Board> out;
    for (int i = 0; i < count; ++i) out.push_back(StoreFiles::board(from + i));
    return out;
}

// The hidden names in a folder, but for the lock the store holds its folder by.
QStringList hidden(const QString& folder) { return names(folder).filter(QRegularExpression("^\\.(?!lock$)")); }
std::string hiddenText(const QString& folder) { return hidden(folder).join(", ").toStdString(); }

}  // namespace

TEST(StorageOnAFullDisk, NothingPartialIsLeftAndTheOldBoardsStay) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs, {.name = "WENDLE_FULL", .sizeMiB = 4});
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason();
    const QString mount = volume.mountPoint();
    auto seal = std::make_shared<PasswordSeal>(QByteArray(32, 'k'));
    Storage store(mount + "/veskar wendle", mount, seal);
    store.saveBoards(boards(3, 1));
    const QByteArray before = read(store.root() + "/boards.json");
    store.ensureFolder(store.videosFolder());
    TestVolumes::fill(mount + "/filler");

    EXPECT_THROW(store.saveBoards(boards(400, 1)), std::system_error);
    EXPECT_EQ(read(store.root() + "/boards.json"), before);

    const QByteArray big(1 << 20, 'p');
    EXPECT_THROW(store.saveMedia(big, "jpg"), std::system_error);
    auto in = store.receivePicture(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF.jpg"));
    ASSERT_TRUE(in);
    EXPECT_THROW(in->append(big), std::system_error);
    EXPECT_FALSE(in->finish(big.size()));
    EXPECT_THROW(UserExport::savePDF(big, QUrl::fromLocalFile(mount + "/export.pdf")), std::system_error);

    // The spare room is measured on the store's own volume.
    write(mount + "/../clip.mov", "0123456789");
    try {
        store.copyVideo(mount + "/../clip.mov");
        ADD_FAILURE() << "copied onto a full volume";
    } catch (const Storage::VideoCopyProblem& p) {
        EXPECT_EQ(p, Storage::VideoCopyProblem(Storage::VideoCopyProblem::Kind::noSpace, 10 + Storage::videoSpare));
    }

    EXPECT_EQ(names(store.root()), (QStringList{".lock", "boards.json", "media", "videos"}));
    EXPECT_TRUE(names(store.mediaFolder()).isEmpty());
    EXPECT_TRUE(names(store.videosFolder()).isEmpty());
    EXPECT_EQ(names(mount), (QStringList{"filler", "veskar wendle"}));
    ::unlink(QFile::encodeName(mount + "/../clip.mov").constData());
}

// Room the volume seemed to have (another program took it meanwhile, a quota
// the volume's free count does not show) runs out while the video is written:
// said as no room, as a volume with too little room is, never as a video that
// could not be read.
TEST(StorageOnAFullDisk, AVideoCopyThatRunsOutOfRoomWhileWrittenSaysSo) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs, {.name = "WENDLE_TIGHT", .sizeMiB = 4});
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason();
    const QString mount = volume.mountPoint();
    Storage store(mount + "/veskar wendle", mount, std::make_shared<PasswordSeal>(QByteArray(32, 'k')));
    const QString clip = mount + "/../clip.mov";
    const QByteArray movie(6 << 20, 'm');
    write(clip, movie);
    try {
        store.copyVideo(clip, std::int64_t{1} << 40);
        ADD_FAILURE() << "a copy larger than the volume was made";
    } catch (const Storage::VideoCopyProblem& p) {
        EXPECT_EQ(p, Storage::VideoCopyProblem(Storage::VideoCopyProblem::Kind::noSpace, movie.size() + Storage::videoSpare));
    }
    EXPECT_TRUE(names(store.videosFolder()).isEmpty());
    ::unlink(QFile::encodeName(clip).constData());
}

// A store whose volume turned read-only: every new file is refused with the
// system's own reason, which is what the user reads, never as a file that
// would have gone outside the store's folder.
TEST(StorageOnAReadOnlyDisk, NewFilesAreRefusedForWhatTheyAre) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs, {.name = "WENDLE_LOCKED", .sizeMiB = 4});
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason();
    const QString mount = volume.mountPoint();
    Storage store(mount + "/veskar wendle", mount, std::make_shared<PasswordSeal>(QByteArray(32, 'k')));
    store.ensureFolder(store.videosFolder());
    store.saveBoards({board(1)});
    const QByteArray saved = read(store.root() + "/boards.json");
    const QString clip = mount + "/../clip.mov";
    write(clip, "0123456789");
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(mount).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << strerror(errno);

    const auto refusedAsReadOnly = [](const auto& make, const char* what) {
        try {
            make();
            ADD_FAILURE() << what << ": made on a read-only volume";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::errc::read_only_file_system) << what << ": " << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": refused as " << e.what();
        }
    };
    refusedAsReadOnly([&] { store.receivePicture(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF.jpg")); },
                      "a received picture");
    refusedAsReadOnly([&] { store.receiveVideo(QStringLiteral("mov")); }, "a received video");
    refusedAsReadOnly([&] { store.saveMedia("picture", "jpg"); }, "a stored picture");
    refusedAsReadOnly([&] { store.saveBoards({board(2)}); }, "the boards");
    EXPECT_EQ(read(store.root() + "/boards.json"), saved);
    refusedAsReadOnly([&] { UserExport::savePDF("%PDF-1.7 a", QUrl::fromLocalFile(mount + "/Board.pdf")); },
                      "an exported PDF");
    EXPECT_EQ(names(mount), QStringList{"veskar wendle"});
    try {
        store.copyVideo(clip, std::int64_t{1} << 40);
        ADD_FAILURE() << "a video copied onto a read-only volume";
    } catch (const Storage::VideoCopyProblem& p) {
        EXPECT_EQ(p.kind, Storage::VideoCopyProblem::Kind::unreadable);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "a video copy refused as " << e.what();
    }
    ::unlink(QFile::encodeName(clip).constData());
}

// A damaged boards file found while the disk is full: the boards restored from
// the backup cannot be written in its place. Nothing saved in that run, the
// next start must find them again, never an empty store that a save would then
// make the backup of.
TEST(StorageOnAFullDisk, BoardsRestoredButNotWrittenAreRestoredAgainAtTheNextStart) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs, {.name = "WENDLE_RESTORE", .sizeMiB = 4});
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason();
    const QString mount = volume.mountPoint();
    const QString root = mount + "/veskar wendle";
    auto seal = std::make_shared<PasswordSeal>(QByteArray(32, 'k'));
    ASSERT_TRUE(QDir().mkdir(root));
    const QByteArray good = QByteArray::fromStdString("[" + *JsonKit::dump(board(1).toJson()) + "]");
    write(root + "/boards.json.bak", good);
    write(root + "/boards.json", "[{\"id\"");
    TestVolumes::fill(mount + "/filler");

    QString firstAside;
    {
        Storage store(root, mount, seal);
        EXPECT_EQ(store.loadBoards(), std::vector<Board>{board(1)});
        ASSERT_TRUE(store.loadProblem());
        EXPECT_TRUE(store.loadProblem()->restored);
        firstAside = store.loadProblem()->name;
        EXPECT_EQ(read(root + u'/' + firstAside), "[{\"id\"");
    }
    ASSERT_EQ(::unlink(QFile::encodeName(mount + "/filler").constData()), 0);
    // Started again in a later second (the set-aside name of this one is free).
    const QString earlier = QStringLiteral("boards-unreadable-1.json");
    ASSERT_TRUE(QFile::rename(root + u'/' + firstAside, root + u'/' + earlier));

    // Once there is room, the boards come back as before.
    Storage next(root, mount, seal);
    const std::vector<Board> loaded = next.loadBoards();
    EXPECT_EQ(loaded, std::vector<Board>{board(1)});
    ASSERT_TRUE(next.loadProblem());
    EXPECT_EQ(next.loadProblem()->kind, Storage::LoadProblem::Kind::fileSetAside);
    EXPECT_TRUE(next.loadProblem()->restored);
    EXPECT_EQ(read(root + u'/' + earlier), "[{\"id\"");
    EXPECT_EQ(read(root + "/boards.json"), good);
}

// A start that dies once it has set a damaged boards file aside and before the
// boards restored from the backup are written (here at the first byte it
// writes, by the file size limit): the next start restores them again, where an
// empty place would read as no boards at all.
TEST_F(StoreTest, AStartKilledBeforeTheRestoredBoardsAreWrittenRestoresThemAgain) {
    const QByteArray good = QByteArray::fromStdString("[" + *JsonKit::dump(board(1).toJson()) + "]");
    write(at("boards.json.bak"), good);
    write(at("boards.json"), "[{\"id\"");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const struct rlimit oneByte{1, 1};
        if (::setrlimit(RLIMIT_FSIZE, &oneByte) != 0) ::_exit(1);
        Storage store(rootPath, parent, seal);
        store.loadBoards();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the start was to die at its first write";
    const QStringList aside = QDir(rootPath).entryList({"boards-unreadable-*.json"});
    ASSERT_EQ(aside.size(), 1) << "the start was to die after setting the damage aside";
    // Started again in a later second (the set-aside name of this one is free).
    ASSERT_TRUE(QFile::rename(at(aside[0]), at("boards-unreadable-1.json")));

    auto store = open();
    EXPECT_EQ(store->loadBoards(), std::vector<Board>{board(1)});
    ASSERT_TRUE(store->loadProblem());
    EXPECT_TRUE(store->loadProblem()->restored);
    EXPECT_EQ(read(at("boards.json")), good);
    EXPECT_EQ(read(at(store->loadProblem()->name)), "[{\"id\"");
    EXPECT_EQ(read(at("boards-unreadable-1.json")), "[{\"id\"");
}

TEST_F(StoreTest, AWriterKilledAnywhereLeavesTheOldBoardsOrTheNewAndNothingHiddenOnceReopened) {
    const std::vector<Board> a = boards(40, 1);
    const std::vector<Board> b = boards(80, 1000);
    StudioSettings settings;
    settings.studioName = QStringLiteral("Studio");
    const QByteArray picture(200'000, 'p');
    // The child saves the boards, the settings and a picture in turn; one such round's time sets the range.
    auto saveAll = [&](Storage& store, int i) {
        store.saveBoards(i % 2 ? a : b);
        store.saveSettings(settings);
        store.saveMedia(picture, "jpg");
    };
    const auto t0 = std::chrono::steady_clock::now();
    saveAll(*open(), 0);
    saveAll(*open(), 1);
    const auto oneRound = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) / 2;
    std::mt19937 random(7);
    std::uniform_int_distribution<long> pause(0, oneRound.count());
    int sawA = 0, sawB = 0, leftBehind = 0;
    for (int round = 0; round < 36; ++round) {
        // The child tells each finished round: the kill lands after 0 to 3 of them, anywhere in the next.
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            Storage store(rootPath, parent, seal);
            for (int i = 0;; ++i) {
                saveAll(store, i);
                if (::write(done[1], "s", 1) != 1) ::_exit(1);
            }
        }
        ::close(done[1]);
        char note = 0;
        for (int saves = 0; saves < round % 4; ++saves) ASSERT_EQ(::read(done[0], &note, 1), 1);
        ::usleep(static_cast<useconds_t>(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(done[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        leftBehind += hidden(rootPath).size() + hidden(rootPath + "/media").size() > 0;

        auto store = open();
        EXPECT_EQ(hiddenText(rootPath), "") << "round " << round;
        EXPECT_EQ(hiddenText(rootPath + "/media"), "") << "round " << round;
        const std::vector<Board> loaded = store->loadBoards();
        EXPECT_EQ(store->loadProblem(), std::nullopt);
        EXPECT_TRUE(loaded == a || loaded == b) << "round " << round << ": " << loaded.size() << " boards";
        EXPECT_EQ(store->loadSettings(), settings);
        EXPECT_TRUE(store->setAside().empty());
        sawA += loaded == a;
        sawB += loaded == b;
    }
    // Both lists were seen and hidden files were left by some kills, so the kills did fall among the saves.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
    EXPECT_GT(leftBehind, 0);
}

TEST_F(StoreTest, OpeningSweepsOnlyTheStoresOwnHiddenFilesAndNoneAWriterHolds) {
    QDir().mkdir(at("media"));
    QDir().mkdir(at("share-cache"));
    const QString webPicture = QString(64, u'a') + ".jpg";
    const QStringList ours{".boards.json.saving-0123456789ab", ".settings.json.saving-abcdef012345",
                           "media/.6F9619FF-8B86-D011-B42D-00C04FC964FF.jpg.part-00ff00ff00ff",
                           "share-cache/." + webPicture + ".part-0123456789ab"};
    // The web copies' maker names its unfinished files its own way, and prunes them itself.
    const QStringList others{".notes", ".boards.json.saving-0123456789AB", ".saving-0123456789ab",
                             "media/.x.jpg.part-0123", "share-cache/.x.mp4.00ff00ff00ff00ff.part"};
    for (const QString& name : ours + others) write(at(name), "partial");
    QDir().mkdir(at(".layouts.json.saving-0123456789ab"));  // not a file of ours: left alone
    auto store = open();
    for (const QString& name : ours) EXPECT_FALSE(exists(at(name))) << name.toStdString();
    for (const QString& name : others) EXPECT_TRUE(exists(at(name))) << name.toStdString();
    EXPECT_TRUE(exists(at(".layouts.json.saving-0123456789ab")));

    // A picture being received holds the store: a second opening meanwhile removes nothing of it.
    auto in = store->receivePicture(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF.png"));
    ASSERT_TRUE(in);
    in->append("first half ");
    write(at(ours[0]), "partial");
    const std::string receiving = hiddenText(at("media"));
    ASSERT_EQ(hidden(at("media")).size(), 2);  // the user's and the one being received
    auto meanwhile = open();
    EXPECT_EQ(hiddenText(at("media")), receiving);
    EXPECT_TRUE(exists(at(ours[0])));
    in->append("second half");
    EXPECT_TRUE(in->finish(22));
    EXPECT_EQ(store->mediaData(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF.png")), "first half second half");
    // Once it is done, the next opening sweeps again.
    open();
    EXPECT_FALSE(exists(at(ours[0])));
}

// A disk that takes the writes and then cannot keep them (here an ext4 volume
// whose image runs out of room on the tmpfs under it) tells of the loss once,
// to whichever wait or sync asks first: the piece then being appended fails,
// the file goes, and it is never taken as whole.
TEST(StorageOnAFailingDisk, AReceivedFileTheDiskLosesIsRefused) {
    TestVolumes::Volume under(TestVolumes::Volume::Type::tmpfs, {.name = "WENDLE_UNDER", .sizeMiB = 24});
    if (!under.ok()) GTEST_SKIP() << under.skipReason();
    TestVolumes::Volume disk(TestVolumes::Volume::Type::ext4,
                             {.name = "WENDLE_LOSING", .sizeMiB = 256, .imageIn = under.mountPoint()});
    if (!disk.ok()) GTEST_SKIP() << disk.skipReason();
    const QString mount = disk.mountPoint();
    Storage store(mount + "/veskar wendle", mount, std::make_shared<PasswordSeal>(QByteArray(32, 'k')));
    auto in = store.receiveVideo(QStringLiteral("mov"));
    const QByteArray piece(8 << 20, 'v');
    bool refused = false;
    for (int i = 0; i < 12 && !refused; ++i) {
        try {
            in->append(piece);  // more than the tmpfs holds, and past the stretch between two syncs
        } catch (const std::system_error&) {
            refused = true;
        }
    }
    EXPECT_TRUE(refused) << "the disk's loss went unheard";
    EXPECT_FALSE(in->finish(in->written())) << "a file the disk lost was taken as whole";
    in.reset();
    // Removing it may fail too on a disk in this state: nothing stands under a final name.
    EXPECT_EQ(names(store.videosFolder()), hidden(store.videosFolder()));
}

TEST_F(StoreTest, SavesOnOneThreadWhilePicturesArriveOnOthers) {
    auto store = open();
    std::atomic<bool> failed{false};
    std::vector<QString> stored[2];
    std::thread saver([&] {
        try {
            for (int i = 0; i < 40; ++i) store->saveBoards(boards(1 + i % 5, 1));
        } catch (...) {
            failed = true;
        }
    });
    std::thread pictures[2];
    for (int t = 0; t < 2; ++t) {
        pictures[t] = std::thread([&, t] {
            try {
                for (int i = 0; i < 30; ++i) {
                    stored[t].push_back(store->saveMedia(QByteArray(100, char('a' + t)), "jpg"));
                    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + ".png";
                    auto in = store->receivePicture(name);
                    in->append(QByteArray(50, 'r'));
                    if (!in->finish(50)) failed = true;
                    stored[t].push_back(name);
                }
            } catch (...) {
                failed = true;
            }
        });
    }
    saver.join();
    for (auto& t : pictures) t.join();
    ASSERT_FALSE(failed);
    std::set<QString> all(stored[0].begin(), stored[0].end());
    all.insert(stored[1].begin(), stored[1].end());
    EXPECT_EQ(all.size(), 120u);
    EXPECT_EQ(store->savedThisSession(), all);
    EXPECT_EQ(names(store->mediaFolder()).size(), 120);
    EXPECT_EQ(open()->loadBoards(), boards(5, 1));  // the last save: 1 + 39 % 5 boards
}
