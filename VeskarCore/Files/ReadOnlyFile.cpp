#include "VeskarCore/Files/ReadOnlyFile.h"

#include "Common/SafeFiles.h"
#include "Platform/MountPlace.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <sanitizer/asan_interface.h>
#include <linux/openat2.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace ReadOnlyFile {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Register keys: canonically equivalent texts are the same key.
QString keyOf(const QString& path) { return path.normalized(QString::NormalizationForm_C); }

bool lies(const QString& path, const QString& mountPoint) {
    return path == mountPoint || (path.startsWith(mountPoint) && path.size() > mountPoint.size() &&
                                  path.at(mountPoint.size()) == u'/');
}

bool below(const QString& path, const QString& mountPoint) {
    return path.size() > mountPoint.size() && path.startsWith(mountPoint) && path.at(mountPoint.size()) == u'/';
}

// The process-wide register of open readers and of volumes being let go.
// Made on first use and never torn down.
struct Register {
    std::mutex lock;
    std::condition_variable closed;  // broadcast whenever a reader closes
    std::set<QString> leaving;
    std::map<QString, int> openCounts;
    std::map<QString, int> heldCounts;  // volumes held open by their top folders (VolumeHold), by mount point
    std::shared_ptr<const ListingHook> listingHook;

    bool isLeavingLocked(const QString& key) const {
        for (const QString& m : leaving) {
            if (lies(key, m)) return true;
        }
        return false;
    }
    // A listing of the volume's top folder counts as well as the files below it.
    int openUnderLocked(const QString& mountKey) const {
        int total = 0;
        for (const auto& [path, count] : openCounts) {
            if (lies(path, mountKey)) total += count;
        }
        return total;
    }
    // Readers under the mount point and holds of it: what a let-go waits for.
    int busyLocked(const QString& mountKey) const {
        int total = openUnderLocked(mountKey);
        for (const auto& [path, count] : heldCounts) {
            if (lies(path, mountKey)) total += count;
        }
        return total;
    }
};

Register& reg() {
    static Register* r = new Register;
    return *r;
}

bool isLeaving(const QString& key) {
    Register& r = reg();
    std::lock_guard l(r.lock);
    return r.isLeavingLocked(key);
}

// Checks "leaving" and counts the reader in one step, so that letGo never sees
// an empty register while a reader under its volume is being opened.
void reserve(const QString& key, const QString& path) {
    Register& r = reg();
    std::lock_guard l(r.lock);
    if (r.isLeavingLocked(key)) throw ReadError::volumeLeaving(path);
    ++r.openCounts[key];
}

std::shared_ptr<const ListingHook> listingHookNow() {
    Register& r = reg();
    std::lock_guard l(r.lock);
    return r.listingHook;
}

// Counts an open listing, whether or not its volume is leaving; answers
// whether it was when the listing opened.
bool countListing(const QString& key) {
    Register& r = reg();
    std::lock_guard l(r.lock);
    ++r.openCounts[key];
    return r.isLeavingLocked(key);
}

void noteClosed(const QString& key, std::map<QString, int> Register::*counts = &Register::openCounts) {
    Register& r = reg();
    {
        std::lock_guard l(r.lock);
        if (auto it = (r.*counts).find(key); it != (r.*counts).end()) {
            if (it->second <= 1) {
                (r.*counts).erase(it);
            } else {
                --it->second;
            }
        }
    }
    r.closed.notify_all();
}

thread_local std::shared_ptr<ReadLog> boundLog;

int64_t nanos(const statx_timestamp& t) { return nanosSince1970(t.tv_sec, t.tv_nsec); }

}  // namespace

// ---- errors ----

ReadError::ReadError(Kind k, QString path, int32_t errorNumber, QString description)
    : kind_(k), path_(std::move(path)), errorNumber_(errorNumber), description_(std::move(description)),
      utf8_(description_.toStdString()) {}

