#include "CopyFixture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

using K = VerifiedCopy::CopyError::Kind;
using VerifiedCopy::Seam::Point;

namespace {
constexpr int64_t streamMiB = 1 << 20;
}

// Every size boundary of the ring, in each way of running, ends byte for byte
// on the drive under its own name, with the card's time and a verified fingerprint.
TEST(VerifiedCopyStream, CopiesEverySizeInEveryModeAndVerifies) {
    struct Mode { const char* name; VerifiedCopy::Tuning tuning; };
    VerifiedCopy::Tuning serial;
    serial.serial = true;
    VerifiedCopy::Tuning pieces;
    pieces.piece = 8 * streamMiB;  // durable pieces read back while the rest is written
    for (const Mode& mode : {Mode{"default", {}}, Mode{"serial", serial}, Mode{"pieces", pieces}}) {
        SCOPED_TRACE(mode.name);
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        const int64_t sizes[] = {0, 1, 8 * streamMiB, 8 * streamMiB + 1, 20 * streamMiB + 3};
        for (int i = 0; i < 5; ++i) b.addFile(QString("C%1.MP4").arg(i), sizes[i], i + 1);
        // Each item's durable points: the pieces made durable during the write, then the whole file.
        std::mutex lock;
        std::map<int, std::vector<int64_t>> durable;
        TestFaults faults;
        faults.onStep = [&](VerifiedCopy::Seam::Step& s) {
            std::lock_guard l(lock);
            if (s.point == Point::durable) durable[s.item].push_back(s.offset);
        };
        int64_t lastDone = -1;
        bool monotonic = true;
        const VerifiedCopy::Report r = b.run([&](const VerifiedCopy::Progress& p) {
            monotonic = monotonic && p.bytesDone >= lastDone && p.bytesTotal == b.plan.bytes;
            lastDone = p.bytesDone;
            return true;
        }, mode.tuning, &faults);
        EXPECT_FALSE(r.stopped) << r.stopped->toStdString();
        EXPECT_TRUE(r.complete());
        EXPECT_TRUE(monotonic);
        ASSERT_EQ(r.outcomes.size(), 5u);
        for (const VerifiedCopy::Outcome& o : r.outcomes) {
            const QString copy = b.target(o.item.name);
            ASSERT_EQ(o.result, VerifiedCopy::Result::copied()) << o.item.name.toStdString() << " " << o.result.text.toStdString();
            EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + o.item.source, copy), "");
            EXPECT_EQ(o.item.hash, Fingerprint::ofFile(copy, std::nullopt));
            const auto facts = ReadOnlyFile::info(copy);
            ASSERT_TRUE(facts);
            EXPECT_EQ(facts->mtimeNs, o.item.mtimeNs);
            EXPECT_EQ(o.writtenMtimeNs, facts->mtimeNs);
        }
        // With pieces, a file larger than one is made durable piece by piece while it is written.
        for (int i = 0; i < 5; ++i) {
            std::vector<int64_t> expected{sizes[i]};
            if (mode.tuning.piece && i == 3) expected = {8 * streamMiB, sizes[3]};
            if (mode.tuning.piece && i == 4) expected = {8 * streamMiB, 16 * streamMiB, sizes[4]};
            EXPECT_EQ(durable[i], expected) << i;
        }
        EXPECT_EQ(b.temporaries(), QStringList());
    }
}

