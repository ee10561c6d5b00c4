#pragma once
#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QString>
#include <functional>
#include <optional>

class Catalog;

// The one engine behind every copy: card to working drive, a folder on this
// computer into a project's Assets folder, working drive to a backup drive.
//
// What a copy promises: a file gets its final name only when the bytes under
// that name were made durable on the target, read back from the target and
// found to have the fingerprint of the bytes read from the source; nothing is
// ever overwritten; and no hidden temporary file is left behind that the
// report does not name.
//
// One file goes through these states, in this order only:
//
//   1. temporary   The bytes are being written into a temporary file in the
//                  destination folder, and fingerprinted on the way. The file is
//                  unnamed (O_TMPFILE) where the file system allows it, else
//                  ".<name>.veskar-copy" under an exclusive lock. Holds: the
//                  final name did not exist when the copy began; no other copy,
//                  in this process or another, writes, removes or renames this
//                  file; the folder was opened once, on the target's device.
//   2. durable     Every byte written was synced to the device (fsync) and the
//                  source's modification time was set. Holds: the source's
//                  fingerprint is known; what the device holds is not yet proven.
//   3. read back   The file was read from the device (not from memory where the
//                  file system allows it; the report says how it was read) and
//                  its fingerprint equals the source's. Holds: the device holds
//                  the source's bytes, in the very file that will be named.
//   4. named       The verified file was given its final name by a call that
//                  never replaces an existing file (linkat of the unnamed file,
//                  or an exclusive rename of the hidden one), and its folder was
//                  synced. Only now is the item "copied".
//
// A failure in states 1 to 3 removes the temporary file (an unnamed one simply
// vanishes); a hidden file not proven gone is a leftover in the report, and the
// next scan of the drive removes it once no live copy holds it. The steps live
// behind the private headers in Private/; Private/Seam.h is the one place where
// the copy meets the system, and where tests put faults in its way.
namespace VerifiedCopy {

// Carries out a plan, checking it first against the catalog and the mounted
// volumes; never throws. `work` is told the plan's files and bytes (a file is
// done once the copy moves on from it), naming the file being copied; a stop
// request stops the copy before its next step, and the report says it was
// stopped. The copy's own threads read with the context's settings.
Report run(const Plan& plan, bool userConfirmed, bool skipClashes, Catalog& catalog, const WorkContext& work);

// Records the verified copies of a finished run in the catalog: the new files
// of the target with their fingerprints, its new folders, and the source
// files' fingerprints where they had none. Never fails; catalog errors are absorbed.
void catalogueCopies(const Report& report, const QString& workingUUID, const QString& workingMount, Catalog& catalog,
                     const std::optional<QString>& cardUUID);
// Only the fingerprints: the target's rows that still describe the copies,
// and the source rows without one.
void recordFingerprints(const Report& report, const QString& workingUUID, const QString& workingMount, Catalog& catalog,
                        const std::optional<QString>& cardUUID);

// The files of a finished run whose source changed since it was read, or
// whose copy changed on the target since it got its name (bytes written over,
// even with the size and times put back): the bytes read are no longer the
// source's, or the target's are no longer those compared with them. Each
// one's outcome becomes a failure saying so, before the run is catalogued. A
// file that cannot be looked at (its drive gone) is left as it is.
void failChangedSince(Report& report, const Plan& plan);

// The lines that tell the user what a run did.
QStringList summary(const Report& report, const Plan& plan);
// The summary line naming the copies that may have been checked against memory
// rather than read back from `target`; none when every copy was read back.
std::optional<QString> fromMemoryLine(const Report& report, const QString& target);

}  // namespace VerifiedCopy
