#pragma once
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Status/CardVerdict.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>

namespace VerifiedCopy {
struct Plan;
}

// The words the offload area shows about one card: where its copies are, what
// the copy button does, and what is left over. Pure functions of their arguments;
// they read neither the catalog nor the clock and may be called from any thread.
namespace Summary {

// One card's row on a working drive's page.
struct CardRow {
    std::optional<Status> status;  // none while reading, while the check waits and for an empty card
    QString title;
    std::optional<QString> detail;
    bool busy = false;  // the card is being read or its files fingerprint-checked
    std::optional<CardVerdict> verdict;  // none before the card's first check

    bool operator==(const CardRow&) const = default;
};

// How far the reading of a card has come.
struct Reading {
    int64_t done = 0;   // files read
    int64_t total = 0;  // files in all
};

// --- Lines shared by the card's texts

// "Reading <card>…", "Plug in a working drive to check this card", "Can't find
// <target> on this computer"; none when the check does not wait.
std::optional<QString> waitingHeadline(const Check1Result& result);
// Which working drives the check waits for, or why a folder on this computer is missing.
std::optional<QString> waitingDrives(const Check1Result& result);
// The drives holding the checked copies of the card's copied files, named as
// Check1Result::onWhat names drives; every drive the card was checked against
// for a result without a copy.
QString copiesOn(const Check1Result& result);
// "From memory — <where> as of <date>. Plug it in to confirm before formatting.";
// none unless the check was made from memory.
std::optional<QString> memoryLine(const Check1Result& result);
// The sentences, each with a leading space, about red files that look copied and
// are being fingerprint-checked or wait for the target; "" when there are none.
QString stillCheckingNote(const Check1Result& result);
// One line per camera, most files first: "A7S III · 12 clips, 3 photos · 3 – 5 May 2024",
// at most `maxCameras` of them, then "+ 2 more cameras".
QStringList cardLines(const Check1Result& result, int maxCameras);
// The same lines joined by line breaks.
QString cardContents(const Check1Result& result, int maxCameras);
// "FX3 + A7S III + C70 + 2 more"; none without a result or without files.
std::optional<QString> cardCameras(const std::optional<Check1Result>& result);
std::optional<QString> cardCameras(const Check1Result& result);

// --- The verdict, in the words of each place that shows it
//
// Each takes the card's verdict as the model judged it once (CardVerdicts::of
// of the same result) and switches on it; the result gives the names and counts.

QString cardHeadline(CardVerdict verdict, const Check1Result& result);
QString cardBanner(CardVerdict verdict, const Check1Result& result);
QString cardDetail(CardVerdict verdict, const Check1Result& result, const std::optional<FolderTemplate>& layout);

struct Notification {
    QString title;
    QString body;
    bool operator==(const Notification&) const = default;
};
Notification cardNotification(CardVerdict verdict, const Check1Result& result);

QString cardPopoverLine(CardVerdict verdict, const Check1Result& result);

// The row of a card plugged in beside a working drive. `result` and `verdict`
// are none before the first check; `drive` names the drive the check needs.
CardRow cardRow(const std::optional<CardVerdict>& verdict, const std::optional<Check1Result>& result,
                const std::optional<Reading>& reading, const QString& drive);
CardRow cardRow(CardVerdict verdict, const Check1Result& result, const std::optional<Reading>& reading,
                const QString& drive);

// "<items> items, <red> not on <where>"; while the check waits, "<items> items,
// <files> photos and videos, not checked yet".
QString cardStatusBar(CardVerdict verdict, const Check1Result& result, int64_t itemsOnCard);
// The whole percent of the card's files that are safely elsewhere: 0 while the
// check waits, 100 for a card without files.
int cardPercent(CardVerdict verdict, const Check1Result& result);

// --- Folders in words

// The folder that most of the given paths on the target lie in (used with the
// matches of a card's green files): the client, or else the project, or else the
// folder holding each file. Ties go to the alphabetically first; none when no
// path names a folder.
std::optional<QString> copiesFolder(const QStringList& paths, const std::optional<FolderTemplate>& layout);

// A destination folder in words: client › project › last folder
// ("2024/Client work/Acme/2024-05-03 Launch/Footage/A7S" reads
// "Acme › 2024-05-03 Launch › A7S"). A path without parts comes back unchanged.
QString folderWords(const QString& path, const std::optional<FolderTemplate>& layout);

// One group's line in the card view: "Not checked yet", "on <target> · <folder>"
// for a green group, "3 of 10 to copy · Acme › 2024-05-03 Launch" otherwise. The
// folder is the suggestion of a red group and the home folder of any other, shown
// by its last two levels. The counts are the view's, not read from the group.
QString groupStatus(const Check1Result::Group& group, int64_t red, int64_t total, const QString& target,
                    const std::optional<QString>& home, bool checked);
// The same line for a group of `result`, counted from the group; a red group whose
// every missing file looks copied and is being fingerprint-checked says so, as
// the card's header does: "2 files look copied · checking fingerprints · Acme › Launch".
// A green group names the drives its copies are on (heldOn).
QString groupStatus(const Check1Result& result, const Check1Result::Group& group, const std::optional<QString>& home);
// The drives holding the checked copies of green files of `result`: the target
// for a file with its copy there, else the other drives the check found its
// copies on, each drive once ("Work", "Spare and Backup").
QString heldOn(const Check1Result& result, const std::vector<const Check1Result::File*>& files);

// --- Copy button and what cannot be copied

// "Copy 120 clips and their XML files · 45.2 GB to Acme › 2024-05-03 Launch on Working".
QString copyButton(const VerifiedCopy::Plan& plan, const std::optional<FolderTemplate>& layout);
QString copyButton(const VerifiedCopy::Plan& plan);

// "The other 3 files have nowhere to go yet."; none below 1.
std::optional<QString> leftOver(int64_t files);

// Why a folder the user picked cannot take the card's copies.
QString notAProject(const QString& folder, const QString& drive, const FolderTemplate& layout);

// The ask that follows a copy that exists only on this computer.
QString secondCopyAsk();

}  // namespace Summary
