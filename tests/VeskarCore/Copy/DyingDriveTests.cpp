#include "CopyFixture.h"

#include <QFile>
#include <QDir>
#include <atomic>
#include <set>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/statvfs.h>
#include <thread>

// An exFAT drive through FUSE that stops answering at one of the copy's looks:
// the look after the plain rename that gave the final name, the look at the
// file opened to be read back, the look at a hidden file just made, and the
// read of the drive's free space before copying. However it dies, the run ends
// with the drive-gone kind and sentence, and every hidden file on the drive
// once it is mounted again is one the report names.

using Call = VerifiedCopy::Seam::Call;
using K = VerifiedCopy::CopyError::Kind;
using Type = TestVolumes::Volume::Type;

namespace {

constexpr int64_t MiB = 1 << 20;

struct DyingPoint {
    const char* where;
    Call call;
    int error;           // what the seam makes the call fail with
    bool copies;         // the file's copy begins (false: the run refuses before copying)
    bool named;          // the file got its final name before the drive died
};

const DyingPoint points[] = {
    {"the look after naming", Call::lookNamed, ENOTCONN, true, true},
    {"the look before the read-back", Call::lookReadBack, EIO, true, false},
    {"the look at the new hidden file", Call::lookHidden, ENOTCONN, true, false},
    {"the drive's facts at the space check", Call::volumeSpace, EIO, false, false},
};

// Kills the FUSE daemon behind `mount` and waits until the mount stops answering.
bool killDaemon(int daemon, const QString& mount) {
    if (daemon <= 0 || ::kill(daemon, SIGKILL) != 0) return false;
    const QByteArray path = QFile::encodeName(mount);
    for (int wait = 0; wait < 3000; ++wait) {  // the fail-safe: 30 s
        struct statvfs st {};
        if (::statvfs(path.constData(), &st) != 0 && errno == ENOTCONN) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Runs one file's copy onto the exFAT drive with `faults` in its way, mounts
// the drive again, and checks what the report says against what is on it.
void expectReportedAsGone(CopyBench& b, const DyingPoint& p, TestFaults& faults, bool killed) {
    const VerifiedCopy::Report r = b.run(faults);
    ASSERT_TRUE(r.stopCause) << p.where;
    EXPECT_EQ(r.stopCause->kind, K::driveGone) << p.where << ": " << r.stopCause->reason.toStdString();
    EXPECT_EQ(r.stopped, "The copy stopped: Work was unplugged.") << p.where;
    if (p.copies) {
        ASSERT_EQ(r.outcomes[0].result.kind, VerifiedCopy::Result::Case::failed) << p.where;
        EXPECT_EQ(r.outcomes[0].result.error->kind, K::driveGone) << p.where;
        const QString reason = r.outcomes[0].result.text;
        EXPECT_TRUE(reason == "Work was unplugged." || reason == "Work stopped responding (unplugged?).")
            << p.where << ": " << reason.toStdString();
    } else {
        EXPECT_EQ(r.outcomes[0].result.kind, VerifiedCopy::Result::Case::notStarted) << p.where;
    }

    if (killed) {
        ASSERT_TRUE(b.driveVolume->remount()) << p.where;
    } else {
        ASSERT_TRUE(b.driveVolume->unmount()) << p.where;
        ASSERT_TRUE(b.driveVolume->remount()) << p.where;
    }
    QStringList onDrive = b.temporaries(), reported = r.leftovers;
    onDrive.sort();
    reported.sort();
    EXPECT_EQ(reported, onDrive) << p.where;
    // Never other bytes under the final name; a file named before the drive
    // died holds the card's bytes.
    const QString final = b.target("A.MP4");
    if (QFile::exists(final)) {
        EXPECT_EQ(CopyBench::sameBytes(b.card + "/DCIM/A.MP4", final), "") << p.where;
    }
    if (p.named && !killed) {
        EXPECT_TRUE(QFile::exists(final)) << p.where;
    }
    if (!p.copies) {
        EXPECT_FALSE(QFile::exists(final)) << p.where;
    }
}

}  // namespace

TEST(DyingDrive, ALookThatFailsIsTheDriveGoneWithEveryLeftoverNamed) {
    for (const DyingPoint& p : points) {
        SCOPED_TRACE(p.where);
        CopyBench b(Type::exfat);
        ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
        b.addFile("A.MP4", 3 * MiB, 1);
        b.spaceCheck = p.call == Call::volumeSpace;
        TestFaults faults;
        faults.onCall = [&](Call call, int) { return call == p.call ? p.error : 0; };
        expectReportedAsGone(b, p, faults, false);
    }
}

// The looks after naming and before the read-back, and the space check, with
// the real daemon killed there: the call then runs and meets the dead mount.
TEST(DyingDrive, TheDaemonKilledAtALookIsTheDriveGoneWithEveryLeftoverNamed) {
    for (const DyingPoint& p : points) {
        if (p.call == Call::lookHidden) continue;
        SCOPED_TRACE(p.where);
        CopyBench b(Type::exfat);
        ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
        b.addFile("A.MP4", 3 * MiB, 1);
        b.spaceCheck = p.call == Call::volumeSpace;
        const int daemon = b.driveVolume->fuseDaemon();
        ASSERT_GT(daemon, 0);
        std::atomic<bool> killed{false};
        TestFaults faults;
        faults.onCall = [&](Call call, int) {
            if (call == p.call && !killed.exchange(true)) {
                EXPECT_TRUE(killDaemon(daemon, b.drive));
            }
            return 0;
        };
        expectReportedAsGone(b, p, faults, true);
        EXPECT_TRUE(killed) << p.where;
    }
}

// The daemon made the hidden file, then the answer to the create never came:
// the name was never proven absent, so the report names it.
TEST(DyingDrive, ACreateWhoseAnswerNeverCameIsNamedAsALeftover) {
    const DyingPoint p{"the create whose answer never came", Call::create, ENOTCONN, true, false};
    CopyBench b(Type::exfat);
    ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
    b.addFile("A.MP4", 3 * MiB, 1);
    const QString hidden = b.drive + "/2025/Shoot/Cam/.A.MP4.veskar-copy";
    std::atomic<int> creates{0};
    TestFaults faults;
    faults.onCall = [&](Call call, int) {
        if (call != Call::create) return 0;
        // The first asks for an unnamed file, which exFAT refuses by itself.
        if (creates.fetch_add(1) == 0) return 0;
        QFile made(hidden);
        EXPECT_TRUE(made.open(QIODevice::NewOnly | QIODevice::WriteOnly));
        return ENOTCONN;
    };
    expectReportedAsGone(b, p, faults, false);
    EXPECT_EQ(b.temporaries(), QStringList{hidden});
}

// A name exFAT refuses ("no such file") while the drive stops answering: the
// look at the folder that would tell a refused name tells the drive gone, and
// the run stops there as for any drive gone, the files after it not started.
TEST(DyingDrive, ARefusedNameWhileTheDriveDiesIsTheDriveGone) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the daemon killed at the folder's look" : "the folder's look fails");
        CopyBench b(Type::exfat);
        ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
        b.addFile("A:1.MP4", 200'000, 1);
        b.addFile("B.MP4", 200'000, 2);
        const int daemon = b.driveVolume->fuseDaemon();
        std::atomic<bool> looked{false};
        TestFaults faults;
        faults.onCall = [&](Call call, int) {
            if (call != Call::lookFolder || looked.exchange(true)) return 0;
            if (!killed) return EIO;
            EXPECT_TRUE(killDaemon(daemon, b.drive));
            return 0;
        };
        const VerifiedCopy::Report r = b.run(faults);
        EXPECT_TRUE(looked);
        ASSERT_TRUE(r.stopCause);
        EXPECT_EQ(r.stopCause->kind, K::driveGone) << r.stopCause->reason.toStdString();
        ASSERT_EQ(r.outcomes[0].result.kind, VerifiedCopy::Result::Case::failed);
        EXPECT_EQ(r.outcomes[0].result.text, killed ? "Work was unplugged." : "Work stopped responding (unplugged?).");
        EXPECT_EQ(r.outcomes[1].result, VerifiedCopy::Result::notStarted());
        if (killed) {
            ASSERT_TRUE(b.driveVolume->remount());
        }
        EXPECT_EQ(b.temporaries(), QStringList());
    }
}

// Whether the exFAT image holds a directory entry in use that names the file:
// what the drive keeps if it is pulled now, whatever its daemon and the system
// still hold in memory. A name of at most 15 characters fills one name entry.
bool namedOnMedium(const QString& image, const QString& name) {
    QFile f(image);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    QByteArray entry(30, '\0');
    for (qsizetype k = 0; k < name.size() && k < 15; ++k) {
        entry[2 * k] = static_cast<char>(name[k].unicode() & 0xff);
        entry[2 * k + 1] = static_cast<char>(name[k].unicode() >> 8);
    }
    for (qsizetype at = 0; at + 32 <= bytes.size(); at += 32)
        if (static_cast<unsigned char>(bytes[at]) == 0xc1 && bytes.mid(at + 2, 30) == entry) return true;
    return false;
}

// When a run ends, every file it calls copied has its name on the medium, not
// only in memory: also when the last file planned for its folder changed on
// the card, or had a name the drive refused when it was to be named, and the
// run went on without it.
TEST(DyingDrive, EveryFileReportedCopiedIsNamedOnTheMediumWhenTheRunEnds) {
    enum class Last { copied, changed, refusedAtNaming };
    for (const Last last : {Last::copied, Last::changed, Last::refusedAtNaming}) {
        SCOPED_TRACE(last == Last::copied    ? "every file copied"
                     : last == Last::changed ? "the folder's last file changed on the card"
                                             : "the folder's last file's name refused when it was named");
        CopyBench b(Type::exfat, 16);
        ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
        b.addFile("A.JPG", 200'000, 1);
        // A forbidden character past what its shortened hidden name keeps: refused only by the naming.
        b.addFile(last == Last::refusedAtNaming ? QString(240, u'b') + ":end.JPG" : QString("B.JPG"), 200'000, 2);
        if (last == Last::changed) b.plan.items[1].mtimeNs -= 1'000'000'000;  // not the file that was checked
        const VerifiedCopy::Report r = b.run();
        ASSERT_FALSE(r.stopped) << r.stopped->toStdString();
        ASSERT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
        ASSERT_EQ(r.outcomes[1].result.kind,
                  last == Last::copied ? VerifiedCopy::Result::Case::copied : VerifiedCopy::Result::Case::failed);
        if (last != Last::copied) {
            EXPECT_EQ(r.outcomes[1].result.error->kind, last == Last::changed ? K::cardChanged : K::nameRefused);
        }
        for (const VerifiedCopy::Outcome& o : r.copied())
            EXPECT_TRUE(namedOnMedium(b.driveVolume->image(), o.item.name)) << o.item.name.toStdString();
    }
}

// The names given in a folder reach the medium only with the folder's sync.
// When that sync fails, no file named there is called copied, whichever way
// the folder's last file ended, whether its files were finished one by one or
// together; the run stops with the drive's failure. The files of a folder
// synced before still count.
TEST(DyingDrive, AFolderWhoseSyncFailedHoldsNoCopiedFile) {
    enum class Last { copied, changed, refusedAtNaming };
    for (const bool batched : {false, true})
        for (const Last last : {Last::copied, Last::changed, Last::refusedAtNaming}) {
            SCOPED_TRACE(last == Last::copied    ? "every file copied"
                         : last == Last::changed ? "the folder's last file changed on the card"
                                                 : "the folder's last file's name refused when it was named");
            SCOPED_TRACE(batched ? "finished together" : "finished one by one");
            CopyBench b(Type::exfat, 16);
            ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
            ASSERT_TRUE(QDir().mkpath(b.drive + "/2025/Shoot/Audio"));
            b.addFile("S.WAV", 100'000, 3);
            b.plan.items[0].folder = "2025/Shoot/Audio";
            b.addFile("A.JPG", 200'000, 1);
            b.addFile(last == Last::refusedAtNaming ? QString(240, u'b') + ":end.JPG" : QString("B.JPG"), 200'000, 2);
            if (last == Last::changed) b.plan.items[2].mtimeNs -= 1'000'000'000;
            std::atomic<int> camSyncs{0};
            TestFaults faults;
            faults.batched = batched;
            faults.onCall = [&](Call call, int item) {
                if (call != Call::syncFolder || item != 2) return 0;
                ++camSyncs;
                return EIO;
            };
            const VerifiedCopy::Report r = b.run(faults);
            EXPECT_EQ(camSyncs, 1);
            ASSERT_TRUE(r.stopCause);
            EXPECT_EQ(r.stopCause->kind, K::driveGone) << r.stopCause->reason.toStdString();
            EXPECT_EQ(r.stopped, "The copy stopped: Work was unplugged.");
            EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
            for (int i : {1, 2}) {
                ASSERT_EQ(r.outcomes[i].result.kind, VerifiedCopy::Result::Case::failed) << i;
            }
            EXPECT_EQ(r.outcomes[1].result.text, "Work stopped responding (unplugged?).");
            EXPECT_EQ(r.copied().size(), 1u);
            EXPECT_FALSE(r.complete());
        }

    // A drive that cannot sync a folder at all fails nothing: its names are as durable as it makes them.
    CopyBench b;
    ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
    b.addFile("A.JPG", 200'000, 1);
    b.addFile("B.JPG", 200'000, 2);
    TestFaults faults;
    faults.onCall = [](Call call, int) { return call == Call::syncFolder ? EINVAL : 0; };
    const VerifiedCopy::Report r = b.run(faults);
    EXPECT_FALSE(r.stopped) << r.stopped->toStdString();
    EXPECT_EQ(r.copied().size(), 2u);
}

// A run that stops before a folder's last file syncs the folder for the files
// named there so far; when that sync fails, none of them counts as copied. A
// folder already synced after its last file keeps its copies.
TEST(DyingDrive, AStoppedRunCountsNoCopyInAFolderItCouldNotSync) {
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "the folder's sync fails" : "the folder's sync succeeds");
        CopyBench b;
        ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
        ASSERT_TRUE(QDir().mkpath(b.drive + "/2025/Shoot/Audio"));
        b.addFile("S.WAV", 100'000, 3);
        b.plan.items[0].folder = "2025/Shoot/Audio";
        b.addFile("A.JPG", 200'000, 1);
        b.addFile("B.JPG", 200'000, 2);
        b.addFile("C.JPG", 200'000, 4);
        std::atomic<int> stopSyncs{0};
        TestFaults faults;
        faults.onCall = [&](Call call, int item) {
            if (call != Call::syncFolder || item != -1) return 0;
            ++stopSyncs;
            return failing ? EIO : 0;
        };
        const VerifiedCopy::Report r =
            b.run([](const VerifiedCopy::Progress& p) { return p.file < 4; }, {}, &faults);
        EXPECT_EQ(r.stopped, "You stopped the copy.");
        EXPECT_EQ(stopSyncs, 1);  // the camera folder only: the audio folder was synced after its file
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
        for (int i : {1, 2}) {
            if (failing) {
                EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::failed("Work stopped responding (unplugged?).")) << i;
            } else {
                EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::copied()) << i;
            }
        }
        EXPECT_EQ(r.outcomes[3].result, VerifiedCopy::Result::notStarted());
    }
}

// A drive unmounted under the copy (lazily: its volume lives on for what holds
// it open) before its folder's last file: the files verified and named there
// before it went are synced through the folder the run holds open, so they
// count as copied, and the drive mounted again holds them whole. The file
// being copied when it went is not copied.
TEST(DyingDrive, FilesNamedBeforeTheDriveWasUnmountedUnderTheCopyStayCopied) {
    for (const auto type : {Type::ext4, Type::exfat}) {
        SCOPED_TRACE(type == Type::ext4 ? "ext4" : "exFAT");
        CopyBench b(type);
        ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
        b.addFile("A.JPG", 200'000, 1);
        b.addFile("B.MP4", 20 * MiB, 2);
        TestFaults faults;  // each file named before the next starts
        bool pulled = false;
        const VerifiedCopy::Report r = b.run(
            [&](const VerifiedCopy::Progress& p) {
                if (p.file == 2 && p.bytesDone > 200'000 && !pulled) pulled = shell("umount", {"-l", b.drive});
                return true;
            },
            {}, &faults);
        ASSERT_TRUE(pulled);
        EXPECT_EQ(r.stopped, "The copy stopped: Work was unplugged.");
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied()) << r.outcomes[0].result.text.toStdString();
        EXPECT_EQ(r.outcomes[1].result, VerifiedCopy::Result::failed("Work was unplugged."));
        EXPECT_EQ(r.leftovers, QStringList());
        ASSERT_TRUE(b.driveVolume->remount());
        EXPECT_EQ(CopyBench::sameBytes(b.card + "/DCIM/A.JPG", b.target("A.JPG")), "");
        EXPECT_FALSE(QFile::exists(b.target("B.MP4")));
        EXPECT_EQ(b.temporaries(), QStringList());
    }
}

// The folders a run holds open to sync them are let go once synced after
// their last file: a run through many folders never holds them all at once.
TEST(DyingDrive, ARunHoldsOpenOnlyTheFoldersStillWaitingForTheirSync) {
    CopyBench b;
    ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
    constexpr int kFolders = 60;
    for (int i = 0; i < kFolders; ++i) {
        const QString folder = QString("2025/Shoot/Cam%1").arg(i, 2, 10, QChar('0'));
        QDir().mkpath(b.drive + u'/' + folder);
        b.addFile(QString("F%1.MP4").arg(i), 300'000, uint32_t(i + 1));
        b.plan.items.back().folder = folder;
    }
    // The folders of the drive open in this process, as each progress comes.
    const auto foldersOpen = [&] {
        std::set<QString> open;
        const QDir fds("/proc/self/fd");
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
            if (n <= 0) continue;
            const QString at = QString::fromLocal8Bit(target, n);
            if (at.startsWith(b.drive + "/2025/Shoot/Cam") && QFileInfo(at).isDir()) open.insert(at);
        }
        return open.size();
    };
    std::atomic<std::size_t> most = 0;
    VerifiedCopy::Tuning batchesOfFour;  // a batch's folders wait for it to be finished
    batchesOfFour.batchFiles = 4;
    const VerifiedCopy::Report r = b.run(
        [&](const VerifiedCopy::Progress&) {
            most = std::max(most.load(), foldersOpen());
            return true;
        },
        batchesOfFour);
    ASSERT_FALSE(r.stopped.has_value()) << r.stopped.value_or(QString()).toStdString();
    for (const auto& o : r.outcomes) EXPECT_EQ(o.result, VerifiedCopy::Result::copied());
    EXPECT_GT(most.load(), 0u);
    // Those of the files in flight (a batch, the writes behind it, the temporaries made ahead), not all.
    EXPECT_LT(most.load(), 30u) << "of " << kFolders << " folders";
}
