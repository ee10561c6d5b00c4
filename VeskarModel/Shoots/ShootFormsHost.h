#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/Cards/CardPart.h"
#include "VeskarModel/ModelMessage.h"

#include <QString>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <optional>

class CardSessions;

// What the shoot forms need of the rest of the program, and nothing more: the
// catalog for use off the GUI thread, the pool their writes run on, the clock;
// the cards' sessions (which remember where their files go) and where a card
// goes; the popover, which may show a form in place of the main window; the
// sort, which follows a project made; and what the user is shown. The model
// implements it; the forms reach the program only through it. Everything here
// is called on the GUI thread.
class ShootFormsHost {
public:
    using Task = Tasks::Task;
    using PopoverForm = ModelRecords::PopoverForm;

    // ---- Where the work runs ----
    virtual Catalog& catalog() const = 0;
    virtual QThreadPool& userPool() = 0;
    virtual Date now() const = 0;
    // Checks are switched off: nothing is made.
    virtual bool asleep() const = 0;
    // Runs a job as a tracked task (the model's idle waits for it).
    virtual Task trackJob(std::function<Task()> job) = 0;

    // ---- The cards and their drives ----
    virtual CardSessions& cardSessions() = 0;
    // Tells the card's listeners what of it changed.
    virtual void cardChanged(const QString& card, CardPart part) = 0;
    // The working drive the card goes to, and where a drive is mounted (none: it is not).
    virtual std::optional<DriveRecord> target(const std::optional<QString>& card) const = 0;
    virtual std::optional<QString> mountOf(const QString& id) const = 0;
    // A quiet read of a plugged-in working drive, queued on the drives' chain.
    virtual void readQuietly(const QString& drive, const QString& mountPoint) = 0;

    // ---- What the user is shown ----
    // Shows `form` in the popover when the popover shows or holds a form, and
    // says whether it did (false: the main window shows it).
    virtual bool formInPopover(const PopoverForm& form) = 0;
    // The popover's form goes (given a kind: only a form of that kind).
    virtual void closePopoverForm(std::optional<PopoverForm::Kind> only) = 0;
    // A project was made or added to on the drive: the sort offers it first.
    virtual void followShoot(const QString& shoot, const QString& drive) = 0;
    virtual void setMessage(ModelMessage message) = 0;
    // A step failed: the error is logged once with its kind, and the message shown.
    virtual void tellFailure(const std::exception_ptr& error, const QString& doing, ModelMessage message) = 0;

protected:
    ShootFormsHost() = default;
    ~ShootFormsHost() = default;
    ShootFormsHost(const ShootFormsHost&) = delete;
    ShootFormsHost& operator=(const ShootFormsHost&) = delete;
};
