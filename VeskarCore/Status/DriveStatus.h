#pragma once
#include "VeskarCore/Browse/BrowseRecords.h"
#include "VeskarCore/Checks/Check2Result.h"
#include "Common/Date.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarCore/Drives/DriveScanner.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The words about drives rather than cards: the working drive's page, a backup
// drive's page, the drive browser's status bar and the fingerprinting of a whole
// drive. Pure functions of their arguments, callable from any thread.
namespace Summary {

// "<free> free".
QString workingHeadline(int64_t free);
// "of <capacity> · <p>% full".
QString workingCapacity(int64_t free, int64_t capacity);
// "Getting to know <name> · <done> of <total>", then " · paused", " · waiting for the
// card" or the time left, the first that applies.
QString gettingToKnow(const QString& name, const DriveScanner::KnowProgress& progress,
                      std::optional<double> timeLeft, bool waiting, bool paused);
// What Veskar does with a backup drive and how far it knows its files. The name is
// not part of the text.
QString backupDriveLine(const QString& name, bool pluggedIn, int64_t percentKnown, Date lastSeen, bool read,
                        bool checksOn, bool backsUp);
// The note on a backup drive's page while its files are fingerprinted.
QString backupKnowNote(const QString& name);
// The note on the working drive's page while a backup drive is fingerprinted.
QString gettingToKnowNote(const QString& name);
// "Not plugged in. Showing what was on <name> when it was last connected, <Tue 3 Feb>.":
// the title "Not plugged in." and the detail after it.
QString workingUnplugged(const QString& name, Date lastSeen);
QString workingUnpluggedTitle();
QString workingUnpluggedDetail(const QString& name, Date lastSeen);
// The browser's banner for a drive that is not plugged in; none when it is.
std::optional<QString> unpluggedBanner(const BrowseResult& drive);
// "<items> item(s) · <free> available", the count grouped.
QString browserStatusBar(int64_t items, int64_t free);
// "<capacity> drive · <used> used · <free> free", then " · as of <3 Feb>" when unplugged.
QString driveFooter(const BrowseResult& drive);

// --- The working drive's backups (from its backup check)

// Why some backup drives do not count yet; none unless the check lists backup drives
// and some are not read yet.
std::optional<QString> unreadBackupsNote(const Check2Result& result);
// "<drive>: <p>% fingerprinted" for each backup drive whose files are not all
// fingerprinted yet, in the check's order.
QStringList fingerprintProgress(const Check2Result& result);
// The working drive's backup line: "All backed up · checked today 14:05 against Backup A",
// "2 projects not backed up · Backup A: 40% fingerprinted", or what to plug in.
QString backupLine(const Check2Result& result, Date now);
// "Everything is backed up. Checked <day> at <time> against <drives>." or how many
// projects are not.
QString workingBanner(const Check2Result& result, Date now);
// "<k> project(s), <state> · <free> available".
QString workingStatusBar(const Check2Result& result);

// --- The cards beside the working drive

// One line about the cards plugged in, in list order: "Card A is plugged in — safe to
// format.", "3 cards are plugged in — Card A has files to copy."; none without cards.
// Each card by its name inside a sentence; `firstOpening`, the first card's name
// where it opens the line (its own name when empty).
std::optional<QString> workingCardsLine(const std::vector<std::pair<QString, CardRow>>& cards,
                                        const QString& firstOpening = {});

}  // namespace Summary
