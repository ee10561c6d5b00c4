// A folder of a card's path swapped for a symbolic link after the card was
// checked: the copy never reads through it, whether the link leads off the
// card or to another folder of it, and copies nothing in the file's place; nor
// does a fingerprint read through it become the card file's.
#include "CopyFixture.h"

#include "VeskarCore/Drives/Scanning.h"

#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// A file of `size` bytes of `fill` at `path`, with the modification time `mtimeNs`.
bool plantLookalike(const QString& path, int64_t size, char fill, int64_t mtimeNs) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(size, fill)) != size) return false;
    f.close();
    const struct timespec t[2] = {{0, UTIME_OMIT}, {mtimeNs / 1'000'000'000, mtimeNs % 1'000'000'000}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, 0) == 0;
}

}  // namespace

TEST(VerifiedCopyCardLinks, AFolderSwappedForALinkIsNeverCopiedThrough) {
    enum class To { offTheCard, anotherFolderOfTheCard };
    for (const To to : {To::offTheCard, To::anotherFolderOfTheCard}) {
        SCOPED_TRACE(to == To::offTheCard ? "a link off the card" : "a link to another folder of the card");
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        const VerifiedCopy::Item item = b.addFile("A.JPG", 4096, 1);
        // DCIM put aside and a link put in its place, leading to a file of the
        // same name, size and time as the one checked, with other bytes.
        QTemporaryDir away;
        ASSERT_TRUE(away.isValid());
        const QString there = to == To::offTheCard ? away.path() : b.card + "/OTHER";
        ASSERT_TRUE(QDir().mkpath(there));
        ASSERT_TRUE(plantLookalike(there + "/A.JPG", item.size, 'x', item.mtimeNs));
        ASSERT_TRUE(QDir().rename(b.card + "/DCIM", b.card + "/DCIM.old"));
        ASSERT_TRUE(QFile::link(there, b.card + "/DCIM"));
        ASSERT_EQ(ReadOnlyFile::info(b.card + "/DCIM/A.JPG")->size, item.size);  // the link leads to it

        for (const bool serial : {false, true}) {
            VerifiedCopy::Tuning tuning;
            tuning.serial = serial;
            const VerifiedCopy::Report r = b.run({}, tuning);
            ASSERT_EQ(r.outcomes.size(), 1u);
            ASSERT_EQ(r.outcomes[0].result.kind, VerifiedCopy::Result::Case::failed) << r.outcomes[0].result.text.toStdString();
            EXPECT_EQ(r.outcomes[0].result.error->kind, VerifiedCopy::CopyError::Kind::cardChanged);
            EXPECT_FALSE(QFile::exists(b.target("A.JPG")));
            EXPECT_EQ(b.temporaries(), QStringList());
            EXPECT_FALSE(r.complete());
        }
    }
}

TEST(VerifiedCopyCardLinks, AFolderSwappedForALinkGivesTheCardFileNoFingerprint) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    const VerifiedCopy::Item item = b.addFile("A.JPG", 4096, 1);
    Scanning s;
    const DriveScanner::Report scanned = s.scan(b.card, ScanHelpers::as(DriveRole::card));
    ASSERT_EQ(scanned.added, 1);
    const FileRecord row = s.catalog->files(scanned.drive.uuid).at(0);
    ASSERT_EQ(row.path, item.source);
    QTemporaryDir away;
    ASSERT_TRUE(away.isValid());
    ASSERT_TRUE(plantLookalike(away.path() + "/A.JPG", item.size, 'x', item.mtimeNs));
    ASSERT_TRUE(QDir().rename(b.card + "/DCIM", b.card + "/DCIM.old"));
    ASSERT_TRUE(QFile::link(away.path(), b.card + "/DCIM"));

    EXPECT_EQ(s.scanner.fingerprint(row, b.card), std::nullopt);
    EXPECT_EQ(s.catalog->file(row.drive, row.path)->hash, std::nullopt);
}
