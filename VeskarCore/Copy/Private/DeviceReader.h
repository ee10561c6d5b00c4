#pragma once
// Private to the verified copy: how a temporary file is read back (state 3).

#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <shared_mutex>

namespace VerifiedCopy {

class TempFile;

// A read of the read-back failed with this error number; or what the read-back
// opened is not the file written (its hidden name now names another file).
struct ReadBackError {
    int errorNumber = 0;
    bool replaced = false;
};

// Reads a just-written file back from the device, so that what the copy
// compares with the source comes from the drive and not from the memory that
// still holds what was written.
//
// Where the file system takes O_DIRECT, reads go straight to the device
// (fromDevice); each range is still dropped from memory first, and must be seen
// gone, since a file system may quietly answer such a read from memory. Where
// it refuses it (or refuses a read for its alignment), each
// range is dropped from memory (posix_fadvise DONTNEED) before it is read, with
// read-ahead off, and mincore must then see none of its pages in memory
// (afterDropping). A range whose pages could not be dropped, or whose dropping
// could not be checked, is still read, but the reader says so: maybeFromMemory,
// with the reason in detail(). So does every read of a drive served by a FUSE
// program, which may answer from the system's cache of its device. Only
// ranges already durable are read.
class DeviceReader {
public:
    // Opens the temporary file for reading, and makes sure it is the file
    // written; throws ReadBackError.
    DeviceReader(int item, const TempFile& file);
    ~DeviceReader();
    DeviceReader(const DeviceReader&) = delete;
    DeviceReader& operator=(const DeviceReader&) = delete;

    // Up to `count` bytes at the current position into `buffer` (4096-aligned,
    // see ReadOnlyFile::AlignedBuffer); 0 at the end of the file. Throws ReadBackError.
    int64_t read(std::byte* buffer, int64_t count);
    // The same at `offset`, leaving the position alone. Several threads may
    // read at once; a read never runs while the way of reading changes.
    int64_t readAt(std::byte* buffer, int64_t count, int64_t offset);

    // The weakest way any read so far went, and why when it is not fromDevice.
    ReadBackWay how() const;
    QString detail() const;

private:
    void leaveDirect();
    void dropBefore(int64_t offset, int64_t count);
    void weaken(ReadBackWay how, const QString& detail);

    int item_;
    int fd_ = -1;
    std::shared_mutex mode_;  // held shared by each read, alone to leave direct reads
    bool direct_ = false;     // guarded by mode_ once reads begin
    int64_t position_ = 0;
    mutable std::mutex lock_;
    ReadBackWay how_ = ReadBackWay::fromDevice;
    QString detail_;
};

}  // namespace VerifiedCopy