TEST(VerifiedCopyStream, FlippedByteOnTheDriveIsAMismatchAndNeverGetsTheName) {
    for (int64_t size : {int64_t{5000}, 20 * streamMiB}) {  // read back after the write, and during it
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", 1000, 1);
        b.addFile("B.MP4", size, 2);
        b.addFile("C.MP4", 1000, 3);
        // The first byte of B, inverted after it was fingerprinted.
        TestFaults f;
        f.onStep = [](VerifiedCopy::Seam::Step& s) {
            if (s.point == Point::chunk && s.item == 1 && s.offset == 0) s.data[0] = ~s.data[0];
        };
        VerifiedCopy::Tuning t;
        t.piece = 8 * streamMiB;
        const VerifiedCopy::Report r = b.run({}, t, &f);
        EXPECT_EQ(r.stopped, "The copy stopped: a copy didn't match the card, so Veskar removed it.");
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
        EXPECT_EQ(r.outcomes[1].result, VerifiedCopy::Result::failed("The copy of B.MP4 didn't match the card, so Veskar removed it."));
        EXPECT_EQ(r.outcomes[2].result.kind, VerifiedCopy::Result::Case::notStarted);
        EXPECT_FALSE(QFile::exists(b.target("B.MP4")));
        EXPECT_FALSE(QFile::exists(b.target("C.MP4")));  // its copy began, and was removed
        EXPECT_EQ(b.temporaries(), QStringList());
        EXPECT_TRUE(r.leftovers.isEmpty());
    }
}

TEST(VerifiedCopyStream, NeverOverwritesANameTakenBeforeOrDuringTheCopy) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A.MP4", 3 * streamMiB, 1);
    b.addFile("B.MP4", 20 * streamMiB, 2);
    // B's name is taken while B streams: the rename must refuse.
    bool planted = false;
    const VerifiedCopy::Report r = b.run([&](const VerifiedCopy::Progress& p) {
        if (p.file == 2 && p.bytesDone > 3 * streamMiB && !planted) {
            QFile f(b.target("B.MP4"));
            planted = f.open(QIODevice::WriteOnly) && f.write("theirs") == 6;
        }
        return true;
    });
    ASSERT_TRUE(planted);
    EXPECT_EQ(r.stopped, "The copy stopped: a file with the same name appeared in the folder. Veskar never overwrites.");
    EXPECT_EQ(r.outcomes[1].result, VerifiedCopy::Result::failed("A file called B.MP4 appeared in the folder."));
    QFile theirs(b.target("B.MP4"));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), "theirs");
    EXPECT_EQ(b.temporaries(), QStringList());

    // Taken before the file's turn (a name the run's listing did not see).
    CopyBench c;
    c.addFile("A.MP4", 10, 1);
    c.addFile("B.MP4", 10, 2);
    TestFaults f;
    f.onStep = [&](VerifiedCopy::Seam::Step& s) {
        if (s.point == Point::beforeItem && s.item == 1) QFile(c.target("B.MP4")).open(QIODevice::WriteOnly);
    };
    const VerifiedCopy::Report r2 = c.run(f);
    EXPECT_EQ(r2.outcomes[1].result, VerifiedCopy::Result::failed("A file called B.MP4 is already in the folder."));
    EXPECT_EQ(ReadOnlyFile::info(c.target("B.MP4"))->size, 0);
}

TEST(VerifiedCopyStream, StoppingPartWayLeavesNoTemporaryFile) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A.MP4", 2 * streamMiB, 1);
    b.addFile("B.MP4", 30 * streamMiB, 2);
    b.addFile("C.MP4", 2 * streamMiB, 3);
    const VerifiedCopy::Report r = b.run([&](const VerifiedCopy::Progress& p) { return !(p.file == 2 && p.bytesDone > 10 * streamMiB); });
    EXPECT_EQ(r.stopped, "You stopped the copy.");
    EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
    EXPECT_EQ(r.outcomes[1].result, VerifiedCopy::Result::failed("You stopped the copy."));
    EXPECT_EQ(r.outcomes[2].result.kind, VerifiedCopy::Result::Case::notStarted);
    EXPECT_FALSE(QFile::exists(b.target("B.MP4")));
    EXPECT_EQ(b.temporaries(), QStringList());
    EXPECT_TRUE(r.leftovers.isEmpty());

    // Between files: the current one is left not started.
    CopyBench c;
    c.addFile("A.MP4", 10, 1);
    c.addFile("B.MP4", 10, 2);
    const VerifiedCopy::Report r2 = c.run([](const VerifiedCopy::Progress& p) { return p.file < 2; });
    EXPECT_EQ(r2.stopped, "You stopped the copy.");
    EXPECT_EQ(r2.outcomes[0].result, VerifiedCopy::Result::copied());
    EXPECT_EQ(r2.outcomes[1].result.kind, VerifiedCopy::Result::Case::notStarted);
}

