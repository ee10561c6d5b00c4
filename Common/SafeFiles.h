#pragma once
#include <QByteArray>
#include <QString>
#include <string_view>

#include <cerrno>
#include <fcntl.h>

// File steps shared by the copy engine and the planning store: naming a
// finished file without ever replacing one, and making names and new folder
// entries durable. Plain system calls, relative to folder descriptors.
namespace SafeFiles {

// The file system cannot rename without replacing, or has no hard links.
bool cannotDoIt(int e);
bool noHardLinks(int e);

// Gives the file `from` (in `fromDir`) the name `to` (in `toDir`), never
// replacing an existing name: renameat2 with RENAME_NOREPLACE, else a hard
// link to the new name and the old name removed. 0, or the error number
// (EEXIST when the name is taken).
int renameNoReplace(int fromDir, const char* from, int toDir, const char* to);

// fsync of an open folder; 0 or the error number.
int syncFolder(int fd);
// The same for a folder by path (a link in its place is not followed);
// failures are ignored.
void syncFolder(const QString& path);

// Writes all of `data` to `fd`, retrying short writes and interruptions;
// 0 or the error number.
int writeAll(int fd, const char* data, std::size_t length);

// A descriptor closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            reset();
            fd_ = o.release();
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now; 0 or the error number of close.
    int reset();

private:
    int fd_ = -1;
};

// How a file is opened for reading: whether a symbolic link in the last
// place of the name is followed, whether a folder is accepted beside a
// regular file, and flags added to the open's (O_DIRECT, say).
enum class Links { refuse, follow };
struct ReadOpen {
    Links links = Links::refuse;
    bool folders = false;
    int flags = 0;
};

// A descriptor for reading, or the error number that kept it from being opened.
struct Opened {
    Fd fd;
    int error = 0;
};

// Opens `name` (relative to the folder `dir`, or AT_FDCWD) for reading only
// when it is a regular file, so that a FIFO, a socket or a device put in a
// file's place can never stall or disturb the reader: the name's kind is
// checked before it is opened, the open never blocks, and the opened file is
// checked again. Errors: ELOOP for a refused link, EISDIR for a folder not
// accepted, EINVAL for any other kind of file, else the system's own. The
// descriptor is left blocking as usual.
Opened openForReading(int dir, const char* name, ReadOpen how = {});

// Runs `open` (an open taking its flags, giving a descriptor or -1 with
// errno set) with O_NOATIME added to `flags`, so that reading moves no access
// time on the drive; where the system refuses that (EPERM: another user's
// file, to an unprivileged reader), with `flags` as they are.
template <class Open>
int openKeepingAccessTime(int flags, Open&& open) {
    const int fd = open(flags | O_NOATIME);
    if (fd >= 0 || errno != EPERM) return fd;
    return open(flags);
}

// Reads `fd` to its end, appending to `out`, retrying interruptions; 0 or the
// error number.
int readAll(int fd, QByteArray& out);

}  // namespace SafeFiles
