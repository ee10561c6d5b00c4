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

}  // namespace FolderListing
