// A card mounted for writing (first mounted read-only, then remounted
// read-write while Veskar knows it) is only ever read: scanned as a card, its
// capture times read by the media reader, fingerprinted and copied, it keeps
// every entry as it was, and its file system writes nothing. Nor does the
// media reader make, change or touch anything beside the camera files it reads.
#include "CopyFixture.h"

#include "VeskarCore/Drives/Scanning.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"

#include <QDirIterator>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Every entry of a volume, hidden ones included, with what a write would
// move whatever the access times do: kind, size, modification and change times.
QStringList entriesOf(const QString& mountPoint) {
    QStringList out;
    QDirIterator it(mountPoint, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            out << path + " (gone)";
            continue;
        }
        out << QStringLiteral("%1 mode %2 size %3 mtime %4.%5 ctime %6.%7")
                   .arg(path.mid(mountPoint.size() + 1))
                   .arg(st.st_mode, 0, 8)
                   .arg(st.st_size)
                   .arg(st.st_mtim.tv_sec)
                   .arg(st.st_mtim.tv_nsec)
                   .arg(st.st_ctim.tv_sec)
                   .arg(st.st_ctim.tv_nsec);
    }
    out.sort();
    return out;
}

// What the ext4 volume on `device` has written since it was mounted, in KiB
// (its changes made durable first); none where the system does not tell.
std::optional<qint64> writtenSinceMount(const QString& mountPoint, const QString& device) {
    const int fd = ::open(QFile::encodeName(mountPoint).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    ::syncfs(fd);
    ::close(fd);
    QFile f("/sys/fs/ext4/" + QFileInfo(device).fileName() + "/session_write_kbytes");
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    bool ok = false;
    const qint64 kib = f.readAll().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(kib) : std::nullopt;
}

}  // namespace

TEST(CardUntouched, ScannedFingerprintedAndCopiedACardMountedForWritingIsLeftAsItWas) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A001.MP4", 3 << 20, 1);
    b.addFile("IMG_0001.JPG", 200'000, 2);
    ASSERT_TRUE(shell("mount", {"-o", "remount,ro", b.card}));
    Scanning s;
    const DriveScanner::Report first = s.scan(b.card, ScanHelpers::as(DriveRole::card));
    ASSERT_EQ(first.added, 2);
    // Read-write again, as a file manager or the system may remount it, while
    // Veskar knows the card: a second look, its fingerprints and the copy.
    ASSERT_TRUE(shell("mount", {"-o", "remount,rw,noinit_itable", b.card}));
    const QStringList before = entriesOf(b.card);
    const std::optional<qint64> writtenBefore = writtenSinceMount(b.card, b.cardVolume->device());

    DriveScanner::Options card = ScanHelpers::as(DriveRole::card);
    card.fingerprintCard = true;
    const DriveScanner::Report again = s.scan(b.card, card);
    EXPECT_EQ(again.unchanged, 2);
    EXPECT_EQ(again.hashed, 2);
    const VerifiedCopy::Report copied = b.run();
    EXPECT_TRUE(copied.complete());

    EXPECT_EQ(entriesOf(b.card), before);
    if (writtenBefore) {
        EXPECT_EQ(writtenSinceMount(b.card, b.cardVolume->device()), writtenBefore);
    }
}

TEST(CardUntouched, TheMediaReaderLeavesTheCameraFilesItReadsAsTheyWere) {
    TestVolumes::Volume::Options o;
    o.name = "CARD";
    o.sizeMiB = 48;
    TestVolumes::Volume volume(TestVolumes::Volume::Type::ext4, o);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString dcim = volume.mountPoint() + "/DCIM/100TEST";
    ASSERT_TRUE(QDir().mkpath(dcim));
    const QStringList pictures{"Canon.jpg", "CanonRaw.cr2", "CanonRaw.crw", "Nikon.nef", "DNG.dng"};
    for (const QString& name : pictures + QStringList{"QuickTime.mov"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VESKAR_TEST_FIXTURES "/camera/") + name, dcim + "/" + name)) << name.toStdString();
    const QStringList before = entriesOf(volume.mountPoint());
    const std::optional<qint64> writtenBefore = writtenSinceMount(volume.mountPoint(), volume.device());

    for (const QString& name : pictures) EXPECT_TRUE(ReadOnlyFile::imageInfo(dcim + "/" + name)) << name.toStdString();
    EXPECT_TRUE(ReadOnlyFile::videoInfo(dcim + "/QuickTime.mov"));

    EXPECT_EQ(entriesOf(volume.mountPoint()), before);
    if (writtenBefore) {
        EXPECT_EQ(writtenSinceMount(volume.mountPoint(), volume.device()), writtenBefore);
    }
}
