#include "VeskarCore/Folders/FolderListing.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

namespace FolderListing {

std::optional<QStringList> list(const QString& folder) {
    try {
        return ReadOnlyFile::list(folder);
    } catch (const ReadOnlyFile::ReadError&) {
        return std::nullopt;
    }
}

bool isFolder(const QString& path) {
    const auto info = ReadOnlyFile::info(path);
    return info && info->kind == ReadOnlyFile::Info::Kind::directory;
}

}  // namespace FolderListing
