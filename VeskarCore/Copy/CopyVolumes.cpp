#include "VeskarCore/Copy/CopyVolumes.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

namespace VerifiedCopy::Volumes {

std::optional<Facts> at(const QString& mount) {
    try {
        const ReadOnlyFile::VolumeInfo v = ReadOnlyFile::volumeInfo(mount);
        return Facts{v.mountPoint, v.uuid, v.free, v.fileSystem};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace VerifiedCopy::Volumes
