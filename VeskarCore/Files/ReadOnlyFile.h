#pragma once
#include "Common/Date.h"
#include "Common/Problem.h"
#include "Common/SafeFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The engine's read-only window on cards, drives and folders standing in for
// drives. Nothing here writes, creates, renames or deletes anything. Facts,
// readers and the where-from attribute never follow a symbolic link in the last
// component of a path.
//
// Every card file is opened through ReadOnlyFile::Reader so that the open-file
// register knows it: an eject first calls letGo(mountPoint), which refuses new
// readers under that mount point, makes reads of open ones fail, and waits for
// them to close; an open folder listing counts as an open reader.
// volumeReleased(mountPoint) lifts that once the volume is gone.
//
// Paths are compared as texts, exactly as callers write them (canonically
// equivalent Unicode counts as equal); nothing here standardizes a path.
// A path P lies under a mount point M when P == M or P begins with M + "/".
//
// Picture and video facts of this namespace live in Media/ReadOnlyFileMedia.h.
namespace ReadOnlyFile {

// The one error of this namespace; description() is the text the user reads.
class ReadError : public std::exception {
public:
    enum class Kind { cannotOpen, readFailed, tooLarge, notAVolume, noVolumeUUID, volumeLeaving };

    static ReadError cannotOpen(const QString& path, int32_t errorNumber);
    static ReadError readFailed(int32_t errorNumber);
    static ReadError tooLarge(const QString& path);
    static ReadError notAVolume(const QString& path);
    static ReadError noVolumeUUID(const QString& path);
    static ReadError volumeLeaving(const QString& path);

    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }         // empty for readFailed
    int32_t errorNumber() const { return errorNumber_; }  // 0 unless cannotOpen or readFailed
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    ReadError(Kind k, QString path, int32_t errorNumber, QString description);
    Kind kind_;
    QString path_;
    int32_t errorNumber_ = 0;
    QString description_;
    std::string utf8_;
};

// The system's text for an error number (what strerror gives).
QString systemErrorText(int errorNumber);

// Facts about one directory entry, taken without following a symbolic link.
struct Info {
    enum class Kind { file, directory, symlink, other };

    Kind kind = Kind::file;
    int64_t size = 0;
    int64_t mtimeNs = 0;  // nanoseconds since 1970-01-01 UTC
    int64_t birthNs = 0;  // same form; 0 where the file system keeps no birth time (exFAT, tmpfs on old kernels)
    // Status-change time, same form: moved by the system at every change of the
    // file's bytes or attributes, its times included; no program can set it
    // back. 0 where the file system reports none or keeps none on the drive
    // (exFAT: what the kernel reports is not what it reports once remounted).
    int64_t ctimeNs = 0;
    uint64_t fileID = 0;  // inode number
    uint64_t device = 0;  // device number of the file system holding the entry (the full Linux dev_t)
    // The entry is a folder at which a volume (or a bind mount) is mounted: a
    // drive's own top folder, or, for a folder below the top of a walk,
    // another volume whose contents are not on the volume walked.
    bool mountRoot = false;

    Date mtime() const { return Date::fromUnix(static_cast<double>(mtimeNs) / 1e9); }
    bool operator==(const Info&) const = default;
};

// Facts of one path (statx, not following links); nothing on any failure.
// A file time as nanoseconds since 1970, the form every file time takes here.
// A time outside what they hold (before 1677 or after 2262) is held at the
// nearest end, never wrapped round.
int64_t nanosSince1970(int64_t seconds, int64_t nanos);

std::optional<Info> info(const QString& path);
// The same for the entry `name` of the folder open as the descriptor `folder`.
std::optional<Info> info(int folder, const QString& name);

