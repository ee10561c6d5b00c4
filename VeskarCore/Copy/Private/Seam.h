#pragma once
// Private to the verified copy: included by its own sources and its tests only.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

struct stat;
struct statvfs;

// The copy's system-call seam. Every call the copy makes on the target (and its
// reads of the source) goes through here, and so do the points between the
// steps of one file's copy. In a normal run nothing is installed and each call
// goes straight to the system. A test installs Faults to make a chosen call
// fail with an error number, or to act at a point: change bytes after they were
// fingerprinted, change what is on the device before it is read back, pause a
// process at a chosen step.
namespace VerifiedCopy::Seam {

// The calls a test can make fail.
enum class Call {
    create,        // making the temporary file
    lock,          // taking the lock on a named temporary file
    write,         // writing a chunk
    sync,          // fsync of the temporary file (a piece or the whole); also asked of each file a volume sync covered
    syncVolume,    // syncfs of the target volume, for a batch of files at once
    dropPages,     // posix_fadvise(POSIX_FADV_DONTNEED) before reading back
    directOpen,    // opening the read-back with O_DIRECT (a failure: the file system refuses it)
    readBack,      // one read of the read-back
    setTimes,      // futimens
    close,         // closing the temporary file's write descriptor
    name,          // giving the file its final name (link or rename)
    unlink,        // removing a temporary name
    readSource,    // one read of the source
    lookHidden,    // whether the hidden name still names the file written (fstatat)
    lookReadBack,  // whether the file opened to be read back is the file written (fstat)
    lookSource,    // whether the source file read whole is still as it was found (fstat of the descriptor read)
    lookNamed,     // whether the final name, given by a plain rename, names the file written (fstatat)
    volumeSpace,   // the target's free space, read for the space check (statvfs)
    lookFolder,    // whether the destination folder still answers after a name was not made there (opening it)
    syncFolder,    // fsync of a destination folder, making the names given in it durable
    copyBuffer,    // taking the memory to stream a file to the target (any error number: no memory)
    readBackBuffer,  // taking the memory to read a copy back (any error number: no memory)
    startThread,   // starting one of the threads that stream a file or read it back
};

// The points between the steps of one file's copy.
enum class Point {
    beforeItem,  // before item `item` starts, once the previous file's finish has settled
    chunk,       // `length` bytes at `offset` were fingerprinted and are about to be written: `data` may be changed
    durable,     // the first `offset` bytes are durable on the target and not yet read back; `fd` writes the file
    verified,    // the file was read back and matched; it has no name yet
    spaceCheck,  // the run is about to read the target's free space (no item)
};

struct Step {
    Point point = Point::beforeItem;
    int item = -1;
    int fd = -1;
    int64_t offset = 0;
    std::byte* data = nullptr;
    int64_t length = 0;
};

// What a test puts in the copy's way. Called on the copy's own threads, several
// at once: implementations lock what they share.
class Faults {
public:
    virtual ~Faults() = default;
    // Before `call` for item `item` (-1 when no item is concerned): an error
    // number makes the call fail with it without running; 0 lets it run.
    virtual int fail(Call call, int item);
    virtual void at(Step& step);
    // Whether each file is finished (named, or failed) before the next one
    // starts, so that a point at beforeItem sees the files before it settled.
    // False lets the copy finish files in batches as a normal run does.
    virtual bool finishEachBeforeNext() const;
};

// Installs the faults, process-wide, for the life of the object, then puts back
// what was installed before.
class Install {
public:
    explicit Install(Faults& faults);
    ~Install();
    Install(const Install&) = delete;
    Install& operator=(const Install&) = delete;

private:
    Faults* previous_;
};

// Whether any faults are installed.
bool active();
// Whether installed faults want each file finished before the next one starts.
bool finishEachBeforeNext();
// Tells the installed faults of a point.
void at(Step& step);
// 0, or the error number a test chose for this call.
int failure(Call call, int item);
// Before the buffers of item `item` are taken (Call::copyBuffer or
// Call::readBackBuffer): throws std::bad_alloc, as the allocation would, when
// a test chose so.
void buffer(Call call, int item);
// Before a thread of item `item` is started (Call::startThread): throws
// std::system_error with the chosen error number, as starting it would.
void thread(int item);

// The system calls. Each returns what the system call returns, with errno set
// on failure, exactly as the call itself would.
int openat(Call call, int item, int dirfd, const char* path, int flags, mode_t mode = 0);
ssize_t write(int item, int fd, const void* data, size_t length);
ssize_t pread(Call call, int item, int fd, void* data, size_t length, off_t offset);
int fsync(int item, int fd);
// fsync of a destination folder (Call::syncFolder).
int fsyncFolder(int item, int fd);
// syncfs of the volume `fd` is on (Call::syncVolume, no item).
int syncfs(int fd);
int fadviseDontNeed(int item, int fd, off_t offset, off_t length);  // returns the error number, as posix_fadvise does
int futimens(int item, int fd, const struct timespec times[2]);
int close(int item, int fd);
int flock(int item, int fd, int operation);
int unlinkat(int item, int dirfd, const char* path, int flags);
// Giving the file its final name (Call::name).
int linkat(int item, int fromDir, const char* from, int toDir, const char* to, int flags);
int renameat2(int item, int fromDir, const char* from, int toDir, const char* to, unsigned flags);
// The looks that check a file is the one written.
int fstatat(Call call, int item, int dirfd, const char* path, struct stat* st, int flags);
int fstat(Call call, int item, int fd, struct stat* st);
// statvfs of a volume (Call::volumeSpace, no item).
int statvfs(const char* path, struct statvfs* st);

}  // namespace VerifiedCopy::Seam
