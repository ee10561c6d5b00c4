#include "VeskarCore/Files/CopyLeftovers.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <QLoggingCategory>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace CopyLeftovers {

namespace {

Q_LOGGING_CATEGORY(lcLeftovers, "veskar.copy.leftovers")

const QString suffix = QStringLiteral(".veskar-copy");

// Closes the descriptor when it goes out of scope (dropping any lock on it).
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

QString hiddenName(const QString& name) {
    const QString whole = u'.' + name + suffix;
    if (QFile::encodeName(whole).size() <= NAME_MAX) return whole;
    // A name near the longest a drive takes keeps as much of its start as
    // fits, then a fingerprint of the whole name: the same for every copy of
    // that name, in any process, and another for a long name that starts the same.
    const QByteArray utf8 = name.toUtf8();
    const XXH64_hash_t print = XXH3_64bits(utf8.constData(), static_cast<size_t>(utf8.size()));
    const QString mark = u'~' + QStringLiteral("%1").arg(print, 16, 16, QChar(u'0'));
    const qsizetype room = NAME_MAX - 1 - QFile::encodeName(mark + suffix).size();
    qsizetype cut = 0, used = 0;
    while (cut < name.size()) {
        const qsizetype step = name.at(cut).isHighSurrogate() && cut + 1 < name.size() ? 2 : 1;
        const qsizetype bytes = QFile::encodeName(name.mid(cut, step)).size();
        if (used + bytes > room) break;
        used += bytes;
        cut += step;
    }
    return u'.' + name.left(cut) + mark + suffix;
}

bool isHiddenName(const QString& fileName) {
    return fileName.startsWith(u'.') && fileName.endsWith(suffix) && fileName.size() > 1 + suffix.size();
}

Outcome removeUnlessHeld(const QString& path, const QString& root) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0 || !isHiddenName(path.mid(slash + 1))) return Outcome::kept;
    const QByteArray name = QFile::encodeName(path);

    Descriptor file;
    file.fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0) {
        const int e = errno;
        if (e == ENOENT) return Outcome::absent;
        qCWarning(lcLeftovers) << "could not open" << path << "to remove it:" << ReadOnlyFile::systemErrorText(e);
        return Outcome::kept;
    }
    struct stat opened {};
    if (::fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode)) return Outcome::kept;
    // A live copy holds its temporary file under this lock for as long as it lives.
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK) return Outcome::held;
        qCWarning(lcLeftovers) << "could not lock" << path << ":" << ReadOnlyFile::systemErrorText(e);
        return Outcome::kept;
    }
    // The name must still be the file locked: a copy that started meanwhile made a new one.
    struct stat named {};
    if (::fstatat(AT_FDCWD, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return Outcome::absent;
        return Outcome::kept;
    }
    if (named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) return Outcome::held;
    if (const auto problem = ReadOnlyFile::writeFenceProblem(path.left(slash), root)) {
        qCWarning(lcLeftovers) << "left" << path << "alone:" << problem->sentence;
        return Outcome::kept;
    }
    if (::unlink(name.constData()) != 0) {
        const int e = errno;
        if (e == ENOENT) return Outcome::absent;
        qCWarning(lcLeftovers) << "could not remove" << path << ":" << ReadOnlyFile::systemErrorText(e);
        return Outcome::kept;
    }
    return Outcome::removed;
}

Swept sweep(const QStringList& paths, const QString& root, const QString& driveName) {
    Swept swept;
    for (const QString& path : paths) {
        switch (removeUnlessHeld(root + u'/' + path, root)) {
        case Outcome::removed: swept.removed << path; break;
        case Outcome::kept: swept.kept << path; break;
        case Outcome::absent:
        case Outcome::held: break;
        }
    }
    if (!swept.removed.isEmpty())
        qCInfo(lcLeftovers).noquote() << "Removed" << swept.removed.size() << "unfinished hidden copies from" << driveName
                                      << ":" << swept.removed.join(QStringLiteral(", "));
    if (!swept.kept.isEmpty())
        qCWarning(lcLeftovers).noquote() << "Could not remove" << swept.kept.size() << "unfinished hidden copies from"
                                         << driveName << ":" << swept.kept.join(QStringLiteral(", "));
    return swept;
}

}  // namespace CopyLeftovers
