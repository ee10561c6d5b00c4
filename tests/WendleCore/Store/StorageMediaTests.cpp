#include "StoreFixture.h"

#include "Support/ChangeInPlace.h"
#include "Support/LogCatcher.h"
#include "WendleCore/Store/VideoCopyRead.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <sys/stat.h>

using namespace wendle;
using namespace StoreFiles;
using StorageProblemKind = Storage::Problem::Kind;

namespace {

const QString kUuid = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");

template <class F>
std::optional<Storage::Problem> mediaProblemOf(F&& f) {
    try {
        f();
    } catch (const Storage::Problem& p) {
        return p;
    }
    return std::nullopt;
}

template <class F>
std::optional<Storage::VideoCopyProblem> videoProblemOf(F&& f) {
    try {
        f();
    } catch (const Storage::VideoCopyProblem& p) {
        return p;
    }
    return std::nullopt;
}

}  // namespace

TEST_F(StoreTest, StoredPicturesGetFreshNamesAndCleanExtensions) {
    auto store = open();
    const std::vector<std::pair<QString, QString>> cases{
        {"PNG", "png"}, {"", "jpg"}, {"123", "jpg"}, {"mp4", "mp"}, {"tar.gz", "targz"}, {"JPÉG", "jpég"}};
    std::set<QString> names;
    for (const auto& [ext, want] : cases) {
        const QString name = store->saveMedia("bytes " + ext.toUtf8(), ext);
        EXPECT_TRUE(name.endsWith(u'.' + want)) << name.toStdString();
        EXPECT_TRUE(Storage::isMediaName(name) || want.size() > 8) << name.toStdString();
        EXPECT_EQ(store->mediaData(name), "bytes " + ext.toUtf8());
        EXPECT_EQ(store->url(QStringLiteral("../x/") + name), store->mediaFolder() + u'/' + name);
        names.insert(name);
    }
    EXPECT_EQ(store->savedThisSession(), names);
    EXPECT_EQ(open()->savedThisSession(), std::set<QString>{});
}

TEST_F(StoreTest, RemovingMediaStaysInTheMediaFolder) {
    auto store = open();
    write(store->mediaFolder() + "/b.jpg", "b");
    write(rootPath + "/boards.json", "[]");
    store->removeMedia(QStringLiteral("a/b.jpg"));
    EXPECT_FALSE(exists(store->mediaFolder() + "/b.jpg"));
    EXPECT_NO_THROW(store->removeMedia(QStringLiteral("gone.jpg")));
    EXPECT_EQ(mediaProblemOf([&] { store->removeMedia(QStringLiteral(".")); }),
              Storage::Problem(StorageProblemKind::outsideFolder, store->mediaFolder()));
    EXPECT_EQ(mediaProblemOf([&] { store->removeMedia(QStringLiteral("..")); }),
              Storage::Problem(StorageProblemKind::outsideFolder, rootPath));
    EXPECT_TRUE(exists(rootPath + "/boards.json"));
    EXPECT_EQ(store->mediaData(QStringLiteral("..")), std::nullopt);
}

TEST_F(StoreTest, VideoCopyKeepsTheSpareRoomAndTheExtension) {
    QTemporaryDir src;
    write(src.path() + "/clip.MP4", "0123456789");
    write(src.path() + "/plain", "abc");
    write(src.path() + "/long.abcdefghij", "x");
    auto store = open();

    const std::int64_t need = 10 + Storage::videoSpare;
    EXPECT_EQ(videoProblemOf([&] { store->copyVideo(src.path() + "/clip.MP4", need - 1); }),
              Storage::VideoCopyProblem(Storage::VideoCopyProblem::Kind::noSpace, need));
    EXPECT_TRUE(store->videoCopies().isEmpty());

    const QString copy = store->copyVideo(src.path() + "/clip.MP4", need);
    EXPECT_TRUE(copy.startsWith(store->videosFolder() + u'/'));
    EXPECT_TRUE(copy.endsWith(".mp4"));
    EXPECT_EQ(read(copy), "0123456789");
    EXPECT_EQ(store->videoCopySize(copy), 10);
    EXPECT_TRUE(store->copyVideo(src.path() + "/plain", need).endsWith(".mov"));
    EXPECT_TRUE(store->copyVideo(src.path() + "/long.abcdefghij", need).endsWith(".abcdefghij"));
    EXPECT_EQ(store->videoCopies().size(), 3);  // and no hidden part left

    store->removeVideoCopy(copy);
    EXPECT_FALSE(exists(copy));
    EXPECT_NO_THROW(store->removeVideoCopy(copy));
    EXPECT_EQ(mediaProblemOf([&] { store->removeVideoCopy(store->videosFolder()); }),
              Storage::Problem(StorageProblemKind::outsideFolder, store->videosFolder()));
    EXPECT_EQ(mediaProblemOf([&] { store->removeVideoCopy(store->mediaFolder() + "/x.mov"); }),
              Storage::Problem(StorageProblemKind::outsideFolder, store->mediaFolder() + "/x.mov"));
    EXPECT_EQ(store->videoCopySize(store->mediaFolder() + "/x.mov"), std::nullopt);
}

