#include "CopyFixture.h"
#include "Common/HelperPool.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/DriveScanner.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#ifndef VESKAR_COPY_HELPER
#error "VESKAR_COPY_HELPER must name the helper program"
#endif

using K = VerifiedCopy::CopyError::Kind;
using Type = TestVolumes::Volume::Type;

namespace {

constexpr int64_t leftoverMiB = 1 << 20;

const char* nameOf(Type type) { return type == Type::ext4 ? "ext4" : "exFAT"; }

// Another process copying one file of the bench's card to its drive, with the
// verified copy (the helper program), paused at a chosen step until resumed.
class OtherProcess {
public:
    OtherProcess(const QString& tag, const QString& handshake, const CopyBench& b, const QString& source, const QString& pause)
        : tag_(tag), handshake_(handshake) {
        process_.start(VESKAR_COPY_HELPER, {tag, handshake, b.card, b.plan.sourceUUID(), b.drive, b.plan.target.uuid, source,
                                            "2025/Shoot/Cam", pause});
    }
    ~OtherProcess() {
        if (process_.state() != QProcess::NotRunning) kill();
    }

    // True once it is paused; false when it ended (or took a minute) first.
    bool paused() {
        for (int i = 0; i < 6000; ++i) {
            if (QFile::exists(handshake_ + "/" + tag_ + ".paused")) return true;
            if (process_.state() == QProcess::NotRunning || process_.waitForFinished(10)) return false;
        }
        return false;
    }
    void resume() {
        QFile go(handshake_ + "/" + tag_ + ".go");
        EXPECT_TRUE(go.open(QIODevice::WriteOnly));
    }
    // Its report, once it ended.
    VerifiedCopy::Report report() {
        if (process_.state() != QProcess::NotRunning) {
            EXPECT_TRUE(process_.waitForFinished(120000));
        }
        const QList<QByteArray> lines = process_.readAllStandardOutput().split('\n');
        if (lines.isEmpty() || lines[0].isEmpty()) {
            ADD_FAILURE() << "no report from " << tag_.toStdString() << ": " << process_.readAllStandardError().toStdString();
            return {};
        }
        return Json::parse(lines[0].toStdString()).get<VerifiedCopy::Report>();
    }
    // As a crash would: the process ends at once, without cleaning up.
    void kill() {
        process_.kill();
        process_.waitForFinished(30000);
    }

private:
    QString tag_, handshake_;
    QProcess process_;
};

// The messages logged in a category while the object lives.
class LogCapture {
public:
    explicit LogCapture(const char* category) {
        category_ = category;
        lines_ = &lines;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
            if (context.category && QByteArray(context.category) == category_) lines_->append(message);
        });
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    QStringList lines;

private:
    static inline QByteArray category_;
    static inline QStringList* lines_ = nullptr;
    QtMessageHandler previous_;
};

}  // namespace

// Two processes copying the same file to the same place: neither removes or
// renames the other's temporary file, and what ends up under the name is one
// whole, verified copy. Where files can be unnamed (ext4) both copy and the
// second to finish finds the name taken; where they cannot (exFAT), the second
// sees the first one's hidden file held and leaves it alone.
TEST(CopyProcesses, TwoProcessesCopyingOneFileLeaveOneWholeCopy) {
    const QString appeared = "A file called C0001.MP4 appeared in the folder.";
    const QString busy = "Another copy is putting a file called C0001.MP4 into that folder right now.";
    for (const Type type : {Type::ext4, Type::exfat}) {
        for (const bool laterFinishesFirst : {true, false}) {
            SCOPED_TRACE(std::string(nameOf(type)) + (laterFinishesFirst ? ", the later one finishes first" : ", in turn"));
            CopyBench b(type, 160);
            if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
            b.addFile("C0001.MP4", 32 * leftoverMiB, 7);
            QTemporaryDir handshake;
            OtherProcess first("first", handshake.path(), b, "DCIM/C0001.MP4", "write:8388608");
            ASSERT_TRUE(first.paused());
            VerifiedCopy::Report earlier, later;
            if (laterFinishesFirst) {
                OtherProcess second("second", handshake.path(), b, "DCIM/C0001.MP4", "none");
                later = second.report();
                first.resume();
                earlier = first.report();
            } else {
                OtherProcess second("second", handshake.path(), b, "DCIM/C0001.MP4", "write:8388608");
                EXPECT_EQ(second.paused(), type == Type::ext4);
                first.resume();
                earlier = first.report();
                second.resume();
                later = second.report();
            }
            ASSERT_EQ(earlier.outcomes.size(), 1u);
            ASSERT_EQ(later.outcomes.size(), 1u);
            if (type == Type::exfat) {
                EXPECT_EQ(earlier.outcomes[0].result, VerifiedCopy::Result::copied());
                EXPECT_EQ(later.outcomes[0].result, VerifiedCopy::Result::failed(busy));
            } else if (laterFinishesFirst) {
                EXPECT_EQ(later.outcomes[0].result, VerifiedCopy::Result::copied());
                EXPECT_EQ(earlier.outcomes[0].result, VerifiedCopy::Result::failed(appeared));
            } else {
                EXPECT_EQ(earlier.outcomes[0].result, VerifiedCopy::Result::copied());
                EXPECT_EQ(later.outcomes[0].result, VerifiedCopy::Result::failed(appeared));
            }
            EXPECT_EQ(CopyBench::sameBytes(b.card + "/DCIM/C0001.MP4", b.target("C0001.MP4")), "");
            EXPECT_EQ(b.temporaries(), QStringList());
            EXPECT_TRUE(earlier.leftovers.isEmpty() && later.leftovers.isEmpty());
        }
    }
}

