#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/Cards/CardPart.h"
#include "VeskarModel/Drives/VolumeLook.h"
#include "VeskarModel/ModelMessage.h"

#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <optional>

class DriveScanner;

// What reading a card or a working drive into the catalog needs of the rest of
// the program: the scanner and the pool it reads on, looking at a volume
// (the drives read with it are published by the refresh), the card's check, and the selection, pop-up and messages that follow a card's read.
// The model implements it; everything here is called on the GUI thread.
class VolumeReadsHost {
public:
    using Task = Tasks::Task;

    virtual DriveScanner& scanner() = 0;
    // Reads the user asked for and waits on.
    virtual QThreadPool& userPool() = 0;
    virtual Date now() const = 0;
    // The volume mounted there now, read off the GUI thread; withDrives: the
    // drives and mounts of now too (none when a refresh since read them later).
    virtual QFuture<VolumeLook> lookAtVolume(const QString& mountPoint, bool withDrives) = 0;
    virtual Task refreshOffThread(std::function<void()> then = {}) = 0;
    virtual Task refreshThen(std::function<void()> then) = 0;
    virtual Task trackJob(std::function<Task()> job) = 0;

    // ---- The drives as the latest reads found them ----
    // Where the volume is mounted; none while it is not.
    virtual std::optional<QString> mountOf(const QString& id) const = 0;
    // The drive is being let go (its volume about to be unmounted or ejected).
    virtual bool lettingGo(const QString& id) const = 0;
    // The line of a drive's or card's work under way (none: it goes).
    virtual void setBusy(const QString& drive, const std::optional<QString>& text) = 0;
    // The line of a read under way with how far the read has come.
    virtual void setCountedBusy(const QString& drive, const QString& text, const ModelRecords::FileCount& count) = 0;
    virtual QString nameForMessages(const QString& drive) const = 0;
    virtual void requestCheck2() = 0;

    // ---- The card ----
    virtual Task checkCard(const QString& card, bool quietly) = 0;
    // What changed of the card, once, when the step that changed it is done.
    virtual void cardChanged(const QString& card, CardPart part) = 0;
    // The card has left: its session goes (keepVerdict: its finished check stays).
    virtual void endCardSession(const QString& card, bool keepVerdict = false) = 0;
    // The card is the one read last (the popover's card when none is in focus).
    virtual void setLastCard(const QString& card) = 0;
    virtual void setSelection(std::optional<QString> value) = 0;
    virtual void setPopoverFocus(std::optional<QString> value) = 0;
    // Brings the popover up about the card now, or once the set-up window lets it.
    virtual void popUpOrHold(const QString& key) = 0;
    // A step failed: the error is logged once with its kind, and the message shown.
    virtual void tellFailure(const std::exception_ptr& error, const QString& doing, ModelMessage message) = 0;

protected:
    VolumeReadsHost() = default;
    ~VolumeReadsHost() = default;
    VolumeReadsHost(const VolumeReadsHost&) = delete;
    VolumeReadsHost& operator=(const VolumeReadsHost&) = delete;
};
