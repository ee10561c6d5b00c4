/*
 * Drives real stores over a folder on disk and checks both what they return and what they leave
 * there: bytes, names, permissions and modification times. The StoreTest cases share the fixture's
 * rootPath, parent, seal and clock, and a second open() stands for the program's next start, so
 * its answers come from the files. A typical case plants files with write(), loads, asks
 * loadProblem() or setAside() what went wrong, then saves and reads the bytes back. The order
 * matters: a load that fails on an existing boards.json blocks saving until a later load succeeds.
 * The PasswordSeal cases need no store and work on the sealing alone.
 */
#include "StoreFixture.h"

#include "../Board/BoardSample.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wendle;
using namespace StoreFiles;
using StorageProblemKind = Storage::Problem::Kind;

namespace {

// Turns a thrown Storage::Problem into a value, so one comparison covers both its kind and its
// path. Empty means f ran to its end. An exception of another type, such as std::system_error, is
// not caught here and fails the calling test.
template <class F>
std::optional<Storage::Problem> problemOf(F&& f) {
    try {
        f();
    } catch (const Storage::Problem& p) {
        return p;
    }
    return std::nullopt;
}

// Holds an environment variable at another value for one scope. The environment belongs to the
// whole process, so a value left behind would reach the tests that run later.
class EnvSwap {
public:
    // The old state is read in the initializers, before the body overwrites it. The name is kept
    // as a bare pointer and must outlive the object; the callers pass string literals.
    EnvSwap(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvSwap() {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so had_
        // decides whether to write the old value back or to remove the variable.
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Takes whole Unix seconds. A clock at 1700000000.75 is expected to give
// boards-unreadable-1700000000.json, the fraction dropped.
QString setAsideName(qint64 seconds) { return QStringLiteral("boards-unreadable-%1.json").arg(seconds); }

// Sets access and modification time alike, to whole seconds. A failed ASSERT in here marks the
// test as failed but returns from this helper alone; the test goes on to its next line.
void setModified(const QString& path, Date when) {
    const timespec times[2] = {{static_cast<time_t>(when.unixSeconds()), 0}, {static_cast<time_t>(when.unixSeconds()), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A rename keeps a file's inode while a copy gets a new one, which is how a test can tell the two
// apart. Gives 0 when the path cannot be examined.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// ---- the store's folder ----

TEST_F(StoreTest, NamedStoreLivesInTheDataFolderAndRefusesOtherNames) {
    EnvSwap data("XDG_DATA_HOME", QFile::encodeName(parent + "/data"));  // missing: made for a fresh account
    const auto store = Storage::named(QStringLiteral("veskar wendle"), seal);
    EXPECT_EQ(store->root(), parent + "/data/veskar wendle");
    EXPECT_EQ(mode(store->root()), 0700);
    EXPECT_EQ(mode(store->mediaFolder()), 0700);
    EXPECT_EQ(Storage::named(QStringLiteral("veskar wendle tests"), seal)->root(), parent + "/data/veskar wendle tests");

    // Four refusals: other capitals, a path that would climb out to the sibling folder x, another
    // name altogether, and a null string. The problem carries the name as it was given, and the
    // check after the loop shows that x was not made on the way.
    for (const QString& name : {QStringLiteral("Veskar Wendle"), QStringLiteral("veskar wendle/../x"),
                               QStringLiteral("wendle"), QString()}) {
        EXPECT_EQ(problemOf([&] { Storage::named(name, seal); }), Storage::Problem(StorageProblemKind::refusedFolder, name))
            << name.toStdString();
    }
    EXPECT_FALSE(exists(parent + "/data/x"));
}

// A store may sit directly below its parent and nowhere else. The path is judged after cleaning:
// parent/a/../../b becomes parent/../b, which lies outside, and that cleaned form is what the
// problem reports.
TEST_F(StoreTest, FolderMustBeADirectChildOfItsParent) {
    EXPECT_EQ(problemOf([&] { Storage(parent + "/a/b", parent, seal); }), Storage::Problem(StorageProblemKind::refusedFolder, parent + "/a/b"));
    EXPECT_EQ(problemOf([&] { Storage(parent + "/a/../../b", parent, seal); }),
              Storage::Problem(StorageProblemKind::refusedFolder, QDir::cleanPath(parent + "/../b")));
    // The refusal comes before any folder is made, so not even the intermediate folder a exists.
    EXPECT_FALSE(exists(parent + "/a"));
    // A missing parent is the file system's error; a link in the store's place is refused.
    EXPECT_THROW(Storage(parent + "/none/store", parent + "/none", seal), std::system_error);
    // The link needs the name to be free, and rmdir removes nothing but an empty folder. The link
    // then points to parent, a folder that does exist, so the refusal is about the link and not
    // about a missing target.
    ASSERT_TRUE(QDir().rmdir(rootPath));
    ASSERT_EQ(::symlink(QFile::encodeName(parent).constData(), QFile::encodeName(rootPath).constData()), 0);
    EXPECT_EQ(problemOf([&] { open(); }), Storage::Problem(StorageProblemKind::outsideFolder, rootPath));
}

TEST_F(StoreTest, TemporaryStoreIsPrivateAndFresh) {
    // TMPDIR decides where temporary folders go on Unix, so both stores land inside the fixture's
    // folder.
    EnvSwap tmp("TMPDIR", QFile::encodeName(parent));
    const auto a = Storage::temporary(seal);
    const auto b = Storage::temporary(seal);
    EXPECT_NE(a->root(), b->root());
    EXPECT_TRUE(a->root().startsWith(parent + "/veskar-wendle-"));
    // What follows the prefix must be a UUID in capitals: it equals its own upper-case form and
    // parses to a UUID that is not null.
    const QString id = a->root().mid(QString(parent + "/veskar-wendle-").size());
    EXPECT_EQ(id, id.toUpper());
    EXPECT_FALSE(QUuid::fromString(id).isNull());
    EXPECT_EQ(mode(a->root()), 0700);  // the temporary folder is shared with every user
}

// Another program holding the folder: a store there is refused while that
// program runs, however it then ends; the stores of one program share the
// folder, and it is another program's to take only once the last has gone.
TEST_F(StoreTest, AFolderAnotherProgramHoldsIsRefusedUntilItEnds) {
    // Starts the helper program on the same folder and returns the first line it prints, "open" or
    // "in use". The wait ends when a line is there, when the helper ends, or after 30 seconds
    // without output; in the last two cases the answer is normally empty and the comparison fails.
    const auto otherOpens = [&](QProcess& other) -> QByteArray {
        other.start(VESKAR_STORE_HELPER, {rootPath, parent});
        while (!other.canReadLine() && other.waitForReadyRead(30000)) {
        }
        return other.readLine().trimmed();
    };
    {
        QProcess other;
        ASSERT_EQ(otherOpens(other), "open");
        EXPECT_EQ(problemOf([&] { open(); }), Storage::Problem(StorageProblemKind::inUse, rootPath));
        // On Unix, kill() gives the helper no chance to tidy up, so the folder has to become free
        // without its help. Waiting for its end matters, since an open() made earlier could still
        // find the folder held.
        other.kill();
        ASSERT_TRUE(other.waitForFinished());
    }
    auto mine = open();
    auto alsoMine = open();
    // One of this program's two stores goes while alsoMine still holds the folder, so the helper
    // must still be told "in use". A hold dropped with the first store would let it in.
    mine.reset();
    QProcess refused;
    EXPECT_EQ(otherOpens(refused), "in use");
    EXPECT_TRUE(refused.waitForFinished());
    alsoMine.reset();
    QProcess later;
    EXPECT_EQ(otherOpens(later), "open");
    // The helper that got the folder keeps running until its input is closed; without this the
    // wait below would run into its time limit.
    later.closeWriteChannel();
    EXPECT_TRUE(later.waitForFinished());
}

TEST_F(StoreTest, CheckInsideWorksOnThePathsText) {
    const auto store = open();
    const QString r = store->root();
    struct Case {
        QString path;
        std::optional<QString> accepted;  // else refused with the standardized path
    };
    // The accepted files do not exist, so the answer has to come from the text: media/x/../B.jpg
    // is returned as media/B.jpg. The root itself is refused, with or without a slash at the end.
    // The path with " 2/x" added begins with the root's text but names a sibling folder, which a
    // plain prefix comparison would let through.
    const std::vector<Case> cases{
        {r + "/media/A.jpg", r + "/media/A.jpg"},
        {r + "/./media/x/../B.jpg", r + "/media/B.jpg"},
        {r + "/share-cache/c.mp4", r + "/share-cache/c.mp4"},
        {r, std::nullopt},
        {r + "/", std::nullopt},
        {r + "/media/../..", std::nullopt},
        {r + "/media/../../veskar wendle 2/x", std::nullopt},
        {r + " 2/x", std::nullopt},
        {QStringLiteral("relative/media/x"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.accepted) {
            EXPECT_EQ(store->checkInside(c.path), *c.accepted);
        } else {
            EXPECT_EQ(problemOf([&] { store->checkInside(c.path); }),
                      Storage::Problem(StorageProblemKind::outsideFolder, QDir::cleanPath(c.path)));
        }
    }
}

// The paths used here lie inside the store by their text, so checkInside's kind of check cannot
// notice that the folders lead elsewhere. Calls that write, remove or open a folder must throw
// outsideFolder, while the plain readers answer with nothing.
TEST_F(StoreTest, LinksInPlaceOfItsFoldersAreNeverWrittenOrRemovedThrough) {
    QTemporaryDir elsewhere;
    write(elsewhere.path() + "/keep.jpg", "mine");
    auto store = open();
    const QByteArray target = QFile::encodeName(elsewhere.path());
    // Opening the store has already made the media folder, so it must go before a link can take
    // its name. The videos and share-cache folders do not exist yet in a fresh store.
    ASSERT_TRUE(QDir(store->mediaFolder()).removeRecursively());
    for (const QString& folder : {store->mediaFolder(), store->videosFolder(), store->shareCacheFolder()})
        ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(folder).constData()), 0);

    QTemporaryDir src;
    write(src.path() + "/clip.mov", "video");
    const auto outside = [](const std::optional<Storage::Problem>& p) { return p && p->kind == StorageProblemKind::outsideFolder; };
    EXPECT_TRUE(outside(problemOf([&] { store->saveMedia("x", "jpg"); })));
    EXPECT_TRUE(outside(problemOf([&] { store->removeMedia("keep.jpg"); })));
    EXPECT_TRUE(outside(problemOf([&] { store->receivePicture("6F9619FF-8B86-D011-B42D-00C04FC964FF.jpg"); })));
    EXPECT_TRUE(outside(problemOf([&] { store->copyVideo(src.path() + "/clip.mov", 1LL << 60); })));
    EXPECT_TRUE(outside(problemOf([&] { store->receiveVideo("mov"); })));
    EXPECT_TRUE(outside(problemOf([&] { store->removeVideoCopy(store->videosFolder() + "/keep.jpg"); })));
    EXPECT_TRUE(outside(problemOf([&] { store->openFolder(store->shareCacheFolder(), true); })));
    EXPECT_EQ(store->mediaData("keep.jpg"), std::nullopt);
    EXPECT_TRUE(store->videoCopies().isEmpty());
    // One untouched file in the other folder shows both halves: nothing was written through the
    // links and nothing was removed through them.
    EXPECT_EQ(names(elsewhere.path()), QStringList{"keep.jpg"});
    EXPECT_EQ(read(elsewhere.path() + "/keep.jpg"), "mine");
}

// Writes every kind of file named below once, then checks permissions: 0700 for folders and 0600
// for files, so no other user can read or list them.
TEST_F(StoreTest, FilesArePrivate) {
    ::chmod(QFile::encodeName(parent).constData(), 0755);
    ::chmod(QFile::encodeName(rootPath).constData(), 0755);  // an older, open folder is closed
    auto store = open();
    store->saveBoards({board(1)});
    store->loadBoards();  // writes the backup
    store->saveLayouts({});
    store->saveSettings({});
    store->saveSwitchOffs({});
    const QString picture = store->saveMedia("p", "jpg");
    // The content is not looked at when a video is copied, so boards.json serves as the source.
    store->copyVideo(at("boards.json"), 1LL << 60);
    EXPECT_EQ(mode(rootPath), 0700);
    for (const QString& folder : {store->mediaFolder(), store->videosFolder()}) EXPECT_EQ(mode(folder), 0700);
    QStringList files{"boards.json", "boards.json.bak", "layouts.json", "settings.json", "switching-off.json",
                      "media/" + picture};
    for (const QString& v : names(store->videosFolder())) files << "videos/" + v;
    // Six files are named above and the seventh is the video copy, whose name is found by listing
    // its folder. Without this check a missing copy would leave the loop passing on six files.
    ASSERT_EQ(files.size(), 7);
    for (const QString& f : files) EXPECT_EQ(mode(at(f)), 0600) << f.toStdString();
    EXPECT_EQ(names(rootPath), (QStringList{".lock", "boards.json", "boards.json.bak", "layouts.json", "media",
                                            "settings.json", "switching-off.json", "videos"}));  // no temporary file left
    EXPECT_EQ(mode(at(".lock")), 0600);
}

// ---- boards.json ----

TEST_F(StoreTest, BoardsRoundTripCompactAndSorted) {
    auto store = open();
    const std::vector<Board> boards{BoardSample::full(), board(2)};
    store->saveBoards(boards);
    const QByteArray bytes = read(at("boards.json"));
    // The keys are written in sorted order, which puts "away" first, and without line breaks. The
    // load below then leaves a backup with exactly the same bytes.
    EXPECT_TRUE(bytes.startsWith("[{\"away\":")) << bytes.left(40).toStdString();
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_EQ(open()->loadBoards(), boards);
    EXPECT_EQ(read(at("boards.json.bak")), bytes);
}

// Note text holding characters text views keep for their own marks (a
// carriage return, U+2028, U+2029, the noncharacters U+FDD0 and U+FDD1,
// U+FFFC) saves and loads as it is, and loads as another program wrote it:
// escaped, or as plain UTF-8.
TEST_F(StoreTest, NoteTextKeepsTheCharactersTextViewsMarkWith) {
    // The texts cover a lone carriage return, one followed by a line feed, and the marks both
    // inside a text and at its ends.
    const std::vector<QString> texts{
        QStringLiteral("take\rtwo"),         QStringLiteral("take\r\ntwo"), QStringLiteral("a\u2028b\u2029c"),
        QStringLiteral("\uFDD0frame\uFDD1"), QStringLiteral("a\uFFFCb"),
    };
    Board b = board(1);
    for (const QString& text : texts) {
        // Each text goes in twice, as the card's plain text and as a bold run of its rich text, so
        // both ways through the file are covered.
        FreeCard note(QUuid::createUuid(), FreeKind::note, 0, 0, 240, text);
        RichText::Run bold(text, true, {}, {}, {}, {}, {});
        note.rich = RichText({RichText::Para({}, {}, {bold})});
        b.free.push_back(note);
    }
    open()->saveBoards({b});
    EXPECT_EQ(open()->loadBoards(), std::vector<Board>{b});

    const QByteArray escaped = read(at("boards.json"));
    QByteArray raw = escaped;
    // Builds the file as a program that writes plain UTF-8 would. Skipping the backslash and the u
    // leaves four hex digits: "2028" read in base 16 is the character U+2028. Both spellings of
    // the hex letters are listed, so the case used in the file makes no difference.
    for (const char* escape : {"\\u2028", "\\u2029", "\\ufdd0", "\\ufdd1", "\\ufffc", "\\uFDD0", "\\uFDD1", "\\uFFFC"}) {
        const QString character(QChar(QByteArray(escape + 2).toUShort(nullptr, 16)));
        raw.replace(escape, character.toUtf8());
    }
    QByteArray written = raw;
    written.replace("\\r", "\\u000d").replace("\u2028", "\\u2028").replace("\u2029", "\\u2029");
    for (const QByteArray& bytes : {raw, written}) {
        write(at("boards.json"), bytes);
        EXPECT_EQ(open()->loadBoards(), std::vector<Board>{b}) << bytes.toStdString();
    }
}

// Neither a missing boards.json nor an empty list counts as a problem. The first load adds nothing
// beside the lock and the media folder that opening made, and the second leaves the old backup
// alone, since an empty list must not push out the last boards.
TEST_F(StoreTest, MissingOrEmptyListWritesNothing) {
    auto store = open();
    EXPECT_TRUE(store->loadBoards().empty());
    EXPECT_EQ(store->loadProblem(), std::nullopt);
    EXPECT_EQ(names(rootPath), (QStringList{".lock", "media"}));

    write(at("boards.json"), "[]");
    write(at("boards.json.bak"), "old backup");
    EXPECT_TRUE(store->loadBoards().empty());
    EXPECT_EQ(store->loadProblem(), std::nullopt);
    EXPECT_EQ(read(at("boards.json.bak")), "old backup");
}

TEST_F(StoreTest, EntriesThatAreNotBoardsAreKeptAndWrittenAfterTheBoards) {
    const std::string one = *JsonKit::dump(board(1).toJson());
    const std::string three = *JsonKit::dump(board(3).toJson());
    const std::string stranger = R"({"id":"future","layout":"hologram","media":"F00D.jpg"})";
    // The entries that are no boards stand between the two boards, so the load must step over them
    // and still reach the third.
    const QByteArray file = QByteArray::fromStdString("[" + one + ",7," + stranger + "," + three + "]");
    write(at("boards.json"), file);
    auto store = open();
    EXPECT_EQ(store->loadBoards(), (std::vector<Board>{board(1), board(3)}));
    EXPECT_EQ(store->loadProblem(), Storage::LoadProblem::boardsKept(2, 1)) << "7 is damaged, the stranger another version's";
    EXPECT_EQ(read(at("boards.json.bak")), file);
    // A picture named in a kept entry counts as in use although no loaded board names it.
    EXPECT_TRUE(store->keptEntriesUse("F00D.jpg"));
    EXPECT_FALSE(store->keptEntriesUse("BEEF.jpg"));

    // Board 1 is dropped and board 3 written first; the kept entries follow in their old order,
    // giving board 3, 7, stranger.
    store->saveBoards({board(3)});
    EXPECT_EQ(read(at("boards.json")).toStdString(), "[" + three + ",7," + stranger + "]");
    // A later clean load forgets them; the file it read still holds them.
    EXPECT_EQ(open()->loadBoards(), std::vector<Board>{board(3)});
}

TEST_F(StoreTest, UnreadableBoardFileIsSetAsideAndRestoredFromTheBackup) {
    const Date savedAt = Date::fromUnix(1'700'000'000);
    // The backup holds a board and a stray false. It is still a readable list, and the false can
    // be followed through the restore and the later saves.
    const QByteArray good = QByteArray::fromStdString("[" + *JsonKit::dump(board(1).toJson()) + ",false]");
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const std::vector<Case> cases{
        {"empty", ""},
        {"truncated", good.left(good.size() / 2)},
        {"an object", "{\"boards\":[]}"},
        {"too deep", QByteArray(300, '[') + QByteArray(300, ']')},
        {"invalid UTF-8", "[\"\xff\xfe\"]"},
    };
    // Every kind of damage is tried with and without a backup. The folder is emptied each time
    // because the clock stands at the same second throughout: a file set aside in an earlier round
    // would already have the name, and the load would throw.
    for (const Case& c : cases) {
        for (const bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withBackup ? " with a backup" : " without a backup"));
            QDir(rootPath).removeRecursively();
            QDir().mkdir(rootPath);
            auto store = open();
            write(at("boards.json"), c.bytes);
            if (withBackup) {
                write(at("boards.json.bak"), good);
                // The backup's modification time is what the problem reports as savedAt, so it is
                // set to a known second before the load.
                setModified(at("boards.json.bak"), savedAt);
            }
            clock = Date::fromUnix(1'700'000'000.75);
            const std::vector<Board> loaded = store->loadBoards();
            const auto problem = store->loadProblem();
            ASSERT_TRUE(problem);
            ASSERT_EQ(problem->kind, Storage::LoadProblem::Kind::fileSetAside);
            EXPECT_EQ(problem->name, setAsideName(1'700'000'000));
            EXPECT_EQ(problem->restored, withBackup);
            EXPECT_EQ(problem->savedAt, withBackup ? std::optional(savedAt) : std::nullopt);
            EXPECT_EQ(read(at(problem->name)), c.bytes);
            EXPECT_EQ(loaded, withBackup ? std::vector<Board>{board(1)} : std::vector<Board>{});
            // Moved aside at once, the restored boards in its place: the next start reads them, once.
            if (withBackup) EXPECT_EQ(read(at("boards.json")), good);
            else EXPECT_FALSE(exists(at("boards.json")));
            auto next = open();
            EXPECT_EQ(next->loadBoards(), loaded);
            // Nothing set aside again; the backup's entry that is no board is still kept.
            EXPECT_EQ(next->loadProblem(), withBackup ? std::optional(Storage::LoadProblem::boardsKept(1, 1)) : std::nullopt);
            // The backup's kept entry travels on; saving is allowed again, the bytes being safe.
            store->saveBoards(loaded);
            // The save above is allowed although the load met a damaged file, and the boards
            // written then read back the same. With a backup the stray false must still close the
            // list.
            EXPECT_EQ(open()->loadBoards(), loaded);
            if (withBackup) {
                EXPECT_TRUE(read(at("boards.json")).endsWith(",false]"));
            }
        }
    }
}

// Each save keeps the file it replaces: a damaged file costs the last save's
// changes at most, not everything since the start.
TEST_F(StoreTest, BackupFollowsCompletedSaves) {
    write(at("boards.json"), QByteArray::fromStdString("[" + *JsonKit::dump(board(1).toJson()) + "]"));
    auto store = open();
    ASSERT_EQ(store->loadBoards(), std::vector<Board>{board(1)});
    store->saveBoards({board(1), board(2)});
    const QByteArray second = read(at("boards.json"));
    // The time is put on the file that the next save replaces. It must stay with that file when it
    // becomes the backup, since the restore further down reports it as savedAt.
    setModified(at("boards.json"), Date::fromUnix(1'700'000'000));
    store->saveBoards({board(1), board(2), board(3)});
    EXPECT_EQ(read(at("boards.json.bak")), second);
    // The names are joined with spaces, so the backup's own name has no dot before it; a match
    // would mean a hidden ".boards.json.bak" was left behind.
    EXPECT_FALSE(names(rootPath).join(u' ').contains(u'.' + QStringLiteral("boards.json.bak")));  // no hidden link left

    write(at("boards.json"), "[{\"id\"");  // damaged outside the store
    auto next = open();
    // Board 3 was in the damaged file alone. The backup is one save behind, so boards 1 and 2 come
    // back.
    EXPECT_EQ(next->loadBoards(), (std::vector<Board>{board(1), board(2)}));
    ASSERT_TRUE(next->loadProblem());
    EXPECT_EQ(next->loadProblem()->savedAt, Date::fromUnix(1'700'000'000));
    EXPECT_EQ(read(at(next->loadProblem()->name)), "[{\"id\"");
    // The first save after the restore keeps the restored file, never the damage.
    next->saveBoards({board(4)});
    // The restored file has the same bytes as second, so keeping it at this save leaves the backup
    // as it was. Keeping the damaged bytes instead would lose the last good copy.
    EXPECT_EQ(read(at("boards.json.bak")), second);
}

// A file holding no boards never takes the backup's place: whether it was
// read at the start or written this run, the backup still holds the last
// boards when the file after it is damaged.
TEST_F(StoreTest, AFileWithoutBoardsNeverReplacesTheBackup) {
    const QByteArray kept = QByteArray::fromStdString("[" + *JsonKit::dump(board(1).toJson()) + "]");
    write(at("boards.json.bak"), kept);
    write(at("boards.json"), "[]");
    auto store = open();
    ASSERT_TRUE(store->loadBoards().empty());
    store->saveBoards({board(2)});
    EXPECT_EQ(read(at("boards.json.bak")), kept) << "the empty list read at the start";

    // Saving no boards replaces a file that holds board 2, so that file becomes the backup. The
    // save after it replaces an empty list, and the backup stays at board 2.
    store->saveBoards({});
    const QByteArray second = QByteArray::fromStdString("[" + *JsonKit::dump(board(2).toJson()) + "]");
    EXPECT_EQ(read(at("boards.json.bak")), second);
    store->saveBoards({board(3)});
    EXPECT_EQ(read(at("boards.json.bak")), second) << "the empty list written this run";
}

// A file far larger than any boards file is renamed aside unread (the same
// file, not a copy beside it) and the boards come from the backup.
TEST_F(StoreTest, StoreFilesTooLargeToReadAreRenamedAsideUnread) {
    const QByteArray good = QByteArray::fromStdString("[" + *JsonKit::dump(board(1).toJson()) + "]");
    write(at("boards.json.bak"), good);
    for (const char* name : {"boards.json", "layouts.json", "settings.json", "switching-off.json"}) {
        QFile huge(at(name));
        // One byte over the limit is the smallest size that must be refused.
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(Storage::largestStoreFile + 1));  // sparse: no disk taken
    }
    // Taken before the load, since boards.json is another file afterwards: the damaged one carries
    // this inode to its new name.
    const ino_t boardsFile = inodeOf(at("boards.json"));
    auto store = open();
    EXPECT_EQ(store->loadBoards(), std::vector<Board>{board(1)});
    const auto problem = store->loadProblem();
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->restored);
    EXPECT_EQ(inodeOf(at(problem->name)), boardsFile);
    EXPECT_EQ(read(at("boards.json")), good);

    EXPECT_TRUE(store->loadLayouts().empty());
    EXPECT_EQ(store->loadSettings(), StudioSettings());
    EXPECT_TRUE(store->loadSwitchOffs().empty());
    const std::vector<Storage::SetAside> aside = store->setAside();
    // Three and not four, because boards.json reports through loadProblem() and the side files
    // through setAside().
    ASSERT_EQ(aside.size(), 3u);
    for (const Storage::SetAside& one : aside) {
        SCOPED_TRACE(one.file.toStdString());
        EXPECT_FALSE(exists(at(one.file)));
        EXPECT_EQ(QFileInfo(at(one.copy)).size(), Storage::largestStoreFile + 1);
        // Counts the pieces between dashes from the end, because a file's own name may hold a
        // dash: switching-off-unreadable-N.json loses its last two pieces and leaves
        // switching-off, the same as switching-off.json without its ending.
        EXPECT_EQ(one.copy.section(u'-', 0, -3), one.file.section(u'.', 0, 0));
    }
}

// The damaged file can be kept under one name per second, and here that name is taken. Replacing
// the earlier file would lose it, so the load throws, leaves both files alone, and the store
// refuses to save over bytes that are kept nowhere else.
TEST_F(StoreTest, SecondUnreadableLoadInOneSecondFailsAndSavingIsRefused) {
    auto store = open();
    write(at("boards.json"), "not json");
    write(at("boards.json.bak"), "not json either");
    const qint64 now = 1'700'000'000;
    clock = Date::fromUnix(double(now) + 0.5);
    write(at(setAsideName(now)), "earlier");  // the second's name is taken
    EXPECT_THROW(store->loadBoards(), std::system_error);
    EXPECT_EQ(store->loadProblem(), std::nullopt);
    EXPECT_EQ(problemOf([&] { store->saveBoards({board(1)}); }), Storage::Problem(StorageProblemKind::boardsNotRead, at("boards.json")));
    EXPECT_EQ(read(at("boards.json")), "not json");
    EXPECT_EQ(read(at(setAsideName(now))), "earlier");
    // The one match is the earlier file: boards.json gets no numbered second name, unlike the side
    // files.
    EXPECT_EQ(QDir(rootPath).entryList({"boards-unreadable-*"}), QStringList{setAsideName(now)});
}

TEST_F(StoreTest, BoardFileThatCannotBeReadAsBytesBlocksSavingUntilALoadSucceeds) {
    auto store = open();
    // A folder in the file's place makes the read itself fail, which is not the same as reading
    // damaged text: nothing is set aside. The file inside would show if a save had cleared the
    // folder away.
    QDir().mkdir(at("boards.json"));
    write(at("boards.json/inside"), "the user's");
    EXPECT_THROW(store->loadBoards(), std::system_error);
    EXPECT_EQ(problemOf([&] { store->saveBoards({board(1)}); }), Storage::Problem(StorageProblemKind::boardsNotRead, at("boards.json")));
    EXPECT_EQ(read(at("boards.json/inside")), "the user's");

    ASSERT_TRUE(QDir(at("boards.json")).removeRecursively());
    write(at("boards.json"), "[]");
    // A load that succeeds lifts the block on the same store, even when the list is empty.
    EXPECT_TRUE(store->loadBoards().empty());
    EXPECT_NO_THROW(store->saveBoards({board(1)}));
}

// ---- sealed link passwords ----

TEST_F(StoreTest, LinkPasswordsAreSealedInTheFile) {
    Board shared = board(1);
    shared.share = ShareState(ShareOptions(true, true, false, QStringLiteral("pässwörd-Reused-42")));
    shared.share->link = ShareLink(BoardSample::id(50), QStringLiteral("tok"), Date::fromReference(5));
    auto store = open();
    store->saveBoards({shared, board(2)});
    const QByteArray bytes = read(at("boards.json"));
    EXPECT_FALSE(bytes.contains("pässwörd"));
    // The accented letters could also be written as JSON escapes and so escape the search above;
    // this plain ASCII end would look the same either way.
    EXPECT_FALSE(bytes.contains("Reused-42"));
    EXPECT_TRUE(bytes.contains("sealed1:"));
    EXPECT_EQ(open()->loadBoards(), (std::vector<Board>{shared, board(2)}));

    // Another key cannot open it: callers get no password (never the sealed
    // text), and the sealed text is written back as it was.
    auto stranger = std::make_shared<Storage>(rootPath, parent, std::make_shared<PasswordSeal>(QByteArray(32, 'x')));
    std::vector<Board> seen = stranger->loadBoards();
    ASSERT_TRUE(seen[0].share);
    // The share is still there without its password, and linkPasswordUnknown() tells this case
    // from a board that never had one, as board 2 shows.
    EXPECT_EQ(seen[0].share->options.password, std::nullopt);
    EXPECT_TRUE(stranger->linkPasswordUnknown(shared.id));
    EXPECT_FALSE(stranger->linkPasswordUnknown(board(2).id));
    // Two saves with a load between them, made by the store that cannot open the password. The
    // first key must still get the whole board back, so the sealed text has to survive unchanged.
    stranger->saveBoards(seen);
    stranger->saveBoards(stranger->loadBoards());
    EXPECT_EQ(open()->loadBoards()[0], shared);

    // Once the user gives the link a new password, or a new link, the old one is gone for good.
    struct Row {
        const char* change;
        std::function<void(Board&)> edit;
        std::optional<QString> readBack;  // by the other key
    };
    // After a new password the other key reads its own text back. A new link drops the old
    // password although the edit leaves the password field alone, since the sealed text belonged
    // to the link before. Dropping the share leaves nothing to keep.
    const std::vector<Row> rows{
        {"new password", [](Board& b) { b.share->options.password = QStringLiteral("fresh"); }, QStringLiteral("fresh")},
        {"new link", [](Board& b) { b.share->link = ShareLink(BoardSample::id(51), QStringLiteral("t2"), Date()); },
         std::nullopt},
        {"sharing dropped", [](Board& b) { b.share.reset(); }, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        // Puts the original sealed password back for each row, as the row before has removed it.
        open()->saveBoards({shared, board(2)});
        const QByteArray before = read(at("boards.json"));
        // Eight characters of prefix and the 32 after them are enough to recognise the text. It is
        // read anew each round because sealing the same password twice gives different text.
        const QByteArray sealedText = before.mid(before.indexOf("sealed1:"), 40);
        seen = stranger->loadBoards();
        row.edit(seen[0]);
        stranger->saveBoards(seen);
        const std::vector<Board> back = stranger->loadBoards();
        // A second save after a reload, so the old sealed text must be gone from what the store
        // remembers as well as from the file.
        stranger->saveBoards(back);
        EXPECT_FALSE(read(at("boards.json")).contains(sealedText));
        EXPECT_EQ(back[0].share ? back[0].share->options.password : std::nullopt, row.readBack);
        EXPECT_FALSE(stranger->linkPasswordUnknown(shared.id));
    }
}

TEST_F(StoreTest, PasswordWrittenInTheClearByAnOlderVersionIsSealedAtTheNextSave) {
    Board shared = board(1);
    shared.share = ShareState(ShareOptions(true, true, false, QStringLiteral("plain-old")));
    // toJson() writes the password as it is; sealing is the store's work. This gives the file an
    // older version would have left.
    write(at("boards.json"), QByteArray::fromStdString("[" + *JsonKit::dump(shared.toJson()) + "]"));
    auto store = open();
    const std::vector<Board> loaded = store->loadBoards();
    EXPECT_EQ(loaded, std::vector<Board>{shared});
    // The backup a load writes is not always a plain copy: a password in the clear is sealed in it
    // already at this point, before any save.
    EXPECT_FALSE(read(at("boards.json.bak")).contains("plain-old"));
    store->saveBoards(loaded);
    EXPECT_FALSE(read(at("boards.json")).contains("plain-old"));
    EXPECT_EQ(open()->loadBoards(), std::vector<Board>{shared});
}

// A kept board never becomes a Board, so sealing passwords on loaded boards would miss this one.
// The store has to find the password inside the entry's JSON and change nothing else there.
TEST_F(StoreTest, PasswordInTheClearInsideAKeptBoardIsSealedInTheFileAndItsBackup) {
    Board shared = board(1);
    shared.share = ShareState(ShareOptions(true, true, false, QStringLiteral("kept-in-the-clear-77")));
    JsonKit::Json future = shared.toJson();
    future["layout"] = "hologram";  // a kind of a newer version: the board is kept, not read
    const std::string two = *JsonKit::dump(board(2).toJson());
    write(at("boards.json"), QByteArray::fromStdString("[" + two + "," + *JsonKit::dump(future) + "]"));

    auto store = open();
    EXPECT_EQ(store->loadBoards(), std::vector<Board>{board(2)});
    EXPECT_EQ(store->loadProblem(), Storage::LoadProblem::boardsKept(1));
    EXPECT_FALSE(read(at("boards.json.bak")).contains("kept-in-the-clear"));
    store->saveBoards({board(2)});
    for (const char* file : {"boards.json", "boards.json.bak"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(read(at(file)).contains("kept-in-the-clear"));
        EXPECT_TRUE(read(at(file)).contains("sealed1:"));
    }

    // Read back as kept, whole: only its password is sealed, and it opens to the one written.
    auto again = open();
    EXPECT_EQ(again->loadBoards(), std::vector<Board>{board(2)});
    EXPECT_EQ(again->loadProblem(), Storage::LoadProblem::boardsKept(1));
    ASSERT_EQ(again->keptBoards().size(), 1u);
    JsonKit::Json kept = *JsonKit::parse(again->keptBoards()[0]);
    // A reference into kept, so putting the clear password back below changes the entry itself.
    // After that the whole entry can be compared with the one written at the start.
    JsonKit::Json& password = kept["share"]["options"]["password"];
    EXPECT_EQ(seal->open(QString::fromStdString(password.get<std::string>())), "kept-in-the-clear-77");
    password = "kept-in-the-clear-77";
    EXPECT_EQ(*JsonKit::dump(kept), *JsonKit::dump(future));  // the same keys and values, in any order
}

// open() gives the password or nothing, and never the text it was handed. Nothing comes back for a
// changed character, a text too short, a text without the prefix, and another key.
TEST(PasswordSeal, SealsFreshlyAndRefusesTamperedOrForeignText) {
    PasswordSeal seal(QByteArray(32, 'a'));
    const QString one = seal.seal(QStringLiteral("secret"));
    EXPECT_NE(one, seal.seal(QStringLiteral("secret")));  // a fresh nonce each time
    EXPECT_EQ(seal.open(one), QStringLiteral("secret"));
    // An empty password is a valid one: it opens to an empty string and not to the empty optional
    // that stands for failure.
    EXPECT_EQ(seal.open(seal.seal(QString())), QString());
    QString tampered = one;
    // The new character always differs from the old: an A becomes B, and any other character
    // becomes A.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == u'A' ? u'B' : u'A';
    EXPECT_EQ(seal.open(tampered), std::nullopt);
    EXPECT_EQ(seal.open(QStringLiteral("sealed1:short")), std::nullopt);
    EXPECT_EQ(seal.open(QStringLiteral("secret")), std::nullopt);
    EXPECT_EQ(PasswordSeal(QByteArray(32, 'b')).open(one), std::nullopt);
}

TEST(PasswordSeal, StandardKeyWithoutAKeyringIsAPrivateFileOutsideTheStore) {
    QTemporaryDir data;
    EnvSwap home("XDG_DATA_HOME", QFile::encodeName(data.path()));
    // Without a session bus address the desktop's keyring cannot be reached, which leaves the key
    // file. Both variables must be set before standard() is first called.
    EnvSwap bus("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    QString sealed;
    {
        // This seal is gone before the second standard() below, so a password that opens there
        // shows that the key was read back from the file and not made afresh.
        auto seal = PasswordSeal::standard();
        sealed = seal->seal(QStringLiteral("p"));
    }
    // The key lies in a folder named veskar, beside the named store's own folder and not in it, so
    // a copy of the store does not carry its key along.
    const QString keyFile = data.path() + "/veskar/wendle-passwords.key";
    EXPECT_EQ(mode(keyFile), 0600);
    EXPECT_EQ(PasswordSeal::standard()->open(sealed), QStringLiteral("p"));  // the same key, read back
}

// ---- layouts, settings, switch-offs ----

TEST_F(StoreTest, LayoutsSettingsAndSwitchOffsRoundTrip) {
    auto store = open();
    const Board b = BoardSample::lean();
    // Both layouts are called "Mine": the id tells them apart, and a repeated name must not merge
    // them. The second also covers a layout with no contents.
    const std::vector<SavedLayout> layouts{
        SavedLayout{BoardSample::id(80), "Mine", Date::fromReference(3), b.layout, b.sections, b.free, b.lines},
        SavedLayout{BoardSample::id(81), "Mine", Date::fromReference(4), LayoutKind::pitch, {}, {}, {}}};
    StudioSettings settings;
    settings.studioName = QStringLiteral("North Light");
    settings.showTalentSizes = true;
    const std::vector<PendingSwitchOff> offs{
        {PendingSwitchOff::Kind::phoneLink, BoardSample::id(1), BoardSample::id(1), Date::fromReference(9.5)}};
    store->saveLayouts(layouts);
    store->saveSettings(settings);
    store->saveSwitchOffs(offs);
    auto again = open();
    EXPECT_EQ(again->loadLayouts(), layouts);
    EXPECT_EQ(again->loadSettings(), settings);
    EXPECT_EQ(again->loadSwitchOffs(), offs);
    EXPECT_TRUE(again->setAside().empty());
    const QByteArray s = read(at("settings.json"));
    // The settings are written over several lines with sorted keys, the layouts on a single line.
    EXPECT_TRUE(s.startsWith("{\n"));
    EXPECT_LT(s.indexOf("\"allowPDF\""), s.indexOf("\"askToApprove\""));
    EXPECT_FALSE(read(at("layouts.json")).contains('\n'));
    // The exact bytes: sorted keys, no spaces, and the date as the plain number given to
    // fromReference.
    EXPECT_EQ(read(at("switching-off.json")),
              "[{\"board\":\"00000000-0000-4000-8000-000000000001\",\"id\":\"00000000-0000-4000-8000-000000000001\","
              "\"kind\":\"phoneLink\",\"since\":9.5}]");
}

// Missing files are the normal state of a new store: empty lists, default settings, nothing
// reported as set aside, and no file made by the reading.
TEST_F(StoreTest, MissingFilesGiveEmptyListsAndDefaults) {
    auto store = open();
    EXPECT_TRUE(store->loadLayouts().empty());
    EXPECT_EQ(store->loadSettings(), StudioSettings{});
    EXPECT_TRUE(store->loadSwitchOffs().empty());
    EXPECT_TRUE(store->setAside().empty());
    EXPECT_EQ(names(rootPath), (QStringList{".lock", "media"}));
}

// A layout and a switch-off written by another version (a layout kind and a
// link kind this one does not know) are kept as they are: every save writes
// them back after the others, also in a later run, and a picture the layout
// names is counted as in use.
TEST_F(StoreTest, EntriesOfAnotherVersionAreWrittenBackByEverySave) {
    const SavedLayout mine{BoardSample::id(80), "Mine", Date::fromReference(3), LayoutKind::pitch, {}, {}, {}};
    const PendingSwitchOff off{PendingSwitchOff::Kind::clientLink, BoardSample::id(7), BoardSample::id(8),
                               Date::fromReference(1)};
    // Beside the unknown kind, the entry has nested values, a null, an accented letter and a
    // number with an exponent, so losing or changing one of them would show.
    const std::string newerLayout =
        R"({"base":"moodReel","created":12.25,"free":[],"id":"00000000-0000-4000-8000-000000000081","lines":[],)"
        R"("name":"Réel","sections":[{"cover":"CAFE.jpg","spin":1.5e3}],"tempo":[1,2,{"x":null}]})";
    const std::string newerOff =
        R"({"board":"00000000-0000-4000-8000-000000000009","id":"00000000-0000-4000-8000-00000000000A",)"
        R"("kind":"mailLink","since":4.5,"to":["crew@example.com"]})";
    // The unknown entry stands before the known one in both files, so the reader must go on past
    // it.
    write(at("layouts.json"), QByteArray::fromStdString("[" + newerLayout + "," + *JsonKit::dump(mine.toJson()) + "]"));
    write(at("switching-off.json"), QByteArray::fromStdString("[" + newerOff + "," + *JsonKit::dump(off.toJson()) + "]"));
    // The file's elements that this version cannot read, each as the value it is.
    const auto others = [&]<class T>(const char* file, T*) {
        std::vector<JsonKit::Json> out;
        // Reads the file from disk at every call, so it shows what the latest save wrote. Parsed
        // values are compared and not text, so another spelling of the same number or another
        // order of keys makes no difference.
        const JsonKit::Json list = *JsonKit::parse(read(at(file)).toStdString());
        for (const JsonKit::Json& element : list)
            if (!JsonKit::read<T>(element)) out.push_back(element);
        return out;
    };
    // The null pointer carries nothing but its type, from which the lambda deduces T.
    const auto otherLayouts = [&] { return others("layouts.json", static_cast<SavedLayout*>(nullptr)); };
    const auto otherOffs = [&] { return others("switching-off.json", static_cast<PendingSwitchOff*>(nullptr)); };

    auto store = open();
    EXPECT_EQ(store->loadLayouts(), std::vector<SavedLayout>{mine});
    EXPECT_EQ(store->loadSwitchOffs(), std::vector<PendingSwitchOff>{off});
    EXPECT_TRUE(store->keptEntriesUse("CAFE.jpg"));
    EXPECT_FALSE(store->keptEntriesUse("BEEF.jpg"));
    // An empty copy name with a count of one: the entry stays in its own file, so no copy was
    // made.
    EXPECT_EQ(store->setAside(), (std::vector<Storage::SetAside>{{"layouts.json", {}, 1}, {"switching-off.json", {}, 1}}));

    SavedLayout second = mine;
    second.id = BoardSample::id(82);
    second.name = "Second";
    store->saveLayouts({mine, second});
    // Saving an empty list still writes the entry this version cannot read; the check below finds
    // it in the file.
    store->saveSwitchOffs({});
    EXPECT_EQ(otherLayouts(), std::vector<JsonKit::Json>{*JsonKit::parse(newerLayout)});
    EXPECT_EQ(otherOffs(), std::vector<JsonKit::Json>{*JsonKit::parse(newerOff)});

    auto later = open();
    EXPECT_EQ(later->loadLayouts(), (std::vector<SavedLayout>{mine, second}));
    EXPECT_TRUE(later->loadSwitchOffs().empty());
    later->saveLayouts({second});
    later->saveSwitchOffs({off});
    // The same store loads again after its save. The kept entries are still there exactly once, so
    // reading them twice does not double them.
    EXPECT_EQ(later->loadLayouts(), std::vector<SavedLayout>{second});
    EXPECT_EQ(later->loadSwitchOffs(), std::vector<PendingSwitchOff>{off});
    EXPECT_EQ(otherLayouts(), std::vector<JsonKit::Json>{*JsonKit::parse(newerLayout)});
    EXPECT_EQ(otherOffs(), std::vector<JsonKit::Json>{*JsonKit::parse(newerOff)});
    EXPECT_TRUE(QDir(rootPath).entryList({"*-unreadable-*"}).isEmpty());
}

TEST_F(StoreTest, UnreadableSideFilesAreCopiedAsideBeforeTheNextSave) {
    const std::string good = *JsonKit::dump(
        PendingSwitchOff{PendingSwitchOff::Kind::clientLink, BoardSample::id(7), BoardSample::id(8), Date::fromReference(1)}
            .toJson());
    // A list of layouts cut short by hand: no list at all.
    const SavedLayout mine{BoardSample::id(80), "Mine", Date::fromReference(3), LayoutKind::pitch, {}, {}, {}};
    const std::string whole = *JsonKit::dump(mine.toJson());
    // One whole layout and half of another, with no closing bracket. The file as a whole does not
    // parse, so the first layout is not picked out of it either.
    const QByteArray layouts = QByteArray::fromStdString("[" + whole + "," + whole.substr(0, whole.size() / 2));
    const QByteArray settings = "studio: North";
    // An entry of unknown kind between two good ones. The good ones are identical and both come
    // back: repeated entries are not merged.
    const QByteArray offs = QByteArray::fromStdString("[" + good + ",{\"kind\":\"laserLink\"}," + good + "]");
    write(at("layouts.json"), layouts);
    write(at("settings.json"), settings);
    write(at("switching-off.json"), offs);
    const qint64 now = 1'700'000'000;
    clock = Date::fromUnix(double(now));
    write(at(QStringLiteral("layouts-unreadable-%1.json").arg(now)), "older copy");  // never replaced

    auto store = open();
    EXPECT_TRUE(store->loadLayouts().empty());
    EXPECT_EQ(store->loadSettings(), StudioSettings{});
    const auto kept = store->loadSwitchOffs();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, BoardSample::id(7));

    // The switch-off that cannot be read stays in its own file: nothing to copy.
    const auto aside = store->setAside();
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_EQ(aside[0].file, "layouts.json");
    // The plain name holds an older copy, so this one gets -2 before its ending. Side files find a
    // free name this way and their load goes on.
    EXPECT_EQ(aside[0].copy, QStringLiteral("layouts-unreadable-%1-2.json").arg(now));
    EXPECT_EQ(aside[0].kept, 0);
    EXPECT_EQ(aside[1].file, "settings.json");
    EXPECT_EQ(aside[2], (Storage::SetAside{"switching-off.json", {}, 1}));
    EXPECT_TRUE(QDir(rootPath).entryList({"switching-off-unreadable-*"}).isEmpty());
    const QByteArray originals[] = {layouts, settings};
    // The copies must hold the damaged bytes exactly, as they are what the user has left once the
    // next save replaces the file.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(read(at(aside[i].copy)), originals[i]) << aside[i].copy.toStdString();
    EXPECT_EQ(read(at(QStringLiteral("layouts-unreadable-%1.json").arg(now))), "older copy");
}
