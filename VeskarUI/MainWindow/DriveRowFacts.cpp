/*
 * Turns the model's state for one drive into the plain values its row shows, read afresh at each
 * call with nothing kept in between.
 */
#include "VeskarUI/MainWindow/DriveRowFacts.h"
#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarUI/Backups/BackupRing.h"

DriveRowFacts driveRowFacts(AppModel& model, const DriveRecord& drive) {
    DriveRowFacts f;
    const bool plugged = model.driveList().isMounted(drive);
    // Plugged in beside a clone of it: not dimmed as if unplugged.
    const bool there = plugged || model.driveList().pluggedAsTwin(drive.uuid);
    const bool busy = pluggedValue(model.plugged(drive.uuid), &DriveSession::busy);
    f.name = DriveList::shownNameOpening(drive);
    f.symbol = drive.isComputerFolder()                 ? QStringLiteral("laptopcomputer")
               : drive.role == DriveRole::card ? QStringLiteral("sdcard")
                                               : QStringLiteral("externaldrive");
    // A card isn't dimmed, and neither is a drive whose twin is plugged in. Eject, further down,
    // asks for the drive itself.
    f.dimmed = !there && drive.role != DriveRole::card;
    f.notReadYet = drive.role == DriveRole::backup && !drive.wasRead() && !busy;
    // The running backup's ring goes first.
    if (model.backupRunner().isRunning(drive.uuid)) {
        f.indicator = DriveRowFacts::Indicator::backup;
        f.backupDone = BackupRing::fraction(model.backupRunner(), drive.uuid);
    } else if (busy) {
        f.indicator = DriveRowFacts::Indicator::busy;
    } else if (const std::optional<Status> status = model.summary().status(drive)) {
        // Asked last, so a drive that is being backed up or is busy keeps its status at grey. With
        // no status to show, the indicator stays at none.
        f.indicator = DriveRowFacts::Indicator::dot;
        f.status = *status;
    }
    f.eject = drive.role == DriveRole::backup && plugged;
    return f;
}
