#pragma once
// Private to the verified copy: small card files read whole ahead of their copy.

#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace ReadOnlyFile { class AlignedBuffer; }

namespace VerifiedCopy {

// What the read-ahead's thread and the files it read share: the lock, the
// bytes held and the wish to stop. Outlives the read-ahead while a file read
// ahead is still being written.
struct AheadState;

// One small card file read whole, as it was on the card when it was read.
// Its bytes count against the read-ahead's memory until it is destroyed.
struct AheadFile {
    AheadFile(std::shared_ptr<AheadState> state, int64_t held);
    ~AheadFile();
    AheadFile(const AheadFile&) = delete;
    AheadFile& operator=(const AheadFile&) = delete;

    std::unique_ptr<ReadOnlyFile::AlignedBuffer> buffer;
    int64_t length = 0;   // the bytes read, at most the planned size
    bool grew = false;    // a byte was there past the planned size
    int error = 0;        // opening or reading failed with this error number
    // The file read, as fstat saw it once open (nothing when the open failed).
    bool opened = false;
    int64_t size = 0;
    int64_t mtimeNs = 0;
    uint64_t fileID = 0;

private:
    std::shared_ptr<AheadState> state_;
    int64_t held_;
};

// Reads the plan's small files from the card on threads of its own, in plan
// order and ahead of the copy, so that the copying thread only fingerprints
// them: at most `files` files and `bytes` bytes ahead (the bytes stay counted
// until each file's copy lets them go). Nothing is checked or kept here: the
// copy checks what it takes as it would check its own reading.
class ReadAhead {
public:
    // Files up to this size are read ahead.
    static constexpr int64_t fileLimit = 8388608;  // 8 MiB

    // Files written past memory (from `directFrom` on) are left to the copy.
    // `threads` files are read at once.
    ReadAhead(const Plan& plan, int64_t directFrom, int files, int64_t bytes, int threads = 1);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Whether item `index` is one the read-ahead reads.
    bool covers(int index) const;
    // Item `index` read whole (waits for it), or nothing when it is not read
    // ahead. Files before it not taken are let go: the copy has moved past them.
    std::shared_ptr<AheadFile> take(int index);
    // Every reading thread waits for the copy or for memory, or has nothing
    // left to read: nothing more is read until the copy takes or lets go of a
    // file (tests wait for it to show what it reads no further).
    bool heldBack() const;

private:
    void loop();
    void readOne(int index, AheadFile& file);
    // Ends the threads and lets go of the files read and not taken.
    void stop();

    const Plan plan_;
    const int64_t directFrom_;
    const int files_;
    std::shared_ptr<AheadState> state_;
    std::vector<std::jthread> threads_;
};

}  // namespace VerifiedCopy
