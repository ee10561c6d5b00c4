#include "CopyFixture.h"

#include <condition_variable>
#include <mutex>
#include <set>

// Small files finished together in batches: each made durable and read back
// before it is named, and nothing after a failure named.

using VerifiedCopy::Seam::Point;

// Files finished together: each is still made durable, then read back from the
// device and found equal, before it gets its name; the syncs of a batch all
// come before any of its files is named. A small file is written behind while
// the next is read from the card: a write held up past that file's copy still
// ends before the file is timed and made durable.
TEST(VerifiedCopyBatch, EachFileIsDurableAndReadBackBeforeItIsNamed) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    for (int i = 0; i < 10; ++i) b.addFile(QString("S%1.JPG").arg(i), 300'000 + i, i + 1);
    std::mutex lock;
    std::vector<std::string> events;
    std::map<int, std::vector<std::string>> perItem;
    auto note = [&](int item, const std::string& what) {
        std::lock_guard l(lock);
        events.push_back(what + std::to_string(item));
        perItem[item].push_back(what);
    };
    // The writes of items 1 and 3 are held until the copy has fingerprinted
    // the next file's bytes: they are still going past their own file's copy.
    std::mutex gateLock;
    std::condition_variable gateMoved;
    std::set<int> fingerprinted;
    std::set<int> heldWrites;
    int heldPast = 0;  // writes the copy went past
    TestFaults f;
    f.batched = true;
    f.onCall = [&](VerifiedCopy::Seam::Call call, int item) {
        if (call == VerifiedCopy::Seam::Call::write && (item == 1 || item == 3)) {
            std::unique_lock l(gateLock);
            if (heldWrites.insert(item).second &&
                gateMoved.wait_for(l, std::chrono::seconds(30), [&] { return fingerprinted.count(item + 1) > 0; }))
                ++heldPast;
        }
        if (call == VerifiedCopy::Seam::Call::write) note(item, "write");
        if (call == VerifiedCopy::Seam::Call::setTimes) note(item, "time");
        if (call == VerifiedCopy::Seam::Call::readBack) note(item, "read");
        if (call == VerifiedCopy::Seam::Call::name) note(item, "name");
        return 0;
    };
    f.onStep = [&](VerifiedCopy::Seam::Step& s) {
        if (s.point == Point::chunk) {
            std::lock_guard l(gateLock);
            fingerprinted.insert(s.item);
            gateMoved.notify_all();
        }
        if (s.point == Point::durable) {
            struct stat st {};
            EXPECT_EQ(::fstat(s.fd, &st), 0);
            EXPECT_EQ(st.st_size, b.plan.items[s.item].size) << s.item;
            note(s.item, "durable");
        }
        if (s.point == Point::verified) {
            EXPECT_FALSE(QFile::exists(b.target(b.plan.items[s.item].name))) << s.item;
            note(s.item, "verified");
        }
    };
    VerifiedCopy::Tuning t;
    t.batchFiles = 4;
    const VerifiedCopy::Report r = b.run({}, t, &f);
    ASSERT_TRUE(r.complete()) << r.stopped.value_or("").toStdString();
    EXPECT_EQ(heldPast, 2) << "the copy went on to the next file while each held write waited";
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::copied());
        EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + r.outcomes[i].item.source, b.target(r.outcomes[i].item.name)), "");
        // Reads may be split; what matters is the order of the steps.
        std::vector<std::string> steps;
        for (const std::string& e : perItem[i])
            if (steps.empty() || steps.back() != e) steps.push_back(e);
        EXPECT_EQ(steps, (std::vector<std::string>{"write", "time", "durable", "read", "verified", "name"}));
        // A write after the time was set would have moved it.
        EXPECT_EQ(ReadOnlyFile::info(b.target(r.outcomes[i].item.name))->mtimeNs, r.outcomes[i].item.mtimeNs);
    }
    // The first batch (items 0 to 3) is made durable before any of it is named.
    const auto at = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
    for (int i = 0; i < 4; ++i) EXPECT_LT(at("durable" + std::to_string(i)), at("name0")) << i;
    EXPECT_EQ(b.temporaries(), QStringList());
}

