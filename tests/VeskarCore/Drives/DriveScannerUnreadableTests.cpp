// Scans of folders a drive will not give up: unreadable for their permissions,
// and damaged on the file system.
#include "Scanning.h"

#include "VeskarCore/Checks/Check1Quick.h"

#include <QRegularExpression>
#include <cstring>
#include <optional>

namespace {

using namespace ScanHelpers;

// An ext4 volume mounted where the unprivileged user can reach it. Without
// udev links its UUID is read from the device itself, as it is for a user
// whose card reader gives them access to it.
struct ReachableCard {
    QTemporaryDir folder{QDir::tempPath() + "/veskar-unreadable-XXXXXX"};
    std::optional<TestVolumes::Volume> volume;
    explicit ReachableCard(const QString& name) {
        EXPECT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
        TestVolumes::Volume::Options at;
        at.at = folder.path() + "/" + name;
        at.name = name;
        volume.emplace(Type::ext4, at);
        if (volume->ok()) {
            EXPECT_EQ(::chmod(QFile::encodeName(volume->device()).constData(), 0644), 0);
        }
    }
};

// Runs `work` as nobody in a child process; gives what it wrote.
std::string asNobody(const std::function<QString()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        QString out;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0) {
            out = "could not become nobody";
        } else {
            try {
                out = work();
            } catch (const std::exception& e) {
                out = QString("threw: ") + e.what();
            }
        }
        const QByteArray b = out.toUtf8();
        [[maybe_unused]] const ssize_t n = ::write(fds[1], b.constData(), b.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray got;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) got.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return got.toStdString();
}

// Closes the scan's catalog and gives its files to nobody; gives its path.
QString catalogForNobody(Scanning& s) {
    const QString catalogPath = s.catalog->path();
    s.catalog.reset();
    for (const QString& p : {s.dir.path(), catalogPath, catalogPath + "-wal", catalogPath + "-shm"}) {
        [[maybe_unused]] const int ignored = ::chown(QFile::encodeName(p).constData(), 65534, 65534);
    }
    return catalogPath;
}

}  // namespace