ReadError ReadError::cannotOpen(const QString& path, int32_t e) {
    return ReadError(Kind::cannotOpen, path, e, "can't open " + path + ": " + systemErrorText(e));
}
ReadError ReadError::readFailed(int32_t e) {
    return ReadError(Kind::readFailed, QString(), e, "read failed: " + systemErrorText(e));
}
ReadError ReadError::tooLarge(const QString& path) {
    return ReadError(Kind::tooLarge, path, 0, path + " is too large to read whole");
}
ReadError ReadError::notAVolume(const QString& path) {
    return ReadError(Kind::notAVolume, path, 0,
                     path + " is not the top of a drive (expected a mount point such as /media/USER/NAME)");
}
ReadError ReadError::noVolumeUUID(const QString& path) {
    return ReadError(Kind::noVolumeUUID, path, 0, path + " has no volume UUID");
}
ReadError ReadError::volumeLeaving(const QString& path) {
    return ReadError(Kind::volumeLeaving, path, 0, path + " is being ejected");
}

QString systemErrorText(int errorNumber) {
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(errorNumber, buffer, sizeof buffer));
}

// ---- facts and listings ----

namespace {

constexpr decltype(statfs::f_type) exfat = 0x2011BAB0;

// exFAT keeps no status-change time on the drive: once the drive is mounted
// again the kernel's driver reports the modification time in its place, while
// before that it reports the one it kept in memory. Told, that time would make
// every copy on such a drive look changed each time the drive comes back.
bool keepsNoChangeTime(const QByteArray& path) {
    struct statfs fs {};
    return ::statfs(path.constData(), &fs) == 0 && fs.f_type == exfat;
}

// The same for the file system of the folder open as `folder`.
bool keepsNoChangeTime(int folder) {
    struct statfs fs {};
    return ::fstatfs(folder, &fs) == 0 && fs.f_type == exfat;
}

// The facts of `name` relative to `folder` (AT_FDCWD for a path); `keepsNone`
// says whether its file system keeps no status-change time, asked only when
// that matters.
template <class KeepsNone>
std::optional<Info> factsOf(int folder, const QByteArray& name, KeepsNone keepsNone) {
    struct statx st {};
    if (statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME,
              &st) != 0) {
        return std::nullopt;
    }
    Info out;
    switch (st.stx_mode & S_IFMT) {
    case S_IFREG: out.kind = Info::Kind::file; break;
    case S_IFDIR: out.kind = Info::Kind::directory; break;
    case S_IFLNK: out.kind = Info::Kind::symlink; break;
    default: out.kind = Info::Kind::other; break;
    }
    out.size = static_cast<int64_t>(st.stx_size);
    out.mtimeNs = nanos(st.stx_mtime);
    out.birthNs = (st.stx_mask & STATX_BTIME) ? nanos(st.stx_btime) : 0;
    out.ctimeNs = (st.stx_mask & STATX_CTIME) ? nanos(st.stx_ctime) : 0;
    if (out.kind == Info::Kind::file && out.ctimeNs != 0 && keepsNone()) out.ctimeNs = 0;
    out.fileID = st.stx_ino;
    out.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    out.mountRoot = (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (st.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return out;
}

// The names `opened` gives, read to its end and closed; `path` names it in
// errors. Its caller counts the listing in the register under `key` while the
// folder is open: one under way when its volume begins leaving stops, unless
// the volume was already leaving when it opened (an eject refused, say).
QStringList namesOf(DIR* opened, const QString& path, QStringList* notText, const QString& key, bool leavingAtOpen) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opened, &closedir);
    if (const std::shared_ptr<const ListingHook> hook = listingHookNow()) (*hook)(path);
    QStringList names;
    for (int seen = 0;; ++seen) {
        if (!leavingAtOpen && seen % 64 == 0 && isLeaving(key)) throw ReadError::volumeLeaving(path);
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) break;
        const size_t length = std::strlen(entry->d_name);
        if ((length == 1 && entry->d_name[0] == '.') ||
            (length == 2 && entry->d_name[0] == '.' && entry->d_name[1] == '.')) {
            continue;
        }
        const QByteArray bytes = QByteArray::fromRawData(entry->d_name, static_cast<qsizetype>(length));
        QString name = QString::fromUtf8(bytes);
        if (notText && name.toUtf8() != bytes) *notText << std::move(name);
        else names << std::move(name);
    }
    if (const int error = errno; error != 0) throw ReadError::cannotOpen(path, error);
    return names;
}

