#include "SortFixture.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

// The Downloads watch over the user's own home, where finding the Downloads
// folder reads the desktop's settings (the user-dirs file). Here that file is
// a FIFO served by a thread of the test, which notes whether the GUI thread
// was left waiting on it: the watch finds its folder and lists it off that thread.

namespace {

// Hands the user-dirs text to whoever opens the FIFO, and counts the times
// the GUI thread (the thread that made it) was found waiting to open it.
class UserDirsServer {
public:
    UserDirsServer(const QString& fifo, QByteArray text)
        : fifo_(QFile::encodeName(fifo)), text_(std::move(text)), gui_(QString::number(::gettid())) {
        thread_ = std::thread([this] { serve(); });
    }
    ~UserDirsServer() {
        done_ = true;
        thread_.join();
    }
    UserDirsServer(const UserDirsServer&) = delete;
    UserDirsServer& operator=(const UserDirsServer&) = delete;

    std::atomic<bool> counting = false;
    std::atomic<int> guiWaits = 0;
    std::atomic<int> served = 0;

private:
    void serve() {
        // A reader that lets go before the text is written leaves the write
        // failing with EPIPE here, rather than the whole test program killed.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (!done_) {
            bool waiting = false;
            // A thread blocked opening a FIFO for reading waits in the kernel's "wait_for_partner".
            for (const QString& tid : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile wchan("/proc/self/task/" + tid + "/wchan");
                if (!wchan.open(QIODevice::ReadOnly) || wchan.readAll() != "wait_for_partner") continue;
                waiting = true;
                if (counting && tid == gui_) ++guiWaits;
            }
            const int fd = waiting ? ::open(fifo_.constData(), O_WRONLY | O_NONBLOCK) : -1;
            if (fd >= 0) {
                // Counted before the text goes: the reader, now open, cannot go on
                // until it has the text (or its end), so a test that sees its reader
                // done sees it counted. A reader gone early only ends the write.
                ++served;
                const ssize_t wrote = ::write(fd, text_.constData(), text_.size());
                static_cast<void>(wrote);
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    const QByteArray fifo_;
    const QByteArray text_;
    const QString gui_;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

class DownloadsWatchAtHome : public SortFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(ownHome + "/.config"));
        ASSERT_TRUE(QDir().mkpath(ownHome + "/Downloads"));
        const QString fifo = ownHome + "/.config/user-dirs.dirs";
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        server.emplace(fifo, "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
    }

    const QString ownHome = space.path() + "/own-home";
    EnvironmentValue scope_{"VeskarDriveScope", QString("all")};
    EnvironmentValue home_{"HOME", ownHome};
    EnvironmentValue config_{"XDG_CONFIG_HOME", ownHome + "/.config"};
    // Outlives the model (TearDown lets it go), whose threads may still look the folders up.
    std::optional<UserDirsServer> server;
};

}  // namespace

TEST_F(DownloadsWatchAtHome, FindsAndListsItsFolderOffTheGuiThread) {
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    server->counting = true;
    const int before = server->served;
    m.downloadsWatch().start();
    EXPECT_TRUE(m.downloadsWatch().watching());
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    EXPECT_TRUE(m.downloadsWatch().watching());
    download("song.wav", "RIFF song bytes", 60, ownHome + "/Downloads");
    ASSERT_TRUE(finished(m.downloadsWatch().changed(Date::now()), 10000));
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    server->counting = false;
    EXPECT_GT(server->served, before) << "the Downloads folder was never looked up";
    EXPECT_EQ(server->guiWaits, 0) << "the GUI thread read the desktop's settings";
    m.downloadsWatch().stop();
}

// Moving a sort's originals to the Bin looks the Downloads folder up with the
// binning, off the GUI thread. The test's working drive is seen in the test
// scope, whose home is the user's own here.
TEST_F(DownloadsWatchAtHome, BinningLooksItsFolderUpOffTheGuiThread) {
    const EnvironmentValue testScope{"VeskarDriveScope", QString("fake")};
    ASSERT_FALSE(workingDrive("FAKE-WORK", 160).isEmpty());
    project(day(2025, 6, 1), "Launch");
    download("song.wav", "RIFF song bytes", 60, ownHome + "/Downloads");
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    m.sortSettings().setHome(ownHome);
    std::atomic<int> moved = 0;
    m.hooks().desktop.bin = [&moved](const QUrl&) -> std::optional<QString> {
        ++moved;
        return std::nullopt;
    };
    m.openSort();
    ASSERT_TRUE(settled(m));
    m.sorting().selectAll();
    ASSERT_TRUE(m.sorting().target());
    m.sorting().copy(false);
    ASSERT_TRUE(runUntil([&] { return m.sorting().done().has_value(); }, 30000));
    ASSERT_TRUE(finished(m.sorting().copied(), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.sorting().done()->canBin());

    server->counting = true;
    const int before = server->served;
    m.sorting().binOriginals();
    ASSERT_TRUE(finished(m.sorting().binned(), 30000));
    server->counting = false;
    EXPECT_GT(server->served, before) << "the Downloads folder was never looked up";
    EXPECT_EQ(server->guiWaits, 0) << "the GUI thread read the desktop's settings";
    ASSERT_TRUE(m.sorting().done()->binned);
    EXPECT_EQ(moved, 1);
}
