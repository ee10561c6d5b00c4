#pragma once
#include "VeskarCore/Catalog/Records.h"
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

    // Reads a plugged-in card or working drive again (a job of the chain); a card is then checked.
    // Quietly: a read the model starts on its own, as after destinations were remembered.
    virtual QFuture<void> rescanDrive(const QString& drive, const QString& mountPoint, bool working,
                                      bool quietly = false);

    // The full card check of one card; the future ends with the check (it may
    // carry the check's error).
    virtual QFuture<void> checkCard(const QString& card, bool quietly);
    // Drops what the model knows of a card's check once the card has left.
    virtual void forgetCardCheck(const QString& card);
    // Starts a plugged-in card's settle job when its targets call for one.
    virtual void startSettling(const QString& card);
    // Runs a card's check again quietly against its targets now.
    virtual QFuture<void> refreshCardCheck(const QString& card);
    // A watched drive's files changed (on the model's thread).
    virtual void watchEventArrived(const QString& drive);
    // Makes a card's copy plan again for the targets plugged in now.
    virtual void refreshCopyPlan(const QString& card);
    // Sets a card result's folders-on-this-computer names and its only-there flag.
    virtual void fillMacFolderFacts(Check1Result& result);

    // The backup runner: read the saved queue (once, at start-up), and start
    // queued backups whose drives are plugged in.
    virtual void loadBackupJobs();
    virtual void pumpBackups();

    // Starts watching the downloads folder.
    virtual void startDownloadsWatch();

    // Checks are switched off.
    virtual bool asleep();

    // The main window's requests.
    virtual void dontCount(const QString& ext);
    virtual void openSort();
    // What filing a card's groups and the quiet-update policy use of the copy
    // flow and the backup runner.
    // Remembers `folder` as where the card's groups go on its copy target.
    virtual void rememberDestination(const QString& folder, const QString& card,
                                     const std::vector<Check1Result::Group>& groups);
    // A card copy or the downloads sort copy runs.
    virtual bool copyRunning();
    // A backup runs or shows its progress.
    virtual bool backingUp();
};
