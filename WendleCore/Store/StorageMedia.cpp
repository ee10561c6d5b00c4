#include "WendleCore/Store/Storage.h"

#include "Common/JsonKit.h"
#include "Platform/Volumes.h"
#include "WendleCore/Store/HiddenNames.h"
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleCore/Store/StoreLog.h"
#include "WendleCore/Store/VideoCopyRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace wendle {

namespace {

QByteArray mediaEncoded(const QString& s) { return QFile::encodeName(s); }

[[noreturn]] void mediaFailWith(int e, const QString& path) {
    throw std::system_error(e, std::generic_category(), path.toStdString());
}

Storage::Problem mediaOutside(const QString& path) { return {Storage::Problem::Kind::outsideFolder, path}; }

QString newUuidText() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// The extension lower-cased, keeping letters (and digits when asked); `fallback` when nothing is left.
QString cleanExtension(const QString& ext, bool digits, const QString& fallback) {
    QString out;
    for (const uint c : ext.toLower().toUcs4()) {
        const bool keep = QChar::isLetter(c) || (digits && QChar::isDigit(c));
        if (keep) out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    }
    return out.isEmpty() ? fallback : out;
}

QString lastComponent(const QString& name) { return name.section(u'/', -1); }

QString folderOf(const QString& path) { return path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 0)); }

// The volume (or the user's share of it) has no room left.
bool noRoom(int e) { return e == ENOSPC || e == EDQUOT; }

// The same file, unchanged: a write or a change of its times (even one put
// back, which moves its status-change time) shows.
bool sameFileUnchanged(const struct stat& a, const struct stat& b) {
    const auto same = [](const timespec& x, const timespec& y) { return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec; };
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && same(a.st_mtim, b.st_mtim) &&
           same(a.st_ctim, b.st_ctim);
}

std::mutex videoCopyReadLock;
std::function<void(std::int64_t)> videoCopyRead;

}  // namespace

// ---- pictures and documents ----

QString Storage::saveMedia(const QByteArray& bytes, const QString& ext) {
    const QString name = newMediaName(ext);
    saveMediaAs(name, bytes);
    return name;
}

QString Storage::newMediaName(const QString& ext) {
    return newUuidText() + u'.' + cleanExtension(ext, false, QStringLiteral("jpg"));
}

void Storage::saveMediaAs(const QString& name, const QByteArray& bytes) {
    writeNew(checkInside(mediaFolder() + u'/' + lastComponent(name)), bytes);
    std::lock_guard guard(lock_);
    saved_.insert(lastComponent(name));
}

std::optional<QByteArray> Storage::mediaData(const QString& name) const {
    const QString file = lastComponent(name);
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String("..")) return std::nullopt;
    try {
        SafeFiles::Fd folder = openFolder(mediaFolder(), false);
        SafeFiles::Opened f = SafeFiles::openForReading(folder.get(), mediaEncoded(file).constData());
        if (f.error != 0) {
            if (f.error != ENOENT) qCWarning(lcStore) << "a stored picture cannot be read:" << file << strerror(f.error);
            return std::nullopt;
        }
        QByteArray data;
        if (const int e = SafeFiles::readAll(f.fd.get(), data)) {
            qCWarning(lcStore) << "a stored picture cannot be read:" << file << strerror(e);
            return std::nullopt;
        }
        return data;
    } catch (const std::exception& e) {
        qCWarning(lcStore) << "the stored pictures cannot be reached:" << e.what();
        return std::nullopt;
    }
}

std::optional<qint64> Storage::mediaSize(const QString& name) const {
    const QString file = lastComponent(name);
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String("..")) return std::nullopt;
    try {
        SafeFiles::Fd folder = openFolder(mediaFolder(), false);
        struct stat st {};
        if (::fstatat(folder.get(), mediaEncoded(file).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) qCWarning(lcStore) << "a stored picture cannot be looked at:" << file << strerror(errno);
            return std::nullopt;
        }
        if (!S_ISREG(st.st_mode)) return std::nullopt;
        return static_cast<qint64>(st.st_size);
    } catch (const std::exception& e) {
        qCWarning(lcStore) << "the stored pictures cannot be reached:" << e.what();
        return std::nullopt;
    }
}

