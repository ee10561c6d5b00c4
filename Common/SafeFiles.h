#pragma once
#include <QByteArray>
#include <QString>
#include <string_view>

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

}  // namespace SafeFiles