// The names in a folder, hidden ones included, "." and ".." left out, in the
// order the file system gives them. A symbolic link given as the folder itself is
// followed. Throws cannotOpen(path, errno). With `notText`, a name whose bytes
// are not UTF-8 goes there instead, as decoded (each bad sequence U+FFFD): no
// path made from that text reaches the file. While the folder is open the
// listing counts in the open-file register (letGo waits for it); one under way
// when its volume begins leaving stops and throws volumeLeaving(path).
QStringList list(const QString& path, QStringList* notText = nullptr);
// The same for the folder open as the descriptor `folder` (left open), known
// as `path`, read from its beginning.
QStringList list(int folder, const QString& path, QStringList* notText = nullptr);

// Called on the listing's thread with each folder `list` has opened, before
// its names are read: tests hold a listing open with it. Empty: none.
using ListingHook = std::function<void(const QString& folder)>;
void setListingHook(ListingHook hook);

// A whole small regular file. Throws cannotOpen(path, ENOENT) when the path is
// not a regular file (missing, folder, symbolic link, device), tooLarge(path)
// when its size is above `limit`, and the reader's errors.
QByteArray readSmall(const QString& path, int64_t limit);

// The folder `relative` below the mount point (a "/"-separated path; empty:
// the top), reached from the top without passing a symbolic link or entering
// another volume on the way, whatever was swapped in along the path since it
// was listed: the descriptor, or the error number (ELOOP for a link, EXDEV for
// another volume or a "." or ".." piece, else the system's own).
SafeFiles::Opened folderBeneath(const QString& mountPoint, const QString& relative);

// How a reader treats the page cache.
enum class Cache {
    // Card and source reads: sequential read-ahead at open, and the pages already
    // consumed are dropped after each read, so a card does not fill the cache.
    dropBehind,
    // Reading back what was just written, from the device and not from the page
    // cache: the file is opened with O_DIRECT when the file system allows it
    // (reads into 4096-aligned buffers, see AlignedBuffer; a read the device
    // refuses for its alignment switches the reader to the fallback). Otherwise,
    // and as the fallback, the file is synced (fsync) and its cached pages dropped
    // (POSIX_FADV_DONTNEED) at open, so the buffered reads that follow come from
    // the device. This is the one place where the copy engine's read-back gets
    // its bytes from the device.
    fromDevice,
};

// A read-only open file, registered in the open-file register from a
// successful open until it is destroyed. Not copyable; share it with
// std::shared_ptr when several threads read it. Positional reads may run from
// several threads at once; sequential reads share the file position.
class Reader {
public:
    // Throws volumeLeaving(path) when the path lies under a volume being let go,
    // cannotOpen(path, errno) when the open fails (a symbolic link is refused).
    explicit Reader(const QString& path, Cache cache = Cache::dropBehind);
    // The file `relative` below the mount point, its folders reached as
    // folderBeneath reaches them, so a card's file is never read through a
    // link or from another volume; known as mountPoint + "/" + relative. Throws
    // cannotOpen(that path, errno) as folderBeneath fails, and as above.
    Reader(const QString& mountPoint, const QString& relative, Cache cache = Cache::dropBehind);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // At most `count` bytes at the current position (one system call; short
    // reads go back to the caller); 0 at the end of the file. Throws
    // volumeLeaving(path) while the volume is being let go, readFailed(errno).
    int64_t read(void* buffer, int64_t count);
    // The same at `offset`, leaving the file position alone; 0 at or past the end.
    int64_t read(void* buffer, int64_t count, int64_t offset);

    int fd() const { return fd_; }
    const QString& path() const { return path_; }
    // True while reads go straight to the device (Cache::fromDevice with O_DIRECT).
    bool readsDirect() const { return direct_; }

private:
    // Opens `name`, relative to the folder `dir` (AT_FDCWD for a path).
    void openAt(int dir, const QByteArray& name);
    int64_t readOnce(void* buffer, int64_t count, std::optional<int64_t> offset);
    void leaveDirect();

    int fd_ = -1;
    QString path_;
    QString key_;
    Cache cache_;
    std::atomic<bool> direct_{false};
    std::mutex directLock_;
};

