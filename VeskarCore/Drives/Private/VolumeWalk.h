#pragma once
// Private to the drive scanner: one walk of a mounted volume.

#include "VeskarCore/Files/HeldVolume.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace DriveScanning {

// What one walk of the volume found.
struct VolumeWalk {
    QString mountPoint;
    QString uuid;
    QString volumeName;
    bool card = false;
    QStringList folders;
    std::vector<std::pair<QString, ReadOnlyFile::Info>> files;
    QStringList skipped;
    QSet<QString> unreadableFolders;
    const WorkContext& work;
    bool findLeftovers = false;  // the copy's hidden temporary files, on working and backup drives
    QString fileSystem;          // for the repair a damaged one needs
    QStringList leftovers;
    QSet<QString> namesNotText;  // entries whose names are not UTF-8, as decoded: no path reaches them (also skipped)
    std::optional<HeldVolume> volume;  // held open while the walk runs
    // Told each folder once it is read (the top first, as ""), the volume held: tests hold a walk there.
    std::function<void(const QString& rel)> folderRead;
    HeldVolume::Opener opener;  // opens the folders below the top; none: the system's openat2

    // Lists the folder `rel` (relative to the mount point) and everything below it.
    void folder(const QString& rel);

private:
    void walkFolder(const QString& rel);
};

}  // namespace DriveScanning
