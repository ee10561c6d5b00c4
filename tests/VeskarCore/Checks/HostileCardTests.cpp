// Cards with awkward contents, end to end on real volumes: the card is scanned
// as a card, checked against a real working drive, its red groups are copied
// by the verified copy into a project folder, the copies are recorded and the
// card is checked again. Whatever the card holds, it may read "Safe to format"
// only when every original has a byte-identical copy on the drive.
#include "Check1Fixture.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check1Run.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Named, not anonymous: the test sources are built together in unity batches.
namespace hostileCard {

using Type = TestVolumes::Volume::Type;

constexpr int64_t second = 1'000'000'000;
constexpr int64_t shot = 1'714'550'400 * second;  // 2024-05-01, midday in most time zones

QByteArray bytes(qsizetype size, int seed) {
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) b[i] = char((i * 131 + seed * 7919) >> 3);
    return b;
}

// Sets the modification time of a written file; the access time too, since
// exFAT through FUSE ignores a new modification time given alone.
void setTime(const QByteArray& full, int64_t mtimeNs) {
    const timespec when{time_t(mtimeNs / second), long(mtimeNs % second)};
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, full.constData(), times, 0), 0) << full.toStdString();
}

// Writes the bytes at a path given as raw bytes (names need not be UTF-8),
// making its folders, with the modification time.
void writeRaw(const QByteArray& full, const QByteArray& content, int64_t mtimeNs = shot) {
    QDir().mkpath(QFile::decodeName(full.left(full.lastIndexOf('/'))));
    const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << full.toStdString();
    ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ASSERT_EQ(::close(fd), 0);
    setTime(full, mtimeNs);
}

void write(const QString& full, const QByteArray& content, int64_t mtimeNs = shot) {
    writeRaw(QFile::encodeName(full), content, mtimeNs);
}

int64_t at(int year, int month, int day, int hour, int minute, int secs) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, secs), QTimeZone::systemTimeZone()).toSecsSinceEpoch() *
           second;
}

// What a case puts on the card and in the project folder of the drive before
// the first check (both given as full paths).
using Fill = std::function<void(const QString& card, const QString& project)>;

struct Case {
    const char* what;
    Type card;
    int cardMiB;
    Fill fill;
    QStringList red;          // the card paths still red after the copy; empty: "Safe to format"
    QStringList notOriginal;  // card paths the check must leave out (they are not originals)
    int workMiB = 200;        // room for the copies and the spare every copy leaves free
};

// A card and a working drive on real volumes of their own, in a catalog of
// their own, with the first preset layout and a project folder on the drive.
struct Offload {
    QTemporaryDir dir;
    std::optional<TestVolumes::Volume> card, work;
    std::unique_ptr<Catalog> catalog;
    std::unique_ptr<DriveScanner> scanner;
    QString cardUUID, workUUID, project;

    // Empty when the volumes are there, else why not.
    QString make(Type cardType, int cardMiB, int workMiB) {
        TestVolumes::Volume::Options c;
        c.name = "HOSTILE";
        c.sizeMiB = cardMiB;
        card.emplace(cardType, c);
        if (!card->ok()) return card->skipReason();
        TestVolumes::Volume::Options w;
        w.name = "WORK";
        w.sizeMiB = workMiB;
        work.emplace(Type::ext4, w);
        if (!work->ok()) return work->skipReason();
        catalog = std::make_unique<Catalog>(dir.filePath("catalog.sqlite"));
        scanner = std::make_unique<DriveScanner>(*catalog);
        workUUID = scan(work->mountPoint(), DriveRole::working);
        const FolderTemplate layout = FolderTemplate::presets().front().template_;
        layout.save(workUUID, *catalog);
        project = "Clients/Acme/" +
                  layout.shootFolderName(Date::fromQDateTime(QDateTime(QDate(2024, 5, 1), QTime(12, 0))), "Launch") +
                  "/Video";
        QDir().mkpath(work->mountPoint() + "/" + project);
        return {};
    }

    QString scan(const QString& mount, DriveRole role) {
        DriveScanner::Options o;
        o.role = role;
        return scanner->scan(mount, o).drive.uuid;
    }

    Check1Result check() { return Check1::run(*catalog, cardUUID, workUUID, work->mountPoint(), *scanner); }

    // Every red group into the project folder, as when the user picks it; what
    // clashes with a name already there is left.
    void copyRed(const Check1Result& result) {
        std::vector<Check1Result::Group> groups = result.groups;
        for (Check1Result::Group& g : groups) g.suggest = project;
        const VerifiedCopy::Plan plan = VerifiedCopy::plan(result, card->mountPoint(), work->mountPoint(), *catalog, groups);
        ASSERT_TRUE(plan.problems.empty()) << plan.problems.front().sentence.toStdString();
        const VerifiedCopy::Report report = VerifiedCopy::run(plan, true, true, *catalog, WorkContext());
        ASSERT_FALSE(report.stopped) << report.stopped->toStdString();
        VerifiedCopy::catalogueCopies(report, workUUID, work->mountPoint(), *catalog, cardUUID);
    }
};

