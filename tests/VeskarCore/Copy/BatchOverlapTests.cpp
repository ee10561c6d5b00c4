#include "CopyFixture.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

// The finishing of small files while the next ones are copied: temporary
// files made ahead, batches made durable and read back while the one before
// is named or still read back. Whatever overlaps, a copy is named only once
// it was read back equal, names come in plan order, and nothing after a
// failure gets one.

using VerifiedCopy::Seam::Call;

namespace {

// Descriptors this process still holds on files or folders of the drive: an
// unnamed temporary file held open keeps its blocks.
QStringList openOnDrive(const QString& drive) {
    QStringList open;
    const QDir fds("/proc/self/fd");
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(drive + "/") || target == drive) open << target;
    }
    return open;
}

// Of a run of small files that stopped at `copied` (or did not stop): every
// file before it copied whole, it failed for `reason`, the rest not started
// and not named; nothing left on the drive. The copies are removed again.
void expectStoppedAt(const CopyBench& b, const VerifiedCopy::Report& r, int files, int copied, const char* reason) {
    for (int i = 0; i < files; ++i) {
        SCOPED_TRACE(i);
        const VerifiedCopy::Outcome& o = r.outcomes[i];
        if (i < copied) {
            EXPECT_EQ(o.result, VerifiedCopy::Result::copied());
            EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + o.item.source, b.target(o.item.name)), "");
            QFile::remove(b.target(o.item.name));
            continue;
        }
        if (i == copied) EXPECT_EQ(o.result, VerifiedCopy::Result::failed(reason));
        else EXPECT_EQ(o.result.kind, VerifiedCopy::Result::Case::notStarted);
        EXPECT_FALSE(QFile::exists(b.target(o.item.name)));
    }
    EXPECT_EQ(r.complete(), copied == files);
    EXPECT_EQ(b.temporaries(), QStringList());
    EXPECT_TRUE(r.leftovers.isEmpty()) << r.leftovers.join(", ").toStdString();
    EXPECT_EQ(openOnDrive(b.drive), QStringList());
}

}  // namespace

// The unnamed temporary files of the next small files are made on a thread of
// their own, ahead of their copy. One made ahead is only ever its own file's:
// a run stopped while later ones are made leaves no name, no hidden copy and
// no descriptor on the drive; a file that could not be made ahead is made by
// its copy, which meets the failure itself when it fails there too.
TEST(VerifiedCopyOverlap, TemporaryFilesMadeAheadOfTheirCopy) {
    struct Case {
        const char* what;
        bool stopAtThird;      // the user stops the copy when it takes up the third file
        bool failAheadOnly;    // making the third file's temporary file fails off the copying thread only
        bool failEverywhere;   // and on the copying thread too
    };
    for (const Case& c : {Case{"stopped while later files are made ahead", true, false, false},
                          Case{"making one ahead fails", false, true, false},
                          Case{"making it fails for its copy too", false, false, true}}) {
        SCOPED_TRACE(c.what);
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        for (int i = 0; i < 8; ++i) b.addFile(QString("S%1.JPG").arg(i), 300'000 + i, i + 1);
        std::mutex lock;
        std::condition_variable cond;
        std::thread::id copying;
        std::set<int> madeAhead;  // items whose temporary file was made off the copying thread
        TestFaults f;
        f.batched = true;
        f.onCall = [&](Call call, int item) {
            if (call != Call::create) return 0;
            std::lock_guard l(lock);
            const bool ahead = std::this_thread::get_id() != copying;
            if (ahead) madeAhead.insert(item);
            cond.notify_all();
            if (item == 2 && (c.failEverywhere || (c.failAheadOnly && ahead))) return EROFS;
            return 0;
        };
        const VerifiedCopy::Report r = b.run(
            [&](const VerifiedCopy::Progress& p) {
                std::unique_lock l(lock);
                copying = std::this_thread::get_id();
                // The first file is copied once the fourth's temporary file was made ahead.
                if (p.file == 1) {
                    EXPECT_TRUE(cond.wait_for(l, std::chrono::seconds(10), [&] { return madeAhead.contains(3); }));
                }
                if (!c.stopAtThird || p.file != 3) return true;
                // Stopped once files past the third were made ahead.
                EXPECT_TRUE(cond.wait_for(l, std::chrono::seconds(10), [&] { return madeAhead.contains(5); }));
                return false;
            },
            {}, &f);
        EXPECT_TRUE(madeAhead.contains(3));
        for (int i : {0, 1}) {
            EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::copied()) << i;
            EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + r.outcomes[i].item.source, b.target(r.outcomes[i].item.name)), "") << i;
        }
        if (c.failAheadOnly) {
            for (int i = 2; i < 8; ++i) {
                EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::copied()) << i;
                EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + r.outcomes[i].item.source, b.target(r.outcomes[i].item.name)), "")
                    << i;
            }
            EXPECT_TRUE(r.complete());
        } else {
            if (c.stopAtThird) {
                EXPECT_EQ(r.stopped, "You stopped the copy.");
                EXPECT_EQ(r.outcomes[2].result.kind, VerifiedCopy::Result::Case::notStarted);
            } else {
                EXPECT_EQ(r.outcomes[2].result, VerifiedCopy::Result::failed("Read-only file system"));
                EXPECT_EQ(r.stopped, "The copy stopped: Read-only file system");
            }
            for (int i = 3; i < 8; ++i) EXPECT_EQ(r.outcomes[i].result.kind, VerifiedCopy::Result::Case::notStarted) << i;
            for (int i = 2; i < 8; ++i) EXPECT_FALSE(QFile::exists(b.target(r.outcomes[i].item.name))) << i;
        }
        EXPECT_EQ(b.temporaries(), QStringList());
        EXPECT_TRUE(r.leftovers.isEmpty());
        EXPECT_EQ(openOnDrive(b.drive), QStringList());
    }
}

