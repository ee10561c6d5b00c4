// Web copies of pictures in share-cache: kept under the fingerprint of their
// bytes, so a send holds their paths rather than their bytes.
#include "WendleCore/Share/WebFingerprint.h"
#include "WendleCore/Store/Storage.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace wendle {

namespace {

// A name of the form a kept web picture has: 64 lower-case hexadecimal digits and ".jpg".
bool webPictureName(const QString& name) {
    return name.endsWith(QStringLiteral(".jpg")) && WebFingerprint::fromText(QStringView(name).chopped(4)).has_value();
}

// Whether the folder's file of that name holds exactly these bytes.
bool holds(int folder, const QByteArray& name, const QByteArray& bytes) {
    const SafeFiles::Opened file = SafeFiles::openForReading(folder, name.constData());
    if (!file.fd.ok()) return false;
    QByteArray read;
    read.reserve(bytes.size());
    return SafeFiles::readAll(file.fd.get(), read) == 0 && read == bytes;
}

}  // namespace

QString Storage::keepWebPicture(const QString& name, const QByteArray& bytes) {
    if (!webPictureName(name)) throw Problem(Problem::Kind::outsideFolder, name);
    const QString folderPath = checkInside(shareCacheFolder());
    const SafeFiles::Fd folder = openFolder(folderPath, true);
    const QString path = checkInside(folderPath + u'/' + name);
    struct stat st {};
    const QByteArray fileName = QFile::encodeName(name);
    // Named only once whole: a file of that name holds these very bytes. One
    // that does not (cut short or changed in place behind the store's back)
    // is made anew.
    if (::fstatat(folder.get(), fileName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISREG(st.st_mode) && st.st_size == bytes.size() && holds(folder.get(), fileName, bytes)) return path;
        if (::unlinkat(folder.get(), fileName.constData(), 0) != 0 && errno != ENOENT)
            throw std::system_error(errno, std::generic_category(), path.toStdString());
    }
    try {
        writeNew(path, bytes);
    } catch (const std::system_error& e) {
        if (e.code().value() != EEXIST) throw;  // another send kept it meanwhile
    }
    return path;
}

}  // namespace wendle
