#include "VeskarCore/Media/CardFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace CardFiles {

std::optional<QByteArray> readSmall(const QString& path, int64_t limit) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() > limit) return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.read(limit);
}

std::optional<QStringList> list(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) return std::nullopt;
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QString text(const QByteArray& bytes) {
    QStringDecoder decode(QStringDecoder::Utf8);
    return decode(bytes);
}

}  // namespace CardFiles
