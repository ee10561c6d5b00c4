#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Status/CardVerdict.h"
#include "VeskarModel/Cards/CardGroupFacts.h"
#include "VeskarModel/Cards/CardPart.h"
#include "VeskarModel/Hooks.h"
#include "VeskarModel/ModelMessage.h"
#include "VeskarModel/StopFlags.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class CardSessions;
class CopyOutcomes;
class CopyTargets;
class CopyTurns;
class DriveList;
class Popover;
class ShootForms;
class SideBySideWindows;
class VolumeFacts;

// What a card's work needs of the rest of the program, and nothing more: the
// catalog for use off the GUI thread, the pools, the clock and the hooks; the
// cards' sessions and the drives as the latest reads found them; the copy
// targets and the drives' copy turns; the model's own steps a check or a copy
// hands on to (planning, the backup check); and what the user is shown: the
// objects that own the shoot forms, the folder question and the windows side
// by side, the popover, and the messages. The model implements it; the card's
// work reaches the program only through it.
//
// Everything here is called on the GUI thread; what a work off it may use is
// what it captured: the catalog, never this object.
class CardServices {
public:
    using Task = Tasks::Task;

    // ---- Where the work runs ----
    // The object a card's steps land on: they run on its thread, and none once it is gone.
    virtual QObject* landing() = 0;
    virtual Catalog& catalog() const = 0;
    // The checks' and settling's pool, and the copies' (a thread each for a whole copy).
    virtual QThreadPool& checkPool() = 0;
    virtual QThreadPool& copyPool() = 0;
    virtual Date now() const = 0;
    // The wait before each copied and each settled file (none: 0).
    virtual std::function<double(int file)> copyPace() const = 0;
    // Told on the planning thread once a card's copy plan is made (none: nothing).
    virtual std::function<void(const QString& card)> cardPlanned() const = 0;
    // Told off the GUI thread as a card's quiet check starts (none: nothing).
    virtual std::function<void(const QString& card)> quietCheckStarts() const = 0;
    virtual double settlePace() const = 0;
    virtual ModelHooks& hooks() = 0;
    virtual StopFlags& stopFlags() = 0;
    // Checks are switched off.
    virtual bool asleep() const = 0;
    // Camera XML companions are copied with their clips, as the settings keep it.
    virtual bool copiesXML() const = 0;
    // Runs a job as a tracked task (the model's idle waits for it).
    virtual Task trackJob(std::function<Task()> job) = 0;
    // Writes settings off the GUI thread, after the writes asked for before.
    virtual Task writeSettingsLater(std::function<void(Catalog&)> write) = 0;
    // Adds a job to the drives' chain, after every job added before it.
    virtual Task addToChain(std::function<Task()> work, const std::optional<QString>& stopKey = std::nullopt) = 0;

    // ---- The cards ----
    virtual CardSessions& cardSessions() = 0;
    // Tells the card's listeners what of it changed.
    virtual void cardChanged(const QString& card, CardPart part) = 0;
    virtual QString nameForMessages(const QString& drive) const = 0;

    // ---- The drives as the latest reads found them ----
    virtual bool isTwin(const QString& id) const = 0;
    // Where the volume is mounted; none while it is not.
    virtual std::optional<QString> mountOf(const QString& id) const = 0;
    // The catalogued drives and the lists of them (the working drives, those plugged in, …).
    virtual const DriveList& driveList() const = 0;
    // The line of a drive's or card's work under way (none: it goes).
    virtual void setBusy(const QString& drive, const std::optional<QString>& text) = 0;
    // Reads the drives and mounts again off the GUI thread; `then` runs once they landed.
    virtual Task refreshOffThread(std::function<void()> then = {}) = 0;
    // A card's settle job ended and no other runs: the drive changes held back meanwhile are looked at.
    virtual void settlingEnded() = 0;

    // ---- Where a card goes ----
    // The working drive a card is copied to and checked against, and the user's last pick.
    virtual CopyTargets& copyTargets() = 0;
    // Where the volumes' free space is read, shared with the work off the GUI thread.
    virtual std::shared_ptr<const VolumeFacts> sharedVolumeFacts() const = 0;
    // Each drive's copy turn, the copies writing to it, and the copy asks in their order.
    virtual CopyTurns& copyTurns() = 0;
    // Ends once no let-go of the drive or card is under way (an eject: it
    // stayed and was taken back, or it went and was cleaned up after).
    virtual Task letGoOver(const QString& id) const = 0;

    // ---- The model's steps a check hands on to ----
    virtual QFuture<Check1Result> previewOffThread(const QString& card) = 0;
    virtual CardGroupFacts groupFactsNow() const = 0;
    virtual QFuture<Check1Result> finishGroupsOffThread(Check1Result result) = 0;
    virtual QFuture<bool> startSettling(const QString& card) = 0;
    virtual Task checkCard(const QString& card, bool quietly) = 0;
    // Lists the plugged-in card into the catalog again, then checks it; what
    // was checked from its earlier listing no longer lands. Quietly (after its
    // copy): the busy line is left as the copy shows it, and a failure is told
    // as the card not checked again, the copy standing. Done at once when it
    // is not plugged in.
    virtual Task readCardAgain(const QString& card, bool quietly) = 0;
    virtual Task refreshCardCheck(const QString& card) = 0;

    // ---- What follows a copy ----
    // The copies are handed to the backups, with the card's check the copy was planned from.
    virtual void cardCopied(const QString& card, const Check1Result& check, const VerifiedCopy::Plan& plan,
                            const VerifiedCopy::Report& report) = 0;
    virtual void requestCheck2() = 0;
    virtual void rescanAfterCopies(const QString& drive) = 0;

    // ---- What the user is shown ----
    // The menu-bar popover: the card it is about, and bringing it up about a card now or once the set-up window lets it.
    virtual Popover& popover() = 0;
    // The drive or card the main window shows.
    virtual void setSelection(std::optional<QString> value) = 0;
    // The clashes a copy asks about, the copy results showing, and the offer
    // to stop counting a kind of the card's files.
    virtual CopyOutcomes& copyOutcomes() = 0;
    virtual void setMessage(ModelMessage message) = 0;
    // A step failed: the error is logged once with its kind, and the message shown.
    virtual void tellFailure(const std::exception_ptr& error, const QString& doing, ModelMessage message) = 0;
    // The new-project and add-to-project forms, and the offer to make the folders the card goes to.
    virtual ShootForms& shootForms() = 0;
    // The folder question (where the groups go), a drive's held folder layout
    // and the file-manager windows side by side.
    virtual SideBySideWindows& sideBySide() = 0;

protected:
    CardServices() = default;
    ~CardServices() = default;
    CardServices(const CardServices&) = delete;
    CardServices& operator=(const CardServices&) = delete;
};
