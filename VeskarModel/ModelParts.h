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

// What the app model hands to the subsystems that are not part of it yet: the
// backup runner (told of each card copy, its saved queue read at start-up and
// pumped after each refresh, and whether a backup runs), the downloads watch
// and the switch that turns checks off. AppModel forwards each call here (Forwarded.cpp and the copy, start-up,
// refresh and update-notes sources); this default does nothing and answers
// empty: no backup runs, no download is watched, checks are on.
//
// Tests install a subclass that records the calls (tests/VeskarModel). When one
// of these subsystems joins the model, AppModel gives the member its real body
// and the member leaves this class and the recorder.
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

    // What the quiet-update policy uses of the backup runner: a backup runs or
    // shows its progress.
    virtual bool backingUp();
};
