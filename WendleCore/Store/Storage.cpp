#include "WendleCore/Store/Storage.h"

#include "Common/JsonKit.h"
#include "Platform/Folders.h"
#include "WendleCore/Store/HiddenNames.h"
#include "WendleCore/Store/KeptEntry.h"
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleCore/Store/StoreHold.h"
#include "WendleCore/Store/StoreLog.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcStore, "wendle.store")

namespace wendle {

namespace {

const QString kBoards = QStringLiteral("boards.json");
const QString kBackup = QStringLiteral("boards.json.bak");
const QString kNamePrefix = QStringLiteral("veskar wendle");

QByteArray encoded(const QString& s) { return QFile::encodeName(s); }

[[noreturn]] void failWith(int e, const QString& path) {
    throw std::system_error(e, std::generic_category(), path.toStdString());
}

Storage::Problem outside(const QString& path) { return {Storage::Problem::Kind::outsideFolder, path}; }

// The share options inside a board's JSON, if it has them.
JsonKit::Json* shareOptionsIn(JsonKit::Json& board) {
    if (!board.is_object()) return nullptr;
    auto share = board.find("share");
    if (share == board.end() || !share->is_object()) return nullptr;
    auto options = share->find("options");
    if (options == share->end() || !options->is_object()) return nullptr;
    return &*options;
}

// The link password inside a board's JSON, if it has one.
JsonKit::Json* passwordIn(JsonKit::Json& board) {
    JsonKit::Json* options = shareOptionsIn(board);
    if (!options) return nullptr;
    auto password = options->find("password");
    if (password == options->end() || !password->is_string()) return nullptr;
    return &*password;
}

}  // namespace

const char* Storage::Problem::what() const noexcept {
    switch (kind) {
    case Kind::refusedFolder: return "refused store folder";
    case Kind::outsideFolder: return "path outside the store's folder";
    case Kind::boardsNotRead: return "the board file was not read, so it is not replaced";
    case Kind::inUse: return "another program keeps its boards in the store's folder";
    case Kind::sideFileNotRead: return "the side file was not read, so it is not replaced";
    }
    return "store problem";
}

const char* Storage::VideoCopyProblem::what() const noexcept {
    switch (kind) {
    case Kind::noSpace: return "not enough free space for the video copy";
    case Kind::stopped: return "the video copy was stopped";
    case Kind::unreadable: break;
    }
    return "the video could not be copied";
}

// ---- making the store ----

std::shared_ptr<Storage> Storage::named(const QString& name, std::shared_ptr<PasswordSeal> seal) {
    if (!name.startsWith(kNamePrefix) || name.contains(u'/')) throw Problem(Problem::Kind::refusedFolder, name);
    const QString parent = QDir::cleanPath(Platform::dataHome());
    // A fresh account may have no data folder yet; it is the user's own, made private.
    if (!QFileInfo::exists(parent)) {
        QDir().mkpath(parent);
        QFile::setPermissions(parent, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return std::make_shared<Storage>(parent + u'/' + name, parent, std::move(seal));
}

std::shared_ptr<Storage> Storage::temporary(std::shared_ptr<PasswordSeal> seal) {
    QString parent = qEnvironmentVariable("TMPDIR");
    if (parent.isEmpty() || !QDir::isAbsolutePath(parent)) parent = QStringLiteral("/tmp");
    parent = QDir::cleanPath(parent);
    const QString folder =
        parent + QStringLiteral("/veskar-wendle-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return std::make_shared<Storage>(folder, parent, std::move(seal));
}

Storage::Storage(const QString& folder, const QString& parent, std::shared_ptr<PasswordSeal> seal, Clock clock)
    : seal_(seal ? std::move(seal) : PasswordSeal::standard()), clock_(clock ? std::move(clock) : Clock(&Date::now)) {
    const QString f = QDir::cleanPath(folder);
    const QString p = QDir::cleanPath(parent);
    const qsizetype slash = f.lastIndexOf(u'/');
    const QString fParent = slash == 0 ? QStringLiteral("/") : f.left(slash);
    if (!QDir::isAbsolutePath(f) || slash < 0 || f == QLatin1String("/") || fParent != p)
        throw Problem(Problem::Kind::refusedFolder, f);
    root_ = f;
    openRoot();
    hold_ = StoreHold::take(rootFd_.get(), root_);
    if (!hold_) throw Problem(Problem::Kind::inUse, root_);
    ensureFolder(mediaFolder());
    sweepLeftovers();
}

Storage::~Storage() = default;

QString Storage::checkInside(const QString& path) const {
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(root_ + u'/')) throw outside(clean);
    return clean;
}

QString Storage::relativeOf(const QString& checkedPath) const { return checkedPath.mid(root_.size() + 1); }

void Storage::ensureFolder(const QString& path) const {
    if (QDir::cleanPath(path) != root_) openFolder(path, true);
}

void Storage::openRoot() {
    const QByteArray r = encoded(root_);
    if (::mkdir(r.constData(), 0700) != 0 && errno != EEXIST) failWith(errno, root_);
    SafeFiles::Fd fd(::open(r.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) {
        const int e = errno;
        struct stat st {};
        if (::lstat(r.constData(), &st) == 0 && S_ISLNK(st.st_mode)) throw outside(root_);
        failWith(e, root_);
    }
    struct stat st {};
    // Link tokens and passwords live here: the folder is the user's alone.
    if (::fstat(fd.get(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::fchmod(fd.get(), 0700);
    rootFd_ = std::move(fd);
}

SafeFiles::Fd Storage::openFolder(const QString& path, bool make) const {
    const QString checked = checkInside(path);
    SafeFiles::Fd at(::fcntl(rootFd_.get(), F_DUPFD_CLOEXEC, 0));
    if (!at.ok()) failWith(errno, root_);
    for (const QString& step : relativeOf(checked).split(u'/')) {
        const QByteArray s = encoded(step);
        if (make && ::mkdirat(at.get(), s.constData(), 0700) != 0 && errno != EEXIST) failWith(errno, checked);
        SafeFiles::Fd next(::openat(at.get(), s.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.ok()) {
            const int e = errno;
            struct stat st {};
            if (::fstatat(at.get(), s.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                throw outside(checked);
            failWith(e, checked);
        }
        at = std::move(next);
    }
    return at;
}

SafeFiles::Fd Storage::holdForWriting() const {
    SafeFiles::Fd hold(::openat(rootFd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!hold.ok()) failWith(errno, root_);
    while (::flock(hold.get(), LOCK_SH) != 0) {
        if (errno == EINTR) continue;
        // A file system without locks: the sweep cannot take the folder either, so it removes nothing.
        qCWarning(lcStore) << "the store's folder cannot be held while writing:" << strerror(errno);
        break;
    }
    return hold;
}

namespace {

// Removes the store's hidden files in the folder; how many.
int sweepFolder(int folder) {
    SafeFiles::Fd listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing.ok() ? ::fdopendir(listing.get()) : nullptr;
    if (!dir) return 0;
    listing.release();  // the listing owns it now
    std::vector<QByteArray> leftovers;
    while (const dirent* e = ::readdir(dir))
        if (HiddenNames::isOurs(QByteArray(e->d_name))) leftovers.emplace_back(e->d_name);
    int removed = 0;
    for (const QByteArray& name : leftovers) {
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(::dirfd(dir), name.constData(), 0) == 0) ++removed;
        else qCWarning(lcStore) << "a hidden file of an unfinished save cannot be removed:" << name << strerror(errno);
    }
    ::closedir(dir);
    return removed;
}

}  // namespace

void Storage::sweepLeftovers() {
    SafeFiles::Fd alone(::openat(rootFd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!alone.ok() || ::flock(alone.get(), LOCK_EX | LOCK_NB) != 0) {
        qCInfo(lcStore) << "hidden files of unfinished saves are not looked for now: the store is being written"
                        << "(" << strerror(errno) << ")";
        return;
    }
    int removed = sweepFolder(rootFd_.get());
    for (const QString& folder : {mediaFolder(), videosFolder(), shareCacheFolder()}) {
        try {
            removed += sweepFolder(openFolder(folder, false).get());
        } catch (const std::system_error& e) {
            if (e.code() != std::errc::no_such_file_or_directory)
                qCWarning(lcStore) << "looking for hidden files of unfinished saves failed:" << e.what();
        } catch (const Problem& p) {
            qCWarning(lcStore) << "looking for hidden files of unfinished saves failed:" << p.what() << p.text;
        }
    }
    if (removed > 0) qCInfo(lcStore) << "removed" << removed << "hidden files left by saves that did not finish";
}

Storage::Place Storage::placeOf(const QString& checkedPath, bool makeFolders) const {
    const QString rel = relativeOf(checkedPath);
    const qsizetype slash = rel.lastIndexOf(u'/');
    Place place;
    place.name = encoded(rel.mid(slash + 1));
    if (slash < 0) {
        place.folder = SafeFiles::Fd(::fcntl(rootFd_.get(), F_DUPFD_CLOEXEC, 0));
        if (!place.folder.ok()) failWith(errno, root_);
    } else {
        place.folder = openFolder(root_ + u'/' + rel.left(slash), makeFolders);
    }
    return place;
}

// ---- writing ----

namespace {

// Gives the file `name` the name `keepAs` too, replacing what had that name:
// a hard link made under a hidden name, then renamed. Nothing is copied, and
// the file keeps its bytes when `name` is replaced next. Failures are logged:
// the save goes on with the older copy kept.
void keepReplaced(int folder, const QByteArray& name, const QByteArray& keepAs) {
    const QByteArray link = HiddenNames::make(keepAs, "saving");
    if (::linkat(folder, name.constData(), folder, link.constData(), 0) != 0) {
        if (errno != ENOENT) qCWarning(lcStore) << "keeping" << name << "as" << keepAs << "failed:" << strerror(errno);
        return;
    }
    if (::renameat(folder, link.constData(), folder, keepAs.constData()) != 0)
        qCWarning(lcStore) << "keeping" << name << "as" << keepAs << "failed:" << strerror(errno);
    // Left when the two names were one file already, or when the rename failed.
    ::unlinkat(folder, link.constData(), 0);
}

}  // namespace

std::string Storage::jsonText(const JsonKit::Json& j, JsonKit::Layout layout) {
    auto text = JsonKit::dump(j, layout);
    if (!text) throw std::invalid_argument("cannot be written as JSON: " + text.problem().text().toStdString());
    return std::move(text).value();
}

void Storage::writeAtomically(const QString& fileName, const std::string& bytes, const QString& keepAs) const {
    const QString target = checkInside(root_ + u'/' + fileName);
    Place place = placeOf(target, false);
    const SafeFiles::Fd hold = holdForWriting();
    const QByteArray temp = HiddenNames::make(place.name, "saving");
    SafeFiles::Fd fd(::openat(place.folder.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0600));
    if (!fd.ok()) failWith(errno, target);
    int e = SafeFiles::writeAll(fd.get(), bytes.data(), bytes.size());
    if (e == 0 && ::fsync(fd.get()) != 0) e = errno;
    if (const int c = fd.reset(); e == 0) e = c;
    if (e == 0 && !keepAs.isEmpty()) keepReplaced(place.folder.get(), place.name, encoded(keepAs));
    if (e == 0 && ::renameat(place.folder.get(), temp.constData(), place.folder.get(), place.name.constData()) != 0)
        e = errno;
    if (e != 0) {
        ::unlinkat(place.folder.get(), temp.constData(), 0);
        failWith(e, target);
    }
    if (const int s = SafeFiles::syncFolder(place.folder.get()))
        qCWarning(lcStore) << "syncing the store's folder after writing" << fileName << "failed:" << strerror(s);
}

void Storage::writeNew(const QString& checkedPath, const QByteArray& bytes) const {
    Place place = placeOf(checkedPath, false);
    const SafeFiles::Fd hold = holdForWriting();
    const QByteArray temp = HiddenNames::make(place.name, "part");
    SafeFiles::Fd fd(::openat(place.folder.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0600));
    if (!fd.ok()) failWith(errno, checkedPath);
    int e = SafeFiles::writeAll(fd.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (e == 0 && ::fsync(fd.get()) != 0) e = errno;
    if (const int c = fd.reset(); e == 0) e = c;
    if (e == 0) e = SafeFiles::renameNoReplace(place.folder.get(), temp.constData(), place.folder.get(),
                                               place.name.constData());
    if (e != 0) {
        ::unlinkat(place.folder.get(), temp.constData(), 0);
        failWith(e, checkedPath);
    }
    SafeFiles::syncFolder(place.folder.get());
}

std::optional<Storage::StoreFile> Storage::readFile(const QString& fileName) const {
    SafeFiles::Opened file = SafeFiles::openForReading(rootFd_.get(), encoded(fileName).constData());
    if (file.error == ENOENT) return std::nullopt;
    if (file.error != 0) failWith(file.error, root_ + u'/' + fileName);
    struct stat st {};
    if (::fstat(file.fd.get(), &st) != 0) failWith(errno, root_ + u'/' + fileName);
    StoreFile out;
    out.modified = Date::fromUnix(static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9);
    if (st.st_size > largestStoreFile) {
        out.tooLarge = true;
        return out;
    }
    out.bytes.reserve(static_cast<qsizetype>(st.st_size));
    if (const int e = SafeFiles::readAll(file.fd.get(), out.bytes)) failWith(e, root_ + u'/' + fileName);
    // A file that grew while it was read is as good as one that was too large.
    if (out.bytes.size() > largestStoreFile) out = StoreFile{{}, true, out.modified};
    return out;
}

QString Storage::secondsNow() const {
    return QString::number(static_cast<qint64>(std::floor(clock_().unixSeconds())));
}

QString Storage::moveAside(const QString& fileName, const QString& stem, int names, bool keepPlace) const {
    const QString base = stem + QStringLiteral("-unreadable-") + secondsNow();
    const QByteArray from = encoded(fileName);
    int e = EEXIST;
    for (int i = 1; i <= names && e == EEXIST; ++i) {
        const QString name = base + (i == 1 ? QString() : u'-' + QString::number(i)) + QStringLiteral(".json");
        checkInside(root_ + u'/' + name);
        e = keepPlace && ::linkat(rootFd_.get(), from.constData(), rootFd_.get(), encoded(name).constData(), 0) != 0
                ? errno
                : 0;
        if (!keepPlace || SafeFiles::noHardLinks(e))
            e = SafeFiles::renameNoReplace(rootFd_.get(), from.constData(), rootFd_.get(), encoded(name).constData());
        if (e == 0) {
            SafeFiles::syncFolder(rootFd_.get());
            return name;
        }
    }
    failWith(e, root_ + u'/' + fileName);
}

QString Storage::copyAside(const QString& stem, const QByteArray& bytes) {
    const QString base = stem + QStringLiteral("-unreadable-") + secondsNow();
    for (int i = 1; i <= 100; ++i) {
        const QString name = base + (i == 1 ? QString() : u'-' + QString::number(i)) + QStringLiteral(".json");
        try {
            writeNew(checkInside(root_ + u'/' + name), bytes);
            return name;
        } catch (const std::system_error& e) {
            if (e.code() != std::errc::file_exists) {
                qCWarning(lcStore) << "setting aside the unreadable" << stem << "file failed:" << e.what();
                return {};
            }
        }
    }
    return {};
}

// ---- boards ----

std::string Storage::boardText(const Board& board) {
    JsonKit::Json j = board.toJson();
    // Every password in memory is the user's own text: sealed afresh.
    if (JsonKit::Json* password = passwordIn(j))
        *password = seal_->seal(QString::fromStdString(password->get_ref<const std::string&>())).toStdString();
    std::lock_guard guard(lock_);
    auto unopened = unopenedPasswords_.find(board.id);
    if (unopened == unopenedPasswords_.end()) return jsonText(j);
    // A password this key cannot open goes back as it was, while the board
    // still has the same link and no password of its own; otherwise the user
    // has replaced or dropped it, and it is forgotten.
    JsonKit::Json* options = shareOptionsIn(j);
    const bool sameLink = board.share && board.share->link && board.share->link->id == unopened->second.link;
    if (options && !passwordIn(j) && sameLink) (*options)["password"] = unopened->second.sealed;
    else unopenedPasswords_.erase(unopened);
    return jsonText(j);
}

bool Storage::linkPasswordUnknown(const QUuid& board) const {
    std::lock_guard guard(lock_);
    return unopenedPasswords_.count(board) > 0;
}

std::optional<Storage::Decoded> Storage::decodeBoards(const QByteArray& bytes) {
    auto parsed = JsonKit::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!parsed || !parsed->is_array()) return std::nullopt;
    Decoded out;
    std::map<QUuid, UnopenedPassword> unopened;
    for (JsonKit::Json& element : parsed.value()) {
        // The password as the file is to hold it: sealed, whatever this copy read.
        std::optional<std::string> stored;
        bool opened = false;
        if (JsonKit::Json* password = passwordIn(element)) {
            const QString text = QString::fromStdString(password->get_ref<const std::string&>());
            if (!PasswordSeal::looksSealed(text)) {
                // Written in the clear by an older version (or by hand): sealed from here on,
                // in kept entries too, which are otherwise written back as they were read.
                stored = seal_->seal(text).toStdString();
                out.clear = true;
                opened = true;
            } else if (auto plain = seal_->open(text)) {
                stored = text.toStdString();
                *password = plain->toStdString();
                opened = true;
            } else {
                // Unknown to everyone above the store: read as no password,
                // never as its sealed text.
                stored = text.toStdString();
                shareOptionsIn(element)->erase("password");
            }
        }
        auto board = JsonKit::read<Board>(element);
        // Boards and kept entries alike hold the password sealed from here on.
        if (stored) (*shareOptionsIn(element))["password"] = *stored;
        if (board) {
            if (stored && !opened) {
                std::optional<QUuid> link;
                if (board->share && board->share->link) link = board->share->link->id;
                unopened[board->id] = {*stored, link};
            }
            out.boards.push_back(std::move(board).value());
            continue;
        }
        auto text = JsonKit::dump(element);
        if (!text) continue;
        out.kept.push_back(std::move(text).value());
        if (KeptEntry::damaged(element, board.problem())) ++out.damaged;
    }
    if (out.clear) {
        auto text = JsonKit::dump(parsed.value());
        if (text) out.resealed = std::move(text).value();
        else qCWarning(lcStore) << "the boards with their passwords sealed cannot be written:" << text.problem().text();
    }
    std::lock_guard guard(lock_);
    unopenedPasswords_ = std::move(unopened);
    return out;
}

// The backup holds what was read, except that no link password is in the clear
// there; a copy (never a second name of the file, which would share its fate)
// that keeps the time the file was saved.
void Storage::backUp(const StoreFile& file, const Decoded& decoded) const {
    if (decoded.clear && !decoded.resealed) return;  // no backup rather than one holding a password
    try {
        writeAtomically(kBackup, decoded.resealed ? *decoded.resealed : file.bytes.toStdString());
        const auto whole = static_cast<std::int64_t>(file.modified.unixSeconds());
        const timespec saved{static_cast<time_t>(whole),
                             static_cast<long>((file.modified.unixSeconds() - static_cast<double>(whole)) * 1e9)};
        const timespec times[2] = {saved, saved};
        if (::utimensat(rootFd_.get(), encoded(kBackup).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
            qCWarning(lcStore) << "the backup of the boards does not show when they were saved:" << strerror(errno);
    } catch (const std::exception& e) {
        qCWarning(lcStore) << "refreshing the backup of the boards failed:" << e.what();
    }
}

std::vector<Board> Storage::loadBoards() {
    {
        std::unique_lock guard(lock_);
        if (std::exception_ptr failed = std::exchange(ahead_.boardsFailed, nullptr)) {
            guard.unlock();
            std::rethrow_exception(failed);
        }
    }
    if (std::optional<std::vector<Board>> read = takeAhead(&ReadAhead::boards)) return std::move(*read);
    // Until this load has the boards (or their bytes are safe aside), saving would
    // replace boards no one has read: a load that fails on the way leaves saving refused.
    boardsUnread_ = true;
    boardsWhole_ = false;
    const std::optional<StoreFile> file = readFile(kBoards);
    if (!file) {
        boardsUnread_ = false;
        return {};
    }
    if (auto decoded = file->tooLarge ? std::nullopt : decodeBoards(file->bytes)) {
        const int kept = static_cast<int>(decoded->kept.size());
        const int damaged = decoded->damaged;
        {
            std::lock_guard guard(lock_);
            keptBoards_ = std::move(decoded->kept);
        }
        loadProblem_ = kept > 0 ? std::optional(LoadProblem::boardsKept(kept, damaged)) : std::nullopt;
        boardsUnread_ = false;
        // A file holding a password in the clear is not kept as the backup by the next save,
        // nor one holding no boards: the backup keeps the last boards there were.
        const bool none = decoded->boards.empty() && kept == 0;
        boardsWhole_ = !decoded->clear && !none;
        if (none) return {};
        backUp(*file, *decoded);
        return std::move(decoded->boards);
    }
    if (file->tooLarge) qCWarning(lcStore) << "the boards file is too large to be a boards file; it is not read";

    std::optional<StoreFile> backup;
    try {
        backup = readFile(kBackup);
    } catch (const std::exception& e) {
        qCWarning(lcStore) << "the backup of the boards cannot be read:" << e.what();
    }
    std::optional<Decoded> restored = backup && !backup->tooLarge ? decodeBoards(backup->bytes) : std::nullopt;
    // Set aside at once. With boards to restore, the damage keeps its place
    // too until they are written over it: a start after a crash or a failed
    // write restores them again, where an empty place would read as no boards
    // at all. With none, renamed: the next start begins empty, told once.
    const QString aside = moveAside(kBoards, QStringLiteral("boards"), 1, restored.has_value());
    boardsUnread_ = false;  // its bytes are safe: saving writes a new file
    if (!restored) {
        loadProblem_ = LoadProblem::fileSetAside(aside, false);
        return {};
    }
    {
        std::lock_guard guard(lock_);
        keptBoards_ = std::move(restored->kept);
    }
    if (restored->clear) backUp(*backup, *restored);  // the same boards, their passwords now sealed
    if (!restored->clear || restored->resealed) {
        try {
            writeAtomically(kBoards, restored->resealed ? *restored->resealed : backup->bytes.toStdString());
            boardsWhole_ = true;
        } catch (const std::exception& e) {
            qCWarning(lcStore) << "writing the restored boards failed; the next save writes them:" << e.what();
        }
    }
    loadProblem_ = LoadProblem::fileSetAside(aside, true, backup->modified);
    return std::move(restored->boards);
}

void Storage::saveBoards(const std::vector<Board>& boards) {
    if (boardsUnread_) throw Problem(Problem::Kind::boardsNotRead, root_ + u'/' + kBoards);
    std::vector<std::string> kept;
    {
        std::lock_guard guard(lock_);
        kept = keptBoards_;
    }
    std::string out = "[";
    bool first = true;
    auto add = [&](const std::string& text) {
        if (!first) out += ',';
        out += text;
        first = false;
    };
    for (const Board& b : boards) add(boardText(b));
    for (const std::string& k : kept) add(k);
    out += ']';
    writeAtomically(kBoards, out, boardsWhole_ ? kBackup : QString());
    boardsWhole_ = !boards.empty() || !kept.empty();
}

bool Storage::keptEntriesUse(const QString& text) const {
    const std::string needle = text.toStdString();
    std::lock_guard guard(lock_);
    for (const std::vector<std::string>* kept : {&keptBoards_, &keptLayouts_})
        for (const std::string& k : *kept)
            if (k.find(needle) != std::string::npos) return true;
    return false;
}

std::vector<std::string> Storage::keptBoards() const {
    std::lock_guard guard(lock_);
    return keptBoards_;
}

}  // namespace wendle
