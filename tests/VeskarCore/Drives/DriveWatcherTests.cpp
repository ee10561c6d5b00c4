#include "VeskarCore/Drives/DriveWatcher.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include "Support/Printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// Counts deliveries and lets a test wait for the next one.
struct Batches {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    std::thread::id lastThread;

    std::function<void()> callback() {
        return [this] {
            std::lock_guard lock(mutex);
            ++count;
            lastThread = std::this_thread::get_id();
            changed.notify_all();
        };
    }
    int now() {
        std::lock_guard lock(mutex);
        return count;
    }
    // True when the count goes beyond `seen` within the time given.
    bool waitBeyond(int seen, std::chrono::milliseconds within) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, within, [&] { return count > seen; });
    }
};

// Waits until the watcher has read every change made so far and delivered the
// batch they make: what a check that nothing more arrives waits for.
bool watcherSettled(DriveWatcher& watcher) {
    const auto heard = std::make_shared<std::promise<void>>();
    std::future<void> settled = heard->get_future();
    watcher.afterSettling([heard] { heard->set_value(); });
    return settled.wait_for(30s) == std::future_status::ready;
}

void write(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

}  // namespace

TEST(DriveWatcher, MissingFolderCannotBeWatched) {
    QTemporaryDir dir;
    Batches batches;
    EXPECT_EQ(DriveWatcher::start(dir.path() + "/missing", 0.1, false, batches.callback()), nullptr);
}

// Walking a volume's folders holds them open: a volume being let go for an
// eject is not walked, so not watched, until it is released.
TEST(DriveWatcher, AVolumeBeingLetGoIsNotWatched) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("A/B");
    Batches batches;
    ASSERT_TRUE(ReadOnlyFile::letGo(dir.path(), 1));
    EXPECT_EQ(DriveWatcher::start(dir.path(), 0.1, false, batches.callback()), nullptr);
    EXPECT_EQ(DriveWatcher::start(dir.path() + "/", 0.1, false, batches.callback()), nullptr);
    ReadOnlyFile::volumeReleased(dir.path());
    auto watcher = DriveWatcher::start(dir.path(), 0.1, false, batches.callback());
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(ReadOnlyFile::openFiles(dir.path()), 0) << "the walk is over";
    write(dir.path() + "/A/B/new.txt");
    EXPECT_TRUE(batches.waitBeyond(0, 30s));
}

TEST(DriveWatcher, BurstOfCreationsComesAsFewBatchesOnTheWatchersThread) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("A/B");
    Batches batches;
    auto watcher = DriveWatcher::start(dir.path(), 1.0, false, batches.callback());
    ASSERT_NE(watcher, nullptr);

    for (int i = 0; i < 400; ++i) write(dir.path() + (i % 2 ? "/A/B/f" : "/A/f") + QString::number(i));
    ASSERT_TRUE(batches.waitBeyond(0, 5s));
    ASSERT_TRUE(watcherSettled(*watcher));  // every trailing batch arrived
    EXPECT_GE(batches.now(), 1);
    EXPECT_LE(batches.now(), 5) << "400 files in a burst should be gathered into a handful of batches";
    EXPECT_NE(batches.lastThread, std::this_thread::get_id());

    // Quiet afterwards: nothing more arrives.
    const int settled = batches.now();
    ASSERT_TRUE(watcherSettled(*watcher));
    EXPECT_EQ(batches.now(), settled);
}

TEST(DriveWatcher, LatencyDefersTheFirstChangeUnlessImmediate) {
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        QTemporaryDir dir;
        Batches batches;
        auto watcher = DriveWatcher::start(dir.path(), 3.0, immediate, batches.callback());
        ASSERT_NE(watcher, nullptr);
        write(dir.path() + "/one");
        // Within well under the latency only the immediate watcher has spoken.
        EXPECT_EQ(batches.waitBeyond(0, 1500ms), immediate);
        ASSERT_TRUE(batches.waitBeyond(0, 8s));
        // A second change right after a delivery waits for the latency in both modes.
        const int seen = batches.now();
        write(dir.path() + "/two");
        EXPECT_FALSE(batches.waitBeyond(seen, 1500ms));
        EXPECT_TRUE(batches.waitBeyond(seen, 8s));
    }
}

