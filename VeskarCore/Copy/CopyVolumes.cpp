#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Private/Log.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

namespace VerifiedCopy::Volumes {

std::optional<Facts> at(const QString& mount) {
    try {
        const ReadOnlyFile::VolumeInfo v = ReadOnlyFile::volumeInfo(mount);
        return Facts{v.mountPoint, v.uuid, v.free, v.fileSystem};
    } catch (const std::exception& e) {
        passedOver("reading the volume facts of", mount, e);
        return std::nullopt;
    }
}

}  // namespace VerifiedCopy::Volumes
