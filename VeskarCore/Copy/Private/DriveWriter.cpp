#include "VeskarCore/Copy/Private/DriveWriter.h"

#include "VeskarCore/Copy/Private/ReadAhead.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>

namespace VerifiedCopy {

struct DriveWriter::Job {
    int item = -1;
    int fd = -1;
    std::shared_ptr<AheadFile> file;
    int64_t length = 0;
    std::mutex lock;
    std::condition_variable cond;
    bool done = false;
    int error = 0;
};

namespace {

// The Writing of one job: waits for it, and waits for it again when let go,
// so that a file is never closed under its own write.
class QueuedWrite : public Writing {
public:
    explicit QueuedWrite(std::shared_ptr<DriveWriter::Job> job) : job_(std::move(job)) {}
    ~QueuedWrite() override { written(); }
    int written() override {
        std::unique_lock l(job_->lock);
        job_->cond.wait(l, [&] { return job_->done; });
        return job_->error;
    }

private:
    std::shared_ptr<DriveWriter::Job> job_;
};

int writeWhole(int item, int fd, const std::byte* data, int64_t length) {
    int64_t done = 0;
    while (done < length) {
        const ssize_t n = Seam::write(item, fd, data + done, static_cast<size_t>(length - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        done += n;
    }
    // Start writing back at once, so the batch's sync has little left to do.
    ::sync_file_range(fd, 0, length, SYNC_FILE_RANGE_WRITE);
    return 0;
}

}  // namespace

DriveWriter::DriveWriter() {
    try {
        for (int t = 0; t < threads; ++t) {
            Seam::thread(-1);
            threads_.emplace_back([this] { loop(); });
        }
    } catch (...) {
        stop();  // the threads started wait no longer
        throw;
    }
}

DriveWriter::~DriveWriter() { stop(); }

void DriveWriter::stop() {
    {
        std::lock_guard l(lock_);
        stopping_ = true;
    }
    cond_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

std::shared_ptr<Writing> DriveWriter::write(int item, int fd, std::shared_ptr<AheadFile> file, int64_t length) {
    auto job = std::make_shared<Job>();
    job->item = item;
    job->fd = fd;
    job->file = std::move(file);
    job->length = length;
    {
        std::lock_guard l(lock_);
        queue_.push_back(job);
    }
    cond_.notify_all();
    return std::make_shared<QueuedWrite>(job);
}

void DriveWriter::loop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock l(lock_);
            cond_.wait(l, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        const int e = writeWhole(job->item, job->fd, job->file->buffer->data(), job->length);
        // The bytes go back to the read-ahead before the copy hears of it.
        job->file.reset();
        {
            std::lock_guard l(job->lock);
            job->error = e;
            job->done = true;
        }
        job->cond.notify_all();
    }
}

}  // namespace VerifiedCopy
