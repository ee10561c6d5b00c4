// Web copies of videos in share-cache: one name per state of the source file,
// a ".ok" marker once a copy is finished, and pruning of what unfinished
// copies leave behind.
#include "Common/NameLock.h"
#include "WendleCore/Share/WebFingerprint.h"
#include "WendleCore/Store/Storage.h"
#include "WendleCore/Store/StoreLog.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace wendle {

namespace {

constexpr double kUnfinishedKept = 3600;  // seconds an unfinished copy may still be being written
const QString kVersion = QStringLiteral("v2");

// The copies being made in this process, by path: one call per copy at a time,
// from the check for a finished copy to its marker.
NameLock::Names making;

// The shortest decimal text that reads back to the same number, always with a fraction.
QString decimal(double value) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    QString out = QString::fromLatin1(text, r.ptr - text);
    if (!out.contains(u'.')) out += QStringLiteral(".0");
    return out;
}

// A regular file of that name in the folder (a link is not followed).
bool fileAt(int folder, const QByteArray& name) {
    struct stat st {};
    return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

bool entryAt(int folder, const QByteArray& name) {
    struct stat st {};
    return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::set<QByteArray> namesIn(int folder) {
    std::set<QByteArray> out;
    const int fd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return out;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return out;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) out.insert(QByteArray(entry->d_name));
    ::closedir(dir);
    return out;
}

}  // namespace

void Storage::setWebVideoMaker(WebVideoMaker maker) {
    std::lock_guard guard(lock_);
    webVideoMaker_ = std::move(maker);
}

QString Storage::webVideoName(const QString& source) {
    const QString path = QDir::cleanPath(source);
    std::int64_t size = 0;
    double modified = 0.0;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        size = st.st_size;
        modified = static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
    }
    const QString text = path + u'|' + QString::number(size) + u'|' + decimal(modified) + u'|' + kVersion;
    return sha256Hex(text.toUtf8()) + QStringLiteral(".mp4");
}

void Storage::setWebVideoWaiting(std::function<void()> waiting) {
    std::lock_guard guard(making.mutex);
    if (waiting) making.waiting = [waiting = std::move(waiting)](const QString&) { waiting(); };
    else making.waiting = nullptr;
}

QString Storage::videoForWeb(const QString& source, double seconds) {
    WebVideoMaker maker;
    {
        std::lock_guard guard(lock_);
        maker = webVideoMaker_;
    }
    if (!maker) throw std::logic_error("the store was given no maker of web copies");

    const QString name = webVideoName(source);
    const QString folderPath = checkInside(shareCacheFolder());
    // Made when missing (its parent is the store's folder); a link in its place is refused.
    const SafeFiles::Fd folder = openFolder(folderPath, true);
    const QString copy = checkInside(folderPath + u'/' + name);
    checkInside(copy + QStringLiteral(".ok"));
    const QByteArray copyName = QFile::encodeName(name);
    const QByteArray markerName = copyName + ".ok";

    // Held until the marker is written, so no other call for this copy sees it
    // finished without its marker and removes it, or makes it a second time.
    NameLock hold(making, copy);
    if (fileAt(folder.get(), copyName) && entryAt(folder.get(), markerName)) return copy;

    pruneWebVideos(folder.get(), copyName);
    // A copy without its marker: its maker failed before marking it, or ended with the program.
    if (entryAt(folder.get(), copyName) && ::unlinkat(folder.get(), copyName.constData(), 0) != 0 && errno != ENOENT)
        throw std::system_error(errno, std::generic_category(), copy.toStdString());

    try {
        maker(source, copy, seconds);
        // Rewritten while it was read: the copy holds some of each state.
        if (webVideoName(source) != name) throw std::runtime_error("the video changed while its web copy was made");
    } catch (...) {
        ::unlinkat(folder.get(), copyName.constData(), 0);
        throw;
    }
    const SafeFiles::Fd marker(::openat(folder.get(), markerName.constData(),
                                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (marker.ok()) SafeFiles::syncFolder(folder.get());
    else qCWarning(lcStore) << "the finished web copy" << name << "could not be marked: it is made again next time";
    return copy;
}

// Unfinished copies (no marker) and hidden leftovers of interrupted exports,
// older than an hour; younger ones may still be being written by another call.
// Finished copies stay for good. Failures are passed over.
void Storage::pruneWebVideos(int folder, const QByteArray& keeping) const {
    const std::set<QByteArray> names = namesIn(folder);
    const double cutOff = static_cast<double>(std::time(nullptr)) - kUnfinishedKept;
    for (const QByteArray& name : names) {
        const bool unfinished = name.endsWith(".mp4") && name != keeping && names.count(name + ".ok") == 0;
        const bool leftover = name.startsWith('.') && name.endsWith(".part");
        if (!unfinished && !leftover) continue;
        struct stat st {};
        if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) continue;
        if (static_cast<double>(st.st_mtim.tv_sec) < cutOff) ::unlinkat(folder, name.constData(), 0);
    }
}

}  // namespace wendle
