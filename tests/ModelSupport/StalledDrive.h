#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The drive's file system stops answering (its FUSE daemon is stopped) until
// this goes. A read of the drive meanwhile waits; should one wait `limit`, the
// file system is let go on and waited() says so, so the test fails instead of hanging.
class StalledDrive {
public:
    StalledDrive(int daemon, std::chrono::seconds limit) : daemon_(daemon) {
        stopped_ = daemon_ > 0 && ::kill(daemon_, SIGSTOP) == 0;
        guard_ = std::thread([this, limit] {
            std::unique_lock held(lock_);
            if (!ended_.wait_for(held, limit, [this] { return ending_; })) waited_ = true;
            ::kill(daemon_, SIGCONT);
        });
    }
    ~StalledDrive() {
        {
            std::lock_guard held(lock_);
            ending_ = true;
        }
        ended_.notify_one();
        guard_.join();
    }
    bool stopped() const { return stopped_; }
    bool waited() {
        std::lock_guard held(lock_);
        return waited_;
    }

private:
    int daemon_;
    bool stopped_ = false;
    std::mutex lock_;
    std::condition_variable ended_;
    bool ending_ = false;
    bool waited_ = false;
    std::thread guard_;
};

// Writes out what is still held in memory for the file system `path` is on,
// as a stall is about to begin: only that one, for sync() would wait on every
// drive another test has stalled meanwhile.
inline bool flushFileSystemOf(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::syncfs(fd) == 0;
    ::close(fd);
    return flushed;
}
