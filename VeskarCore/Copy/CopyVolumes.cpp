/*
 * Reads a mounted volume's facts and free space, and judges whether a copy fits. A failed read
 * comes back as an empty optional, not as an exception.
 */
#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Private/Log.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <cerrno>
#include <sys/statvfs.h>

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

std::optional<int64_t> freeSpace(const QString& mount, int* error) {
    struct statvfs st {};
    if (Seam::statvfs(QFile::encodeName(mount).constData(), &st) != 0) {
        *error = errno;
        return std::nullopt;
    }
    *error = 0;
    // The block count is in units of f_frsize, with f_bsize standing in when that is 0: 1000
    // blocks of 4096 make 4096000 bytes.
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize ? st.f_frsize : st.f_bsize);
}

bool tooLittleRoom(std::optional<int64_t> free, int64_t bytes) {
    // Exactly bytes plus spare still fits.
    return free && *free < bytes + spare;
}

}  // namespace VerifiedCopy::Volumes
