#include "VeskarCore/Checks/CopyOnDisk.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

namespace CopyOnDisk {

bool asCatalogued(const QString& mount, const FileRecord& copy) {
    const auto info = ReadOnlyFile::info(mount + u'/' + copy.path);
    return info && info->kind == ReadOnlyFile::Info::Kind::file && info->size == copy.size &&
           info->mtimeNs == copy.mtimeNs && (!copy.ctimeNs || !info->ctimeNs || *copy.ctimeNs == info->ctimeNs);
}

}  // namespace CopyOnDisk