// A batch is made durable and read back while the batch before it is still
// being named, and its files are named after that batch's, in plan order. The
// batch before failing at its last name stops the copy there: the later batch,
// read back by then, gets no name at all. A file of the later batch failing
// its read-back meanwhile fails alone, after every file before it is named.
TEST(VerifiedCopyOverlap, ABatchIsReadBackWhileTheOneBeforeIsNamed) {
    struct Case {
        const char* what;
        Call call;       // fails for `item` with `error` (0: nothing fails)
        int item, error;
        int copied;      // the files before this one are copied, this one fails, the rest stay not started
        const char* reason;
    };
    const Case cases[] = {
        {"nothing fails", Call::name, 2, 0, 9, ""},
        {"the batch before fails its last name", Call::name, 2, EACCES, 2, "Permission denied"},
        {"the later batch fails a read-back", Call::readBack, 4, EIO, 4, "Work stopped responding (unplugged?)."},
    };
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    for (int i = 0; i < 9; ++i) b.addFile(QString("S%1.JPG").arg(i), 200'000 + i, i + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mutex lock;
        std::condition_variable cond;
        bool laterReadBack = false, seenWhileNaming = false;
        std::vector<int> named;
        TestFaults f;
        f.batched = true;
        f.onCall = [&](Call call, int item) {
            std::unique_lock l(lock);
            if (call == Call::readBack && item >= 3 && item < 6) {
                laterReadBack = true;
                cond.notify_all();
            }
            // The last name of the first batch (items 0 to 2) waits for the second batch's read-back.
            if (call == Call::name && item == 2) {
                seenWhileNaming = cond.wait_for(l, std::chrono::seconds(10), [&] { return laterReadBack; });
            }
            const int error = call == c.call && item == c.item ? c.error : 0;
            if (call == Call::name && error == 0) named.push_back(item);
            return error;
        };
        VerifiedCopy::Tuning t;
        t.batchFiles = 3;
        const VerifiedCopy::Report r = b.run({}, t, &f);
        EXPECT_TRUE(seenWhileNaming);
        std::vector<int> inOrder(static_cast<size_t>(c.copied));
        std::iota(inOrder.begin(), inOrder.end(), 0);
        EXPECT_EQ(named, inOrder);
        expectStoppedAt(b, r, 9, c.copied, c.reason);
    }
}

