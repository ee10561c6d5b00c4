/*
 * Turns read errors from card files into a log entry and an empty result, so callers can carry on
 * with other sources. Other exceptions pass through.
 */
#include "VeskarCore/Media/CardFiles.h"

#include "Common/Log.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/MediaLog.h"
#include "VeskarCore/Media/MediaReading.h"

#include <QStringDecoder>

namespace CardFiles {

std::optional<QByteArray> readSmall(const QString& path, int64_t limit) {
    try {
        return ReadOnlyFile::readSmall(path, limit);
    } catch (const ReadOnlyFile::ReadError&) {
        Log::missed(mediaLog(), QStringLiteral("reading ") + path);
        return std::nullopt;
    }
}

// An empty list means an empty folder; nothing means the listing failed.
std::optional<QStringList> list(const QString& folder) {
    try {
        return ReadOnlyFile::list(folder);
    } catch (const ReadOnlyFile::ReadError&) {
        Log::missed(mediaLog(), QStringLiteral("listing ") + folder);
        return std::nullopt;
    }
}

QString text(const QByteArray& bytes) {
    // The decoder keeps state, so each text gets its own.
    QStringDecoder decode(QStringDecoder::Utf8);
    return decode(bytes);
}

// A value exactly at the limit is kept.
std::optional<QString> fact(const QString& value) {
    if (value.size() > MediaReading::longestText) return std::nullopt;
    return value;
}

}  // namespace CardFiles
