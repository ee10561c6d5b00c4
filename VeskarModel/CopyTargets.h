#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarModel/Drives/DriveSessions.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Catalog;
class CardSessions;
class DriveList;

// Which working drive a card is copied to and checked against, and the
// user's last pick (another drive with room is the card's session's:
// CardSession::roomElsewhere). The model owns one (AppModel::copyTargets()),
// made with the drive list, the drives' sessions (where each is mounted), the
// cards' sessions (each card's own target) and the way to store a setting off
// the GUI thread; it hears of a pick for every card through `changed`.
class CopyTargets final : public QObject {
    Q_OBJECT

public:
    using WriteSettings = std::function<Tasks::Task(std::function<void(Catalog&)>)>;

    CopyTargets(const DriveList& drives, const DriveSessions& plugged, CardSessions& cards, WriteSettings write,
                QObject* parent = nullptr);
    CopyTargets(const CopyTargets&) = delete;
    CopyTargets& operator=(const CopyTargets&) = delete;

    // The working drive in use: the last pick while plugged in, else the first
    // plugged in by name, else the last pick, else the first by name.
    std::optional<DriveRecord> workingDrive() const;
    // The card's own target while it is plugged in, else the drive in use.
    std::optional<DriveRecord> target(const std::optional<QString>& card) const;
    // The user picks a plugged-in working drive for the card, or for every card
    // (`changed` then): kept at once, stored off this thread, the last pick
    // the one kept. A drive not plugged in changes nothing.
    void choose(const QString& drive, const std::optional<QString>& card);
    // The card's target and then the other plugged-in working drives, with their mounts.
    std::vector<Check1::Target> pluggedTargets(const QString& card) const;
    // What the card is checked against: the plugged-in targets, else every
    // working drive but the folders on this computer, from memory, its target first.
    std::vector<Check1::Target> checkTargets(const QString& card) const;
    // Why a card's check without targets is only a preview.
    Check1Result::Waiting previewWaiting() const;

    // The last pick (none: none, or it was forgotten).
    const std::optional<QString>& choice() const { return choice_; }
    // The pick as start-up read it, or as a preview or test stands it in; announces nothing.
    void restore(std::optional<QString> drive);
    // The drive is no longer a working drive: the pick of it goes. Whether it was the pick.
    bool forget(const QString& drive);

signals:
    // The pick for every card changed.
    void changed();

private:
    void onThread() const;

    const DriveList& drives_;
    const DriveSessions& plugged_;
    CardSessions& cards_;
    WriteSettings write_;
    std::optional<QString> choice_;
};