// A film named with a dot and a long tail and no extension of its own (as a
// download or an export may be): the tail is no extension, and the copy's
// name, with its part name while written, still fits a file name.
TEST_F(StoreTest, AVideoWithALongTailAfterItsLastDotIsCopied) {
    QTemporaryDir src;
    const QString name = "Day 3." + QString(70, QChar(0x64AE));  // 210 bytes of letters after the dot
    ASSERT_LE(QFile::encodeName(name).size(), 255);
    write(src.path() + u'/' + name, "0123456789");
    auto store = open();

    const QString copy = store->copyVideo(src.path() + u'/' + name, 1LL << 60);
    EXPECT_EQ(read(copy), "0123456789");
    EXPECT_EQ(store->videoCopies(), QStringList{copy});
}

// A stop asked for between two chunks: the part written so far goes, and the
// copy says it was stopped; a flag left unset copies as before.
TEST_F(StoreTest, AStoppedVideoCopyLeavesNothing) {
    QTemporaryDir src;
    const QString big = src.path() + "/big.mov";
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(std::int64_t(40) << 20));  // five chunks, sparse
    }
    auto store = open();
    std::atomic<bool> stop{true};
    EXPECT_EQ(videoProblemOf([&] { store->copyVideo(big, 1LL << 60, &stop); }),
              Storage::VideoCopyProblem(Storage::VideoCopyProblem::Kind::stopped));
    EXPECT_TRUE(names(store->videosFolder()).isEmpty()) << "no part file is left";
    stop = false;
    const QString copy = store->copyVideo(big, 1LL << 60, &stop);
    EXPECT_EQ(store->videoCopySize(copy), std::int64_t(40) << 20);
    EXPECT_EQ(names(store->videosFolder()), QStringList{QFileInfo(copy).fileName()});
}

// The user's file changed while its copy was read (after the first chunk, so
// that part of the copy holds the file as it was before): no copy is made of
// a file that was not the same from the first byte to the last, and nothing
// is left in the videos folder. An unchanged file is copied as before.
TEST_F(StoreTest, AVideoChangedWhileItIsCopiedGivesNoCopy) {
    QTemporaryDir src;
    const QString clip = src.path() + "/clip.mov";
    const auto fresh = [&] {
        QFile f(clip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(f.resize(std::int64_t(24) << 20));  // three chunks, sparse
    };
    const struct {
        const char* change;
        std::function<bool()> make;
    } rows[] = {
        {"a byte already copied, its times put back", [&] { return changeInPlace(clip, 0); }},
        {"a byte still to come, its times put back", [&] { return changeInPlace(clip, std::int64_t(20) << 20); }},
        {"cut short", [&] { return QFile(clip).resize(std::int64_t(12) << 20); }},
        {"grown", [&] { return QFile(clip).resize(std::int64_t(30) << 20); }},
    };
    auto store = open();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.change);
        fresh();
        const QStringList before = names(store->videosFolder());
        bool changed = false;
        setVideoCopyRead([&](std::int64_t copied) {
            if (copied == std::int64_t(8) << 20) changed = row.make();
        });
        EXPECT_EQ(videoProblemOf([&] { store->copyVideo(clip, 1LL << 60); }),
                  Storage::VideoCopyProblem(Storage::VideoCopyProblem::Kind::unreadable));
        setVideoCopyRead(nullptr);
        EXPECT_TRUE(changed) << "the change was made mid-copy";
        EXPECT_EQ(names(store->videosFolder()), before) << "neither a copy nor its part file";
    }
    fresh();
    const QString copy = store->copyVideo(clip, 1LL << 60);
    EXPECT_EQ(store->videoCopySize(copy), std::int64_t(24) << 20);
}

