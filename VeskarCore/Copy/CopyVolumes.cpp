// Stand-in until the read-only layer gives volume facts: a volume top is a
// folder on another device than its parent; its device number stands for the uuid.
#include "VeskarCore/Copy/CopyVolumes.h"
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/statvfs.h>
namespace VerifiedCopy::Volumes {
std::optional<Facts> at(const QString& path) {
    struct stat a {}, b {};
    const QByteArray p = QFile::encodeName(path);
    if (::stat(p.constData(), &a) != 0) return std::nullopt;
    const QByteArray parent = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::stat(parent.constData(), &b) != 0 || (a.st_dev == b.st_dev && path != "/")) return std::nullopt;
    struct statvfs v {};
    if (::statvfs(p.constData(), &v) != 0) return std::nullopt;
    return Facts{path, QString::number(a.st_dev, 16), static_cast<int64_t>(v.f_bavail) * static_cast<int64_t>(v.f_frsize), "stub"};
}
}  // namespace VerifiedCopy::Volumes