TEST(VerifiedCopyStream, AFullDriveStopsWithNothingHalfWrittenLeft) {
    CopyBench b(TestVolumes::Volume::Type::ext4, 16);
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A.MP4", 1 * streamMiB, 1);
    b.addFile("BIG.MP4", 40 * streamMiB, 2);
    const VerifiedCopy::Report r = b.run();
    EXPECT_EQ(r.stopped, "The copy stopped: Work is full.");
    EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
    EXPECT_EQ(r.outcomes[1].result, VerifiedCopy::Result::failed("Work is full."));
    EXPECT_FALSE(QFile::exists(b.target("BIG.MP4")));
    EXPECT_EQ(b.temporaries(), QStringList());
    EXPECT_TRUE(r.leftovers.isEmpty());
}

TEST(VerifiedCopyStream, CardUnpluggedMidCopy) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A.MP4", 20 * streamMiB, 1);
    b.addFile("B.MP4", 1 * streamMiB, 2);
    bool pulled = false;
    const VerifiedCopy::Report r = b.run([&](const VerifiedCopy::Progress& p) {
        if (p.file == 1 && p.bytesDone > 0 && !pulled) pulled = shell("umount", {"-l", b.card});
        return true;
    });
    ASSERT_TRUE(pulled);
    // The file already open keeps reading whole; it is proven like any other.
    EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
    EXPECT_EQ(r.outcomes[1].result, VerifiedCopy::Result::failed("The card was unplugged."));
    EXPECT_EQ(r.stopped, "The copy stopped: A7S was unplugged.");
    EXPECT_EQ(b.temporaries(), QStringList());
}

// A working-drive file written to while it is being backed up (in place, its
// size unchanged, no fingerprint known beforehand) is not counted as backed
// up: what was read may be half the old file and half the new. It fails alone,
// in every way of running, and the backup goes on with the next file.
TEST(VerifiedCopyStream, AFileWrittenToWhileItIsBackedUpFailsAlone) {
    VerifiedCopy::Tuning serial;
    serial.serial = true;
    VerifiedCopy::Tuning pieces;
    pieces.piece = 8 * streamMiB;
    for (const VerifiedCopy::Tuning& tuning : {VerifiedCopy::Tuning{}, serial, pieces}) {
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.plan.source = VerifiedCopy::BackupSource{{"Studio", VerifiedCopy::Volumes::at(b.card)->uuid, b.card}, "", {}};
        b.addFile("A.MP4", 20 * streamMiB, 1);
        b.addFile("B.MP4", 1000, 2);
        // Settled an hour ago, as the plan saw it.
        const QString a = b.card + "/DCIM/A.MP4";
        const struct timespec hourAgo[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(a).constData(), hourAgo, 0), 0);
        b.plan.items[0].mtimeNs = ReadOnlyFile::info(a)->mtimeNs;
        TestFaults f;
        f.onStep = [&](VerifiedCopy::Seam::Step& s) {
            if (s.point != Point::chunk || s.item != 0 || s.offset != 0) return;
            QFile file(a);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek(16 * streamMiB));
            ASSERT_EQ(file.write(QByteArray(4096, 'x')), 4096);
        };
        const VerifiedCopy::Report r = b.run({}, tuning, &f);
        EXPECT_FALSE(r.stopped) << r.stopped->toStdString();
        ASSERT_EQ(r.outcomes[0].result.kind, VerifiedCopy::Result::Case::failed);
        EXPECT_EQ(r.outcomes[0].result.error->kind, K::cardChanged);
        EXPECT_EQ(r.outcomes[0].result.text, "DCIM/A.MP4 changed on Studio while it was being backed up.");
        EXPECT_EQ(r.outcomes[1].result, VerifiedCopy::Result::copied());
        EXPECT_FALSE(QFile::exists(b.target("A.MP4")));
        EXPECT_EQ(b.temporaries(), QStringList());
        EXPECT_FALSE(r.complete());
    }
}