// A read another process makes on the engine's behalf (the media reader):
// counted in the open-file register and the bound read log like a Reader from
// construction to destruction, without opening anything here. letGo waits for
// it like for an open reader; the holder watches leaving() and stops the read
// as soon as the volume is being let go.
class Claim {
public:
    // Throws volumeLeaving(path) when the path lies under a volume being let go.
    explicit Claim(const QString& path);
    ~Claim();
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

    const QString& path() const { return path_; }
    // True once the volume holding the path is being let go.
    bool leaving() const;

private:
    QString path_;
    QString key_;
};

// A volume held open by its top folder while it is walked (HeldVolume), from
// construction to destruction: letGo waits for it like for an open reader,
// though it is no open file (openFiles) and no read (the read log), and it is
// made whether or not the volume is being let go: the walk looks at leaving()
// and ends, as it ends at its stop.
class VolumeHold {
public:
    // Throws volumeLeaving(mountPoint) while the volume is being let go.
    explicit VolumeHold(const QString& mountPoint);
    ~VolumeHold();
    VolumeHold(const VolumeHold&) = delete;
    VolumeHold& operator=(const VolumeHold&) = delete;

    // The volume is being let go (letGo).
    bool leaving() const;

private:
    QString key_;
};

// A buffer aligned to 4096 bytes (good for O_DIRECT and for hashing), its
// size rounded up to a multiple of 4096. Buffers of `pooledFrom` bytes and
// more are pages mapped for them alone; once freed, they wait in a pool shared
// by all threads for the next buffer of their size class (a power of two), up
// to `poolLimit` bytes in all: beyond that the ones freed longest ago go back
// to the system, whatever their size, so the pool follows the sizes in use.
// Many threads making and freeing large buffers (a card of small files being
// finished) so leave no memory behind in the heap's per-thread areas.
class AlignedBuffer {
public:
    static constexpr size_t alignment = 4096;
    static constexpr size_t pooledFrom = 64 * 1024;
    static constexpr size_t poolLimit = 32 * 1024 * 1024;
    explicit AlignedBuffer(size_t size);
    ~AlignedBuffer();
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    std::byte* data() const { return data_; }
    size_t size() const { return size_; }

    // Bytes of freed buffers waiting in the pool.
    static size_t pooledBytes();

private:
    std::byte* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;  // the length of its pages; 0 for a buffer from the heap
};

// Counts the readers opened on each path while it is bound to a thread.
class ReadLog {
public:
    ReadLog() = default;
    void record(const QString& path);
    // The counts of the paths that begin with mountPoint + "/".
    std::map<QString, int> counts(const QString& mountPoint) const;

private:
    mutable std::mutex lock_;
    std::map<QString, int> reads_;
};

// The log bound to the calling thread, or null. A binding does not travel to
// other threads: code that moves card reads onto worker threads captures
// readLog() and binds the same log there with ReadLogBinding.
std::shared_ptr<ReadLog> readLog();

// Binds a log to the calling thread for its lifetime, then restores the previous one.
class ReadLogBinding {
public:
    explicit ReadLogBinding(std::shared_ptr<ReadLog> log);
    ~ReadLogBinding();
    ReadLogBinding(const ReadLogBinding&) = delete;
    ReadLogBinding& operator=(const ReadLogBinding&) = delete;

private:
    std::shared_ptr<ReadLog> previous_;
};

// Marks the volume as leaving and waits up to `timeoutSeconds` until no reader
// or listing under it (its top folder's included) is open and no walk holds it
// (VolumeHold). True when none is; the volume stays leaving either way until
// volumeReleased(). Our own ejects call this first; on Linux nothing announces
// an unmount beforehand, and the kernel refuses to unmount a busy volume.
bool letGo(const QString& mountPoint, double timeoutSeconds);
// Readers may be opened under the mount point again.
void volumeReleased(const QString& mountPoint);
// The number of readers and listings open under the mount point now.
int openFiles(const QString& mountPoint);

