#pragma once
// Private to the verified copy: the writing of small files read ahead, on one
// thread for the whole run.

#include "VeskarCore/Copy/Private/Steps.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace VerifiedCopy {

struct AheadFile;

// Writes whole small files into their temporary files, in the order they
// were handed over, on a few threads at once (a write that waits for the
// drive does not hold up the next file's), while the copying thread
// fingerprints the next. Each writing is a Writing: whatever syncs, times, reads back, closes
// or removes the file waits for it first.
class DriveWriter {
public:
    static constexpr int threads = 3;
    DriveWriter();
    ~DriveWriter();  // writes what was handed over, then stops
    DriveWriter(const DriveWriter&) = delete;
    DriveWriter& operator=(const DriveWriter&) = delete;

    // Writes `length` bytes of `file` to `fd` (item `item`), from its start,
    // then starts their write-back. The file's bytes are held until written.
    std::shared_ptr<Writing> write(int item, int fd, std::shared_ptr<AheadFile> file, int64_t length);

    struct Job;

private:
    void loop();
    // Writes what was handed over, then ends the threads.
    void stop();

    std::mutex lock_;
    std::condition_variable cond_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::vector<std::jthread> threads_;
};

}  // namespace VerifiedCopy
