#pragma once
#include "LetGoAfter.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <chrono>

// The drive's file system stops answering (its FUSE daemon is stopped) until
// this goes. A read of the drive meanwhile waits; should one wait `limit`, the
// file system is let go on and waited() says so, so the test fails instead of hanging.
class StalledDrive {
public:
    StalledDrive(int daemon, std::chrono::seconds limit)
        : stopped_(daemon > 0 && ::kill(daemon, SIGSTOP) == 0), guard_(limit, [daemon] {
              if (daemon > 0) ::kill(daemon, SIGCONT);
          }) {}
    bool stopped() const { return stopped_; }
    bool waited() { return guard_.waited(); }

private:
    bool stopped_;
    LetGoAfter guard_;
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
