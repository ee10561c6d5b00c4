#include "CopyFixture.h"

#include <QFile>
#include <QFileInfo>

using VerifiedCopy::Seam::Point;

namespace {

constexpr int64_t troubledMiB = 1 << 20;

// Every file the report calls copied is under its name on the medium with the
// card's bytes, once the drive is unmounted and mounted again.
void copiedFilesAreOnTheMedium(CopyBench& b, const VerifiedCopy::Report& r) {
    ASSERT_TRUE(b.driveVolume->unmount());
    ASSERT_TRUE(b.driveVolume->remount());
    for (const VerifiedCopy::Outcome& o : r.outcomes) {
        if (o.result.kind != VerifiedCopy::Result::Case::copied) continue;
        ASSERT_TRUE(QFile::exists(b.target(o.item.name))) << o.item.name.toStdString();
        EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + o.item.source, b.target(o.item.name)), "");
    }
    EXPECT_EQ(b.temporaries(), QStringList());
}

}  // namespace

// The drive's file system meets an error and turns itself read-only (as ext4
// mounted errors=remount-ro does) while a copy runs, once a file was read back
// and before it is named: the first file, or one after files already named in
// the folder. The run stops, and no file is called copied unless it is whole
// on the medium; finished one by one or in batches.
TEST(TroubledDrive, ADriveThatTurnsReadOnlyMidCopyCountsNothingNotOnTheMedium) {
    for (const bool batched : {false, true}) {
        for (const int at : {0, 2}) {
            SCOPED_TRACE(std::string(batched ? "in batches" : "one by one") + ", file " + std::to_string(at));
            CopyBench b(TestVolumes::Volume::Type::ext4, 32);
            if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
            const QString trigger = "/sys/fs/ext4/" + b.driveVolume->device().section(u'/', -1) + "/trigger_fs_error";
            if (!QFileInfo::exists(trigger)) GTEST_SKIP() << "this kernel cannot be asked for an ext4 error";
            ASSERT_TRUE(shell("mount", {"-o", "remount,errors=remount-ro", b.drive}));
            for (int i = 0; i < 3; ++i) b.addFile(QString("C%1.MP4").arg(i), 100'000, uint32_t(i + 1));
            TestFaults f;
            f.batched = batched;
            bool failed = false;
            f.onStep = [&](VerifiedCopy::Seam::Step& s) {
                if (s.point != Point::verified || s.item != at || failed) return;
                QFile t(trigger);
                failed = t.open(QIODevice::WriteOnly) && t.write("test") > 0;
            };
            const VerifiedCopy::Report r = b.run(f);
            ASSERT_TRUE(failed);
            EXPECT_TRUE(r.stopped.has_value());
            EXPECT_NE(r.outcomes[static_cast<size_t>(at)].result.kind, VerifiedCopy::Result::Case::copied);
            copiedFilesAreOnTheMedium(b, r);
        }
    }
}

// A file appears in the folder on an exFAT drive while a card file is copied
// there, under a name that differs from the card file's only by case (also of
// an accented letter) or by the Unicode form of its accent. exFAT takes names
// of other case for one name and keeps both forms of an accent apart: the copy
// fails where the names are one and is whole beside the other file where they
// are two; the file that appeared is never replaced.
TEST(TroubledDrive, ANameOfOtherCaseOrFormAppearingOnExfatIsNeverReplaced) {
    struct NameCase {
        const char* what;
        QString card, appeared;
        bool oneName;
    };
    const NameCase cases[] = {
        {"case", "C.MP4", "c.mp4", true},
        {"case of an accent", QString::fromUtf8("\xC3\x89.MP4"), QString::fromUtf8("\xC3\xA9.mp4"), true},
        {"form of an accent", QString::fromUtf8("\xC3\xA9.MP4"), QString::fromUtf8("e\xCC\x81.MP4"), false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        CopyBench b(TestVolumes::Volume::Type::exfat);
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", 1000, 1);
        b.addFile(c.card, 3 * troubledMiB, 2);
        bool planted = false;
        const VerifiedCopy::Report r = b.run([&](const VerifiedCopy::Progress& p) {
            if (p.file == 2 && p.bytesDone > 1000 && !planted) {
                QFile f(b.target(c.appeared));
                planted = f.open(QIODevice::WriteOnly) && f.write("theirs") == 6;
            }
            return true;
        });
        ASSERT_TRUE(planted);
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
        if (c.oneName) {
            EXPECT_EQ(r.outcomes[1].result,
                      VerifiedCopy::Result::failed("A file called " + c.card + " appeared in the folder."));
        } else {
            EXPECT_EQ(r.outcomes[1].result, VerifiedCopy::Result::copied());
        }
        QFile theirs(b.target(c.appeared));
        ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
        EXPECT_EQ(theirs.readAll(), "theirs");
        theirs.close();
        copiedFilesAreOnTheMedium(b, r);
    }
}