// The two files hold the same bytes (read a piece at a time: some are large).
bool sameBytes(const QString& a, const QString& b) {
    QFile one(a), two(b);
    if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly) || one.size() != two.size()) return false;
    while (!one.atEnd())
        if (one.read(1 << 20) != two.read(1 << 20)) return false;
    return true;
}

const QString dcim = QStringLiteral("/DCIM/100CANON/");

// A plain photo beside whatever a case adds, so that no card is empty.
void plainPhoto(const QString& card) { write(card + dcim + "IMG_0100.JPG", bytes(6000, 100)); }

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"one name in two folders, other bytes", Type::exfat, 16,
         [](const QString& card, const QString&) {
             write(card + "/DCIM/100CANON/IMG_0001.JPG", bytes(5000, 1));
             write(card + "/DCIM/101CANON/IMG_0001.JPG", bytes(5000, 2));
         },
         {"DCIM/101CANON/IMG_0001.JPG"}, {}},
        {"one name in two folders, the same bytes", Type::exfat, 16,
         [](const QString& card, const QString&) {
             write(card + "/DCIM/100CANON/IMG_0001.JPG", bytes(5000, 1));
             write(card + "/DCIM/101CANON/IMG_0001.JPG", bytes(5000, 1));
         },
         {}, {}},
        {"names differing only in case, two folders of a case-insensitive card", Type::exfat, 16,
         [](const QString& card, const QString&) {
             write(card + "/DCIM/100CANON/IMG_0002.JPG", bytes(5000, 3));
             write(card + "/DCIM/101CANON/img_0002.jpg", bytes(5000, 4));
         },
         {"DCIM/101CANON/img_0002.jpg"}, {}},
        {"names differing only in case, one folder of a case-sensitive card", Type::ext4, 16,
         [](const QString& card, const QString&) {
             write(card + dcim + "IMG_0003.JPG", bytes(5000, 5));
             write(card + dcim + "img_0003.jpg", bytes(5000, 6));
         },
         {"DCIM/100CANON/img_0003.jpg"}, {}},
        {"same name, size and time on the drive, other bytes", Type::exfat, 16,
         [](const QString& card, const QString& project) {
             write(card + dcim + "IMG_0004.JPG", bytes(5000, 7));
             write(project + "/IMG_0004.JPG", bytes(5000, 8));
             plainPhoto(card);
         },
         {"DCIM/100CANON/IMG_0004.JPG"}, {}},
        {"a zero-byte file", Type::exfat, 16,
         [](const QString& card, const QString&) {
             write(card + dcim + "IMG_0005.JPG", {});
             plainPhoto(card);
         },
         {}, {"DCIM/100CANON/IMG_0005.JPG"}},
        {"a name with a newline", Type::ext4, 16,
         [](const QString& card, const QString&) { write(card + dcim + "IMG\n0007.JPG", bytes(5000, 10)); }, {}, {}},
        {"a name that is not UTF-8", Type::ext4, 16,
         [](const QString& card, const QString&) {
             writeRaw(QFile::encodeName(card + dcim) + "IMG_\xff\xfe" "0008.JPG", bytes(5000, 11));
             plainPhoto(card);
         },
         {QString::fromUtf8("DCIM/100CANON/IMG_\xff\xfe" "0008.JPG")}, {}},
        {"hidden camera media and media in a bin folder", Type::exfat, 16,
         [](const QString& card, const QString&) {
             write(card + dcim + ".IMG_0009.JPG", bytes(5000, 12));
             write(card + "/$RECYCLE.BIN/IMG_0010.JPG", bytes(5000, 13));
             plainPhoto(card);
         },
         {}, {"DCIM/100CANON/.IMG_0009.JPG", "$RECYCLE.BIN/IMG_0010.JPG"}},
        {"camera media in a top folder named lost+found", Type::exfat, 16,
         [](const QString& card, const QString&) {
             write(card + "/lost+found/IMG_0013.JPG", bytes(5000, 16));
             plainPhoto(card);
         },
         {}, {}},
        {"a clock set to 1980", Type::exfat, 16,
         [](const QString& card, const QString&) {
             write(card + dcim + "IMG_0011.JPG", bytes(5000, 14), at(1980, 1, 1, 0, 0, 0));
         },
         {}, {}},
        {"a clock set to 2107", Type::exfat, 16,
         [](const QString& card, const QString&) {
             write(card + dcim + "IMG_0012.JPG", bytes(5000, 15), at(2107, 12, 31, 23, 59, 58));
         },
         {}, {}},
    };
    return all;
}

