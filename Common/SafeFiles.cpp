/*
 * Wraps Linux file calls so that each reports 0 or an error number taken from errno at once,
 * before another call can change it. Renaming falls back to a hard link where the file system
 * lacks the flag, opening for reading checks the kind of file before and after the open, and the
 * read and write loops carry on after interruptions.
 */
#include "Common/SafeFiles.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFiles {

bool cannotDoIt(int e) { return e == EINVAL || e == ENOTSUP || e == EOPNOTSUPP || e == ENOSYS; }
bool noHardLinks(int e) { return cannotDoIt(e) || e == EPERM || e == EMLINK || e == EXDEV; }

int renameNoReplace(int fromDir, const char* from, int toDir, const char* to) {
    if (::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0) return 0;
    int e = errno;
    // Only a missing ability leads to the fallback; EEXIST and the like are final answers.
    if (!cannotDoIt(e)) return e;
    // linkat also fails with EEXIST when the name is taken, so nothing is replaced. Linking before
    // unlinking means the file has at least one name at every moment.
    if (::linkat(fromDir, from, toDir, to, 0) != 0) return errno;
    if (::unlinkat(fromDir, from, 0) != 0 && errno != ENOENT) return 0;  // named; the old name lingers
    return 0;
}

int syncFolder(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

void syncFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

namespace {

// 0 when the facts are a regular file's, else the error number that refuses it.
int kindError(const struct stat& st, bool folders) {
    if (S_ISREG(st.st_mode)) return 0;
    if (S_ISLNK(st.st_mode)) return ELOOP;
    if (S_ISDIR(st.st_mode)) return folders ? 0 : EISDIR;
    return EINVAL;
}

}  // namespace

Opened openForReading(int dir, const char* name, ReadOpen how) {
    const bool follow = how.links == Links::follow;
    Opened out;
    struct stat st {};
    // Without following, a link is seen as a link and refused with ELOOP; with following, the
    // facts are those of its target.
    if (::fstatat(dir, name, &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        out.error = errno;
        return out;
    }
    if ((out.error = kindError(st, how.folders)) != 0) return out;
    // The name may be given to something else meanwhile: the open must not wait on it either.
    out.fd = Fd(::openat(dir, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW) | how.flags));
    if (!out.fd.ok()) {
        out.error = errno;
        return out;
    }
    // Asks the descriptor, not the name, so the answer is about the file that was really opened.
    if (::fstat(out.fd.get(), &st) != 0) out.error = errno;
    else out.error = kindError(st, how.folders);
    const int status = out.error == 0 ? ::fcntl(out.fd.get(), F_GETFL) : -1;
    // Takes off only O_NONBLOCK, which served the open, and keeps the other status flags.
    if (out.error == 0 && (status < 0 || ::fcntl(out.fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0)) out.error = errno;
    // The caller gets either an open descriptor with error 0 or an error with no descriptor.
    if (out.error != 0) out.fd.reset();
    return out;
}

int readAll(int fd, QByteArray& out) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // What was read before the error stays in `out`.
            return errno;
        }
        if (n == 0) return 0;
        out.append(buffer, static_cast<qsizetype>(n));
    }
}

int writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing while bytes remain would otherwise repeat forever.
        if (n == 0) return EIO;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return 0;
}

int Fd::reset() {
    if (fd_ < 0) return 0;
    const int r = ::close(fd_);
    // Forgotten even when close reports an error: Linux has already freed the number, and a second
    // close could hit a file opened since.
    fd_ = -1;
    return r == 0 ? 0 : errno;
}

}  // namespace SafeFiles
