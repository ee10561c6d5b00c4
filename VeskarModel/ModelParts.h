#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Media/CameraClock.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarModel/AppModelRecords.h"

#include <QFuture>
#include <QString>
#include <optional>
#include <vector>

// The members of AppModel that features still to be built own: handling of
// volumes and roles, the card checks and copies, backups, sorting downloads
// and the switch that turns checks off, and the observers of fields whose
// Parts come later. AppModel declares each of them and forwards the call here
// (VeskarModel/Forwarded.cpp); this default does nothing and answers empty:
// no volume is handled, every check ends at once, checks are on.
//
// Tests install a subclass that records the calls (tests/VeskarModel). A
// feature that builds one of these members gives AppModel the real body in its
// own source file and removes the member from here and from the recorder.
class ModelParts {
public:
    virtual ~ModelParts() = default;


    // What a card copy hands on to: the backup runner.
    virtual void cardCopied(const QString& card, const VerifiedCopy::Plan& plan, const VerifiedCopy::Report& report);

    // The backup runner: read the saved queue (once, at start-up), and start
    // queued backups whose drives are plugged in.
    virtual void loadBackupJobs();
    virtual void pumpBackups();

    // Starts watching the downloads folder.
    virtual void startDownloadsWatch();

    // Checks are switched off.
    virtual bool asleep();

    // The main window's requests.
    virtual void openSort();
    // What the quiet-update policy uses of the backup runner: a backup runs or
    // shows its progress.
    virtual bool backingUp();
};
