#pragma once
// Private to the verified copy: the temporary file of one copy, from its
// creation (state 1) until it is named (state 4) or discarded.

#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <QString>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace VerifiedCopy {

// Where the file system can keep an unnamed file (ext4, xfs, btrfs, tmpfs),
// the copy is written into one (O_TMPFILE): nothing else can reach it, a
// crash leaves nothing behind, it is read back through /proc/self/fd and gets
// its final name with linkat, which never replaces a name and names exactly
// the inode that was written and read back.
//
// Elsewhere (exFAT through FUSE) it gets the hidden name ".<name>.veskar-copy"
// (CopyLeftovers::hiddenName: shortened for a name near the longest), created
// exclusively and held under an exclusive flock for as long as this object
// lives, so no other copy or scan removes or reuses it; before it is read back
// and before it is renamed, the name must still be the inode written.
//
// Every name is looked up in the destination folder opened when the file was
// made, never again through the path.
class TempFile {
public:
    // Makes the temporary file for `item` in `dir` (the destination folder's
    // full path). Throws CopyError.
    static std::unique_ptr<TempFile> create(int index, const Item& item, const QString& dir, const Plan& plan);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool unnamed() const { return unnamed_; }
    // The descriptor the copy writes with; -1 once closed.
    int writer() const { return write_; }
    // The path to open to read the file back: /proc/self/fd/N, or the hidden name.
    QString readPath() const;
    // The hidden name's full path; empty for an unnamed file.
    QString hiddenPath() const;
    // The file's identity, which whatever reads it back must find.
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }

    // Closes the write descriptor; the file stays held. 0, or the error number.
    int closeWriter();

    // Gives the verified file its final name in its folder, never replacing a
    // file. Throws CopyError. A hidden name that could not be removed after the
    // file got its final name is returned as a leftover.
    std::optional<QString> name(const Item& item, const Plan& plan);

    // After a failure: removes the temporary file. Nothing when it is gone (an
    // unnamed file always is); else the path that may still be on the target.
    std::optional<QString> discard();

    // Removes the "._" companion of the final name when it is a small regular
    // file; errors are ignored.
    void removeCompanion(const QString& name);
    // Syncs the destination folder to the medium: 0, or the error number (logged).
    int syncFolder();
    // The change time of the file written, as it is now (once named: as its
    // name left it); absent when the file system tells none or the look fails.
    std::optional<int64_t> changeTime() const;
    // The folder at `mount` is still the top of the volume this file is on
    // (not unmounted, even lazily, nothing mounted over it: the mount the file
    // was made through, showing the file system it showed then) and the
    // volume answers.
    bool stillMountedAt(const QString& mount) const;

private:
    TempFile(int index, int dir, const QString& dirPath) : index_(index), dir_(dir), dirPath_(dirPath) {}
    // The hidden name still names the file written. False with `error` 0 when
    // it names another file; with the error number when the look failed.
    bool hiddenIsOurs(int* error) const;
    // Makes the file under its hidden name and takes its lock: a leftover of an
    // earlier copy removed first, a name made meanwhile tried again.
    void makeHidden(const Item& item, const Plan& plan);
    // The exclusive lock on the hidden file just made, which a scan or another
    // copy looking at it lets go of at once: held by someone else all along,
    // the name is busy; any other failure to take it is logged.
    void lockHidden(const Item& item, const Plan& plan);
    // A failure after the hidden file was made: the file is discarded and,
    // when it could not be proven gone, named as the error's leftover.
    CopyError abandon(CopyError error);
    // Removes the hidden name if it is still this file; the path when it may still be there.
    std::optional<QString> removeHidden();

    int index_;
    int dir_ = -1;       // the destination folder
    QString dirPath_;
    int write_ = -1;     // the write descriptor, until closeWriter
    int hold_ = -1;      // a second descriptor of the same open file: keeps it (and its lock) until the end
    bool unnamed_ = false;
    QString hidden_;     // the hidden name, for a named file
    bool named_ = false; // it has its final name: nothing to discard
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool identified_ = false;  // device_ and inode_ were read from the file made
    // The device number of the drive's top when the file was made (a file in
    // a btrfs subvolume has another one of its own).
    uint64_t topDevice_ = 0;
};

}  // namespace VerifiedCopy
