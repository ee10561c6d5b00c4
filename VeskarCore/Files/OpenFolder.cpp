/*
 * Reads a folder through one descriptor, which both constructors set or else throw, so the other
 * methods use it unchecked. A walk opens its first folder by path and deeper ones by name through
 * the parent, needed only during that call.
 */
#include "VeskarCore/Files/OpenFolder.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

}  // namespace

OpenFolder::OpenFolder(const QString& path) : path_(path) {
    fd_ = SafeFiles::Fd(::open(QFile::encodeName(path).constData(), kFolderFlags));
    if (!fd_.ok()) throw ReadOnlyFile::ReadError::cannotOpen(path, errno);
}

OpenFolder::OpenFolder(const OpenFolder& parent, const QString& name, const QString& path) : path_(path) {
    // The kernel is given just `name`, so the whole path is measured here, in encoded bytes with
    // room for the ending null: with PATH_MAX 4096, 4095 pass.
    if (QFile::encodeName(path).size() >= PATH_MAX) throw ReadOnlyFile::ReadError::cannotOpen(path, ENAMETOOLONG);
    fd_ = SafeFiles::Fd(::openat(parent.fd_.get(), QFile::encodeName(name).constData(), kFolderFlags | O_NOFOLLOW));
    if (!fd_.ok()) throw ReadOnlyFile::ReadError::cannotOpen(path, errno);
}

QStringList OpenFolder::list(QStringList* notText) const {
    // A reading of its own, from the start: the folder's descriptor keeps no place.
    const int own = ::openat(fd_.get(), ".", kFolderFlags);
    if (own < 0) throw ReadOnlyFile::ReadError::cannotOpen(path_, errno);
    // On success the stream owns `own`, and closedir closes it.
    DIR* dir = ::fdopendir(own);
    if (!dir) {
        const int error = errno;
        ::close(own);
        throw ReadOnlyFile::ReadError::cannotOpen(path_, error);
    }
    QStringList names;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        const size_t length = std::strlen(entry->d_name);
        if ((length == 1 && entry->d_name[0] == '.') ||
            (length == 2 && entry->d_name[0] == '.' && entry->d_name[1] == '.')) {
            continue;
        }
        const QByteArray bytes = QByteArray::fromRawData(entry->d_name, static_cast<qsizetype>(length));
        QString name = QString::fromUtf8(bytes);
        // A lone byte FF decodes to U+FFFD, which encodes back as three bytes, so the comparison
        // fails.
        if (notText && name.toUtf8() != bytes) *notText << std::move(name);
        else names << std::move(name);
    }
    const int error = errno;
    ::closedir(dir);
    // A failure partway discards `names`, but `notText` keeps what it was given.
    if (error != 0) throw ReadOnlyFile::ReadError::cannotOpen(path_, error);
    return names;
}

std::optional<ReadOnlyFile::Info> OpenFolder::info(const QString& name) const {
    return ReadOnlyFile::info(fd_.get(), name);
}