// The unreadable folders are real permissions, so this part runs as an
// unprivileged user in a child process; the child reports what it saw on a pipe.
TEST(DriveScanner, UnreadableFoldersAsAnUnprivilegedUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
    ReachableCard reachable("FAKE_LOCKED");
    TestVolumes::Volume& card = *reachable.volume;
    if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
    const QString mp = card.mountPoint();
    put(mp, "DCIM/100TEST/IMG_0001.JPG", 50'000);
    put(mp, "DCIM/LOCKED/IMG_0100.JPG", 50'000);
    put(mp, "DCIM/LOCKED/IMG_0101.JPG", 50'000);

    Scanning s;
    const auto first = s.scan(mp, as(DriveRole::card));  // as root: everything is read
    const QString uuid = first.drive.uuid;
    const auto lockedBefore = s.catalog->filesUnder(uuid, "DCIM/LOCKED");
    ASSERT_EQ(lockedBefore.size(), 2u);
    const QString catalogPath = catalogForNobody(s);

    ASSERT_EQ(::chmod(QFile::encodeName(mp + "/DCIM/LOCKED").constData(), 0), 0);

    // One scan as nobody: its counts, or the scan error's text.
    auto scanAsNobody = [&](DriveRole role) {
        return asNobody([&] {
            Catalog catalog(catalogPath);
            DriveScanner scanner(catalog);
            try {
                const auto r = scanner.scan(mp, as(role));
                return QString("skipped %1 removed %2 unchanged %3").arg(r.skipped).arg(r.removed).arg(r.unchanged);
            } catch (const DriveScanner::ScanError& e) {
                return e.description();
            }
        });
    };

    // A card: the folder becomes a row that counts; the rows below it stay.
    EXPECT_EQ(scanAsNobody(DriveRole::card), "skipped 1 removed 0 unchanged 1");

    // A working drive: the scan fails and says which folder.
    const QString name = first.drive.name;
    EXPECT_EQ(scanAsNobody(DriveRole::working),
              QString("Couldn't read the folder DCIM/LOCKED on " + name +
                      " (Permission denied). Nothing was changed in what Veskar remembers about " + name + ".")
                  .toStdString());

    // The top folder unreadable: any scan fails, naming it "at the top of".
    ASSERT_EQ(::chmod(QFile::encodeName(mp).constData(), 0), 0);
    const std::string atTop = scanAsNobody(DriveRole::card);
    ::chmod(QFile::encodeName(mp).constData(), 0755);
    ::chmod(QFile::encodeName(mp + "/DCIM/LOCKED").constData(), 0755);
    EXPECT_EQ(atTop.rfind(QString("Couldn't read the folder at the top of " + name + " (Permission denied).")
                              .toStdString(),
                          0),
              0u)
        << atTop;

    Catalog catalog(catalogPath);
    const FileRecord* folderRow = nullptr;
    const auto rows = catalog.files(uuid);
    folderRow = row(rows, "DCIM/LOCKED");
    ASSERT_NE(folderRow, nullptr);
    EXPECT_TRUE(folderRow->counts);
    EXPECT_EQ(folderRow->reason, QString("Couldn't read this folder on the card"));
    EXPECT_EQ(folderRow->size, 0);
    EXPECT_EQ(folderRow->camera, "Unknown camera");
    EXPECT_EQ(catalog.filesUnder(uuid, "DCIM/LOCKED").size(), 2u);  // kept as they were
    for (const FileRecord& before : lockedBefore) EXPECT_EQ(*row(rows, before.path), before);
}

// Files and folders of another owner are read without the access-time
// guard the system keeps to their owner: an unprivileged user's scan walks
// and fingerprints a drive that root wrote, as it reads any readable drive.
TEST(DriveScanner, AnotherOwnersDriveIsWalkedAndFingerprintedByAnUnprivilegedUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
    ReachableCard reachable("FAKE_OWNED");
    TestVolumes::Volume& drive = *reachable.volume;
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString mp = drive.mountPoint();
    put(mp, "Projects/A/clip.mov", 50'000);
    put(mp, "Projects/B/still.jpg", 20'000);

    Scanning s;
    const QString catalogPath = catalogForNobody(s);
    const std::string seen = asNobody([&] {
        Catalog catalog(catalogPath);
        DriveScanner scanner(catalog);
        DriveScanner::Options options = as(DriveRole::working);
        options.fingerprintAll = true;
        try {
            const auto r = scanner.scan(mp, options);
            return QString("added %1 skipped %2 hashed %3").arg(r.added).arg(r.skipped).arg(r.hashed);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    });
    EXPECT_EQ(seen, "added 2 skipped 0 hashed 2");
}

// A folder that can be read but not searched (r--) lists its names, and each
// entry, whose facts cannot be had, is passed over: a card marks the files it
// cannot read, a working drive counts them skipped and holds each by a row
// (a file there that no backup holds). Neither takes the folder
// itself for one it cannot list.
TEST(DriveScanner, AFolderThatCanBeReadButNotSearchedListsItsEntriesAsPassedOver) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
    ReachableCard reachable("FAKE_SEEONLY");
    TestVolumes::Volume& card = *reachable.volume;
    if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
    const QString mp = card.mountPoint();
    put(mp, "DCIM/100TEST/IMG_0001.JPG", 50'000);
    put(mp, "DCIM/SEEONLY/IMG_0200.JPG", 50'000);
    put(mp, "DCIM/SEEONLY/IMG_0201.JPG", 50'000);
    ASSERT_EQ(::chmod(QFile::encodeName(mp + "/DCIM/SEEONLY").constData(), 0444), 0);

    for (const DriveRole role : {DriveRole::card, DriveRole::working}) {
        SCOPED_TRACE(role == DriveRole::card ? "card" : "working drive");
        QTemporaryDir dir;
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534), 0);
        const QString catalogPath = dir.filePath("catalog.sqlite");
        // The scan's counts and every row: its path, and whether it counts as unreadable.
        const std::string seen = asNobody([&] {
            Catalog catalog(catalogPath);
            DriveScanner scanner(catalog);
            try {
                const auto r = scanner.scan(mp, as(role));
                QStringList out{QString("skipped %1").arg(r.skipped)};
                for (const FileRecord& f : catalog.files(r.drive.uuid)) {
                    out << f.path + (MediaRules::isUnreadable(f.reason) ? " unreadable" : "");
                }
                return out.join(", ");
            } catch (const DriveScanner::ScanError& e) {
                return e.description();
            }
        });
        EXPECT_EQ(seen, role == DriveRole::card
                            ? "skipped 2, DCIM/100TEST/IMG_0001.JPG, DCIM/SEEONLY/IMG_0200.JPG unreadable, "
                              "DCIM/SEEONLY/IMG_0201.JPG unreadable"
                            : "skipped 2, DCIM/100TEST/IMG_0001.JPG, DCIM/SEEONLY/IMG_0200.JPG, "
                              "DCIM/SEEONLY/IMG_0201.JPG");
    }
    ::chmod(QFile::encodeName(mp + "/DCIM/SEEONLY").constData(), 0755);
}

// A drive whose file system was damaged (a folder's block overwritten while it
// was unmounted): the scan stops naming the folder and says the drive needs a
// repair, with the program for its type; a folder refused for its permissions
// asks for no repair.
TEST(DriveScanner, ADamagedFileSystemIsSaidToNeedARepairAndHow) {
    TestVolumes::Volume::Options o;
    o.name = "FAKE_DAMAGED";
    TestVolumes::Volume v(Type::ext4, o);
    if (!v.ok()) GTEST_SKIP() << v.skipReason().toStdString();
    put(v.mountPoint(), "Footage/A001.MOV", 4096);
    put(v.mountPoint(), "Notes/a.txt", 10);
    ASSERT_TRUE(v.unmount());
    QProcess zap;
    zap.start("debugfs", {"-w", "-R", "zap_block -f /Footage -p 255 0", v.device()});
    ASSERT_TRUE(zap.waitForFinished(30000));
    ASSERT_EQ(zap.exitCode(), 0) << zap.readAllStandardError().toStdString();
    ASSERT_TRUE(v.remount());

    Scanning s;
    try {
        s.scan(v.mountPoint(), as(DriveRole::working));
        FAIL() << "a damaged folder was read";
    } catch (const DriveScanner::ScanError& e) {
        EXPECT_EQ(e.kind(), DriveScanner::ScanError::Kind::cannotList);
        EXPECT_EQ(e.folder(), "Footage");
        const QString text = e.description();
        EXPECT_TRUE(text.startsWith("Couldn't read the folder Footage on FAKE_DAMAGED (")) << text.toStdString();
        EXPECT_TRUE(text.contains(DriveScanner::ScanError::repairAdvice("FAKE_DAMAGED", "ext4"))) << text.toStdString();
        EXPECT_TRUE(text.contains("sudo fsck.ext4 <its device>")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Nothing was changed in what Veskar remembers about FAKE_DAMAGED.")) << text.toStdString();
    }
    EXPECT_TRUE(s.catalog->drives().empty()) << "nothing was written";

    const struct {
        int error;
        const char* fileSystem;
        const char* program;  // none: no repair is asked for
    } cases[] = {
        {EIO, "exfat", "fsck.exfat"}, {EIO, "fuseblk.exfat", "fsck.exfat"}, {EUCLEAN, "vfat", "fsck.vfat"},
        {EBADMSG, "", "fsck"},        {EACCES, "exfat", nullptr},            {0, "ext4", nullptr},
    };
    for (const auto& c : cases) {
        const QString text = DriveScanner::ScanError::cannotList("DCIM", "Card A", c.error, c.fileSystem).description();
        EXPECT_EQ(text.contains("needs a repair"), c.program != nullptr) << text.toStdString();
        if (c.program) {
            EXPECT_TRUE(text.contains(QString("sudo ") + c.program + " <its device>")) << text.toStdString();
        }
    }
}

// A card copied in full, whose file's inode is then damaged while it is out:
// its folder still lists the name, but the file system refuses its facts.
// What the catalog knew of that file says nothing of what is there now (it may
// be a clip shot again under the same name), so the file reads as unreadable,
// loses the fingerprint of the one copied, and the card is not safe to format.
TEST(DriveScanner, ACardFileTheFileSystemRefusesIsUnreadableAndTheCardNotSafe) {
    CardBesideDrive both;
    if (!both.card.ok() || !both.work.ok()) GTEST_SKIP() << both.missing();
    TestVolumes::Volume& card = both.card;
    const QString damaged = "DCIM/100TEST/CLIP0001.MOV";
    const QString sound = "DCIM/100TEST/CLIP0002.MOV";
    for (const QString& rel : {damaged, sound}) {
        const int seed = rel == damaged ? 1 : 2;
        put(card.mountPoint(), rel, 300'000, seed);
        put(both.work.mountPoint(), "Footage/" + rel.section('/', -1), 300'000, seed);
    }
    both.scanCard();
    both.scanWork();
    ASSERT_TRUE(both.check().safeToFormat()) << "every clip was copied";

    ASSERT_NO_FATAL_FAILURE(clearInode(card, damaged));

    const DriveScanner::Report again = both.scanCard();
    EXPECT_EQ(again.skipped, 1);
    EXPECT_EQ(again.unchanged, 1);
    const std::optional<FileRecord> unread = both.s.catalog->file(both.cardUUID, damaged);
    ASSERT_TRUE(unread);
    EXPECT_TRUE(unread->counts);
    EXPECT_EQ(unread->reason, MediaRules::unreadableReason);
    EXPECT_FALSE(unread->hash) << "the fingerprint of the clip copied before is not this file's";
    EXPECT_TRUE(both.s.catalog->file(both.cardUUID, sound)->hash);

    const Check1Result check = both.check();
    EXPECT_FALSE(check.safeToFormat());
    EXPECT_FALSE(check.allGreen());
}

// A card file whose facts the file system gives but whose bytes it refuses
// (the block of its extent tree damaged while the card was out): the scan
// that fingerprints the card marks it unreadable, as the copy and the card's
// check take it, and fingerprints the rest.
TEST(DriveScanner, ACardFileWhoseBytesCannotBeReadIsMarkedAndTheScanGoesOn) {
    TestVolumes::Volume::Options named;
    named.name = "FAKE_SHOT";
    TestVolumes::Volume card(Type::ext4, named);
    if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
    const QString damaged = "DCIM/100TEST/CLIP0001.MOV";
    const QString sound = "DCIM/100TEST/CLIP0002.MOV";
    put(card.mountPoint(), sound, 300'000, 2);
    {
        // Written in pieces with holes between: more extents than the inode
        // holds, so they are kept in a block of their own.
        QFile f(card.mountPoint() + "/" + damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int k = 0; k < 12; ++k) {
            ASSERT_TRUE(f.seek(qint64(k) * 16384));
            ASSERT_EQ(f.write(QByteArray(4096, char('a' + k))), 4096);
        }
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(card.mountPoint() + "/" + damaged).constData(), &st), 0);
    ASSERT_TRUE(card.unmount());
    QProcess look;
    look.start("debugfs", {"-R", QString("stat <%1>").arg(st.st_ino), card.device()});
    ASSERT_TRUE(look.waitForFinished(30000));
    const QRegularExpressionMatch leaf =
        QRegularExpression(R"(\(ETB0\):(\d+))").match(QString::fromUtf8(look.readAllStandardOutput()));
    ASSERT_TRUE(leaf.hasMatch()) << "the file's extents have a block of their own";
    QProcess zap;
    zap.start("debugfs", {"-w", "-R", "zap_block -p 255 " + leaf.captured(1), card.device()});
    ASSERT_TRUE(zap.waitForFinished(30000));
    ASSERT_EQ(zap.exitCode(), 0) << zap.readAllStandardError().toStdString();
    ASSERT_TRUE(card.remount());
    const QString full = card.mountPoint() + "/" + damaged;
    ASSERT_TRUE(ReadOnlyFile::info(full)) << "its facts are there";
    EXPECT_THROW(Fingerprint::ofFile(full, st.st_size), ReadOnlyFile::ReadError) << "its bytes are not";

    Scanning s;
    DriveScanner::Options asCard = as(DriveRole::card);
    asCard.fingerprintCard = true;
    const DriveScanner::Report report = s.scan(card.mountPoint(), asCard);
    EXPECT_EQ(report.hashed, 1);
    EXPECT_EQ(report.originals, 2);
    const QString cardUUID = report.drive.uuid;
    const std::optional<FileRecord> unread = s.catalog->file(cardUUID, damaged);
    ASSERT_TRUE(unread);
    EXPECT_TRUE(unread->counts);
    EXPECT_EQ(unread->reason, MediaRules::unreadableReason);
    EXPECT_FALSE(unread->hash);
    EXPECT_TRUE(s.catalog->file(cardUUID, sound)->hash);
    EXPECT_EQ(s.catalog->drive(cardUUID)->filesHashed, 1);
}

// The copy on a working drive whose facts the file system refuses (its inode
// damaged while the drive was out): it is no copy a card can rest on. Its row
// stays, without the fingerprint of the bytes once there, and the clip is not
// called copied, whether the drive is plugged in or the card is checked from
// the catalog alone.
TEST(DriveScanner, ACopyTheWorkingDriveRefusesKeepsNoFingerprint) {
    CardBesideDrive both;
    if (!both.card.ok() || !both.work.ok()) GTEST_SKIP() << both.missing();
    const QString damaged = "Footage/CLIP0001.MOV", sound = "Footage/CLIP0002.MOV";
    for (const QString& rel : {damaged, sound}) {
        const int seed = rel == damaged ? 1 : 2;
        put(both.card.mountPoint(), "DCIM/100TEST/" + rel.section('/', -1), 300'000, seed);
        put(both.work.mountPoint(), rel, 300'000, seed);
    }
    both.scanCard();
    both.scanWork();
    ASSERT_TRUE(both.check().safeToFormat()) << "every clip was copied";

    ASSERT_NO_FATAL_FAILURE(clearInode(both.work, damaged));
    const DriveScanner::Report again = both.scanWork();
    EXPECT_EQ(std::pair(again.skipped, again.removed), std::pair(1, 0)) << "passed over, not removed";
    const std::optional<FileRecord> refused = both.s.catalog->file(both.workUUID, damaged);
    ASSERT_TRUE(refused && refused->counts);
    EXPECT_FALSE(refused->hash || refused->hashedAt) << "the bytes once there are not what the drive gives now";
    EXPECT_TRUE(both.s.catalog->file(both.workUUID, sound)->hash);

    for (const Check1Result& check : {both.check(true), both.check(false)}) {
        EXPECT_FALSE(check.safeToFormat());
        for (const Check1Result::File& f : check.files)
            EXPECT_EQ(f.status == Status::green, f.path.endsWith("CLIP0002.MOV")) << f.path.toStdString();
    }
}
