#include "VeskarCore/Copy/Private/ReadAhead.h"

#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <vector>
#include <sys/stat.h>

namespace VerifiedCopy {

struct AheadState {
    std::mutex lock;
    std::condition_variable cond;
    int64_t limit = 0;
    int64_t held = 0;     // bytes of files being read, read, or being written
    int wanted = 0;       // the copy takes this item next
    int next = 0;         // the next item a reading thread looks at
    bool stopped = false;
    std::map<int, std::shared_ptr<AheadFile>> ready;  // read, not yet taken
    // Reading threads waiting since the last change (each counted once) and
    // threads that ended: heldBack() when together they are all of them.
    uint64_t changes = 0;
    int resting = 0;
    int ended = 0;

    // Under the lock, as the state changes: the resting threads look again.
    void changed() {
        ++changes;
        resting = 0;
    }
};

AheadFile::AheadFile(std::shared_ptr<AheadState> state, int64_t held) : state_(std::move(state)), held_(held) {}

AheadFile::~AheadFile() {
    buffer.reset();
    {
        std::lock_guard l(state_->lock);
        state_->held -= held_;
        state_->changed();
    }
    state_->cond.notify_all();
}

ReadAhead::ReadAhead(const Plan& plan, int64_t directFrom, int files, int64_t bytes, int threads)
    : plan_(plan), directFrom_(directFrom), files_(files), state_(std::make_shared<AheadState>()) {
    state_->limit = bytes;
    auto log = ReadOnlyFile::readLog();
    try {
        for (int t = 0; t < std::max(1, threads); ++t) {
            Seam::thread(-1);
            threads_.emplace_back([this, log] {
                ReadOnlyFile::ReadLogBinding binding(log);
                loop();
            });
        }
    } catch (...) {
        stop();  // the threads started wait no longer
        throw;
    }
}

ReadAhead::~ReadAhead() { stop(); }

void ReadAhead::stop() {
    {
        std::lock_guard l(state_->lock);
        state_->stopped = true;
        state_->changed();
    }
    state_->cond.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    // Let go outside the lock: each file gives its bytes back under it.
    std::map<int, std::shared_ptr<AheadFile>> left;
    {
        std::lock_guard l(state_->lock);
        left.swap(state_->ready);
    }
}

bool ReadAhead::heldBack() const {
    std::lock_guard l(state_->lock);
    return state_->resting + state_->ended >= static_cast<int>(threads_.size());
}

bool ReadAhead::covers(int index) const {
    const int64_t size = plan_.items[static_cast<size_t>(index)].size;
    return size > 0 && size <= fileLimit && size < directFrom_;
}

std::shared_ptr<AheadFile> ReadAhead::take(int index) {
    if (!covers(index)) {
        {
            std::lock_guard l(state_->lock);
            state_->wanted = std::max(state_->wanted, index + 1);
            state_->changed();
        }
        state_->cond.notify_all();
        return nullptr;
    }
    std::shared_ptr<AheadFile> file;
    std::vector<std::shared_ptr<AheadFile>> passed;  // let go once the lock is released
    std::unique_lock l(state_->lock);
    state_->wanted = std::max(state_->wanted, index);
    while (!state_->ready.empty() && state_->ready.begin()->first < index) {
        passed.push_back(std::move(state_->ready.begin()->second));
        state_->ready.erase(state_->ready.begin());
    }
    state_->changed();
    state_->cond.notify_all();
    state_->cond.wait(l, [&] { return state_->stopped || state_->ready.contains(index); });
    if (auto found = state_->ready.find(index); found != state_->ready.end()) {
        file = std::move(found->second);
        state_->ready.erase(found);
    }
    state_->wanted = index + 1;
    state_->changed();
    l.unlock();
    state_->cond.notify_all();
    return file;
}

void ReadAhead::loop() {
    const int items = static_cast<int>(plan_.items.size());
    for (;;) {
        int k = 0;
        std::shared_ptr<AheadFile> file;
        {
            std::unique_lock l(state_->lock);
            // The threads take the files in plan order, one each.
            while (state_->next < items && !covers(state_->next)) ++state_->next;
            if (state_->next >= items) {
                ++state_->ended;
                return;
            }
            k = state_->next;
            const int64_t size = plan_.items[static_cast<size_t>(k)].size;
            // No further ahead than the window, and within the bytes allowed;
            // a file the copy has already moved past is not read at all.
            const auto mayRead = [&] {
                return state_->stopped || k < state_->wanted ||
                       (k < state_->wanted + files_ && (state_->held == 0 || state_->held + size <= state_->limit));
            };
            std::optional<uint64_t> counted;
            while (!mayRead()) {
                if (counted != state_->changes) {
                    counted = state_->changes;
                    ++state_->resting;
                }
                state_->cond.wait(l);
            }
            if (state_->stopped) {
                ++state_->ended;
                return;
            }
            if (state_->next != k) continue;  // another thread took it meanwhile
            state_->next = k + 1;
            state_->changed();
            state_->cond.notify_all();
            if (k < state_->wanted) continue;
            state_->held += size;
            file = std::make_shared<AheadFile>(state_, size);
        }
        readOne(k, *file);
        {
            std::lock_guard l(state_->lock);
            if (k >= state_->wanted) state_->ready[k] = std::move(file);
            state_->changed();
        }
        state_->cond.notify_all();
        file.reset();
    }
}

void ReadAhead::readOne(int index, AheadFile& file) {
    const Item& item = plan_.items[static_cast<size_t>(index)];
    std::unique_ptr<ReadOnlyFile::Reader> reader;
    try {
        // A card's file is never read through a folder swapped for a link.
        reader = plan_.from<CardSource>() ? std::make_unique<ReadOnlyFile::Reader>(plan_.sourceMount(), item.source)
                                          : std::make_unique<ReadOnlyFile::Reader>(plan_.sourceMount() + u'/' + item.source);
    } catch (const ReadOnlyFile::ReadError& e) {
        file.error = e.errorNumber() != 0 ? e.errorNumber() : EIO;
        return;
    }
    struct stat st {};
    if (::fstat(reader->fd(), &st) == 0) {
        file.opened = true;
        file.size = static_cast<int64_t>(st.st_size);
        file.mtimeNs = ReadOnlyFile::nanosSince1970(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        file.fileID = static_cast<uint64_t>(st.st_ino);
    }
    // The whole file asked of the card at once: on a disk, a few large reads
    // in flight rather than one small read after another.
    ::posix_fadvise(reader->fd(), 0, item.size, POSIX_FADV_WILLNEED);
    // One byte more than planned: a file that grew shows it.
    const int64_t want = item.size + 1;
    try {
        file.buffer = std::make_unique<ReadOnlyFile::AlignedBuffer>(static_cast<size_t>(want));
    } catch (const std::exception&) {
        file.error = ENOMEM;
        return;
    }
    int64_t got = 0;
    while (got < want) {
        if (const int e = Seam::failure(Seam::Call::readSource, index)) {
            file.error = e;
            break;
        }
        try {
            const int64_t n = reader->read(file.buffer->data() + got, want - got, got);
            if (n == 0) break;
            got += n;
        } catch (const ReadOnlyFile::ReadError& e) {
            file.error = e.errorNumber() != 0 ? e.errorNumber() : EIO;
            break;
        }
    }
    file.grew = got > item.size;
    file.length = std::min(got, item.size);
}

}  // namespace VerifiedCopy