TEST(DriveWatcher, FilesInNewSubfoldersAreNoticed) {
    QTemporaryDir dir;
    Batches batches;
    auto watcher = DriveWatcher::start(dir.path(), 0.1, false, batches.callback());
    ASSERT_NE(watcher, nullptr);

    // Folders made in one go, several levels deep, before any watch can exist on them.
    ASSERT_TRUE(QDir(dir.path()).mkpath("New/Deeper/Deepest"));
    ASSERT_TRUE(batches.waitBeyond(0, 5s));
    ASSERT_TRUE(watcherSettled(*watcher));

    // A later change deep inside must be noticed: the new folders got watches.
    const int seen = batches.now();
    write(dir.path() + "/New/Deeper/Deepest/clip.mov");
    EXPECT_TRUE(batches.waitBeyond(seen, 5s));

    // The same for a folder moved in from outside the tree.
    QTemporaryDir outside(dir.path() + "/../watch-outside-XXXXXX");
    ASSERT_TRUE(QDir(outside.path()).mkpath("Moved/Inner"));
    ASSERT_TRUE(watcherSettled(*watcher));
    int before = batches.now();
    ASSERT_TRUE(QDir().rename(outside.path() + "/Moved", dir.path() + "/Moved"));
    ASSERT_TRUE(batches.waitBeyond(before, 5s));
    ASSERT_TRUE(watcherSettled(*watcher));
    before = batches.now();
    write(dir.path() + "/Moved/Inner/photo.jpg");
    EXPECT_TRUE(batches.waitBeyond(before, 5s));
}

// The folder watched is a path: one removed, or moved aside, and made again
// there (a Downloads folder emptied that way, a folder restored) is watched
// again, and the one moved aside is not watched any more.
TEST(DriveWatcher, AFolderMadeAgainAtItsPathIsWatchedAgain) {
    for (const bool moved : {false, true}) {
        for (const bool oneFolder : {false, true}) {
            SCOPED_TRACE(std::string(moved ? "moved aside" : "removed") + (oneFolder ? ", one folder" : ", tree"));
            QTemporaryDir dir;
            const QString watched = dir.path() + "/Downloads";
            ASSERT_TRUE(QDir().mkpath(watched + "/Sub"));
            Batches batches;
            DriveWatcher::Tuning tuning;
            tuning.oneFolder = oneFolder;
            auto watcher = DriveWatcher::start(watched, 0.1, true, batches.callback(), tuning);
            ASSERT_NE(watcher, nullptr);

            if (moved) ASSERT_TRUE(QDir().rename(watched, dir.path() + "/Old"));
            else ASSERT_TRUE(QDir(watched).removeRecursively());
            ASSERT_TRUE(batches.waitBeyond(0, 5s));
            ASSERT_TRUE(QDir().mkpath(watched + "/Sub"));
            ASSERT_TRUE(watcherSettled(*watcher));

            int seen = batches.now();
            write(watched + "/new.zip");
            EXPECT_TRUE(batches.waitBeyond(seen, 5s)) << "a file in the folder made again";
            if (!oneFolder) {
                ASSERT_TRUE(watcherSettled(*watcher));
                seen = batches.now();
                write(watched + "/Sub/deeper.mov");
                EXPECT_TRUE(batches.waitBeyond(seen, 5s)) << "a file in a folder below it";
            }
            if (moved) {
                ASSERT_TRUE(watcherSettled(*watcher));
                seen = batches.now();
                write(dir.path() + "/Old/elsewhere.zip");
                ASSERT_TRUE(watcherSettled(*watcher));
                EXPECT_EQ(batches.now(), seen) << "the folder moved aside is not the one watched";
            }
        }
    }
}

