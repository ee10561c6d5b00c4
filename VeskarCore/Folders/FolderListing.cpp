/*
 * Turns a failed directory read into an empty optional and a log line, so callers test a value
 * instead of catching ReadError, and checks a nested path one component at a time, stopping at the
 * first that is not a real folder.
 */
#include "VeskarCore/Folders/FolderListing.h"

#include "Common/Log.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/FoldersLog.h"

namespace FolderListing {

std::optional<QStringList> list(const QString& folder) {
    try {
        return ReadOnlyFile::list(folder);
    } catch (const ReadOnlyFile::ReadError&) {
        Log::missed(foldersLog(), QStringLiteral("listing ") + folder);
        return std::nullopt;
    }
}

bool isFolder(const QString& path) {
    const auto info = ReadOnlyFile::info(path);
    return info && info->kind == ReadOnlyFile::Info::Kind::directory;
}

std::optional<qsizetype> reachedDepth(const QString& top, const QStringList& parts) {
    if (!isFolder(top)) return std::nullopt;
    QString reached = top;
    qsizetype depth = 0;
    for (const QString& part : parts) {
        // Tested before the part is joined on: with ".." `next` would name a real folder above
        // `reached` and pass isFolder.
        if (part.isEmpty() || part == u"." || part == u".." || part.contains(u'/')) break;
        const QString next = reached + u'/' + part;
        if (!isFolder(next)) break;
        reached = next;
        ++depth;
    }
    return depth;
}

}  // namespace FolderListing