TEST_F(StoreTest, UnreadableVideoLeavesNothing) {
    auto store = open();
    EXPECT_EQ(videoProblemOf([&] { store->copyVideo(parent + "/missing.mov"); }),
              Storage::VideoCopyProblem(Storage::VideoCopyProblem::Kind::unreadable));
    EXPECT_FALSE(exists(store->videosFolder()));  // refused before the folder is made
    // A folder has a size but cannot be read as a file.
    EXPECT_EQ(videoProblemOf([&] { store->copyVideo(store->mediaFolder(), 1LL << 60); }),
              Storage::VideoCopyProblem(Storage::VideoCopyProblem::Kind::unreadable));
    EXPECT_TRUE(names(store->videosFolder()).isEmpty());
}

TEST_F(StoreTest, ReceivedFileHasItsNameOnlyWhenComplete) {
    auto store = open();
    const QString name = kUuid + ".jpg";
    auto in = store->receivePicture(name);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->url(), store->mediaFolder() + u'/' + name);
    in->append("01234");
    in->append("56789");
    EXPECT_EQ(in->written(), 10);
    EXPECT_FALSE(exists(in->url()));  // a partial file never stands under the final name
    EXPECT_TRUE(in->finish(10));
    EXPECT_EQ(read(store->mediaFolder() + u'/' + name), "0123456789");
    EXPECT_EQ(store->savedThisSession(), std::set<QString>{name});
    EXPECT_EQ(store->receivePicture(name), nullptr);  // already stored

    // Short, cancelled or dropped: nothing is left at all.
    const QString other = kUuid.toLower() + ".png";
    auto shortFile = store->receivePicture(other);
    shortFile->append("0123456789");
    EXPECT_FALSE(shortFile->finish(11));
    store->receivePicture(other)->cancel();
    { auto dropped = store->receivePicture(other); dropped->append("abc"); }
    auto video = store->receiveVideo(QStringLiteral("ABCDEFGHIJ"));
    EXPECT_TRUE(video->url().endsWith(".abcdefgh"));
    video->append("v");
    video.reset();
    EXPECT_EQ(names(store->mediaFolder()), QStringList{name});
    EXPECT_TRUE(names(store->videosFolder()).isEmpty());
    auto empty = store->receiveVideo(QString());
    EXPECT_TRUE(empty->url().endsWith(".mov"));
    EXPECT_TRUE(empty->finish(0));
    EXPECT_EQ(store->videoCopies(), QStringList{empty->url()});
}

// Only finished copies are listed: one still being made or received stands
// under a hidden name, and a sweep of the copies no board names must never
// take it from under its writer.
TEST_F(StoreTest, VideoCopiesListsOnlyFinishedCopies) {
    auto store = open();
    auto in = store->receiveVideo(QStringLiteral("mov"));
    in->append("abc");
    ASSERT_EQ(names(store->videosFolder()).size(), 1);  // the hidden part
    EXPECT_TRUE(store->videoCopies().isEmpty());
    ASSERT_TRUE(in->finish(3));
    EXPECT_EQ(store->videoCopies(), QStringList{in->url()});
}

// A videos folder that cannot be listed is no copies, and said so; a missing one is no copies.
TEST_F(StoreTest, VideoFolderThatCannotBeListedIsLogged) {
    auto store = open();
    {
        LogCatcher log;
        EXPECT_TRUE(store->videoCopies().isEmpty());
        EXPECT_EQ(log.count(QStringLiteral("wendle.store"), QtWarningMsg), 0);
    }
    QTemporaryDir elsewhere;
    write(elsewhere.path() + "/clip.mov", "v");
    ASSERT_TRUE(QFile::link(elsewhere.path(), store->videosFolder()));
    LogCatcher log;
    EXPECT_TRUE(store->videoCopies().isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("wendle.store"), QtWarningMsg, QStringLiteral("video copies")), 1);
}

