#include "VeskarCore/Catalog/AppStorage.h"

#include "Platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace AppStorage {

StorageError::StorageError(Kind kind, QString path, int errorNumber, QString description)
    : kind_(kind), path_(std::move(path)), errorNumber_(errorNumber), description_(std::move(description)),
      utf8_(description_.toStdString()) {}

namespace {

bool isFolder(const QString& path) { return QFileInfo(path).isDir(); }

// One folder, no intermediate folders; an existing folder is left alone.
void makeFolder(const QString& path, mode_t mode) {
    if (isFolder(path)) return;
    if (::mkdir(QFile::encodeName(path).constData(), mode) != 0) {
        const int err = errno;
        throw StorageError(
            StorageError::Kind::cannotCreate, path, err,
            QStringLiteral("can't create the folder %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err))));
    }
}

// The per-user data folder and any missing folder above it, each private to the
// user as the base-directory rules ask for folders an application creates.
void makeBaseFolders(const QString& base) {
    const QStringList parts = base.split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += u'/' + part;
        if (QFileInfo::exists(path) && isFolder(path)) continue;
        makeFolder(path, 0700);
    }
}

}  // namespace

QString directory() { return QDir::cleanPath(Platform::applicationSupportFolder()); }
QString typedDirectory() {
    const QString folder = directory();
    const QString home = Platform::homeFolder();
    if (home != u"/" && folder.startsWith(home + u'/')) return u'~' + folder.mid(home.size());
    return folder;
}

QString defaultCatalogPath() { return directory() + QStringLiteral("/catalog.sqlite"); }
QString testCatalogPath() { return directory() + QStringLiteral("/catalog-test.sqlite"); }
QString testHome() { return directory() + QStringLiteral("/test-home"); }

void ensureDirectory() {
    const QString folder = directory();
    const QString base = QDir::cleanPath(Platform::dataHome());
    const QFileInfo info(folder);
    // A wrongly built path must never lead to folders made in odd places.
    if (QDir::cleanPath(info.path()) != base || info.fileName() != QStringLiteral("veskar")) {
        qFatal("AppStorage refused to create %s", qUtf8Printable(folder));
    }
    makeBaseFolders(base);
    makeFolder(folder, 0777);
}

void ensureTestHome() {
    ensureDirectory();
    const QString home = QDir::cleanPath(testHome());
    if (QDir::cleanPath(QFileInfo(home).path()) != directory()) {
        qFatal("AppStorage refused %s", qUtf8Printable(home));
    }
    for (const QString& path : {home, home + QStringLiteral("/Pictures"), home + QStringLiteral("/Desktop")}) {
        makeFolder(path, 0777);
    }
}

}  // namespace AppStorage