namespace {

// What a copy did whose first read-back of one file waited for a later call.
struct HeldReadBack {
    VerifiedCopy::Report report;
    bool waited = false;       // the awaited call came while the read-back waited
    std::set<int> readBack;    // the files read back
    std::vector<int> named;    // the files named, in order
};

// Copies the bench's files in batches of `batchFiles`. The first read-back of
// file `held` waits (ten seconds at most) until `awaited` is asked for a file
// from `from` on; the read-back of file `failing` fails with `error` (0: none).
HeldReadBack copyHoldingReadBack(CopyBench& b, int batchFiles, int held, Call awaited, int from, int failing, int error) {
    HeldReadBack out;
    std::mutex lock;
    std::condition_variable cond;
    bool came = false;
    TestFaults f;
    f.batched = true;
    f.onCall = [&](Call call, int item) {
        std::unique_lock l(lock);
        if (call == awaited && item >= from) {
            came = true;
            cond.notify_all();
        }
        if (call == Call::readBack) {
            if (out.readBack.insert(item).second && item == held)
                out.waited = cond.wait_for(l, std::chrono::seconds(10), [&] { return came; });
            if (item == failing) return error;
        }
        if (call == Call::name) out.named.push_back(item);
        return 0;
    };
    VerifiedCopy::Tuning t;
    t.batchFiles = batchFiles;
    out.report = b.run({}, t, &f);
    return out;
}

struct HeldCase {
    const char* what;
    int item, error;  // the read-back of `item` fails with `error` (0: nothing fails)
    int copied;
    const char* reason;
};

}  // namespace

// A closed batch goes to its own thread at once, and the copying thread goes
// on with the next files while the batch before is still read back: the files
// of a third batch are written meanwhile. The batch that waits is made durable
// and read back only after the one before it is. When that one fails, the
// waiting batch is discarded without being read back and the files being
// copied are discarded too: none of them gets a name, all stay not started.
TEST(VerifiedCopyOverlap, TheNextFilesAreCopiedWhileABatchIsReadBack) {
    const HeldCase cases[] = {
        {"nothing fails", 1, 0, 9, ""},
        {"the first batch fails a read-back", 1, EIO, 1, "Work stopped responding (unplugged?)."},
        {"the waiting batch fails a read-back", 4, EIO, 4, "Work stopped responding (unplugged?)."},
    };
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    for (int i = 0; i < 9; ++i) b.addFile(QString("S%1.JPG").arg(i), 150'000 + i, i + 1);
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The first batch (files 0 to 2) is read back only once a file of the third is being written.
        const HeldReadBack run = copyHoldingReadBack(b, 3, 1, Call::write, 6, c.item, c.error);
        EXPECT_TRUE(run.waited);
        // No file after a failed batch is read back.
        if (c.error != 0) {
            EXPECT_LT(*run.readBack.rbegin(), (c.item / 3 + 1) * 3);
        }
        expectStoppedAt(b, run.report, 9, c.copied, c.reason);
    }
}

// Batches of one file each: the next file is made durable while the one
// before it is still read back, so two read-backs may be in flight. The names
// still come in plan order, each after its own read-back; when the file before
// fails its read-back, the next, made durable meanwhile, gets no name.
TEST(VerifiedCopyOverlap, AOneFileBatchIsMadeDurableWhileTheOneBeforeIsReadBack) {
    const HeldCase cases[] = {
        {"nothing fails", 0, 0, 4, ""},
        {"the file before fails its read-back", 0, EIO, 0, "Work stopped responding (unplugged?)."},
        {"the file made durable meanwhile fails its read-back", 1, EIO, 1, "Work stopped responding (unplugged?)."},
    };
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    for (int i = 0; i < 4; ++i) b.addFile(QString("L%1.MOV").arg(i), 300'000 + i, i + 1);
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The first file is read back only once the second has been made durable.
        const HeldReadBack run = copyHoldingReadBack(b, 1, 0, Call::sync, 1, c.item, c.error);
        EXPECT_TRUE(run.waited);
        std::vector<int> inOrder(static_cast<size_t>(c.copied));
        std::iota(inOrder.begin(), inOrder.end(), 0);
        EXPECT_EQ(run.named, inOrder);
        expectStoppedAt(b, run.report, 4, c.copied, c.reason);
    }
}
