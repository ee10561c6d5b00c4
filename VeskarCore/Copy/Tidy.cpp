#include "VeskarCore/Copy/Tidy.h"

#include "Common/SafeFiles.h"
#include "Platform/Folders.h"
#include "Platform/TrashSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Tidy {

namespace {
std::mutex binLock;
std::shared_ptr<const Bin> current;

// The desktop's trash of the home folder (the XDG trash): every trashed item
// has its record in info/, made first and never over another, and the item
// itself in files/ under the same name.
const QByteArray recordEnding = QByteArrayLiteral(".trashinfo");
constexpr int tries = 10000;  // the names tried for one item, at most

// Makes the folder when it is missing; 0 once a folder is there, else the error number.
int folderAt(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return errno;
    struct stat st{};
    if (::stat(name.constData(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// The item's name in the trash: its own, then with a number before the
// extension; a long one shortened (its extension kept) so that the number and
// the record's ending still fit in a file name.
class TrashNames {
public:
    // `longest`: the longest file name the trash's folder holds, in bytes.
    TrashNames(const QString& name, qsizetype longest) {
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot > 0 && name.size() - dot <= 16) {
            stem_ = name.left(dot);
            extension_ = name.mid(dot);
        } else {
            stem_ = name;
        }
        // The number takes at most six bytes: "." and up to 10000.
        const qsizetype room = longest - recordEnding.size() - 6 - extension_.toUtf8().size();
        while (stem_.toUtf8().size() > room) {
            stem_.chop(1);
            if (!stem_.isEmpty() && stem_.back().isHighSurrogate()) stem_.chop(1);
        }
        whole_ = name.toUtf8().size() + recordEnding.size() <= longest;
        name_ = name;
    }
    QString operator()(int n) const {
        if (n == 0 && whole_) return name_;
        return stem_ + u'.' + QString::number(n + 1) + extension_;
    }

private:
    QString name_, stem_, extension_;
    bool whole_ = false;
};

// 0 when something is at the path, else the error number (ENOENT when nothing is).
int lookAt(const QString& path) {
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? 0 : errno;
}

// The longest file name the folder holds, in bytes.
qsizetype longestName(const QString& folder) {
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<qsizetype>(longest) : 255;
}

// Writes the record of a trashed item, never over another one. 0, EEXIST when
// the name is taken, or the error number.
int writeRecord(const QString& path, const QString& original) {
    const QByteArray name = QFile::encodeName(path);
    SafeFiles::Fd fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.ok()) return errno;
    const QByteArray record = QByteArrayLiteral("[Trash Info]\nPath=") + QUrl::toPercentEncoding(original, "/") +
                              QByteArrayLiteral("\nDeletionDate=") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toUtf8() +
                              '\n';
    int e = SafeFiles::writeAll(fd.get(), record.constData(), static_cast<std::size_t>(record.size()));
    if (const int closed = fd.reset(); e == 0) e = closed;
    if (e != 0) ::unlink(name.constData());
    return e;
}

// Moves the item at the path into the trash; 0 or the error number. The item
// is only ever renamed: when it can't be (another file system, say) it stays
// where it is and its record goes again.
int trash(const QString& path) {
    const QString original = QFileInfo(path).absoluteFilePath();
    if (const int e = lookAt(original)) return e;
    const QString data = Platform::dataHome();
    const QString trashFolder = data + QStringLiteral("/Trash");
    QDir().mkpath(data);  // a failure shows in the folders' check below
    for (const QString& folder : {data, trashFolder, trashFolder + QStringLiteral("/files"), trashFolder + QStringLiteral("/info")})
        if (const int e = folderAt(folder)) return e;
    const TrashNames names(QFileInfo(original).fileName(), longestName(trashFolder + QStringLiteral("/info")));
    for (int n = 0; n < tries; ++n) {
        const QString name = names(n);
        const QString target = trashFolder + QStringLiteral("/files/") + name;
        const QString record = trashFolder + QStringLiteral("/info/") + name + QString::fromLatin1(recordEnding);
        const int there = lookAt(target);
        if (there == 0) continue;
        if (there != ENOENT) return there;
        const int written = writeRecord(record, original);
        if (written == EEXIST) continue;
        if (written != 0) return written;
        const int moved = SafeFiles::renameNoReplace(AT_FDCWD, QFile::encodeName(original).constData(), AT_FDCWD,
                                                     QFile::encodeName(target).constData());
        if (moved == 0) return 0;
        ::unlink(QFile::encodeName(record).constData());
        if (moved != EEXIST) return moved;
    }
    return EEXIST;
}

}  // namespace

std::optional<QString> moveToTrash(const QUrl& file) {
    if (!file.isLocalFile()) return QStringLiteral("Only a file on this computer can go to the Bin.");
    if (const int e = trash(file.toLocalFile())) return qt_error_string(e);
    return std::nullopt;
}

Bin realBin() {
    std::lock_guard lock(binLock);
    if (current) return *current;
    return &moveToTrash;
}

void setRealBin(Bin bin) {
    auto next = bin ? std::make_shared<const Bin>(std::move(bin)) : nullptr;
    std::lock_guard lock(binLock);
    current = std::move(next);
}

}  // namespace Tidy

namespace Tidy {

namespace {
std::mutex ageLock;
std::shared_ptr<const BinAge> ageReading;
}  // namespace

std::optional<int> binEmptiesAfter() {
    std::shared_ptr<const BinAge> reading;
    {
        std::lock_guard lock(ageLock);
        reading = ageReading;
    }
    return reading ? (*reading)() : Platform::trashEmptiesAfterDays();
}

void setBinAge(BinAge reading) {
    auto next = reading ? std::make_shared<const BinAge>(std::move(reading)) : nullptr;
    std::lock_guard lock(ageLock);
    ageReading = std::move(next);
}

bool binEmptiesItself() { return binEmptiesAfter().has_value(); }

int binEmptiesAfterDays() { return binEmptiesAfter().value_or(binUsualDays); }

}  // namespace Tidy