// Changes come faster than the watcher reads them (it is held in its
// callback): the system's queue of events overflows and what comes after is
// lost, a new folder's creation among it. The watcher watches the whole tree
// again, so a change inside that folder is still noticed.
TEST(DriveWatcher, AfterTheQueueOverflowedNewFoldersAreWatched) {
    QFile limitFile("/proc/sys/fs/inotify/max_queued_events");
    ASSERT_TRUE(limitFile.open(QIODevice::ReadOnly));
    bool read = false;
    const int limit = limitFile.readAll().trimmed().toInt(&read);
    ASSERT_TRUE(read && limit > 0);
    QTemporaryDir dir;
    write(dir.path() + "/a");
    write(dir.path() + "/b");
    Batches batches;
    std::promise<void> go;
    const std::shared_future<void> goOn = go.get_future().share();
    std::atomic<bool> holding{true};
    auto watcher = DriveWatcher::start(dir.path(), 0.0, false, [&holding, goOn, told = batches.callback()] {
        told();
        if (holding) goOn.wait();
    });
    ASSERT_NE(watcher, nullptr);
    // However the test ends, the callback is let go before the watcher stops.
    struct LetGo {
        std::atomic<bool>& holding;
        std::promise<void>& go;
        ~LetGo() {
            if (holding.exchange(false)) go.set_value();
        }
    } letGo{holding, go};

    write(dir.path() + "/first");
    ASSERT_TRUE(batches.waitBeyond(0, 5s)) << "held in its callback from here";
    // Two files touched in turn: the system merges only an event that repeats the last one.
    const QByteArray names[] = {QFile::encodeName(dir.path() + "/a"), QFile::encodeName(dir.path() + "/b")};
    for (int i = 0; i <= limit; ++i) ASSERT_EQ(::utimensat(AT_FDCWD, names[i % 2].constData(), nullptr, 0), 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath("New"));
    if (holding.exchange(false)) go.set_value();

    ASSERT_TRUE(batches.waitBeyond(1, 5s));
    ASSERT_TRUE(watcherSettled(*watcher));
    const int seen = batches.now();
    write(dir.path() + "/New/clip.mov");
    EXPECT_TRUE(batches.waitBeyond(seen, 5s));
}

TEST(DriveWatcher, LinksToFoldersAreNotFollowed) {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.path() + "/link"));
    Batches batches;
    auto watcher = DriveWatcher::start(dir.path(), 0.1, false, batches.callback());
    ASSERT_NE(watcher, nullptr);
    write(elsewhere.path() + "/outside.txt");
    ASSERT_TRUE(watcherSettled(*watcher));
    EXPECT_EQ(batches.now(), 0);
}

TEST(DriveWatcher, AtTheWatchLimitItFallsBackToRescans) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Top/Two/Three/Four"));
    Batches batches;
    DriveWatcher::Tuning tuning;
    tuning.watchLimit = 3;
    tuning.rescanSeconds = 0.3;
    auto watcher = DriveWatcher::start(dir.path(), 0.1, false, batches.callback(), tuning);
    ASSERT_NE(watcher, nullptr);
    EXPECT_TRUE(watcher->isRescanning());

    // Nothing changes: the rescans deliver nothing.
    EXPECT_FALSE(batches.waitBeyond(0, 900ms));
    // A change below the watched top levels is found by a rescan.
    write(dir.path() + "/Top/Two/Three/Four/late.mov");
    EXPECT_TRUE(batches.waitBeyond(0, 5s));
    // A change in a watched top level still arrives.
    ASSERT_TRUE(watcherSettled(*watcher));
    const int seen = batches.now();
    write(dir.path() + "/Top/near.mov");
    EXPECT_TRUE(batches.waitBeyond(seen, 5s));
}

TEST(DriveWatcher, UnmountIsABatch) {
    QTemporaryDir dir;
    if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    Batches batches;
    auto watcher = DriveWatcher::start(dir.path(), 0.1, false, batches.callback());
    ASSERT_NE(watcher, nullptr);
    ASSERT_EQ(::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH), 0);
    EXPECT_TRUE(batches.waitBeyond(0, 5s));
}

// A drive unplugged and another mounted at the same mount point: once the
// watcher has settled on the bare mount point, the new drive is what the path
// shows, and its changes are told.
TEST(DriveWatcher, ADriveMountedAgainAtTheSamePathIsWatched) {
    QTemporaryDir dir;
    const QByteArray at = QFile::encodeName(dir.path());
    if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    Batches batches;
    auto watcher = DriveWatcher::start(dir.path(), 0.1, true, batches.callback());
    ASSERT_NE(watcher, nullptr);
    ASSERT_EQ(::umount2(at.constData(), MNT_DETACH), 0);
    ASSERT_TRUE(batches.waitBeyond(0, 5s));
    ASSERT_TRUE(watcherSettled(*watcher));  // watching the bare mount point now

    ASSERT_EQ(::mount("tmpfs", at.constData(), "tmpfs", 0, "size=1m"), 0);
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{at};
    ASSERT_TRUE(watcherSettled(*watcher));
    const int seen = batches.now();
    write(dir.path() + "/A001.MOV");
    EXPECT_TRUE(batches.waitBeyond(seen, 5s)) << "a file on the drive mounted there again";
}