// The entries of the folder open as `fd` (-1 with errno set: not opened),
// which is closed when they cannot be read; `path` names it in errors.
DIR* listingOf(int fd, const QString& path) {
    if (fd < 0) throw ReadError::cannotOpen(path, errno);
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        throw ReadError::cannotOpen(path, error);
    }
    return dir;
}

}  // namespace

int64_t nanosSince1970(int64_t seconds, int64_t nanos) {
    int64_t whole = 0;
    if (__builtin_mul_overflow(seconds, int64_t{1000000000}, &whole) || __builtin_add_overflow(whole, nanos, &whole))
        return seconds < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return whole;
}

std::optional<Info> info(const QString& path) {
    const QByteArray name = encoded(path);
    return factsOf(AT_FDCWD, name, [&name] { return keepsNoChangeTime(name); });
}

std::optional<Info> info(int folder, const QString& name) {
    return factsOf(folder, encoded(name), [folder] { return keepsNoChangeTime(folder); });
}

QStringList list(const QString& path, QStringList* notText) {
    // An open listing counts in the register as an open reader does, and a
    // let-go waits for it. One under way when its volume begins leaving stops;
    // a volume still leaving (its eject refused, say) may be listed.
    const QString key = keyOf(path);
    const bool leavingAtOpen = countListing(key);
    const auto counted = qScopeGuard([&key] { noteClosed(key); });
    // Opened as opendir opens a folder, without moving its access time where the system allows it.
    const QByteArray name = encoded(path);
    const int fd = SafeFiles::openKeepingAccessTime(O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC,
                                                    [&name](int flags) { return ::open(name.constData(), flags); });
    return namesOf(listingOf(fd, path), path, notText, key, leavingAtOpen);
}

QStringList list(int folder, const QString& path, QStringList* notText) {
    // A descriptor of its own for the reading, so `folder` stays open; the two
    // share a place in the folder, so the reading starts from the beginning.
    const QString key = keyOf(path);
    const bool leavingAtOpen = countListing(key);
    const auto counted = qScopeGuard([&key] { noteClosed(key); });
    DIR* dir = listingOf(::fcntl(folder, F_DUPFD_CLOEXEC, 0), path);
    ::rewinddir(dir);
    return namesOf(dir, path, notText, key, leavingAtOpen);
}

void setListingHook(ListingHook hook) {
    Register& r = reg();
    std::lock_guard l(r.lock);
    r.listingHook = hook ? std::make_shared<const ListingHook>(std::move(hook)) : nullptr;
}

QByteArray readSmall(const QString& path, int64_t limit) {
    const std::optional<Info> facts = info(path);
    if (!facts || facts->kind != Info::Kind::file) throw ReadError::cannotOpen(path, ENOENT);
    if (facts->size > limit) throw ReadError::tooLarge(path);
    Reader reader(path);
    QByteArray bytes(static_cast<qsizetype>(facts->size), Qt::Uninitialized);
    int64_t filled = 0;
    while (filled < facts->size) {
        const int64_t n = reader.read(bytes.data() + filled, facts->size - filled);
        if (n == 0) break;
        filled += n;
    }
    bytes.truncate(static_cast<qsizetype>(filled));
    return bytes;
}

// ---- readers ----