// A card file that grows while it is copied (a camera still recording onto
// it) is not the file checked: its copy fails alone, never gets its name, and
// the next file is copied. Small and large files, in every way of running.
TEST(VerifiedCopyStream, AFileThatGrowsWhileItIsCopiedFailsAlone) {
    VerifiedCopy::Tuning serial;
    serial.serial = true;
    VerifiedCopy::Tuning pieces;
    pieces.piece = 8 * streamMiB;
    struct Case { const char* name; int64_t size; VerifiedCopy::Tuning tuning; bool batched; };
    for (const Case& c : {Case{"small", 1000, {}, false}, Case{"small, read ahead", 1000, {}, true},
                          Case{"small, serial", 1000, serial, false}, Case{"large", 20 * streamMiB, {}, false},
                          Case{"large, serial", 20 * streamMiB, serial, false},
                          Case{"large, in pieces", 20 * streamMiB, pieces, false}}) {
        SCOPED_TRACE(c.name);
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", c.size, 1);
        b.addFile("B.MP4", 1000, 2);
        const QString a = b.card + "/DCIM/A.MP4";
        // The bytes are added as A's reading begins.
        std::mutex lock;  // the card is read on several threads
        bool grown = false;
        auto grow = [&] {
            std::lock_guard l(lock);
            if (grown) return;
            QFile file(a);
            grown = file.open(QIODevice::Append) && file.write(QByteArray(4096, 'x')) == 4096;
        };
        TestFaults f;
        f.batched = c.batched;
        f.onCall = [&](VerifiedCopy::Seam::Call call, int item) {
            if (call == VerifiedCopy::Seam::Call::readSource && item == 0) grow();
            return 0;
        };
        const VerifiedCopy::Report r = b.run({}, c.tuning, &f);
        ASSERT_TRUE(grown);
        EXPECT_FALSE(r.stopped) << r.stopped->toStdString();
        ASSERT_EQ(r.outcomes[0].result.kind, VerifiedCopy::Result::Case::failed) << r.outcomes[0].result.text.toStdString();
        EXPECT_EQ(r.outcomes[0].result.error->kind, K::cardChanged);
        EXPECT_EQ(r.outcomes[1].result, VerifiedCopy::Result::copied());
        EXPECT_FALSE(QFile::exists(b.target("A.MP4")));
        EXPECT_EQ(b.temporaries(), QStringList());
    }
}

// A drive pulled mid-copy (a lazy unmount: its files can still be reached by
// what holds them open) leaves nothing behind that the report does not name:
// an unnamed file vanishes, a hidden name is removed through the folder it was
// made in. Remounted, the drive holds no hidden copy.
TEST(VerifiedCopyStream, DriveUnpluggedMidCopyLeavesNothingUnreported) {
    for (const auto type : {TestVolumes::Volume::Type::ext4, TestVolumes::Volume::Type::exfat}) {
        SCOPED_TRACE(type == TestVolumes::Volume::Type::ext4 ? "ext4" : "exFAT");
        CopyBench b(type);
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", 20 * streamMiB, 1);
        bool pulled = false;
        const VerifiedCopy::Report r = b.run([&](const VerifiedCopy::Progress& p) {
            if (p.bytesDone > 0 && !pulled) pulled = shell("umount", {"-l", b.drive});
            return true;
        });
        ASSERT_TRUE(pulled);
        EXPECT_EQ(r.stopped, "The copy stopped: Work was unplugged.");
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::failed("Work was unplugged."));
        EXPECT_EQ(r.leftovers, QStringList());
        ASSERT_TRUE(b.driveVolume->remount());
        EXPECT_EQ(b.temporaries(), QStringList());
        EXPECT_FALSE(QFile::exists(b.target("A.MP4")));
    }
}

