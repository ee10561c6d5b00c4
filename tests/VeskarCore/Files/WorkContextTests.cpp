#include "VeskarCore/Files/WorkContext.h"
#include "WorkLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

// A context carries the read log and the unplugged names of the thread that
// made it to the work's own threads, and puts back what those threads had.
TEST(WorkContext, SettingsOfTheCallerHoldOnEveryThreadOfTheWork) {
    QTemporaryDir dir;
    const QString file = dir.filePath("clip.mov");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bytes");
    }
    const auto log = std::make_shared<ReadOnlyFile::ReadLog>();
    std::optional<WorkContext> work;
    {
        ReadOnlyFile::ReadLogBinding logged(log);
        WorkContext::UnpluggedBinding unplugged({"CARD"});
        work.emplace();
    }
    EXPECT_EQ(ReadOnlyFile::readLog(), nullptr);
    EXPECT_TRUE(WorkContext::threadUnplugged().isEmpty());

    std::thread([&] {
        EXPECT_EQ(ReadOnlyFile::readLog(), nullptr);
        {
            WorkContext::Binding bound(*work);
            EXPECT_EQ(ReadOnlyFile::readLog(), log);
            EXPECT_EQ(WorkContext::threadUnplugged(), QSet<QString>{"CARD"});
            ReadOnlyFile::Reader reader(file);
        }
        EXPECT_EQ(ReadOnlyFile::readLog(), nullptr);
        EXPECT_TRUE(WorkContext::threadUnplugged().isEmpty());
    }).join();
    EXPECT_EQ(log->counts(dir.path()), (std::map<QString, int>{{file, 1}}));

    // Settings changed through a copy hold for the next binding.
    const WorkContext copy = *work;
    copy.setUnplugged({"OTHER"});
    WorkContext::Binding bound(*work);
    EXPECT_EQ(WorkContext::threadUnplugged(), QSet<QString>{"OTHER"});
}

// Reports made on many threads at once reach the receiver one at a time,
// none lost, none out of order.
TEST(WorkContext, ProgressFromManyThreadsArrivesOneAtATimeInOrder) {
    WorkLog log;
    std::atomic<int> inside{0};
    bool overlapped = false;
    log.work.onProgress([&](const WorkContext::Progress& p) {
        if (inside.fetch_add(1) != 0) overlapped = true;
        log.reports.push_back(p);
        inside.fetch_sub(1);
    });
    constexpr int threads = 4, each = 250;
    log.work.setTotal(threads * each, threads * each * 10);
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                for (int i = 0; i < each; ++i) {
                    log.work.setCurrent(QString("file %1-%2").arg(t).arg(i));
                    log.work.advance(1, 10);
                }
            });
    }
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(log.reports.size(), 1u + 2u * threads * each);
    EXPECT_TRUE(log.inOrder());
    int64_t done = 0;
    for (const auto& p : log.reports) {
        EXPECT_TRUE(p.done == done || p.done == done + 1) << p.done << " after " << done;
        done = p.done;
    }
    EXPECT_EQ(log.work.progress().done, threads * each);
    EXPECT_EQ(log.work.progress().bytesDone, threads * each * 10);

    // A new stretch starts from nothing.
    log.work.setTotal(3);
    EXPECT_EQ(log.work.progress(), (WorkContext::Progress{0, 3, 0, 0, QString()}));
}

TEST(WorkContext, AStopAskedThroughAnyCopyOrByTheExtraCheckHoldsForAll) {
    const WorkContext work;
    const WorkContext copy = work;
    EXPECT_FALSE(work.stopRequested());
    EXPECT_NO_THROW(work.throwIfStopped());
    bool outside = false;
    work.stopWhen([&] { return outside; });
    outside = true;
    EXPECT_TRUE(copy.stopRequested());
    outside = false;
    EXPECT_FALSE(copy.stopRequested());
    copy.requestStop();
    EXPECT_TRUE(work.stopRequested());
    EXPECT_THROW(work.throwIfStopped(), WorkContext::Stopped);
    EXPECT_FALSE(WorkContext().stopRequested());  // a fresh context is its own
}