namespace {

// As opendir opens a folder, without moving its access time where the system allows it.
constexpr int kBeneathFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

// The folder `rel` beneath `top` one name at a time, for a system without
// openat2: never through a link (O_NOFOLLOW), nor onto another mount.
SafeFiles::Opened stepwiseBeneath(const SafeFiles::Fd& top, const QByteArray& rel) {
    SafeFiles::Opened out;
    // Another mount is told by its id, so a btrfs subvolume (a device of its own but no mount) is entered.
    const std::optional<MountPlace> topPlace = MountPlace::of(top.get());
    if (!topPlace) {
        out.error = EIO;
        return out;
    }
    for (const QByteArray& piece : rel.split('/')) {
        if (piece.isEmpty() || piece == "." || piece == "..") {
            out.fd.reset();
            out.error = EXDEV;
            return out;
        }
        const int folder = out.fd.ok() ? out.fd.get() : top.get();
        SafeFiles::Fd next(SafeFiles::openKeepingAccessTime(kBeneathFlags | O_NOFOLLOW, [folder, &piece](int flags) {
            return ::openat(folder, piece.constData(), flags);
        }));
        struct stat facts {};
        if (!next.ok()) {
            const int error = errno;
            const bool link = ::fstatat(folder, piece.constData(), &facts, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(facts.st_mode);
            out.fd.reset();
            out.error = link ? ELOOP : error;
            return out;
        }
        const std::optional<MountPlace> place = MountPlace::of(next.get());
        if (!place || !place->sameVolume(*topPlace)) {
            out.fd.reset();
            out.error = EXDEV;
            return out;
        }
        out.fd = std::move(next);
    }
    return out;
}

}  // namespace

SafeFiles::Opened folderBeneath(const QString& mountPoint, const QString& relative) {
    const QByteArray topName = encoded(mountPoint);
    SafeFiles::Fd top(SafeFiles::openKeepingAccessTime(
        kBeneathFlags, [&topName](int flags) { return ::open(topName.constData(), flags); }));
    SafeFiles::Opened out;
    if (!top.ok()) {
        out.error = errno;
        return out;
    }
    if (relative.isEmpty()) {
        out.fd = std::move(top);
        return out;
    }
    const QByteArray rel = encoded(relative);
    out.fd = SafeFiles::Fd(SafeFiles::openKeepingAccessTime(kBeneathFlags, [&top, &rel](int flags) {
        open_how how{};
        how.flags = static_cast<uint64_t>(flags);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV;
        return static_cast<int>(::syscall(SYS_openat2, top.get(), rel.constData(), &how, sizeof how));
    }));
    if (out.fd.ok()) return out;
    out.error = errno;
    // No openat2 here: the kernel has none, or a sandbox's filter refuses it.
    if (out.error == ENOSYS || out.error == EPERM) return stepwiseBeneath(top, rel);
    return out;
}

Reader::Reader(const QString& path, Cache cache) : path_(path), key_(keyOf(path)), cache_(cache) {
    openAt(AT_FDCWD, encoded(path_));
}

Reader::Reader(const QString& mountPoint, const QString& relative, Cache cache)
    : path_(mountPoint + u'/' + relative), key_(keyOf(path_)), cache_(cache) {
    const qsizetype slash = relative.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : relative.left(slash);
    // Looked at before anything is opened under a volume being let go.
    if (isLeaving(key_)) throw ReadError::volumeLeaving(path_);
    const SafeFiles::Opened beneath = folderBeneath(mountPoint, folder);
    if (beneath.error != 0) throw ReadError::cannotOpen(path_, beneath.error);
    openAt(beneath.fd.get(), encoded(relative.mid(slash + 1)));
}

void Reader::openAt(int dir, const QByteArray& name) {
    reserve(key_, path_);
    // A FIFO, socket or device in a file's place is refused at once, never waited on.
    // Nor does reading move the file's access time, where the system allows it.
    const auto openWith = [dir, &name](int flags) {
        SafeFiles::Opened opened =
            SafeFiles::openForReading(dir, name.constData(), {.folders = true, .flags = flags | O_NOATIME});
        if (opened.error == EPERM)
            opened = SafeFiles::openForReading(dir, name.constData(), {.folders = true, .flags = flags});
        return opened;
    };
    SafeFiles::Opened opened;
    if (cache_ == Cache::fromDevice) {
        opened = openWith(O_DIRECT);
        direct_ = opened.error == 0;
    }
    if (!direct_) opened = openWith(0);
    if (opened.error != 0) {
        noteClosed(key_);
        throw ReadError::cannotOpen(path_, opened.error);
    }
    fd_ = opened.fd.release();
    if (const std::shared_ptr<ReadLog> log = boundLog) log->record(path_);
    if (cache_ == Cache::fromDevice && !direct_) {
        // Written pages must reach the device before the cached copy is dropped.
        ::fsync(fd_);
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
    }
    if (!direct_) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

Reader::~Reader() {
    ::close(fd_);
    noteClosed(key_);
}

int64_t Reader::read(void* buffer, int64_t count) { return readOnce(buffer, count, std::nullopt); }

int64_t Reader::read(void* buffer, int64_t count, int64_t offset) { return readOnce(buffer, count, offset); }

int64_t Reader::readOnce(void* buffer, int64_t count, std::optional<int64_t> offset) {
    if (count < 0) count = 0;
    for (;;) {
        if (isLeaving(key_)) throw ReadError::volumeLeaving(path_);
        const bool wasDirect = direct_;
        const ssize_t n = offset ? ::pread(fd_, buffer, static_cast<size_t>(count), *offset)
                                 : ::read(fd_, buffer, static_cast<size_t>(count));
        if (n >= 0) {
            if (!wasDirect && n > 0) {
                // Drop the pages just consumed so the cache never holds the card.
                const off_t start = offset ? *offset : ::lseek(fd_, 0, SEEK_CUR) - n;
                if (start >= 0) ::posix_fadvise(fd_, start, n, POSIX_FADV_DONTNEED);
            }
            return n;
        }
        const int error = errno;
        if (error == EINTR) continue;
        if (error == EINVAL && wasDirect) {
            // The device refused this buffer, count or offset for direct reads.
            leaveDirect();
            continue;
        }
        throw ReadError::readFailed(error);
    }
}

void Reader::leaveDirect() {
    std::lock_guard l(directLock_);
    if (!direct_) return;
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT);
    ::fsync(fd_);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
    direct_ = false;
}

Claim::Claim(const QString& path) : path_(path), key_(keyOf(path)) {
    reserve(key_, path_);
    if (const std::shared_ptr<ReadLog> log = boundLog) log->record(path_);
}

Claim::~Claim() { noteClosed(key_); }

bool Claim::leaving() const { return isLeaving(key_); }

VolumeHold::VolumeHold(const QString& mountPoint) : key_(keyOf(mountPoint)) {
    // Looked at and counted in one step, as a reader's: once a let-go found the
    // volume free, no walk opens its top before the unmount.
    Register& r = reg();
    std::lock_guard l(r.lock);
    if (r.isLeavingLocked(key_)) throw ReadError::volumeLeaving(mountPoint);
    ++r.heldCounts[key_];
}

VolumeHold::~VolumeHold() { noteClosed(key_, &Register::heldCounts); }

bool VolumeHold::leaving() const { return isLeaving(key_); }

namespace {

// Freed mapped buffers with the length of their pages, oldest first. Never
// destroyed: buffers may be freed while the program's statics are being torn
// down. A freed buffer always finds room: the ones freed longest ago go back
// to the system first, so the pool holds the sizes in use now. (Kept by size
// alone, buffers of a copy of large files filled it for good, and every
// buffer of the next copy's small files was mapped and faulted in afresh.)
struct BufferPool {
    std::mutex lock;
    std::deque<std::pair<size_t, std::byte*>> idle;
    size_t bytes = 0;
};

BufferPool& bufferPool() {
    static BufferPool* pool = new BufferPool;
    return *pool;
}

}  // namespace

AlignedBuffer::AlignedBuffer(size_t size) {
    size_ = (std::max<size_t>(size, 1) + alignment - 1) / alignment * alignment;
    if (size_ < pooledFrom) {
        data_ = static_cast<std::byte*>(std::aligned_alloc(alignment, size_));
        if (!data_) throw std::bad_alloc();
        return;
    }
    mapped_ = std::bit_ceil(size_);
    {
        BufferPool& pool = bufferPool();
        std::lock_guard l(pool.lock);
        // The one of its class freed last: its pages are the likeliest still cached.
        const auto it = std::find_if(pool.idle.rbegin(), pool.idle.rend(),
                                     [&](const auto& idle) { return idle.first == mapped_; });
        if (it != pool.idle.rend()) {
            data_ = it->second;
            pool.idle.erase(std::next(it).base());
            pool.bytes -= mapped_;
        }
    }
    if (!data_) {
        void* pages = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<std::byte*>(pages);
    }
    // The pages past the buffer's size, and all of an idle buffer, are out of
    // bounds to the address sanitizer (where it runs).
    ASAN_UNPOISON_MEMORY_REGION(data_, size_);
    ASAN_POISON_MEMORY_REGION(data_ + size_, mapped_ - size_);
}

AlignedBuffer::~AlignedBuffer() {
    if (!mapped_) {
        std::free(data_);
        return;
    }
    std::vector<std::pair<size_t, std::byte*>> released;  // unmapped once the lock is let go
    if (mapped_ > poolLimit) {
        released.emplace_back(mapped_, data_);
    } else {
        BufferPool& pool = bufferPool();
        std::lock_guard l(pool.lock);
        while (pool.bytes + mapped_ > poolLimit) {
            released.push_back(pool.idle.front());
            pool.bytes -= pool.idle.front().first;
            pool.idle.pop_front();
        }
        ASAN_POISON_MEMORY_REGION(data_, mapped_);
        pool.idle.emplace_back(mapped_, data_);
        pool.bytes += mapped_;
    }
    for (const auto& [length, pages] : released) {
        ASAN_UNPOISON_MEMORY_REGION(pages, length);
        ::munmap(pages, length);
    }
}

size_t AlignedBuffer::pooledBytes() {
    BufferPool& pool = bufferPool();
    std::lock_guard l(pool.lock);
    return pool.bytes;
}

// ---- read log ----

void ReadLog::record(const QString& path) {
    std::lock_guard l(lock_);
    ++reads_[keyOf(path)];
}

std::map<QString, int> ReadLog::counts(const QString& mountPoint) const {
    const QString m = keyOf(mountPoint);
    std::lock_guard l(lock_);
    std::map<QString, int> out;
    for (const auto& [path, count] : reads_) {
        if (below(path, m)) out.emplace(path, count);
    }
    return out;
}

std::shared_ptr<ReadLog> readLog() { return boundLog; }

ReadLogBinding::ReadLogBinding(std::shared_ptr<ReadLog> log) : previous_(std::move(boundLog)) {
    boundLog = std::move(log);
}

ReadLogBinding::~ReadLogBinding() { boundLog = std::move(previous_); }

// ---- letting volumes go ----

bool letGo(const QString& mountPoint, double timeoutSeconds) {
    const QString m = keyOf(mountPoint);
    Register& r = reg();
    std::unique_lock l(r.lock);
    r.leaving.insert(m);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(std::max(timeoutSeconds, 0.0)));
    while (r.busyLocked(m) > 0) {
        if (r.closed.wait_until(l, deadline) == std::cv_status::timeout) return r.busyLocked(m) == 0;
    }
    return true;
}

void volumeReleased(const QString& mountPoint) {
    Register& r = reg();
    std::lock_guard l(r.lock);
    r.leaving.erase(keyOf(mountPoint));
}

int openFiles(const QString& mountPoint) {
    Register& r = reg();
    std::lock_guard l(r.lock);
    return r.openUnderLocked(keyOf(mountPoint));
}

// ---- where from ----

QStringList whereFrom(const QString& path) {
    const QByteArray name = encoded(path);
    QStringList sources;
    for (const char* attribute : {"user.xdg.origin.url", "user.xdg.referrer.url"}) {
        const ssize_t size = ::lgetxattr(name.constData(), attribute, nullptr, 0);
        if (size < 1 || size > 1048575) continue;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = ::lgetxattr(name.constData(), attribute, value.data(), static_cast<size_t>(size));
        if (got < 1) continue;
        value.truncate(got);
        while (value.endsWith('\0')) value.chop(1);
        if (!value.isEmpty()) sources << QString::fromUtf8(value);
    }
    return sources;
}

}  // namespace ReadOnlyFile
