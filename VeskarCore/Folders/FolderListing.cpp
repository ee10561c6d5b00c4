#include "VeskarCore/Folders/FolderListing.h"

#include <dirent.h>
#include <cerrno>
#include <sys/stat.h>

#include <memory>

namespace FolderListing {

std::optional<QStringList> list(const QString& folder) {
    const QByteArray path = folder.toUtf8();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.constData()), ::closedir);
    if (!dir) return std::nullopt;
    QStringList names;
    errno = 0;
    while (const dirent* e = ::readdir(dir.get())) {
        const QByteArray n(e->d_name);
        if (n == "." || n == "..") continue;
        names.append(QString::fromUtf8(n));
    }
    if (errno != 0) return std::nullopt;
    return names;
}

namespace {
std::optional<struct stat> lstatOf(const QString& path) {
    struct stat st {};
    if (::lstat(path.toUtf8().constData(), &st) != 0) return std::nullopt;
    return st;
}
}  // namespace

std::optional<Kind> kind(const QString& path) {
    const auto st = lstatOf(path);
    if (!st) return std::nullopt;
    if (S_ISDIR(st->st_mode)) return Kind::directory;
    if (S_ISREG(st->st_mode)) return Kind::file;
    if (S_ISLNK(st->st_mode)) return Kind::symlink;
    return Kind::other;
}

bool isFolder(const QString& path) { return kind(path) == Kind::directory; }

std::optional<int64_t> mtimeNs(const QString& path) {
    const auto st = lstatOf(path);
    if (!st) return std::nullopt;
    return static_cast<int64_t>(st->st_mtim.tv_sec) * 1'000'000'000 + st->st_mtim.tv_nsec;
}

}  // namespace FolderListing