TEST(VerifiedCopyStream, AVolumeMountedInsideTheTargetIsRefused) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A.MP4", 1000, 1);
    std::unique_ptr<TestVolumes::Volume> inner;
    TestFaults f;
    f.onStep = [&](VerifiedCopy::Seam::Step& s) {
        if (s.point != Point::beforeItem) return;
        TestVolumes::Volume::Options o;
        o.at = b.drive + "/2025/Shoot/Cam";
        inner = std::make_unique<TestVolumes::Volume>(TestVolumes::Volume::Type::tmpfs, o);
    };
    const VerifiedCopy::Report r = b.run(f);
    if (!inner || !inner->ok()) GTEST_SKIP() << (inner ? inner->skipReason() : QString()).toStdString();
    EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::failed("2025/Shoot/Cam isn't on Work any more"));
    EXPECT_EQ(r.stopped, "The copy stopped: 2025/Shoot/Cam isn't on Work any more");
    EXPECT_EQ(QDir(inner->mountPoint()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(VerifiedCopyStream, ExfatThroughFuseRenamesWithoutReplacingAndKeepsItsCoarseTime) {
    CopyBench b(TestVolumes::Volume::Type::exfat);
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A.MP4", 3 * streamMiB, 1);
    b.addFile("B.MP4", 1000, 2);
    b.addFile("C.MP4", 1000, 3);
    // Give the card files times with nanoseconds, which exFAT cannot keep.
    for (VerifiedCopy::Item& i : b.plan.items) {
        const QByteArray p = QFile::encodeName(b.card + "/" + i.source);
        timespec t[2] = {{1'700'000'001, 123'456'789}, {1'700'000'001, 123'456'789}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.constData(), t, 0), 0);
        i.mtimeNs = ReadOnlyFile::info(b.card + "/" + i.source)->mtimeNs;
    }
    bool planted = false;
    const VerifiedCopy::Report r = b.run([&](const VerifiedCopy::Progress& p) {
        if (p.file == 3 && p.bytesDone > 3 * streamMiB + 1000 && !planted) {  // while C streams
            QFile f(b.target("C.MP4"));
            planted = f.open(QIODevice::WriteOnly) && f.write("theirs") == 6;
        }
        return true;
    });
    for (int i : {0, 1}) {
        const VerifiedCopy::Outcome& o = r.outcomes[i];
        ASSERT_EQ(o.result, VerifiedCopy::Result::copied()) << o.result.text.toStdString();
        EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + o.item.source, b.target(o.item.name)), "");
        const auto facts = ReadOnlyFile::info(b.target(o.item.name));
        ASSERT_TRUE(o.writtenMtimeNs);
        EXPECT_EQ(*o.writtenMtimeNs, facts->mtimeNs);                       // what the drive keeps
        EXPECT_LE(std::llabs(*o.writtenMtimeNs - o.item.mtimeNs), 2'000'000'000LL);  // close to the card's
    }
    ASSERT_TRUE(planted);
    EXPECT_EQ(r.outcomes[2].result, VerifiedCopy::Result::failed("A file called C.MP4 appeared in the folder."));
    QFile theirs(b.target("C.MP4"));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), "theirs");
    EXPECT_EQ(b.temporaries(), QStringList());
}

