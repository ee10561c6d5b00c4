#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "Common/Date.h"
#include "Common/Json.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The traffic light of a card file, a group or a project.
enum class Status { green, red, grey };

namespace Statuses {
inline constexpr std::array<Status, 3> allCases{Status::green, Status::red, Status::grey};
QString text(Status);
std::optional<Status> fromText(const QString&);
}  // namespace Statuses

void to_json(Json&, Status);
void from_json(const Json&, Status&);

// The card check: its constants and the drives a card is checked against. The
// operations live in the other Check1*.h headers.
namespace Check1 {

// Every suggestion guessed from another group of the card begins with this.
inline const QString sameProjectWhy = QStringLiteral("same project as");
// The suggestion made from where a group's own files already are.
inline const QString restOfGroupWhy = QStringLiteral("where the rest of this group already is");
// Files shot before this hour may belong to the day before…
inline constexpr int lateUntil = 6;
// …when no more than this many seconds passed since the file before them.
inline constexpr double lateGap = 14400;

// One drive or Computer folder a card is checked against.
struct Target {
    QString uuid;                 // the volume uuid as catalogued
    std::optional<QString> mount;  // where it is mounted now; absent when not plugged in

    bool operator==(const Target&) const = default;
};

}  // namespace Check1

// The verdict of the card check for one card.
struct Check1Result {
    // What a file's note says, so a view branches on this and never on the sentence.
    enum class NoteKind {
        onOtherDrive,           // "On B" (green: copied to another target)
        unreadableFolder,       // "Couldn't read this folder on A: …"
        unreadableFile,         // "Couldn't read this file on A"
        nameNotText,            // "This file's name can't be read as text, so Veskar can't copy it. …"
        unreadableCopy,         // "Looks copied, but Veskar couldn't read the copy on B to check it"
        checking,               // "Looks copied — checking fingerprints"
        waitsForDrive,          // "Looks copied, not confirmed — plug in B to check"
        changedSince,           // "Was on B, but changed or removed there since it was checked"
        sameNameDifferentFile,  // "Same name on B, but a different file"
        unknownType,            // "Not on B · Veskar doesn't know this type of file, …"
        unknown,                // a stored sentence of none of these forms
    };

    // One original on the card.
    struct File {
        QString path;  // relative to the card's root, no leading "/"
        int64_t size = 0;
        Date capture;  // the catalogued capture time, else the modification time
        QString camera;
        QString day;   // "yyyy-MM-dd"
        MediaKind kind = MediaKind::other;
        Status status = Status::red;
        std::optional<QString> note;
        std::optional<NoteKind> noteKind;  // given with every note a check makes; absent in older stored results
        QStringList matches;    // copies on the target with the same fingerprint and size, ascending
        QStringList likely;     // look-alike copies on the target not yet proven either way, ascending
        QStringList elsewhere;  // names of other targets holding a copy
        bool checking = false;
        bool waitsForDrive = false;
        // The fingerprint the file and its `matches` share; absent without
        // matches, and in older stored results.
        std::optional<QString> hash;

        // What the note says: its kind, or for a result stored before notes had
        // kinds, the kind its sentence has; nothing without a note.
        std::optional<NoteKind> kindOfNote() const;

        bool operator==(const File&) const = default;
    };

    // The originals of one camera, one day and one kind.
    struct Group {
        QString camera;
        QString day;
        MediaKind kind = MediaKind::other;
        Status status = Status::red;
        int64_t total = 0;
        int64_t red = 0;
        std::optional<QString> suggest;
        std::optional<QString> suggestWhy;
        QStringList files;  // the members' paths, in the result's file order

        // The destination was guessed from another group of the card, not from
        // where this group's own files already are.
        bool isGuess() const { return suggestWhy && suggestWhy->startsWith(Check1::sameProjectWhy); }

        bool operator==(const Group&) const = default;
    };

    // Why a result is only a preview.
    enum class Waiting { reading, workingDrive, noWorkingDrive, computerFolderMissing };

    QString card;        // the card's name inside a sentence (Check1::placeName)
    // The card's name where it opens a sentence or a label
    // (Check1::placeNameOpening); absent in results stored before it was kept.
    std::optional<QString> cardOpening;
    QString cardUUID;
    QString target;      // the name of the first drive the card is checked against; empty in a preview without one
    QString targetUUID;
    bool targetPluggedIn = false;
    QStringList others;        // names of the further catalogued targets, in the order given
    QStringList workingNames;  // names of every working drive in the catalog
    std::vector<File> files;   // by capture, then path
    std::vector<Group> groups; // by day, kind text, camera
    std::optional<Waiting> waiting;  // present only in a preview
    QStringList computerNames;      // working drives that are Computer folders (filled by the caller)
    bool onlyOnComputer = false;    // set by the caller
    std::optional<Date> fromMemory;  // earliest last-seen of a target that was not plugged in

    bool checked() const { return !waiting.has_value(); }
    int redCount() const;
    int checkingCount() const;
    int waitsForDriveCount() const;
    bool onlyChecking() const;
    bool allGreen() const;
    bool copiedAndChecked() const;
    bool safeToFormat() const { return copiedAndChecked() && !onlyOnComputer; }
    bool onlyOnComputerCopy() const { return copiedAndChecked() && onlyOnComputer; }
    // Where the files are: "A", "A or B", "A, your computer or C".
    QString onWhat() const;
    // The card's name opening a sentence or a label.
    QString cardOpens() const { return cardOpening.value_or(card); }
    // Paths of the files, in file order, whose copies are only in the named
    // places (or with `targetIsComputer`, whatever their matches on the target).
    QStringList onlyInComputerFolders(const QSet<QString>& names, bool targetIsComputer) const;

    // The card view's lines for one of this result's groups, in display order
    // (Row and rows() live in Check1Rows.h).
    struct Row;
    std::vector<Row> rows(const Group& group) const;

    bool operator==(const Check1Result&) const = default;
};

namespace Check1Notes {
QString text(Check1Result::NoteKind);
std::optional<Check1Result::NoteKind> fromText(const QString&);
// The sentence of a kind of note about the named drive or drives (the card's
// name for the card's own folders and files; unused by `checking`).
QString sentence(Check1Result::NoteKind, const QString& names);
// The kind of a note's sentence, by the same forms; `unknown` when none fits.
Check1Result::NoteKind kindOf(const QString& sentence);
// Gives the file that kind of note, its sentence and its kind together.
void set(Check1Result::File&, Check1Result::NoteKind, const QString& names = {});
}  // namespace Check1Notes

void to_json(Json&, Check1Result::NoteKind);
void from_json(const Json&, Check1Result::NoteKind&);

namespace Check1Waitings {
inline constexpr std::array<Check1Result::Waiting, 4> allCases{
    Check1Result::Waiting::reading, Check1Result::Waiting::workingDrive, Check1Result::Waiting::noWorkingDrive,
    Check1Result::Waiting::computerFolderMissing};
QString text(Check1Result::Waiting);
std::optional<Check1Result::Waiting> fromText(const QString&);
}  // namespace Check1Waitings

void to_json(Json&, Check1Result::Waiting);
void from_json(const Json&, Check1Result::Waiting&);
void to_json(Json&, const Check1Result::File&);
void from_json(const Json&, Check1Result::File&);
void to_json(Json&, const Check1Result::Group&);
void from_json(const Json&, Check1Result::Group&);
void to_json(Json&, const Check1Result&);
void from_json(const Json&, Check1Result&);