// Where a downloaded file came from: the origin and referrer addresses that
// browsers and download tools store in the "user.xdg.origin.url" and
// "user.xdg.referrer.url" extended attributes, in that order, those present.
// Empty when there are none or they cannot be read. Never follows a symbolic link.
QStringList whereFrom(const QString& path);

// ---- Volume facts ----

// The facts of a mounted volume.
struct VolumeInfo {
    QString mountPoint;   // standardized, no trailing "/"
    QString uuid;
    QString name;
    // Unknown when the file system does not answer (a dead FUSE daemon, an
    // I/O error): such a volume is gone or unreadable, never full.
    std::optional<int64_t> capacity;
    std::optional<int64_t> free;  // bytes available to unprivileged users
    QString fileSystem;   // the file system's name as users know it ("ext4", "exFAT", "FAT", "NTFS")
    bool isRemovable = false;
    bool isInternal = false;
    bool isLocal = true;
    // Mounted read-only (an "ro" mount, or a journaled or unclean volume the
    // kernel would only mount for reading): nothing can be written there.
    bool isReadOnly = false;

    bool operator==(const VolumeInfo&) const = default;
};

// The facts of the volume whose top folder is `path` (a trailing "/" is
// allowed). Throws cannotOpen(path, errno) when the path cannot be examined
// (missing), notAVolume(path) when it is not the top of a mounted volume (a
// folder inside one), noVolumeUUID(path) when the volume has no UUID (tmpfs).
// The name is the volume's label, else the mount point's last component.
VolumeInfo volumeInfo(const QString& path);

// Folders on this computer that stand in for drives answer before any volume is
// asked: when set, the hook is called with the standardized path and returns
// the facts of such a folder, nothing when the path is no such folder, or
// throws (its errors pass through volumeInfo unchanged). The folders' own list
// sets it whenever its roots are replaced.
using FolderVolumeHook = std::function<std::optional<VolumeInfo>(const QString& standardizedPath)>;
void setFolderVolumeHook(FolderVolumeHook hook);
// The hook in use (empty when none), to be put back later.
FolderVolumeHook folderVolumeHook();

// ---- Write fence ----

// Why the write fence refuses a target, and what the refusal's subject is.
enum class FenceKind {
    notPlain,      // a "." or ".." piece; subject: the target as given
    outside,       // the target lies outside the drive; subject: the standardized target
    driveMissing,  // the drive's top folder isn't there; subject: the drive's name
    otherDrive,    // a folder on the way is another volume; subject: its path inside the drive
    link,          // a symbolic link on the way; subject: its path inside the drive
    notAFolder,    // something other than a folder on the way; subject: its path inside the drive
};
using FenceProblem = Problem<FenceKind>;

// The check every write target passes before anything is created or written on
// a drive. `target` is the folder about to receive a write, `root` the top of the
// drive meant to receive it. Nothing when the write may go ahead; otherwise the
// refusal with its sentence for the user. Refuses "." and ".." pieces, targets
// outside the drive, a missing drive, a symbolic link on the way down, a file
// where a folder is needed, and a folder of another volume mounted inside the
// drive. Only looks.
std::optional<FenceProblem> writeFenceProblem(const QString& target, const QString& root);
// Called with each folder of the fence's walk below the top, before it is
// looked at: tests change the mounts in the middle of a walk with it. Empty: none.
using FenceWalkHook = std::function<void(const QString& folder)>;
void setFenceWalkHook(FenceWalkHook hook);
// Whether the fence asks for mount ids that are never given again (where the
// kernel has them; true by default). Tests turn it off to walk as on older kernels.
void setFenceUsesUniqueMounts(bool use);

// The path standardization of the fence and of volume facts: a leading "~" is
// expanded, repeated "/" and "." pieces removed, ".." resolved where it can be,
// a trailing "/" dropped. Symbolic links are not resolved.
QString standardizedPath(const QString& path);

}  // namespace ReadOnlyFile