// A run killed mid-copy: on ext4 its unnamed file vanished with it; on exFAT
// its hidden file stays until a scan of the drive, which leaves the file of a
// live copy alone, removes the dead one's, and says so once in the log.
TEST(CopyProcesses, AScanRemovesWhatAKilledRunLeftAndNothingALiveCopyHolds) {
    for (const Type type : {Type::ext4, Type::exfat}) {
        SCOPED_TRACE(nameOf(type));
        CopyBench b(type, 160);
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", 32 * leftoverMiB, 3);
        QTemporaryDir home;
        Catalog catalog(home.path() + "/catalog.sqlite");
        catalog.upsertDrive(DriveRecord{b.plan.target.uuid, "Work", DriveRole::working});
        DriveScanner scanner(catalog);
        DriveScanner::Options asWorking;
        asWorking.role = DriveRole::working;
        const QString hidden = "2025/Shoot/Cam/.A.MP4.veskar-copy";
        const QStringList leftBehind = type == Type::exfat ? QStringList{b.drive + "/" + hidden} : QStringList();

        QTemporaryDir handshake;
        OtherProcess copying("copying", handshake.path(), b, "DCIM/A.MP4", "write:8388608");
        ASSERT_TRUE(copying.paused());
        EXPECT_EQ(scanner.scan(b.drive, asWorking).leftoversRemoved, QStringList());
        EXPECT_EQ(b.temporaries(), leftBehind);  // the live copy's own
        copying.kill();
        EXPECT_EQ(b.temporaries(), leftBehind);

        LogCapture log("veskar.copy.leftovers");
        const DriveScanner::Report swept = scanner.scan(b.drive, asWorking);
        EXPECT_EQ(swept.leftoversRemoved, type == Type::exfat ? QStringList{hidden} : QStringList());
        EXPECT_EQ(b.temporaries(), QStringList());
        EXPECT_EQ(log.lines.filter(hidden).size(), type == Type::exfat ? 1 : 0) << log.lines.join('\n').toStdString();
        EXPECT_FALSE(catalog.file(b.plan.target.uuid, hidden));
    }
}

// A hidden file that a killed copy left is removed by the next copy of that
// file; one that another live copy holds is left alone, and the item fails.
TEST(CopyProcesses, AHeldHiddenFileIsAnotherCopysAndAnUnheldOneGoes) {
    CopyBench b(Type::exfat);
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A.MP4", 1000, 1);
    b.addFile("B.MP4", 1000, 2);
    const QString staleA = b.drive + "/2025/Shoot/Cam/.A.MP4.veskar-copy";
    const QString heldB = b.drive + "/2025/Shoot/Cam/.B.MP4.veskar-copy";
    for (const QString& path : {staleA, heldB}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a copy");
    }
    const int held = ::open(QFile::encodeName(heldB).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    const VerifiedCopy::Report r = b.run();
    ::close(held);
    EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
    EXPECT_EQ(r.outcomes[1].result,
              VerifiedCopy::Result::failed("Another copy is putting a file called B.MP4 into that folder right now."));
    EXPECT_EQ(r.outcomes[1].result.error->kind, K::nameBusy);
    EXPECT_FALSE(QFile::exists(staleA));
    QFile theirs(heldB);
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), "half a copy");
}

