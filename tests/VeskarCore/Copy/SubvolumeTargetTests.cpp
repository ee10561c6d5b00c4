// A working drive on btrfs: a folder inside a subvolume (a device number of
// its own, but no mount of its own) is on the drive, and its copies are made,
// verified and named; another volume mounted over the folder, or a folder of
// the same drive bound over it, is not the drive.
#include "CopyFixture.h"

#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {

using Type = TestVolumes::Volume::Type;

using TestVolumes::makeSubvolume;

}  // namespace

// The target folder in a subvolume, as the subvolume's top or below it, and
// in a subvolume inside another.
TEST(SubvolumeTarget, ACopyIntoASubvolumeOfTheDriveIsMadeAndVerified) {
    struct Case {
        const char* name;
        QStringList subvolumes;  // made in order, below the drive's top
    };
    const Case cases[] = {
        {"the folder below a subvolume", {"2025"}},
        {"the folder is a subvolume", {"2025/Shoot/Cam"}},
        {"a subvolume inside a subvolume", {"2025", "2025/Shoot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyBench b(Type::btrfs);
        ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
        ASSERT_TRUE(QDir(b.drive + "/2025").removeRecursively());
        for (const QString& sub : c.subvolumes) {
            QDir().mkpath(QFileInfo(b.drive + '/' + sub).path());
            ASSERT_TRUE(makeSubvolume(b.drive + '/' + sub)) << sub.toStdString();
        }
        QDir().mkpath(b.drive + "/2025/Shoot/Cam");
        ASSERT_NE(ReadOnlyFile::info(b.drive + "/2025/Shoot/Cam")->device, ReadOnlyFile::info(b.drive)->device);
        b.addFile("A.MP4", 300'000, 1);
        b.addFile("B.JPG", 1'000, 2);

        const VerifiedCopy::Report r = b.run();
        ASSERT_EQ(r.outcomes.size(), 2u);
        for (const VerifiedCopy::Outcome& o : r.outcomes) {
            EXPECT_EQ(o.result, VerifiedCopy::Result::copied()) << o.result.text.toStdString();
            EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + o.item.source, b.target(o.item.name)), "");
        }
        EXPECT_EQ(r.stopped, std::nullopt);
        EXPECT_EQ(b.temporaries(), QStringList());
    }
}

// Over the target folder, inside a subvolume of a btrfs drive or on an ext4
// drive: a tmpfs, and a folder of the same drive bound over it (a mount of
// the drive's own file system, with its device number). Neither is the
// drive's own folder: mounted before the run, the drive's write fence refuses
// the folder; mounted once the run has begun, the file's own look at its
// folder does. Nothing lands in either.
TEST(SubvolumeTarget, AVolumeOrABoundFolderOverTheTargetIsRefused) {
    struct Case {
        const char* name;
        Type drive;
        bool bound;  // else a tmpfs
    };
    const Case cases[] = {
        {"btrfs, a tmpfs", Type::btrfs, false},
        {"btrfs, a bound folder", Type::btrfs, true},
        {"ext4, a bound folder", Type::ext4, true},
    };
    for (const Case& c : cases)
        for (const bool beforeRun : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (beforeRun ? ", before the run" : ", once the run has begun"));
            CopyBench b(c.drive);
            ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
            if (c.drive == Type::btrfs) {
                ASSERT_TRUE(QDir(b.drive + "/2025").removeRecursively());
                ASSERT_TRUE(makeSubvolume(b.drive + "/2025"));
                QDir().mkpath(b.drive + "/2025/Shoot/Cam");
            }
            b.addFile("A.MP4", 1'000, 1);
            const QString over = b.drive + "/2025/Shoot/Cam";
            const QString elsewhere = b.drive + "/Elsewhere";
            QDir().mkpath(elsewhere);
            std::unique_ptr<TestVolumes::Volume> inner;
            bool bound = false;
            auto mountOver = [&] {
                if (c.bound) {
                    bound = ::mount(QFile::encodeName(elsewhere).constData(), QFile::encodeName(over).constData(), nullptr,
                                    MS_BIND, nullptr) == 0;
                } else {
                    TestVolumes::Volume::Options o;
                    o.at = over;
                    inner = std::make_unique<TestVolumes::Volume>(Type::tmpfs, o);
                }
            };
            const auto unbind = qScopeGuard([&] {
                if (bound) ::umount2(QFile::encodeName(over).constData(), MNT_DETACH);
            });
            TestFaults f;
            if (beforeRun) mountOver();
            else
                f.onStep = [&](VerifiedCopy::Seam::Step& s) {
                    if (s.point == VerifiedCopy::Seam::Point::beforeItem && !bound && !inner) mountOver();
                };

            const VerifiedCopy::Report r = b.run(f);
            ASSERT_TRUE(c.bound ? bound : inner && inner->ok());
            ASSERT_EQ(r.outcomes.size(), 1u);
            if (beforeRun) {
                EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::notStarted());
                EXPECT_EQ(r.stopped, "2025/Shoot/Cam is on another drive, so Veskar won't write there. Nothing was copied.");
            } else {
                EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::failed("2025/Shoot/Cam isn't on Work any more"));
                EXPECT_EQ(r.stopped, "The copy stopped: 2025/Shoot/Cam isn't on Work any more");
            }
            EXPECT_EQ(QDir(over).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
}

// A copy into a subvolume, read back, whose drive is then pulled (a lazy
// unmount: the open file is still reached) or has a folder of its own bound
// over its top (the same file system, not the mount the file is on): the
// drive no longer shows at its place, so the copy is never named there.
TEST(SubvolumeTarget, ACopyWhoseDriveLeavesItsPlaceIsNotNamed) {
    for (const bool pull : {true, false}) {
        SCOPED_TRACE(pull ? "pulled" : "a folder bound over the top");
        CopyBench b(Type::btrfs);
        ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
        ASSERT_TRUE(QDir(b.drive + "/2025").removeRecursively());
        ASSERT_TRUE(makeSubvolume(b.drive + "/2025"));
        QDir().mkpath(b.drive + "/2025/Shoot/Cam");
        QDir().mkpath(b.drive + "/Elsewhere");
        b.addFile("A.MP4", 1'000, 1);
        const QByteArray top = QFile::encodeName(b.drive);
        bool moved = false;
        TestFaults f;
        f.onStep = [&](VerifiedCopy::Seam::Step& s) {
            if (s.point != VerifiedCopy::Seam::Point::verified || moved) return;
            moved = pull ? ::umount2(top.constData(), MNT_DETACH) == 0
                         : ::mount(QFile::encodeName(b.drive + "/Elsewhere").constData(), top.constData(), nullptr,
                                   MS_BIND, nullptr) == 0;
        };
        const VerifiedCopy::Report r = b.run(f);
        ASSERT_TRUE(moved) << std::strerror(errno);
        if (!pull) ::umount2(top.constData(), MNT_DETACH);
        // Bound over, something is still mounted there: not the drive, which
        // this file's copy tells as not answering; the run stops as unplugged.
        const QString gone = pull ? "Work was unplugged." : "Work stopped responding (unplugged?).";
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::failed(gone));
        EXPECT_EQ(r.stopped, "The copy stopped: Work was unplugged.");
        if (pull) {
            ASSERT_TRUE(b.driveVolume->remount());
        }
        EXPECT_FALSE(QFile::exists(b.target("A.MP4")));
        EXPECT_EQ(b.temporaries(), QStringList());
    }
}
