/*
 * Finds a drive's present mount path by its identity: each candidate folder must pass the mount
 * filter and then report the wanted uuid, with the remembered path tried before a scan of the
 * volume roots.
 */
#include "VeskarCore/Browse/MountLookup.h"

#include "Platform/Folders.h"
#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/ReadOnlyFile.h"

#include <QDir>
#include <exception>

namespace Browse {

namespace {

bool carries(const QString& path, const QString& uuid) {
    // The filter comes first, so a volume it rejects is not read for its facts.
    if (path.isEmpty() || !Mounts::allow(path)) return false;
    try {
        return ReadOnlyFile::volumeInfo(path).uuid == uuid;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::optional<QString> currentMount(const DriveRecord& record) {
    if (carries(record.lastMount, record.uuid)) return record.lastMount;
    for (const QString& root : Platform::volumeRoots()) {
        const QDir dir(root);
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            const QString path = dir.filePath(name);
            if (carries(path, record.uuid)) return path;
        }
    }
    return std::nullopt;
}

}  // namespace Browse
