#pragma once
#include "VeskarCore/Status/CardVerdict.h"
#include "VeskarModel/AppModel.h"
#include "VeskarUI/Orb/OrbMood.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// What the tray popover shows, decided once from the model: which block each
// part of it is, and every sentence in it. The view switches on these and
// never looks at the texts to decide anything.
namespace PopoverPresenter {

// ---- The column ----

// What fills the popover under its message row.
enum class Column { main, newShoot, addTo, addFolders };
struct Layout {
    std::optional<QString> message;
    Column column = Column::main;
    QString formCard;                          // the card of an open form
    std::optional<AppModel::AddFolders> addFolders;  // the request of the add-folders form
    bool roleQuestion = false;
    std::optional<DriveRecord> card;  // the card block's card
    bool noCardRow = false;
    bool operator==(const Layout&) const = default;
};
Layout layout(AppModel& model);

// ---- The card header ----

struct Header {
    bool spinning = false;
    bool notChecked = false;
    int percent = 0;
    std::optional<Status> status;
    OrbMood mood = OrbMood::waiting;
    QString statusLine;
    bool busyLine = false;   // the line tells what is being done (two lines kept)
    bool actions = false;    // the action area shows
    std::optional<CameraClock::Wrong> clock;
    bool operator==(const Header&) const = default;
};
Header header(AppModel& model, const DriveRecord& card);
OrbMood mood(bool spinning, bool notChecked, const std::optional<Status>& status);
// The gauge's spoken label: the orb's, or the ring's when there is no orb.
QString orbLabel(bool spinning, bool notChecked, int percent);
QString ringLabel(bool waiting, int percent);

// ---- The card's one action block ----

enum class Block {
    nothing,
    waitingProject,
    newProject,
    plugIn,
    copyProgress,
    readingProgress,
    copyResult,
    clashes,
    safe,
    onlyOnComputer,
    targetQuestion,
    missingFolders,
    copy,
    openBoth,
    target,
};

// What the choice of the block reads, taken from the model by blockFacts().
struct BlockFacts {
    CardVerdict verdict = CardVerdict::toCopy;  // where the card stands; a waiting one cannot finish its check yet
    bool waitingShoot = false;    // a new project waits for the working drive
    bool workingDrive = false;    // a working drive is known
    bool homeless = false;        // some files have no destination
    bool fromMemory = false;      // checked from what the catalog remembers
    bool copying = false;
    bool allMissingChecking = false;  // every missing file is being fingerprint-checked
    bool reading = false;
    bool copyResult = false;
    bool clashes = false;
    bool askingTarget = false;
    int redCount = 0;
    bool missingFolders = false;
    bool plan = false;
};
BlockFacts blockFacts(AppModel& model, const DriveRecord& card, const Check1Result& result);
// The one block, by a fixed order of precedence.
Block chooseBlock(const BlockFacts& facts);

// ---- Sentences of the blocks ----

// "New project Acme › Launch is ready. …"
QString waitingProjectText(const AppModel::WaitingShoot& shoot, const QString& target);
// "Plug in <drive> to confirm before formatting." or "… to copy."
QString plugInText(const QString& target, int redCount);
// "<missing> isn't in <project> yet." and the button's title.
QString missingFoldersText(const AddToShoot::MissingFolders& missing);
QString addFoldersTitle(const AddToShoot::MissingFolders& missing);
// "Add to <project>…", "Set up <drive>'s folders…", button titles of names.
QString addToTitle(const QString& project);
QString setUpTitle(const QString& drive);
// The copy's progress line, and its bar from 0 to 1.
QString progressLine(const VerifiedCopy::Progress& progress, const std::optional<QString>& waitingFor);
double progressValue(const VerifiedCopy::Progress& progress);
// "2 files are already in the folder with the same name. …", the first four names, the button.
QString clashSentence(int clashes);
QString clashNames(const QStringList& names);
QString copyOthersTitle(int items);
// The reading block's bar, from 0 to 1.
double readingValue(const AppModel::FileCount& files, const std::optional<AppModel::ByteCount>& bytes);

inline const QString safeText = QStringLiteral("Safe to format");
QString onlyOnComputerText();
inline const QString copyNote = QStringLiteral("Each file is checked against the card. Safe to close this; it carries on.");
inline const QString noCardText = QStringLiteral("No card plugged in.");
inline const QString alsoPluggedIn = QStringLiteral("Also plugged in");

// ---- Other drives ----

// A drive's short line once its status is known.
QString detailLine(AppModel& model, const DriveRecord& drive, Status status);
// The status slot of a drive row: a text, with a dot when the status is known.
struct Slot {
    QString text;
    std::optional<Status> status;
    bool operator==(const Slot&) const = default;
};
Slot statusSlot(AppModel& model, const DriveRecord& drive);
// The plugged-in catalogued drives with a role, but the popover's card.
std::vector<DriveRecord> driveRows(AppModel& model, const std::optional<DriveRecord>& card);
// The unclassified volumes but the one whose role is asked, by name (equal names keep their order).
std::vector<std::pair<QString, AppModel::OtherDrive>> otherVolumes(AppModel& model);

}  // namespace PopoverPresenter
