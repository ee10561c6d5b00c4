// Why a scan gave up, in the words the user reads.
#include "VeskarCore/Drives/DriveScanner.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

#include <cerrno>

// The member utf8_ is built from the member description_, since the parameter has been moved from
// by then. This needs description_ to be declared before utf8_ in the class, because members are
// initialised in declaration order.
DriveScanner::ScanError::ScanError(Kind k, QString folder, QString drive, int32_t errorNumber, QString description)
    : kind_(k), folder_(std::move(folder)), drive_(std::move(drive)), errorNumber_(errorNumber),
      description_(std::move(description)), utf8_(description_.toStdString()) {}

namespace {

// The program that checks and repairs a file system of this type.
QString repairProgram(const QString& fileSystem) {
    const QString type = fileSystem.toLower();
    // Matched anywhere in the name, so "fuse.exfat" gives fsck.exfat too. The FAT test below
    // compares whole names and would not catch it.
    if (type.contains(QStringLiteral("exfat"))) return QStringLiteral("fsck.exfat");
    if (type == QStringLiteral("vfat") || type == QStringLiteral("msdos") || type == QStringLiteral("fat"))
        return QStringLiteral("fsck.vfat");
    // The type becomes part of the command: "ext4" gives "fsck.ext4".
    if (type.startsWith(QStringLiteral("ext"))) return QStringLiteral("fsck.") + type;
    if (type.contains(QStringLiteral("ntfs"))) return QStringLiteral("ntfsfix");
    if (type == QStringLiteral("xfs")) return QStringLiteral("xfs_repair");
    if (type == QStringLiteral("btrfs")) return QStringLiteral("btrfs check");
    // An empty or unlisted type ends here, with the general front end.
    return QStringLiteral("fsck");
}

// Errors a damaged file system gives when a folder of it is read.
bool tellsOfDamage(int32_t errorNumber) { return errorNumber == EIO || errorNumber == EUCLEAN || errorNumber == EBADMSG; }

}  // namespace

// The text opens with the drive's name and no space before it, so a caller that appends it adds
// the space.
QString DriveScanner::ScanError::repairAdvice(const QString& drive, const QString& fileSystem) {
    return drive + QStringLiteral(
                       "'s file system looks damaged (as a drive unplugged or without power while it was written can "
                       "be), and needs a repair before Veskar can read it: check and repair it with your desktop's disk "
                       "utility (in Disks: Check Filesystem, then Repair Filesystem), or with ") +
           drive + QStringLiteral(" unmounted, run \u201csudo ") + repairProgram(fileSystem) +
           QStringLiteral(" <its device>\u201d. Then plug it in again.");
}

DriveScanner::ScanError DriveScanner::ScanError::cannotList(const QString& folder, const QString& drive,
                                                            int32_t errorNumber, const QString& fileSystem) {
    // With folder "DCIM" and drive "CARD" this reads "Couldn't read the folder DCIM on CARD"; an
    // empty folder gives "Couldn't read the folder at the top of CARD".
    QString text = QStringLiteral("Couldn't read the folder ") +
                   (folder.isEmpty() ? QStringLiteral("at the top of") : folder + QStringLiteral(" on")) + " " +
                   drive;
    // Zero means there is no system error to quote: the brackets are left out, and the damage test
    // below fails as well.
    if (errorNumber != 0) text += QStringLiteral(" (") + ReadOnlyFile::systemErrorText(errorNumber) + ")";
    text += u'.';
    if (tellsOfDamage(errorNumber)) text += u' ' + repairAdvice(drive, fileSystem);
    text += QStringLiteral(" Nothing was changed in what Veskar remembers about ") + drive + ".";
    return ScanError(Kind::cannotList, folder, drive, errorNumber, text);
}

DriveScanner::ScanError DriveScanner::ScanError::driveGone(const QString& drive) {
    return ScanError(Kind::driveGone, {}, drive, 0,
                     drive + QStringLiteral(" went away while Veskar was reading it. Nothing was changed in what "
                                            "Veskar remembers about it."));
}

// Has the same kind as driveGone, so code that goes by the kind treats both alike. Only the text
// differs: it makes no promise that nothing was changed.
DriveScanner::ScanError DriveScanner::ScanError::driveGoneAfterWrites(const QString& drive) {
    return ScanError(Kind::driveGone, {}, drive, 0, drive + QStringLiteral(" went away while Veskar was reading it."));
}

// Being a ScanError, this is also caught by a handler for ScanError; a handler of its own has to
// come first.
DriveScanner::Cancelled::Cancelled(const QString& drive)
    : ScanError(Kind::removed, {}, drive, 0,
                QStringLiteral("The drive was removed from Veskar while it was being scanned; nothing was written.")) {}
