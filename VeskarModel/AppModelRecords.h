#pragma once
#include "Common/Date.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>

// The plain records the app model holds (AppModel names each of them inside
// the class: AppModel::PendingDrive and so on).
namespace ModelRecords {

// A new drive waiting for the user to say what it is for.
struct PendingDrive {
    QString id;
    QString name;
    QString mount;
    DriveRole suggestion = DriveRole::unassigned;
    int64_t capacity = 0;
    MediumType medium = MediumType::unknown;
    std::optional<QString> model;
    bool looksLikeCard = false;
    std::optional<QString> cardHint;
    // A known drive that now looks like a card: the role it has, the answer that keeps it.
    std::optional<DriveRole> present;

    // "2 TB SSD": the size in the file style when known (at least 1 byte), then
    // "SSD", "HDD" or "Drive"; a drive of unknown size and medium reads "Drive".
    QString detail() const;
    bool operator==(const PendingDrive&) const = default;
};

// A mounted volume shown among the other drives, with the note why it is not used.
struct OtherDrive {
    QString name;
    QString mount;
    QString note;
    std::optional<QString> detail;
    bool operator==(const OtherDrive&) const = default;
};

// A new shoot waiting for its working drive to be plugged in.
struct WaitingShoot {
    QString client;  // trimmed
    QString shootName;
    Date date;
    QString day;
    QStringList cameraFolders;
    bool multiDay = false;
    bool operator==(const WaitingShoot&) const = default;
};

// The form shown inside the menu-bar popover, with the card it is for.
struct PopoverForm {
    enum class Kind { newShoot, addTo, addFolders };
    Kind kind = Kind::newShoot;
    QString card;
    bool operator==(const PopoverForm&) const = default;
};

// A copy that stopped to ask about clashing names.
struct CopyAsk {
    QString card;
    VerifiedCopy::Plan plan;
    bool operator==(const CopyAsk&) const = default;
};

// A finished copy to report.
struct CopyResult {
    QString card;
    VerifiedCopy::Plan plan;
    VerifiedCopy::Report report;
    // The lines the result sheet shows.
    QStringList lines() const;
    // Whether files were left out: the copy stopped, did not finish every
    // file, or left alone names already taken.
    bool leftOut() const;
    // Whether the user has something to be told of the copy: files left out, a
    // hidden copy left behind, or copies the working drive's memory may have
    // answered for.
    bool worthTelling() const;
    bool operator==(const CopyResult&) const = default;
};

// Whether to make the folders missing from an existing shoot before a card is copied into it.
struct AddFolders {
    QString card;
    AddToShoot::MissingFolders missing;
    int64_t files = 0;
    // The card id followed at once by the destination.
    QString id() const { return card + missing.destination; }
    bool operator==(const AddFolders&) const = default;
};

// An extension the user may stop counting on a card.
struct IgnoreCandidate {
    QString ext;
    QString card;
    int64_t count = 0;
    bool operator==(const IgnoreCandidate&) const = default;
};

// One entry of the navigation history: a drive and the folder shown on it ("" is the top).
struct Place {
    QString id;
    QString folder;
    bool operator==(const Place&) const = default;
};

// Files read so far and in all while a check reads a card.
struct FileCount {
    int64_t done = 0;
    int64_t total = 0;
    bool operator==(const FileCount&) const = default;
};

// Bytes read so far and in all, and when reading started.
struct ByteCount {
    int64_t done = 0;
    int64_t total = 0;
    Date started;
    bool operator==(const ByteCount&) const = default;
};

// One progress sample of a long job, for its time-left estimate.
struct Sample {
    Date at;
    int64_t bytes = 0;
    bool operator==(const Sample&) const = default;
};

// What the last settle pass of a drive tried.
struct SettleTry {
    int64_t listing = 0;
    QSet<QString> paths;
    bool operator==(const SettleTry&) const = default;
};

// The cache behind the note that a card's files also have a second copy.
struct SecondCopy {
    QString key;
    bool onBackup = false;
    bool operator==(const SecondCopy&) const = default;
};

}  // namespace ModelRecords