// A copy's size that cannot be read is no size, and said so; a copy that is
// not there, or a path outside the store (the other computer's, in a package
// brought here), is no size and nothing to say.
TEST_F(StoreTest, VideoCopySizeThatCannotBeReadIsLogged) {
    auto store = open();
    const QString copy = store->videosFolder() + "/clip.mov";
    {
        LogCatcher log;
        EXPECT_EQ(store->videoCopySize(copy), std::nullopt);
        ASSERT_TRUE(QDir().mkdir(store->videosFolder()));
        EXPECT_EQ(store->videoCopySize(copy), std::nullopt);
        QTemporaryDir otherRoot;
        ASSERT_TRUE(QDir().mkpath(otherRoot.path() + "/videos"));
        write(otherRoot.path() + "/videos/clip.mov", "v");
        for (const QString& outside : {otherRoot.path() + "/videos/clip.mov", store->videosFolder() + "/../../x/clip.mov",
                                       QStringLiteral("videos/clip.mov")})
            EXPECT_EQ(store->videoCopySize(outside), std::nullopt) << outside.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("wendle.store"), QtWarningMsg), 0);
    }
    QTemporaryDir elsewhere;
    write(elsewhere.path() + "/clip.mov", "v");
    ASSERT_TRUE(QDir(store->videosFolder()).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), store->videosFolder()));
    LogCatcher log;
    EXPECT_EQ(store->videoCopySize(copy), std::nullopt);
    EXPECT_EQ(log.count(QStringLiteral("wendle.store"), QtWarningMsg, QStringLiteral("video copy")), 1);
}

// A large file passes through a few pieces of memory: its pages leave the
// cache as they reach the disk, and it is synced every stretch while more
// arrives. Every byte still lands where it belongs, and a file one byte short
// is refused at the end whatever was synced before.
TEST_F(StoreTest, ReceivedLargeFileIsWholeAcrossItsSyncs) {
    auto store = open();
    constexpr qint64 piece = 8LL << 20;
    constexpr int pieces = 9;  // past the stretch between two syncs
    QCryptographicHash sent(QCryptographicHash::Sha256);
    auto in = store->receiveVideo(QStringLiteral("mov"));
    auto refused = store->receiveVideo(QStringLiteral("mov"));
    QByteArray bytes(piece, Qt::Uninitialized);
    for (int i = 0; i < pieces; ++i) {
        bytes.fill(char('a' + i));
        bytes[i] = 'x';  // no two pieces alike, nor two of their pages
        in->append(bytes);
        refused->append(bytes);
        sent.addData(bytes);
    }
    EXPECT_EQ(in->written(), pieces * piece);
    ASSERT_TRUE(in->finish(pieces * piece));
    QFile got(in->url());
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    QCryptographicHash back(QCryptographicHash::Sha256);
    ASSERT_TRUE(back.addData(&got));
    EXPECT_EQ(back.result(), sent.result());
    EXPECT_FALSE(refused->finish(pieces * piece + 1));
    EXPECT_EQ(store->videoCopies(), QStringList{in->url()});
}

TEST(StorageNames, ReceivedPictureNames) {
    const std::vector<std::pair<QString, bool>> cases{
        {kUuid + ".jpg", true},
        {kUuid.toLower() + ".HEIC", true},
        {kUuid + ".abcdefgh", true},
        {kUuid + ".jpég", true},
        {kUuid + ".abcdefghi", false},
        {kUuid + ".", false},
        {kUuid, false},
        {kUuid + ".tar.gz", false},
        {kUuid + ".j-g", false},
        {"../" + kUuid + ".jpg", false},
        {"{" + kUuid + "}.jpg", false},
        {"picture.jpg", false},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(Storage::isMediaName(name), ok) << name.toStdString();
}

TEST_F(StoreTest, ReceivingRefusesNamesFromElsewhere) {
    auto store = open();
    for (const QString& name : {QStringLiteral("x.jpg"), kUuid, "../" + kUuid + ".jpg"})
        EXPECT_EQ(mediaProblemOf([&] { store->receivePicture(name); }), Storage::Problem(StorageProblemKind::outsideFolder, name));
    EXPECT_TRUE(names(store->mediaFolder()).isEmpty());
}

TEST_F(StoreTest, UsedBytesCountsAllocatedBlocks) {
    auto store = open();
    EXPECT_EQ(store->usedBytes(), 0);
    const QString name = store->saveMedia("1", "jpg");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(store->url(name)).constData(), &st), 0);
    ASSERT_GT(st.st_blocks, 0);
    EXPECT_EQ(store->usedBytes(), st.st_blocks * 512);
}
