#include "VeskarCore/Copy/Private/DeviceReader.h"

#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Copy/Private/TempFile.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace VerifiedCopy {

DeviceReader::DeviceReader(int item, const TempFile& file) : item_(item) {
    const QString path = file.readPath();
    const QByteArray name = QFile::encodeName(path);
    // An unnamed file is reached through the /proc/self/fd link, which must be followed.
    const int flags = O_RDONLY | O_CLOEXEC | (file.unnamed() ? 0 : O_NOFOLLOW);
    fd_ = Seam::openat(Seam::Call::directOpen, item, AT_FDCWD, name.constData(), flags | O_DIRECT);
    direct_ = fd_ >= 0;
    if (!direct_) {
        const int e = errno;
        if (e != EINVAL) throw ReadBackError{e};
        fd_ = ::open(name.constData(), flags);
        if (fd_ < 0) throw ReadBackError{errno};
        weaken(ReadBackWay::afterDropping, QStringLiteral("the drive refuses reads that bypass memory"));
    }
    struct stat st {};
    if (Seam::fstat(Seam::Call::lookReadBack, item, fd_, &st) != 0) {
        const int e = errno;
        ::close(fd_);
        throw ReadBackError{e};
    }
    if (st.st_dev != file.device() || st.st_ino != file.inode()) {
        ::close(fd_);
        throw ReadBackError{0, true};
    }
    // A drive served by a program (FUSE, as exFAT and NTFS drives often are)
    // is read through that program, which reads its device through the
    // system's cache: what was just written may come back from memory,
    // however this file is opened.
    struct statfs fs {};
    if (::fstatfs(fd_, &fs) == 0 && static_cast<unsigned long>(fs.f_type) == FUSE_SUPER_MAGIC)
        weaken(ReadBackWay::maybeFromMemory, QStringLiteral("the drive is read through a program that may answer from memory"));
    // Every range is dropped before it is read: read-ahead would only fetch what gets dropped.
    if (!direct_) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_RANDOM);
    if (const auto log = ReadOnlyFile::readLog()) log->record(path);
}

DeviceReader::~DeviceReader() {
    if (fd_ >= 0) ::close(fd_);
}

int64_t DeviceReader::read(std::byte* buffer, int64_t count) {
    const int64_t n = readAt(buffer, count, position_);
    position_ += n;
    return n;
}

int64_t DeviceReader::readAt(std::byte* buffer, int64_t count, int64_t offset) {
    for (;;) {
        std::shared_lock mode(mode_);
        const bool direct = direct_;
        // Dropped before a direct read too: a file system may serve a read that
        // asks to bypass memory from memory all the same (ext4 does for data it
        // journals), and pages that cannot be dropped would then answer it.
        dropBefore(offset, count);
        const ssize_t n = Seam::pread(Seam::Call::readBack, item_, fd_, buffer, static_cast<size_t>(count), offset);
        if (n >= 0) return n;
        const int e = errno;
        mode.unlock();
        if (e == EINTR) continue;
        if (e == EINVAL && direct) {
            // The device refused this buffer, count or offset for a direct read.
            leaveDirect();
            continue;
        }
        throw ReadBackError{e};
    }
}

void DeviceReader::leaveDirect() {
    std::unique_lock mode(mode_);
    if (!direct_) return;  // another read left already
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT) != 0) throw ReadBackError{errno};
    direct_ = false;
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_RANDOM);
    weaken(ReadBackWay::afterDropping, QStringLiteral("the drive refused a read that bypasses memory"));
}

// Drops the range about to be read from memory, then checks that none of it
// is still there: what the read returns must come from the device.
void DeviceReader::dropBefore(int64_t position, int64_t count) {
    if (count <= 0) return;
    if (const int e = Seam::fadviseDontNeed(item_, fd_, position, count)) {
        weaken(ReadBackWay::maybeFromMemory, QStringLiteral("its pages couldn't be dropped from memory (%1)").arg(systemText(e)));
        return;
    }
    const int64_t page = ::sysconf(_SC_PAGESIZE);
    const int64_t start = position / page * page;
    const auto length = static_cast<size_t>(position + count - start);
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, start);
    if (map == MAP_FAILED) {
        weaken(ReadBackWay::maybeFromMemory,
               QStringLiteral("whether its pages left memory couldn't be checked (%1)").arg(systemText(errno)));
        return;
    }
    std::vector<unsigned char> resident((length + page - 1) / page);
    const int checked = ::mincore(map, length, resident.data());
    const int e = errno;
    ::munmap(map, length);
    if (checked != 0) {
        weaken(ReadBackWay::maybeFromMemory,
               QStringLiteral("whether its pages left memory couldn't be checked (%1)").arg(systemText(e)));
        return;
    }
    const auto stayed = std::count_if(resident.begin(), resident.end(), [](unsigned char c) { return (c & 1) != 0; });
    if (stayed > 0)
        weaken(ReadBackWay::maybeFromMemory,
               QStringLiteral("%1 of its pages stayed in memory").arg(stayed));
}

void DeviceReader::weaken(ReadBackWay how, const QString& detail) {
    std::lock_guard l(lock_);
    if (static_cast<int>(how) <= static_cast<int>(how_)) return;
    how_ = how;
    detail_ = detail;
}

ReadBackWay DeviceReader::how() const {
    std::lock_guard l(lock_);
    return how_;
}

QString DeviceReader::detail() const {
    std::lock_guard l(lock_);
    return detail_;
}

}  // namespace VerifiedCopy