// An exFAT drive whose FUSE daemon dies mid-copy: the hidden file cannot be
// checked, so it is reported; remounted, any hidden file on the drive is one
// the report named.
TEST(CopyProcesses, AFuseDriveWhoseDaemonDiesLeavesNoUnreportedLeftover) {
    CopyBench b(Type::exfat);
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A.MP4", 20 * leftoverMiB, 1);
    const int daemon = b.driveVolume->fuseDaemon();
    ASSERT_GT(daemon, 0);
    bool killed = false;
    const VerifiedCopy::Report r = b.run([&](const VerifiedCopy::Progress& p) {
        if (p.bytesDone > 4 * leftoverMiB && !killed) killed = ::kill(daemon, SIGKILL) == 0;
        return true;
    });
    ASSERT_TRUE(killed);
    ASSERT_EQ(r.outcomes[0].result.kind, VerifiedCopy::Result::Case::failed);
    EXPECT_EQ(r.outcomes[0].result.error->kind, K::driveGone);
    EXPECT_EQ(r.stopped, "The copy stopped: Work was unplugged.");
    ASSERT_TRUE(b.driveVolume->remount());
    for (const QString& left : b.temporaries()) EXPECT_TRUE(r.leftovers.contains(left)) << left.toStdString();
    EXPECT_FALSE(QFile::exists(b.target("A.MP4")));
}

// A card whose FUSE daemon dies while a file is read, once a file was read
// whole (its descriptor can no longer be asked whether the file changed), or
// between files: the run ends with the card-gone sentence, and no catalogued
// card fingerprint is cleared (a read error is never a changed file).
TEST(CopyProcesses, ACardThatGoesAwayNeverLosesItsFingerprints) {
    enum class Moment { whileRead, readWhole, betweenFiles };
    struct Case {
        Moment moment;
        const char* trace;
    };
    for (const Case& c : {Case{Moment::whileRead, "while a file is read"}, Case{Moment::readWhole, "once a file was read whole"},
                          Case{Moment::betweenFiles, "between files"}}) {
        SCOPED_TRACE(c.trace);
        const Moment moment = c.moment;
        CopyBench b(Type::ext4, 96, 96, Type::exfat);
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", 20 * leftoverMiB, 1);
        b.addFile("B.MP4", leftoverMiB, 2);
        QStringList cleared;
        b.checks.clearHash = [&](const QString&, const QString& path) { cleared << path; };
        const int daemon = b.cardVolume->fuseDaemon();
        ASSERT_GT(daemon, 0);
        std::atomic<bool> killed = false;
        auto kill = [&] {
            if (!killed.exchange(true) && ::kill(daemon, SIGKILL) != 0) ADD_FAILURE() << "the card's daemon lives on";
        };
        TestFaults f;
        f.onStep = [&](VerifiedCopy::Seam::Step& s) {
            if (moment == Moment::betweenFiles && s.point == VerifiedCopy::Seam::Point::beforeItem && s.item == 1) kill();
        };
        // Every byte was read and the card is asked again about the file: it
        // goes now, and the look fails as it does once the kernel's cached
        // answer for the file has run out.
        f.onCall = [&](VerifiedCopy::Seam::Call call, int item) {
            if (moment != Moment::readWhole || call != VerifiedCopy::Seam::Call::lookSource || item != 0) return 0;
            kill();
            return ENOTCONN;
        };
        const VerifiedCopy::Report r = b.run(
            [&](const VerifiedCopy::Progress& p) {
                if (moment == Moment::whileRead && p.bytesDone > 4 * leftoverMiB) kill();
                return true;
            },
            {}, &f);
        ASSERT_TRUE(killed);
        EXPECT_EQ(r.stopped, "The copy stopped: A7S was unplugged.");
        ASSERT_TRUE(r.stopCause);
        EXPECT_EQ(r.stopCause->kind, K::cardGone);
        EXPECT_EQ(cleared, QStringList());
        EXPECT_EQ(b.temporaries(), QStringList());
        b.cardVolume->remount();  // so that the bench can take it down
    }
}

