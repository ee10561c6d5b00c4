#pragma once
#include "Common/SafeFiles.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// A volume held open by its top folder while it is walked. Each folder below
// is opened beneath the top by its path from there, never through a symbolic
// link nor onto another volume (openat2 with RESOLVE_BENEATH,
// RESOLVE_NO_SYMLINKS and RESOLVE_NO_XDEV), whatever was swapped in along the
// path after the walk looked at it, and its entries' facts are taken through
// it. Only the top stays open: a folder below is open only while it is read,
// so a walk of any depth holds two or three descriptors. While it lives it
// holds the volume in the open-file register (a VolumeHold), so an eject waits
// for it to be let go: the walk ends at its work's stop, which an eject asks
// for, or once the volume is being let go, and heeds either within a folder
// of many entries too. Where openat2 cannot
// be had (a kernel without it, ENOSYS; a sandbox that filters it out, EPERM)
// folders are opened one name at a time from the top instead, never through a
// link nor onto another mount, as a note in the log says. Used by one
// thread at a time.
class HeldVolume {
public:
    // One folder read.
    struct Folder {
        QStringList names;    // as ReadOnlyFile::list gives them
        QStringList notText;  // names whose bytes are not UTF-8, as decoded
        // The facts of each of `names` that was asked for; nothing for the
        // others, and nothing where a path made of the mount point, the folder
        // and the name is longer than the system takes, as for ReadOnlyFile::info.
        std::vector<std::optional<ReadOnlyFile::Info>> facts;
    };
    // Opens the folder `rel` beneath the folder open as `top`: a descriptor, or
    // -1 with errno set. The system's openat2 unless a test puts a stand-in.
    using Opener = std::function<int(int top, const char* rel)>;

    // Throws ReadOnlyFile::ReadError::cannotOpen(mountPoint, errno), and
    // volumeLeaving(mountPoint) while the volume is let go; a symbolic link
    // given as the mount point is followed.
    explicit HeldVolume(const QString& mountPoint, Opener opener = {});

    // The folder `rel` (relative to the mount point, empty for the top) with the
    // facts of the names `wanted` picks. Throws cannotOpen(path, errno) when the
    // folder cannot be opened or listed: a symbolic link or another volume in
    // its place (ELOOP, EXDEV) included; WorkContext::Stopped once `work` is
    // asked to stop while the facts are taken, and volumeLeaving(path) once the
    // volume is being let go.
    Folder read(const QString& rel, const std::function<bool(const QString& name)>& wanted,
                const WorkContext& work) const;

private:
    // Throws volumeLeaving(path) while the volume is being let go.
    void throwIfLetGo(const QString& path) const;
    SafeFiles::Fd openBelow(const QString& rel) const;
    // As openat2 would: one name at a time from the top, never through a
    // symbolic link (O_NOFOLLOW) nor onto another mount.
    SafeFiles::Fd openStepwise(const QByteArray& rel) const;

    QString mountPoint_;
    ReadOnlyFile::VolumeHold hold_;
    SafeFiles::Fd top_;
    Opener opener_;
    mutable bool stepwise_ = false;  // openat2 cannot be had here
};