QString Storage::url(const QString& forMedia) const { return mediaFolder() + u'/' + lastComponent(forMedia); }

void Storage::removeMedia(const QString& name) {
    const QString target = checkInside(mediaFolder() + u'/' + lastComponent(name));
    if (folderOf(target) != mediaFolder()) throw mediaOutside(target);
    Place place = placeOf(target, false);
    if (::unlinkat(place.folder.get(), place.name.constData(), 0) != 0 && errno != ENOENT) mediaFailWith(errno, target);
}

std::set<QString> Storage::savedThisSession() const {
    std::lock_guard guard(lock_);
    return saved_;
}

// ---- video copies ----

void setVideoCopyRead(std::function<void(std::int64_t copied)> read) {
    std::lock_guard guard(videoCopyReadLock);
    videoCopyRead = std::move(read);
}

QString Storage::copyVideo(const QString& from, std::optional<std::int64_t> freeSpace, const std::atomic<bool>* stop) {
    using Kind = VideoCopyProblem::Kind;
    const QByteArray source = mediaEncoded(from);
    struct stat st {};
    // Only a regular file has a size to copy: a FIFO or a device in its place would stall the copy.
    if (::stat(source.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        throw VideoCopyProblem(Kind::unreadable);
    const std::int64_t size = st.st_size;

    SafeFiles::Fd folder = openFolder(videosFolder(), true);

    std::int64_t free = std::numeric_limits<std::int64_t>::max();
    if (freeSpace) free = *freeSpace;
    else if (auto space = Platform::volumeSpace(root_)) free = space->available;
    const std::int64_t need =
        size > std::numeric_limits<std::int64_t>::max() - videoSpare ? std::numeric_limits<std::int64_t>::max()
                                                                      : size + videoSpare;
    if (free < need) throw VideoCopyProblem(Kind::noSpace, need);

    // A tail after the last dot longer than any extension is part of the
    // film's name: kept, it could make the copy's name too long to write.
    constexpr qsizetype longestExtension = 16;
    const QString suffix = QFileInfo(from).suffix();
    const QString name = newUuidText() + u'.' +
                         cleanExtension(suffix.toUcs4().size() > longestExtension ? QString() : suffix, true,
                                        QStringLiteral("mov"));
    const QString target = checkInside(videosFolder() + u'/' + name);

    SafeFiles::Opened in = SafeFiles::openForReading(AT_FDCWD, source.constData(), {.links = SafeFiles::Links::follow});
    if (in.error != 0) throw VideoCopyProblem(Kind::unreadable);
    // The file opened is the one measured, and it must stay as it is until
    // the copy has read its last byte: a copy of a file written meanwhile
    // would hold some of it as it was and some as it became.
    const auto unchanged = [&] {
        struct stat now {};
        return ::fstat(in.fd.get(), &now) == 0 && sameFileUnchanged(st, now);
    };
    if (!unchanged()) throw VideoCopyProblem(Kind::unreadable);
    const QByteArray finalName = mediaEncoded(name);
    const SafeFiles::Fd hold = holdForWriting();
    const QByteArray temp = HiddenNames::make(finalName, "part");
    SafeFiles::Fd out(::openat(folder.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.ok()) {
        const int e = errno;
        throw noRoom(e) ? VideoCopyProblem(Kind::noSpace, need) : VideoCopyProblem(Kind::unreadable);
    }

    std::function<void(std::int64_t)> chunkRead;
    {
        std::lock_guard guard(videoCopyReadLock);
        chunkRead = videoCopyRead;
    }
    constexpr std::size_t chunk = 8'388'608;
    bool ok = true;
    bool stopped = false;
    int writeError = 0;  // the copy's own write or sync, as against the file's read
    {
        std::vector<char> buffer(chunk);
        std::int64_t count = 0;
        for (;;) {
            if (stop && stop->load(std::memory_order_relaxed)) {
                stopped = true;
                ok = false;
                break;
            }
            const ssize_t n = ::read(in.fd.get(), buffer.data(), chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            if (n == 0) break;
            if ((writeError = SafeFiles::writeAll(out.get(), buffer.data(), static_cast<std::size_t>(n))) != 0) {
                ok = false;
                break;
            }
            count += n;
            if (chunkRead) chunkRead(count);
        }
        if (ok && ::fsync(out.get()) != 0) {
            writeError = errno;
            ok = false;
        }
        ok = ok && count == size && unchanged();
    }
    if (const int closed = out.reset(); closed != 0 && ok) {
        writeError = closed;
        ok = false;
    }
    ok = ok && SafeFiles::renameNoReplace(folder.get(), temp.constData(), folder.get(), finalName.constData()) == 0;
    if (!ok) {
        ::unlinkat(folder.get(), temp.constData(), 0);
        if (stopped) throw VideoCopyProblem(Kind::stopped);
        // A volume that ran out of room while the copy was written (another
        // program took it meanwhile, or a quota its free count does not show).
        if (noRoom(writeError)) throw VideoCopyProblem(Kind::noSpace, need);
        throw VideoCopyProblem(Kind::unreadable);
    }
    SafeFiles::syncFolder(folder.get());
    return target;
}

QStringList Storage::videoCopies() const {
    QStringList out;
    try {
        SafeFiles::Fd folder = openFolder(videosFolder(), false);
        DIR* dir = ::fdopendir(folder.get());
        if (!dir) {
            const int e = errno;
            mediaFailWith(e, videosFolder());
        }
        folder.release();  // the listing owns it now
        while (const dirent* e = ::readdir(dir)) {
            const QString name = QFile::decodeName(e->d_name);
            if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
            // A copy still being made or received: not a copy yet, and its writer's alone.
            if (HiddenNames::isOurs(QByteArray(e->d_name))) continue;
            out << videosFolder() + u'/' + name;
        }
        ::closedir(dir);
    } catch (const std::system_error& e) {
        // No videos folder yet: no copies.
        if (e.code() != std::errc::no_such_file_or_directory)
            qCWarning(lcStore) << "the video copies cannot be listed:" << e.what();
    } catch (const Problem& p) {
        qCWarning(lcStore) << "the video copies cannot be listed:" << p.what() << p.text;
    }
    return out;
}

std::optional<std::int64_t> Storage::videoCopySize(const QString& path) const {
    const QString clean = QDir::cleanPath(path);
    if (folderOf(clean) != videosFolder()) return std::nullopt;
    try {
        Place place = placeOf(checkInside(clean), false);
        struct stat st {};
        if (::fstatat(place.folder.get(), place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            mediaFailWith(errno, clean);
        return static_cast<std::int64_t>(st.st_size);
    } catch (const std::system_error& e) {
        // No such copy, or no videos folder yet: no size.
        if (e.code() != std::errc::no_such_file_or_directory)
            qCWarning(lcStore) << "the size of a video copy cannot be read:" << e.what();
    } catch (const Problem& p) {
        qCWarning(lcStore) << "the size of a video copy cannot be read:" << p.what() << p.text;
    }
    return std::nullopt;
}

void Storage::removeVideoCopy(const QString& path) {
    const QString target = checkInside(path);
    if (folderOf(target) != videosFolder()) throw mediaOutside(target);
    Place place;
    try {
        place = placeOf(target, false);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::no_such_file_or_directory) return;  // no videos folder: nothing to remove
        throw;
    }
    if (::unlinkat(place.folder.get(), place.name.constData(), 0) != 0 && errno != ENOENT) mediaFailWith(errno, target);
}

// ---- files from the other computer ----

bool Storage::isMediaName(const QString& name) {
    const QStringList pieces = name.split(u'.', Qt::KeepEmptyParts);
    if (pieces.size() != 2) return false;
    if (!JsonKit::uuidFromText(pieces[0].toStdString())) return false;
    const QList<uint> ext = pieces[1].toUcs4();
    if (ext.isEmpty() || ext.size() > 8) return false;
    for (const uint c : ext)
        if (!QChar::isLetterOrNumber(c)) return false;
    return true;
}

std::unique_ptr<Storage::IncomingFile> Storage::receivePicture(const QString& name) {
    if (!isMediaName(name)) throw mediaOutside(name);
    const QString target = checkInside(mediaFolder() + u'/' + name);
    SafeFiles::Fd folder = openFolder(mediaFolder(), true);
    const QByteArray finalName = mediaEncoded(name);
    struct stat st {};
    if (::fstatat(folder.get(), finalName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return nullptr;
    SafeFiles::Fd hold = holdForWriting();
    const QByteArray temp = HiddenNames::make(finalName, "part");
    SafeFiles::Fd fd(::openat(folder.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.ok()) mediaFailWith(errno, target);
    return std::unique_ptr<IncomingFile>(
        new IncomingFile(this, std::move(hold), std::move(folder), std::move(fd), temp, finalName, target, true));
}

std::unique_ptr<Storage::IncomingFile> Storage::receiveVideo(const QString& ext) {
    SafeFiles::Fd folder = openFolder(videosFolder(), true);
    const QString name = newUuidText() + u'.' + cleanExtension(ext, true, QStringLiteral("mov")).left(8);
    const QString target = checkInside(videosFolder() + u'/' + name);
    const QByteArray finalName = mediaEncoded(name);
    SafeFiles::Fd hold = holdForWriting();
    const QByteArray temp = HiddenNames::make(finalName, "part");
    SafeFiles::Fd fd(::openat(folder.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.ok()) mediaFailWith(errno, target);
    return std::unique_ptr<IncomingFile>(
        new IncomingFile(this, std::move(hold), std::move(folder), std::move(fd), temp, finalName, target, false));
}

struct Storage::IncomingFile::Syncing {
    std::future<int> done;  // 0, or the sync's error
};

Storage::IncomingFile::IncomingFile(Storage* store, SafeFiles::Fd hold, SafeFiles::Fd folder, SafeFiles::Fd file,
                                    QByteArray hidden, QByteArray name, QString url, bool picture)
    : store_(store), hold_(std::move(hold)), folder_(std::move(folder)), file_(std::move(file)), hidden_(std::move(hidden)),
      name_(std::move(name)), url_(std::move(url)), picture_(picture) {}

Storage::IncomingFile::~IncomingFile() {
    if (!done_) drop();
}

void Storage::IncomingFile::append(QByteArrayView bytes) {
    if (done_) mediaFailWith(EBADF, url_);
    const off_t before = ::lseek(file_.get(), 0, SEEK_END);
    int e = SafeFiles::writeAll(file_.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (e == 0 && (e = sendOn(bytes.size())) != 0) {
        // The disk lost bytes it had taken, this piece's or earlier ones,
        // and told it once: nothing could tell later that the file is not
        // whole, so it goes now.
        drop();
        mediaFailWith(e, url_);
    }
    if (e != 0) {
        // Back to what was written before this piece; should that fail too, the
        // file's length no longer matches `written` and finish refuses it.
        if (before >= 0 && ::ftruncate(file_.get(), before) != 0)
            qCWarning(lcStore) << "a received file could not be cut back after a failed write:" << url_;
        mediaFailWith(e, url_);
    }
    written_ += bytes.size();
}

int Storage::IncomingFile::sendOn(std::int64_t length) {
    // The disk starts on this piece now, while the next ones arrive, so the
    // sync at the end waits for the last of it only (a hint: the sync checks).
    ::sync_file_range(file_.get(), written_, length, SYNC_FILE_RANGE_WRITE);
    // The pieces before it, which had a piece's time to get there, are
    // waited for on the disk and their pages leave the cache: a large file
    // passes through a few pieces of memory instead of filling the cache
    // with pages nobody reads, each new page costing the system more than
    // the copy into it. Ranges already out of the cache cost nothing here.
    // The wait reports a write the disk refused once only, so it fails the
    // piece: the sync at the end would no longer hear of it.
    if (written_ > 0) {
        if (::sync_file_range(file_.get(), 0, written_,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
            return errno;
        ::posix_fadvise(file_.get(), 0, written_, POSIX_FADV_DONTNEED);
    }
    // Written is not yet kept: a disk (or the machine under a virtual one)
    // may hold what it was given in its own cache, and the sync at the end
    // would then wait for all of it at once. Every stretch the file is synced
    // beside the writes, so the end waits for the last stretch only and the
    // pieces keep coming meanwhile; the next stretch waits for that sync.
    if (written_ + length - syncFrom_ < syncStretch) return 0;
    if (const int e = syncedBefore()) return e;
    syncFrom_ = written_ + length;
    try {
        auto syncing = std::make_unique<Syncing>();
        syncing->done = std::async(std::launch::async, [fd = file_.get()] { return ::fdatasync(fd) == 0 ? 0 : errno; });
        syncing_ = std::move(syncing);
    } catch (const std::system_error&) {
        // No thread for it: synced here instead.
        if (::fdatasync(file_.get()) != 0) return errno;
    }
    return 0;
}

int Storage::IncomingFile::syncedBefore() {
    if (!syncing_) return 0;
    const int e = syncing_->done.get();
    syncing_.reset();
    // A failed sync fails what follows: the error is told once, and a later
    // sync of the file may no longer report it.
    return e;
}

bool Storage::IncomingFile::finish(std::int64_t size) {
    if (done_) return false;
    struct stat st {};
    const bool kept = syncedBefore() == 0;
    const bool whole = kept && written_ == size && ::fstat(file_.get(), &st) == 0 && st.st_size == size;
    const bool synced = whole && ::fsync(file_.get()) == 0;
    const bool closed = file_.reset() == 0;
    if (!(whole && synced && closed) ||
        SafeFiles::renameNoReplace(folder_.get(), hidden_.constData(), folder_.get(), name_.constData()) != 0) {
        drop();
        return false;
    }
    done_ = true;
    hold_.reset();  // named: nothing hidden is left to guard
    SafeFiles::syncFolder(folder_.get());
    if (picture_) {
        std::lock_guard guard(store_->lock_);
        store_->saved_.insert(QFile::decodeName(name_));
    }
    return true;
}

void Storage::IncomingFile::cancel() {
    if (!done_) drop();
}

void Storage::IncomingFile::drop() {
    done_ = true;
    (void)syncedBefore();  // the file is going: only its descriptor must outlive the sync
    file_.reset();
    ::unlinkat(folder_.get(), hidden_.constData(), 0);
    hold_.reset();
}

// ---- the whole store ----

namespace {
thread_local std::int64_t walkTotal = 0;
int addAllocated(const char*, const struct stat* st, int type, struct FTW*) {
    if (type == FTW_F && S_ISREG(st->st_mode)) walkTotal += static_cast<std::int64_t>(st->st_blocks) * 512;
    return 0;
}
}  // namespace

std::int64_t Storage::usedBytes() const {
    walkTotal = 0;
    if (::nftw(mediaEncoded(root_).constData(), addAllocated, 32, FTW_PHYS) != 0) {
        if (walkTotal == 0) return 0;
    }
    return walkTotal;
}

}  // namespace wendle