// Bytes changed on the device after they were made durable and before they
// were read back: the read-back sees them, the copy is removed and never named.
TEST(CopyProcesses, BytesChangedBeforeTheReadBackAreCaught) {
    for (const int64_t size : {3 * leftoverMiB, 20 * leftoverMiB}) {  // read back after the write, and piece by piece during it
        SCOPED_TRACE(size);
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", size, 1);
        bool changed = false;
        TestFaults f;
        f.onStep = [&](VerifiedCopy::Seam::Step& s) {
            if (s.point != VerifiedCopy::Seam::Point::durable || changed) return;
            const char x = 'x';
            changed = ::pwrite(s.fd, &x, 1, 4096) == 1 && ::fsync(s.fd) == 0;
        };
        VerifiedCopy::Tuning t;
        t.piece = 8 * leftoverMiB;
        const VerifiedCopy::Report r = b.run({}, t, &f);
        ASSERT_TRUE(changed);
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::failed("The copy of A.MP4 didn't match the card, so Veskar removed it."));
        EXPECT_EQ(r.stopCause->kind, K::mismatch);
        EXPECT_FALSE(QFile::exists(b.target("A.MP4")));
        EXPECT_EQ(b.temporaries(), QStringList());
    }
}

// A hidden file made ahead of its copy (on a volume that keeps no unnamed
// files) and then not proven gone, as when the drive stops answering at its
// removal: the run's report names it, and it is the only one on the drive.
TEST(CopyProcesses, AHiddenFileMadeAheadAndLeftIsInTheReport) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    for (int i = 1; i <= 4; ++i) b.addFile(QString("A%1.JPG").arg(i), leftoverMiB, static_cast<char>(i));
    const std::thread::id copying = std::this_thread::get_id();
    std::atomic<int> aheadCreates{0};
    std::atomic<bool> left{false};
    TestFaults f;
    f.batched = true;  // the read-ahead, and with it the files made ahead
    f.onCall = [&](VerifiedCopy::Seam::Call call, int) {
        if (std::this_thread::get_id() == copying) {
            // The copy makes its own files only once the one made ahead was left.
            if (call == VerifiedCopy::Seam::Call::create)
                for (int wait = 0; wait < 3000 && !left; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return 0;
        }
        // A volume that keeps no unnamed files, then a removal whose answer never came.
        if (call == VerifiedCopy::Seam::Call::create && aheadCreates.fetch_add(1) == 0) return EOPNOTSUPP;
        if (call == VerifiedCopy::Seam::Call::unlink && !left.exchange(true)) return ENOTCONN;
        return 0;
    };
    const VerifiedCopy::Report r = b.run({}, {}, &f);
    ASSERT_TRUE(left) << "no hidden file was made ahead";
    EXPECT_TRUE(r.complete()) << r.stopped.value_or(QString()).toStdString();
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(QFile::exists(b.target(QString("A%1.JPG").arg(i)))) << i;
    const QStringList onDrive = b.temporaries();
    ASSERT_EQ(onDrive.size(), 1);
    EXPECT_EQ(r.leftovers, onDrive);
    EXPECT_TRUE(VerifiedCopy::summary(r, b.plan).join('\n').contains(onDrive.front()));
}

// A helper program started while a copy runs (a media reader, say) is given
// none of the copy's descriptors: one would keep the drive busy, and an
// unnamed copy that failed would keep its blocks, for as long as it lives.
TEST(CopyProcesses, AHelperStartedDuringACopyHoldsNoneOfItsFiles) {
    constexpr const char* kDescriptorsHelper = R"sh(#!/bin/sh
printf 'ready\n'
read request
for fd in /proc/$$/fd/*; do printf '%s|' "$(readlink "$fd")"; done
printf '\n'
)sh";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath("descriptors");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(kDescriptorsHelper);
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    for (const Type type : {Type::ext4, Type::exfat}) {
        SCOPED_TRACE(nameOf(type));
        CopyBench b(type);
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A001.MOV", 3 << 20);
        QStringList held;
        TestFaults f;
        f.onStep = [&](VerifiedCopy::Seam::Step& s) {
            if (s.point != VerifiedCopy::Seam::Point::verified) return;
            HelperPool helpers(program, "ready\n", 10, 1);
            const HelperPool::Reply reply = helpers.ask("descriptors\n");
            EXPECT_EQ(reply.outcome, HelperPool::Outcome::answered);
            held = QString::fromLocal8Bit(reply.line).split('|', Qt::SkipEmptyParts);
        };
        const VerifiedCopy::Report r = b.run(f);
        ASSERT_EQ(r.outcomes.size(), 1u);
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
        ASSERT_FALSE(held.isEmpty()) << "the helper was asked while the copy held its file";
        for (const QString& target : held) {
            EXPECT_FALSE(target.startsWith(b.drive) || target.startsWith(b.card)) << target.toStdString();
        }
    }
}
