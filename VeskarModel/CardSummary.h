#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Status/LastCheck.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/Drives/CardOnPage.h"
#include "VeskarModel/Drives/DriveSessions.h"
#include "VeskarModel/MenuBarState.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class CardSessions;
class DriveList;
class KnownDrives;

// What sums the drives and the plugged-in cards up for the views: the
// traffic-light colour of each drive and card, the system tray item's state,
// and the cards a working drive's page lists. It keeps nothing of its own: it
// reads the drive list, the cards' and drives' sessions and what is kept of
// each drive as they are now, and the views hear of changes as the model's
// fields. The model makes one over its own (AppModel::summary()), with the
// backup-checks switch and the cards' last checks it reads through.
class CardSummary {
public:
    using LastCheckOf = std::function<std::optional<LastCheck>(const QString& card)>;
    CardSummary(const DriveList& drives, const CardSessions& cards, const DriveSessions& plugged,
                const KnownDrives& known, std::function<bool()> showBackups, LastCheckOf lastCheck);
    CardSummary(const CardSummary&) = delete;
    CardSummary& operator=(const CardSummary&) = delete;

    // The colour of a working drive (its backup check, while backup checks
    // show) or a card (its verdict; one that is out, its last check); none for the rest.
    std::optional<Status> status(const DriveRecord& drive) const;
    // Whether a plugged-in card is red.
    bool menuBarRed() const;
    // The system tray item's summary of the plugged-in cards: red wins, then
    // the mean of the cards in progress, then all green.
    MenuBarState menuBarState() const;
    // How far a card in progress is (its copy, else its reading or the count
    // of the work its busy line is about); nothing when the card is not in progress.
    std::optional<double> cardFraction(const DriveRecord& card) const;
    // A busy line's count as done / total, capped at 1; 0 without one (or of nothing).
    static double busyFraction(const std::optional<ModelRecords::FileCount>& count);
    // The plugged-in cards as the working drive's page lists them, by name.
    std::vector<CardOnPage> cardsOnPage(const DriveRecord& drive) const;
    // The plugged-in card the menu-bar popover is about: the one in focus,
    // else the last card listed when red, any red card, the last card, the
    // first card; none without a card.
    std::optional<DriveRecord> popoverCard(const std::optional<QString>& focus,
                                           const std::optional<QString>& lastCard) const;

private:
    const DriveSession* pluggedSession(const QString& id) const;

    const DriveList& drives_;
    const CardSessions& cards_;
    const DriveSessions& plugged_;
    const KnownDrives& known_;
    std::function<bool()> showBackups_;
    LastCheckOf lastCheck_;
};
