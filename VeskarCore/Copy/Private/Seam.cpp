/*
 * Passes the copy's system calls through thin wrappers that first ask the installed Faults, if
 * there is one, whether to fail. A nonzero answer is an error number and becomes the call's
 * failure; zero lets the real call run and hands back its own result. Install swaps the one
 * process-wide pointer the wrappers read and puts the previous one back when destroyed. The
 * writing and read-ahead threads come through here too, so a Faults may be asked by several
 * threads at once.
 */
#include "VeskarCore/Copy/Private/Seam.h"

#include <atomic>
#include <new>
#include <system_error>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace VerifiedCopy::Seam {

namespace {
// Not owned: a Faults must outlive its Install and any call still asking it.
std::atomic<Faults*> installed{nullptr};

// Runs the call unless the installed faults refuse it.
template <class Run>
auto unlessRefused(Call call, int item, Run run) -> decltype(run()) {
    if (const int e = failure(call, item)) {
        // Callers read errno after -1, as writeWhole does, so a refusal with ENOSPC reaches them
        // just as a full drive would.
        errno = e;
        return -1;
    }
    return run();
}
}  // namespace

int Faults::fail(Call, int) { return 0; }
void Faults::at(Step&) {}
bool Faults::finishEachBeforeNext() const { return true; }

// Installs may nest but must end in reverse order, since each puts back the pointer it found.
Install::Install(Faults& faults) : previous_(installed.exchange(&faults)) {}
Install::~Install() { installed.store(previous_); }

bool active() { return installed.load() != nullptr; }

// False with nothing installed, although a Faults that does not override it answers true.
bool finishEachBeforeNext() {
    const Faults* f = installed.load();
    return f && f->finishEachBeforeNext();
}

void at(Step& step) {
    if (Faults* f = installed.load()) f->at(step);
}

int failure(Call call, int item) {
    Faults* f = installed.load();
    return f ? f->fail(call, item) : 0;
}

void buffer(Call call, int item) {
    if (failure(call, item) != 0) throw std::bad_alloc();
}

// Asked just before a thread starts; DriveWriter and ReadAhead catch the throw, join the threads
// already running and rethrow.
void thread(int item) {
    if (const int e = failure(Call::startThread, item)) throw std::system_error(e, std::generic_category());
}

int openat(Call call, int item, int dirfd, const char* path, int flags, mode_t mode) {
    return unlessRefused(call, item, [&] { return ::openat(dirfd, path, flags, mode); });
}

// A refusal with EINTR makes writeWhole ask again, so a fault must stop giving it for the loop to
// end.
ssize_t write(int item, int fd, const void* data, size_t length) {
    return unlessRefused(Call::write, item, [&] { return ::write(fd, data, length); });
}

ssize_t pread(Call call, int item, int fd, void* data, size_t length, off_t offset) {
    return unlessRefused(call, item, [&] { return ::pread(fd, data, length, offset); });
}

int fsync(int item, int fd) {
    return unlessRefused(Call::sync, item, [&] { return ::fsync(fd); });
}

int fsyncFolder(int item, int fd) {
    return unlessRefused(Call::syncFolder, item, [&] { return ::fsync(fd); });
}

int syncfs(int fd) {
    return unlessRefused(Call::syncVolume, -1, [&] { return ::syncfs(fd); });
}

// Returns the error number itself, as posix_fadvise does, not -1 with errno.
int fadviseDontNeed(int item, int fd, off_t offset, off_t length) {
    if (const int e = failure(Call::dropPages, item)) return e;
    return ::posix_fadvise(fd, offset, length, POSIX_FADV_DONTNEED);
}

int futimens(int item, int fd, const struct timespec times[2]) {
    return unlessRefused(Call::setTimes, item, [&] { return ::futimens(fd, times); });
}

int close(int item, int fd) {
    if (const int e = failure(Call::close, item)) {
        ::close(fd);  // the descriptor is gone either way, as after a failing close
        // Set after the real close, which may change errno itself.
        errno = e;
        return -1;
    }
    return ::close(fd);
}

int flock(int item, int fd, int operation) {
    return unlessRefused(Call::lock, item, [&] { return ::flock(fd, operation); });
}

int unlinkat(int item, int dirfd, const char* path, int flags) {
    return unlessRefused(Call::unlink, item, [&] { return ::unlinkat(dirfd, path, flags); });
}

int linkat(int item, int fromDir, const char* from, int toDir, const char* to, int flags) {
    return unlessRefused(Call::name, item, [&] { return ::linkat(fromDir, from, toDir, to, flags); });
}

int renameat2(int item, int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    return unlessRefused(Call::name, item, [&] { return ::renameat2(fromDir, from, toDir, to, flags); });
}

int fstatat(Call call, int item, int dirfd, const char* path, struct stat* st, int flags) {
    return unlessRefused(call, item, [&] { return ::fstatat(dirfd, path, st, flags); });
}

int fstat(Call call, int item, int fd, struct stat* st) {
    return unlessRefused(call, item, [&] { return ::fstat(fd, st); });
}

int statvfs(const char* path, struct statvfs* st) {
    return unlessRefused(Call::volumeSpace, -1, [&] { return ::statvfs(path, st); });
}

}  // namespace VerifiedCopy::Seam