TEST(DriveWatcher, StopInsideTheCallbackEndsDeliveries) {
    QTemporaryDir dir;
    std::atomic<int> calls{0};
    std::unique_ptr<DriveWatcher> watcher;
    std::mutex ready;
    std::unique_lock hold(ready);
    watcher = DriveWatcher::start(dir.path(), 0.05, true, [&] {
        std::lock_guard wait(ready);
        ++calls;
        watcher->stop();
        watcher->stop();
    });
    ASSERT_NE(watcher, nullptr);
    hold.unlock();
    write(dir.path() + "/a");
    for (int i = 0; i < 1500 && calls == 0; ++i) std::this_thread::sleep_for(20ms);
    ASSERT_EQ(calls.load(), 1);
    for (int i = 0; i < 10; ++i) write(dir.path() + "/b" + QString::number(i));
    EXPECT_FALSE(watcher->isRunning());
    // From this thread stop() waits for the watcher's thread to end: no call
    // can come after the check below.
    watcher->stop();
    EXPECT_EQ(calls.load(), 1);
    watcher.reset();
}

// The owner's state dies right after stop(); a delivery still running or
// starting afterwards would touch freed memory (AddressSanitizer reports it)
// and would be counted as late.
TEST(DriveWatcher, NoCallbackAfterStopUnderStress) {
    QTemporaryDir dir;
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        int i = 0;
        while (writing) {
            write(dir.path() + "/f" + QString::number(i++ % 50));
        }
    });
    std::atomic<int> late{0};
    std::atomic<int> delivered{0};
    for (int round = 0; round < 150; ++round) {
        struct Owner {
            std::atomic<bool> stopped{false};
            int calls = 0;
        };
        auto owner = std::make_unique<Owner>();
        Owner* raw = owner.get();
        auto watcher = DriveWatcher::start(dir.path(), 0.0, true, [raw, &late, &delivered] {
            if (raw->stopped) ++late;
            ++raw->calls;
            ++delivered;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
        ASSERT_NE(watcher, nullptr);
        std::this_thread::sleep_for(std::chrono::microseconds(500 + (round % 7) * 300));
        watcher->stop();
        raw->stopped = true;
        owner.reset();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        watcher.reset();
    }
    writing = false;
    writer.join();
    EXPECT_EQ(late.load(), 0);
    EXPECT_GT(delivered.load(), 0) << "the stress loop must actually deliver batches";
}

// A walk through the tree on the watcher's thread (a look for changes once the
// watch limit is reached, or the folders of a tree moved in being watched)
// ends at a stop: on a drive of many folders the owner's stop would otherwise
// wait for the whole walk, holding its thread that long.
TEST(DriveWatcher, AStopEndsAWalkThroughTheTreeUnderWay) {
    enum class Walk { lookThroughTree, treeMovedIn };
    for (const Walk walk : {Walk::lookThroughTree, Walk::treeMovedIn}) {
        SCOPED_TRACE(walk == Walk::lookThroughTree ? "a look through the tree at the watch limit" : "a tree moved in");
        QTemporaryDir dir, elsewhere;
        const QString root = walk == Walk::lookThroughTree ? dir.path() : elsewhere.path() + "/Tree";
        for (int k = 0; k < 30; ++k) ASSERT_TRUE(QDir(root).mkpath(QString("Day %1/Clips").arg(k)));

        std::atomic<DriveWatcher*> held{nullptr};
        std::promise<void> inside;
        bool holding = false;  // the watcher's thread alone
        std::atomic<int> walkedAfterStop{0};
        DriveWatcher::Tuning tuning;
        if (walk == Walk::lookThroughTree) {
            tuning.watchLimit = 1;
            tuning.rescanSeconds = 0.0;
        }
        tuning.folderWalked = [&](const std::string&) {
            DriveWatcher* w = held.load();
            if (!w) return;
            if (holding) {
                if (!w->isRunning()) ++walkedAfterStop;
                return;
            }
            holding = true;
            inside.set_value();
            while (w->isRunning()) std::this_thread::yield();  // until the stop is asked
        };
        Batches batches;
        auto watcher = DriveWatcher::start(dir.path(), 0.1, false, batches.callback(), tuning);
        ASSERT_NE(watcher, nullptr);
        held = watcher.get();
        if (walk == Walk::treeMovedIn) {
            ASSERT_TRUE(QDir().rename(root, dir.path() + "/Tree"));
        }
        ASSERT_EQ(inside.get_future().wait_for(30s), std::future_status::ready);
        watcher->stop();
        EXPECT_EQ(walkedAfterStop.load(), 0) << "the walk went on after the stop";
    }
}