// However an item fails, the report keeps what kind of failure it was (with its
// details) beside the sentence, on the item and as the cause of the stop.
TEST(VerifiedCopyStream, AFailedItemKeepsItsKindInTheReport) {
    using VerifiedCopy::Seam::Call;
    struct Case {
        const char* what;
        Call call;
        int error;
        K kind;
        const char* reason;
        const char* stopped;
    };
    const Case cases[] = {
        {"write", Call::write, ENOSPC, K::driveFull, "Work is full.", "The copy stopped: Work is full."},
        {"sync", Call::sync, EIO, K::driveGone, "Work stopped responding (unplugged?).",
         "The copy stopped: Work was unplugged."},
        {"close", Call::close, EACCES, K::other, "Permission denied", "The copy stopped: Permission denied"},
        {"create", Call::create, EROFS, K::other, "Read-only file system", "The copy stopped: Read-only file system"},
    };
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A.MP4", 1000, 1);
    b.addFile("B.MP4", 3 * streamMiB, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFaults f;
        f.onCall = [&](Call call, int item) { return call == c.call && item == 1 ? c.error : 0; };
        const VerifiedCopy::Report r = b.run(f);
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
        QFile::remove(b.target("A.MP4"));
        ASSERT_EQ(r.outcomes[1].result.kind, VerifiedCopy::Result::Case::failed);
        ASSERT_TRUE(r.outcomes[1].result.error);
        EXPECT_EQ(r.outcomes[1].result.error->kind, c.kind);
        EXPECT_EQ(r.outcomes[1].result.text, c.reason);
        EXPECT_EQ(r.outcomes[1].result.error->details.errorNumber, c.error);
        EXPECT_EQ(r.outcomes[1].result.error->details.drive, "Work");
        ASSERT_TRUE(r.stopCause);
        EXPECT_EQ(r.stopCause->kind, c.kind);
        EXPECT_EQ(r.stopped, c.stopped);
        EXPECT_EQ(b.temporaries(), QStringList());
    }
    // Stopped is a kind of its own, on the item and on the run.
    const VerifiedCopy::Report r = b.run([](const VerifiedCopy::Progress& p) { return !(p.file == 2 && p.bytesDone > 1000); });
    EXPECT_EQ(r.outcomes[1].result.error->kind, K::stopped);
    EXPECT_EQ(r.stopCause->kind, K::stopped);
    EXPECT_EQ(r.stopped, "You stopped the copy.");
}

