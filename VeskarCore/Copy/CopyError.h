#pragma once
#include <QString>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace VerifiedCopy {

struct Plan;

// The facts behind a failure, refusal or plan problem, for callers that act on
// them rather than show the sentence. Fields that do not apply stay empty.
struct Details {
    QString path;          // the file or folder concerned
    QString drive;         // the drive or folder concerned, by the name the user knows
    int errorNumber = 0;   // the system's error number behind it; 0 when none
    int64_t bytes = 0;     // notEnoughSpace: what the files need
    int64_t free = 0;      // notEnoughSpace: what the drive has free
    int count = 0;         // clashes and planProblems: how many
    bool operator==(const Details&) const = default;
};

// Every failure of a verified copy, and every refusal of a run: what went wrong
// in terms the user can act on (the kind), its details, the sentence shown next
// to the file (or, for a refusal, the whole sentence), and a hidden temporary
// file that may still be on the target.
class CopyError : public std::exception {
public:
    enum class Kind {
        // One file's copy failed.
        cardGone,            // the source volume is no longer mounted
        driveGone,           // the target volume is gone, replaced, or stopped answering
        driveFull,           // the target has no room left
        mismatch,            // the copy read back differs from the source bytes
        cardChanged,         // the source file is not the file planned, or changed while it was read
        cardUnreadable,      // opening or reading the source file failed
        nameTaken,           // a file of that name is (or appeared) in the destination folder
        nameBusy,            // another copy is writing a file of that name into the folder
        nameRefused,         // the target's file system cannot hold the name (a character it forbids, or too long),
                             // or something not a copy's holds the file's hidden temporary name
        stopped,             // the user stopped the copy
        destinationRefused,  // the folder is not where this kind of copy may write, or the name is not plain
        notOnTarget,         // the destination folder lies on another volume than the target
        noMemory,            // no memory for the fingerprint
        other,               // anything else; the reason says what
        // The run refused before it copied anything.
        notConfirmed,        // the user has not confirmed
        planProblems,        // the plan has problems
        clashes,             // names taken in their folders, and the user has not said to leave them
        sourceRefused,       // the source is not where, or not what, the plan says
        targetRefused,       // the target is not the drive the plan says, or cannot take this kind of copy
        notEnoughSpace,      // the files and the spare do not fit
        folderRefused,       // a destination folder does not pass the write fence
    };

    CopyError(Kind kind, QString reason, std::optional<QString> leftover = std::nullopt, Details details = {})
        : kind(kind), reason(std::move(reason)), leftover(std::move(leftover)), details(std::move(details)),
          utf8_(this->reason.toStdString()) {}

    Kind kind;
    QString reason;
    std::optional<QString> leftover;
    Details details;

    QString description() const { return reason; }
    const char* what() const noexcept override { return utf8_.c_str(); }
    bool operator==(const CopyError& o) const {
        return kind == o.kind && reason == o.reason && leftover == o.leftover && details == o.details;
    }

private:
    std::string utf8_;
};

// The text that ends a run stopped by an error of this kind. For a refusal the
// reason is the whole sentence.
QString stopText(const Plan& plan, CopyError::Kind kind, const QString& reason);

// The reasons a copy's steps give for the errors they throw.
QString youStoppedText();
QString cardUnpluggedText();
QString nameTakenText(const QString& name);  // a file called `name` is already in the folder
QString nameBusyText(const QString& name);   // another copy is putting a file called `name` there

// A card copy's refusal when its card, or its working drive, is not plugged in
// where the plan says (each by the name the user knows it by).
QString cardNotPluggedIn(const QString& card);
QString workingDriveNotPluggedIn(const QString& drive);

// How the plan names its source in user text: the card, the original (a copy
// from a folder on this computer), or the working drive by name (a backup).
QString sourceWord(const Plan& plan);

// The system's text for an error number.
QString systemText(int errorNumber);

}  // namespace VerifiedCopy