// A file that fails inside a batch fails alone: the files before it keep their
// names, the ones after it are removed and left not started, and nothing
// hidden stays behind, on a drive with unnamed temporary files or hidden ones.
TEST(VerifiedCopyBatch, AFailureInsideABatchStopsAtThatFile) {
    using VerifiedCopy::Seam::Call;
    struct Case {
        const char* what;
        std::optional<Call> call;  // fails for item 2; none: a byte of item 2 changes after it was fingerprinted
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {"write", Call::write, EIO, "Work stopped responding (unplugged?)."},
        {"sync", Call::sync, EIO, "Work stopped responding (unplugged?)."},
        {"read back", Call::readBack, EIO, "Work stopped responding (unplugged?)."},
        {"name", Call::name, EACCES, "Permission denied"},
        {"flipped byte", std::nullopt, 0, "The copy of S2.JPG didn't match the card, so Veskar removed it."},
    };
    for (const auto type : {TestVolumes::Volume::Type::ext4, TestVolumes::Volume::Type::exfat}) {
        SCOPED_TRACE(type == TestVolumes::Volume::Type::ext4 ? "ext4" : "exFAT");
        CopyBench b(type);
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        for (int i = 0; i < 6; ++i) b.addFile(QString("S%1.JPG").arg(i), 200'000, i + 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TestFaults f;
            f.batched = true;
            f.onCall = [&](Call call, int item) { return c.call && call == *c.call && item == 2 ? c.error : 0; };
            f.onStep = [&](VerifiedCopy::Seam::Step& s) {
                if (!c.call && s.point == Point::chunk && s.item == 2 && s.offset == 0) s.data[7] = ~s.data[7];
            };
            const VerifiedCopy::Report r = b.run({}, {}, &f);
            ASSERT_TRUE(r.stopped);
            for (int i : {0, 1}) {
                EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::copied()) << i;
                EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + r.outcomes[i].item.source, b.target(r.outcomes[i].item.name)), "");
                QFile::remove(b.target(r.outcomes[i].item.name));
            }
            EXPECT_EQ(r.outcomes[2].result.kind, VerifiedCopy::Result::Case::failed);
            EXPECT_EQ(r.outcomes[2].result.text, c.reason);
            for (int i = 2; i < 6; ++i) {
                if (i > 2) {
                    EXPECT_EQ(r.outcomes[i].result.kind, VerifiedCopy::Result::Case::notStarted) << i;
                }
                EXPECT_FALSE(QFile::exists(b.target(r.outcomes[i].item.name))) << i;
            }
            EXPECT_EQ(b.temporaries(), QStringList());
            EXPECT_TRUE(r.leftovers.isEmpty()) << r.leftovers.join(", ").toStdString();
        }
    }
}

// On a volume whose own sync reaches the device (ext4), a batch is made
// durable by one sync of the volume, after the last write of each of its files
// and before any of them is named; on others (exFAT through FUSE) file by file.
// When the volume's sync fails, each file is synced on its own, and only a file
// whose own sync fails fails, as in any batch.
TEST(VerifiedCopyBatch, ABatchIsMadeDurableByOneVolumeSyncOrFileByFile) {
    using VerifiedCopy::Seam::Call;
    using Type = TestVolumes::Volume::Type;
    struct Case {
        const char* what;
        Type type;
        bool failVolumeSync;
        bool failOwnSync;  // of item 4
        int volumeSyncs;   // asked for
    };
    const Case cases[] = {
        {"ext4", Type::ext4, false, false, 2},
        {"ext4, the volume's sync fails", Type::ext4, true, false, 2},
        {"ext4, the volume's sync and item 4's own fail", Type::ext4, true, true, 2},
        {"exFAT", Type::exfat, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopyBench b(c.type);
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        for (int i = 0; i < 6; ++i) b.addFile(QString("S%1.JPG").arg(i), 200'000, i + 1);
        std::mutex lock;
        std::vector<std::string> events;
        TestFaults f;
        f.batched = true;
        f.onCall = [&](Call call, int item) {
            std::lock_guard l(lock);
            if (call == Call::write) events.push_back("write" + std::to_string(item));
            if (call == Call::name) events.push_back("name" + std::to_string(item));
            if (call == Call::syncVolume) {
                events.push_back("volume");
                return c.failVolumeSync ? EIO : 0;
            }
            return call == Call::sync && item == 4 && c.failOwnSync ? EIO : 0;
        };
        VerifiedCopy::Tuning t;
        t.batchFiles = 3;
        const VerifiedCopy::Report r = b.run({}, t, &f);
        const int failed = c.failOwnSync ? 4 : 6;
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            if (i < failed) {
                EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::copied());
                EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + r.outcomes[i].item.source, b.target(r.outcomes[i].item.name)), "");
            } else {
                EXPECT_EQ(r.outcomes[i].result.kind, i == failed ? VerifiedCopy::Result::Case::failed : VerifiedCopy::Result::Case::notStarted);
                EXPECT_FALSE(QFile::exists(b.target(r.outcomes[i].item.name)));
            }
        }
        EXPECT_EQ(r.complete(), !c.failOwnSync);
        EXPECT_EQ(b.temporaries(), QStringList());
        std::vector<size_t> volume;
        for (size_t k = 0; k < events.size(); ++k)
            if (events[k] == "volume") volume.push_back(k);
        ASSERT_EQ(static_cast<int>(volume.size()), c.volumeSyncs);
        for (int batch = 0; batch < c.volumeSyncs; ++batch)
            for (int i = 3 * batch; i < 3 * batch + 3; ++i) {
                const auto last = std::find(events.rbegin(), events.rend(), "write" + std::to_string(i));
                ASSERT_NE(last, events.rend()) << i;
                EXPECT_LT(static_cast<size_t>(events.rend() - last - 1), volume[batch]) << i;
                const auto named = std::find(events.begin(), events.end(), "name" + std::to_string(i));
                if (named != events.end()) {
                    EXPECT_GT(static_cast<size_t>(named - events.begin()), volume[batch]) << i;
                }
            }
    }
}