// A copy never claims a stronger read-back than it did: straight from the
// device, after its pages were seen dropped from memory, or possibly from
// memory, which the report and the summary then say.
TEST(VerifiedCopyStream, TheReportSaysHowEachCopyWasReadBack) {
    using VerifiedCopy::Seam::Call;
    struct Case {
        const char* what;
        bool refuseDirect;
        bool failDrop;
        bool pinPages;
        VerifiedCopy::ReadBackWay way;
        const char* detail;
    };
    const Case cases[] = {
        {"direct", false, false, false, VerifiedCopy::ReadBackWay::fromDevice, ""},
        {"dropped", true, false, false, VerifiedCopy::ReadBackWay::afterDropping, ""},
        {"drop refused", true, true, false, VerifiedCopy::ReadBackWay::maybeFromMemory, "its pages couldn't be dropped from memory (Input/output error)"},
        {"pages pinned", true, false, true, VerifiedCopy::ReadBackWay::maybeFromMemory, "of its pages stayed in memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", 3 * streamMiB, 1);
        b.addFile("B.MP4", 20 * streamMiB, 2);  // read back piece by piece while it is written
        std::mutex lock;
        std::vector<std::pair<void*, size_t>> pinned;
        TestFaults f;
        f.onCall = [&](Call call, int) {
            if (call == Call::directOpen && c.refuseDirect) return EINVAL;
            if (call == Call::dropPages && c.failDrop) return EIO;
            return 0;
        };
        f.onStep = [&](VerifiedCopy::Seam::Step& s) {
            if (!c.pinPages || s.point != Point::durable) return;
            // Another mapping of the file, its pages faulted in, keeps them in memory whatever the copy asks.
            const int fd = ::open(QByteArray("/proc/self/fd/" + QByteArray::number(s.fd)).constData(), O_RDONLY);
            ASSERT_GE(fd, 0);
            void* map = ::mmap(nullptr, static_cast<size_t>(s.offset), PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
            ::close(fd);
            ASSERT_NE(map, MAP_FAILED);
            std::lock_guard l(lock);
            pinned.emplace_back(map, static_cast<size_t>(s.offset));
        };
        VerifiedCopy::Tuning t;
        t.piece = 8 * streamMiB;
        const VerifiedCopy::Report r = b.run({}, t, &f);
        for (auto [map, length] : pinned) ::munmap(map, length);
        ASSERT_TRUE(r.complete()) << r.stopped.value_or("").toStdString();
        for (const VerifiedCopy::Outcome& o : r.outcomes) EXPECT_EQ(o.readBack, c.way) << o.item.name.toStdString();
        const QStringList lines = summary(r, b.plan);
        if (c.way != VerifiedCopy::ReadBackWay::maybeFromMemory) {
            EXPECT_TRUE(r.notices.empty());
            EXPECT_EQ(lines.filter("memory"), QStringList());
            continue;
        }
        ASSERT_EQ(r.notices.size(), 2u);
        EXPECT_EQ(r.notices[0].kind, VerifiedCopy::Notice::Kind::readBackFromMemory);
        EXPECT_EQ(r.notices[0].details.path, "2025/Shoot/Cam/A.MP4");
        EXPECT_TRUE(r.notices[0].sentence.startsWith("A.MP4 may have been checked against memory rather than read back from Work: "))
            << r.notices[0].sentence.toStdString();
        EXPECT_TRUE(r.notices[0].sentence.contains(c.detail)) << r.notices[0].sentence.toStdString();
        EXPECT_EQ(lines.filter("memory"),
                  QStringList{"Maybe checked from memory rather than read back from Work (2): A.MP4, B.MP4."});
    }
}

namespace {

// Spoils the first bytes of `head` where the volume's image keeps them: the
// medium goes bad under a durable file, whatever the system still holds of it
// in memory. False when the bytes are not found once; with `everyCopy`, every
// place that keeps them is spoiled (a journal may hold them too), and false
// when there is none.
bool spoilOnMedium(const QString& image, const QByteArray& head, bool everyCopy = false) {
    QFile f(image);
    if (!f.open(QIODevice::ReadWrite)) return false;
    const QByteArray bytes = f.readAll();
    qsizetype at = bytes.indexOf(head);
    if (at < 0 || (!everyCopy && bytes.indexOf(head, at + 1) >= 0)) return false;
    QByteArray spoiled = head;
    for (char& c : spoiled) c = static_cast<char>(~c);
    for (; at >= 0; at = bytes.indexOf(head, at + 1))
        if (!f.seek(at) || f.write(spoiled) != spoiled.size()) return false;
    return f.flush() && ::fsync(f.handle()) == 0;
}

}  // namespace

// A copy whose bytes went bad on the medium once they were durable is never
// reported as read back from the drive. Where the read-back reaches the medium
// (ext4) it finds the change and the copy fails; where a FUSE program serves
// the drive (exFAT) and may answer from the system's cache of its device, or
// where ext4 journals the file's data (mounted to journal all data, as a
// drive's own settings may ask) and answers even a read that asks to bypass
// memory from memory, the change is found or the report says the copy may have
// been checked against memory.
TEST(VerifiedCopyStream, BytesGoneBadOnTheMediumAreFoundOrTheReadBackSaysItMayBeFromMemory) {
    using Type = TestVolumes::Volume::Type;
    struct Case { const char* what; Type type; bool journalData; };
    for (const Case& c : {Case{"ext4", Type::ext4, false}, Case{"exFAT", Type::exfat, false},
                          Case{"ext4 journalling data", Type::ext4, true}}) {
        SCOPED_TRACE(c.what);
        CopyBench b(c.type, 16);
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        if (c.journalData) {
            ASSERT_TRUE(b.driveVolume->unmount());
            ASSERT_TRUE(shell("tune2fs", {"-o", "journal_data", b.driveVolume->device()}));
            ASSERT_TRUE(b.driveVolume->remount());
            QFile options("/proc/fs/ext4/" + b.driveVolume->device().section(u'/', -1) + "/options");
            ASSERT_TRUE(options.open(QIODevice::ReadOnly));
            ASSERT_TRUE(options.readAll().contains("data=journal"));
        }
        b.addFile("A.JPG", 200'000, 1);
        QFile card(b.card + "/DCIM/A.JPG");
        ASSERT_TRUE(card.open(QIODevice::ReadOnly));
        const QByteArray head = card.read(64);
        bool spoiled = false;
        TestFaults f;
        f.onStep = [&](VerifiedCopy::Seam::Step& s) {
            if (s.point == Point::durable && !spoiled) spoiled = spoilOnMedium(b.driveVolume->image(), head, c.journalData);
        };
        const VerifiedCopy::Report r = b.run(f);
        ASSERT_TRUE(spoiled);
        const VerifiedCopy::Outcome& o = r.outcomes[0];
        if (c.type == Type::ext4 && !c.journalData) {
            ASSERT_EQ(o.result.kind, VerifiedCopy::Result::Case::failed);
            EXPECT_EQ(o.result.error->kind, K::mismatch);
            EXPECT_FALSE(QFile::exists(b.target("A.JPG")));
        } else if (o.result.kind == VerifiedCopy::Result::Case::copied) {
            EXPECT_EQ(o.readBack, VerifiedCopy::ReadBackWay::maybeFromMemory);
            ASSERT_EQ(r.notices.size(), 1u);
            EXPECT_EQ(r.notices[0].kind, VerifiedCopy::Notice::Kind::readBackFromMemory);
        } else {
            ASSERT_EQ(o.result.kind, VerifiedCopy::Result::Case::failed);
            EXPECT_EQ(o.result.error->kind, K::mismatch);
        }
    }
}

// Memory that cannot be had for a file's buffers, on the thread that streams it
// to the drive or on the worker that reads it back, ends that copy as failed
// for want of memory: the file is not called copied, nothing of it is left on
// the drive, the files before it keep their copies and the program runs on.

namespace {

struct RefusedMemory {
    const char* where;
    VerifiedCopy::Seam::Call call;
    int64_t size;                   // of the file whose buffers are refused
    std::optional<int64_t> piece;   // the durable piece: smaller than the file, it is read back while written
};

const RefusedMemory memoryRefusals[] = {
    {"streaming a file to the drive", VerifiedCopy::Seam::Call::copyBuffer, 200'000, std::nullopt},
    {"reading a small file back", VerifiedCopy::Seam::Call::readBackBuffer, 200'000, std::nullopt},
    {"reading a large file back after its write", VerifiedCopy::Seam::Call::readBackBuffer, 10 * streamMiB, std::nullopt},
    {"reading a large file back during its write", VerifiedCopy::Seam::Call::readBackBuffer, 10 * streamMiB, 4 * streamMiB},
};

}  // namespace

TEST(CopyWithoutMemory, AFileWhoseBuffersCannotBeHadFailsForWantOfMemory) {
    for (const bool batched : {false, true})
        for (const RefusedMemory& refused : memoryRefusals) {
            SCOPED_TRACE(refused.where);
            SCOPED_TRACE(batched ? "finished together" : "finished one by one");
            CopyBench b;
            ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
            b.addFile("A.JPG", 100'000, 1);
            b.addFile("B.MP4", refused.size, 2);
            b.addFile("C.JPG", 100'000, 3);
            std::atomic<int> refusedCalls{0};
            TestFaults faults;
            faults.batched = batched;
            faults.onCall = [&](VerifiedCopy::Seam::Call call, int item) {
                if (call != refused.call || item != 1) return 0;
                ++refusedCalls;
                return ENOMEM;
            };
            VerifiedCopy::Tuning tuning;
            tuning.piece = refused.piece;
            // Without reading ahead, so that the file is streamed through its own buffers.
            tuning.readAheadFiles = refused.call == VerifiedCopy::Seam::Call::copyBuffer ? 0 : tuning.readAheadFiles;
            const VerifiedCopy::Report r = b.run({}, tuning, &faults);
            EXPECT_GE(refusedCalls, 1);
            ASSERT_TRUE(r.stopCause);
            EXPECT_EQ(r.stopCause->kind, K::noMemory);
            EXPECT_EQ(r.stopped, "The copy stopped: out of memory");
            EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
            ASSERT_EQ(r.outcomes[1].result.kind, VerifiedCopy::Result::Case::failed);
            EXPECT_EQ(r.outcomes[1].result.error->kind, K::noMemory);
            EXPECT_NE(r.outcomes[2].result, VerifiedCopy::Result::copied());
            EXPECT_EQ(r.copied().size(), 1u);
            EXPECT_FALSE(QFile::exists(b.target("B.MP4")));
            EXPECT_EQ(b.temporaries(), QStringList());
            EXPECT_TRUE(r.leftovers.isEmpty());
        }
}