TEST(HostileCard, SafeOnlyWithAVerifiedCopyOfEveryOriginal) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        Offload o;
        const QString missing = o.make(c.card, c.cardMiB, c.workMiB);
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        const QString card = o.card->mountPoint();
        c.fill(card, o.work->mountPoint() + "/" + o.project);
        if (HasFatalFailure()) return;
        o.cardUUID = o.scan(card, DriveRole::card);
        o.scan(o.work->mountPoint(), DriveRole::working);

        const Check1Result first = o.check();
        ASSERT_FALSE(first.safeToFormat()) << "nothing is copied yet";
        o.copyRed(first);
        if (HasFatalFailure()) return;
        o.scan(o.work->mountPoint(), DriveRole::working);
        const Check1Result after = o.check();

        // Every file on the card that is not left out on purpose is checked.
        QStringList checked;
        for (const Check1Result::File& f : after.files) checked << f.path;
        QDirIterator onCard(card, QDir::Files, QDirIterator::Subdirectories);
        while (onCard.hasNext()) {
            const QString path = onCard.next().mid(card.size() + 1);
            if (!c.notOriginal.contains(path)) {
                EXPECT_TRUE(checked.contains(path)) << path.toStdString();
            }
        }

        QStringList red;
        for (const Check1Result::File& f : after.files) {
            EXPECT_FALSE(c.notOriginal.contains(f.path)) << f.path.toStdString();
            if (f.status == Status::red) {
                red << f.path;
                continue;
            }
            // A green original has a byte-identical copy on the drive.
            ASSERT_FALSE(f.matches.isEmpty()) << f.path.toStdString();
            EXPECT_TRUE(sameBytes(o.work->mountPoint() + "/" + f.matches.front(), card + "/" + f.path))
                << f.path.toStdString();
        }
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(after.safeToFormat(), c.red.isEmpty());
        ASSERT_TRUE(after.targetPluggedIn);
    }
}

// A clip over 4 GiB (sparse, on a card that keeps it so: copying 4 GiB would
// only make the test slow) beside a file of its first 4096 bytes under its
// name on the drive: a size cut to 32 bits would take the two for one file.
TEST(HostileCard, AFileOver4GiBIsNotTakenForOneOfItsFirstBytes) {
    Offload o;
    const QString missing = o.make(Type::ext4, 64, 200);
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    const QString card = o.card->mountPoint();
    const QString clip = card + dcim + "MVI_0006.MP4";
    write(clip, bytes(4096, 9));
    ASSERT_TRUE(QFile::resize(clip, (int64_t(1) << 32) + 4096));
    setTime(QFile::encodeName(clip), shot);
    write(o.work->mountPoint() + "/" + o.project + "/Older/MVI_0006.MP4", bytes(4096, 9));
    o.cardUUID = o.scan(card, DriveRole::card);
    o.scan(o.work->mountPoint(), DriveRole::working);

    const Check1Result check = o.check();
    ASSERT_EQ(check.files.size(), 1u);
    EXPECT_EQ(check.files.front().path, "DCIM/100CANON/MVI_0006.MP4");
    EXPECT_EQ(check.files.front().status, Status::red);
    EXPECT_FALSE(check.safeToFormat());
}

// Byte-identical copies of the card's files that lie where no copy counts on
// the working drive: its bins, a hidden name as an unfinished copy leaves, a
// hidden folder, lost+found. They make no file green, however the drive is
// fingerprinted, and the card is not safe.
TEST(HostileCard, CopiesInTheDrivesBinsAndHiddenPlacesAreNoCopies) {
    Offload o;
    const QString missing = o.make(Type::ext4, 16, 64);
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    const QString card = o.card->mountPoint();
    const QString work = o.work->mountPoint();
    const QByteArray photo = bytes(5000, 21), clip = bytes(7000, 22), other = bytes(6000, 23), last = bytes(6500, 24);
    write(card + dcim + "IMG_0001.JPG", photo);
    write(card + dcim + "MVI_0002.MP4", clip);
    write(card + dcim + "IMG_0003.JPG", other);
    write(card + dcim + "IMG_0004.JPG", last);
    write(work + "/.Trash-1000/files/IMG_0001.JPG", photo);
    write(work + "/$RECYCLE.BIN/MVI_0002.MP4", clip);
    write(work + "/" + o.project + "/.MVI_0002.MP4.veskar-copy", clip);
    write(work + "/" + o.project + "/.hidden/IMG_0003.JPG", other);
    write(work + "/lost+found/IMG_0004.JPG", last);
    o.cardUUID = o.scan(card, DriveRole::card);
    DriveScanner::Options all;
    all.role = DriveRole::working;
    all.fingerprintAll = true;
    o.scanner->scan(work, all);

    const Check1Result check = o.check();
    ASSERT_EQ(check.files.size(), 4u);
    for (const Check1Result::File& f : check.files) {
        EXPECT_EQ(f.status, Status::red) << f.path.toStdString();
        EXPECT_TRUE(f.matches.isEmpty() && f.likely.isEmpty()) << f.path.toStdString();
    }
    EXPECT_FALSE(check.safeToFormat());
}

}  // namespace hostileCard
