/*
 * Turns drive records, scan progress and backup check results into the sentences the drive views
 * show. Nothing is stored or looked up here: figures, flags and the current time come in as
 * arguments, and the shared word helpers format sizes, counts and dates. The backup sentences
 * weigh a check's missing count against its red count, and two of them borrow the fingerprint
 * percentages as a suffix. The last function folds the rows of the plugged-in cards into one
 * sentence, with red cards taking precedence.
 */
#include "VeskarCore/Status/DriveStatus.h"

#include "Common/StatusWords.h"

namespace Summary {

QString workingHeadline(int64_t free) { return bytes(free) + QStringLiteral(" free"); }

// Free space goes to percentFull before capacity. Both are plain 64-bit numbers, so a swapped pair
// would still compile and print a wrong percentage.
QString workingCapacity(int64_t free, int64_t capacity) {
    return QStringLiteral("of ") + bytes(capacity) + dot + number(percentFull(free, capacity)) +
           QStringLiteral("% full");
}

QString gettingToKnow(const QString& name, const DriveScanner::KnowProgress& progress,
                      std::optional<double> timeLeft, bool waiting, bool paused) {
    QString text = QStringLiteral("Getting to know ") + name + dot + bytes(progress.doneBytes) +
                   QStringLiteral(" of ") + bytes(progress.totalBytes);
    // Each state returns at once, so a paused run that is also waiting for a card says only
    // "paused". With no state set and no estimate, the text ends at the byte totals.
    if (paused) return text + dot + QStringLiteral("paused");
    if (waiting) return text + dot + QStringLiteral("waiting for the card");
    if (timeLeft) return text + dot + left(*timeLeft);
    return text;
}

// The text is a lead chosen by the two settings, followed by a tail chosen by percentKnown and
// pluggedIn. The date is used only for a fully fingerprinted drive that is unplugged.
QString backupDriveLine(const QString& /*name*/, bool pluggedIn, int64_t percentKnown, Date lastSeen, bool read,
                        bool checksOn, bool backsUp) {
    // An unread drive that is plugged in passes this test and gets a lead with its percentage,
    // since asking for it to be plugged in would make no sense.
    if (!read && !pluggedIn) {
        return QStringLiteral(
            "A backup drive Veskar hasn't read yet. Plug it in once and Veskar reads it in the background.");
    }
    QString lead;
    // Backing up is tested first, so its wording wins whatever checksOn says.
    if (backsUp) {
        lead = QStringLiteral(
            "A backup drive: Veskar backs up to it, adding checked copies and never changing or deleting anything on it.");
    } else if (checksOn) {
        lead = QStringLiteral("A backup drive: Veskar checks your working drives against it. It only ever adds "
                              "checked copies to it and never changes or removes what is there.");
    } else {
        lead = QStringLiteral("A backup drive: Veskar gets it ready for when you switch on Backup checks. It only "
                              "ever adds checked copies to it and never changes or removes what is there.");
    }
    // Anything below 100 counts as unfinished. At 40 the tail is "40% fingerprinted" and then, by
    // pluggedIn, either the warning that files don't count yet or the request to plug the drive
    // in.
    if (percentKnown < 100) {
        return lead + QLatin1Char(' ') + number(percentKnown) + QStringLiteral("% fingerprinted") + emDash +
               (pluggedIn ? QStringLiteral("until it's done, files on it don't count as backed up yet.")
                          : QStringLiteral("plug it in to carry on."));
    }
    if (pluggedIn) return lead;
    return lead + QStringLiteral(" Remembered from ") + dayAndDate(lastSeen) + QLatin1Char('.');
}

QString backupKnowNote(const QString& name) {
    return QStringLiteral("You can unplug ") + name +
           QStringLiteral(" any time: it carries on where it stopped next time. Cards always come first.");
}

QString gettingToKnowNote(const QString& name) {
    return QStringLiteral("You don't need to wait for it: while ") + name +
           QStringLiteral(" is plugged in, cards are checked against it directly. This is so Veskar can check cards "
                          "later with ") +
           name + QStringLiteral(" unplugged.");
}

// Joined from the title and the detail, so that views showing the two apart and views showing one
// line keep the same wording.
QString workingUnplugged(const QString& name, Date lastSeen) {
    return workingUnpluggedTitle() + QLatin1Char(' ') + workingUnpluggedDetail(name, lastSeen);
}

QString workingUnpluggedTitle() { return QStringLiteral("Not plugged in."); }

QString workingUnpluggedDetail(const QString& name, Date lastSeen) {
    return QStringLiteral("Showing what was on ") + name + QStringLiteral(" when it was last connected, ") +
           dayAndDate(lastSeen) + QLatin1Char('.');
}

// Uses the short date, where workingUnpluggedDetail uses the one with the weekday; the two
// sentences are otherwise alike but are kept separately, so a change of wording has to be made in
// both.
std::optional<QString> unpluggedBanner(const BrowseResult& drive) {
    if (drive.pluggedIn) return std::nullopt;
    return QStringLiteral("Not plugged in. Showing what was on ") + drive.drive +
           QStringLiteral(" when it was last connected, ") + shortDate(drive.lastSeen) +
           QStringLiteral(". Plug it in to open files.");
}

QString browserStatusBar(int64_t items, int64_t free) {
    return grouped(items) + QLatin1Char(' ') + plural(items, QStringLiteral("item"), QStringLiteral("items")) + dot +
           bytes(free) + QStringLiteral(" available");
}

QString driveFooter(const BrowseResult& drive) {
    QString text = bytes(drive.capacity) + QStringLiteral(" drive") + dot + bytes(drive.used()) + QStringLiteral(" used") + dot +
                   bytes(drive.free) + QStringLiteral(" free");
    if (!drive.pluggedIn) text += dot + QStringLiteral("as of ") + shortDate(drive.lastSeen);
    return text;
}

namespace {

// The names of the backup drives plugged in, in the check's order.
QStringList pluggedInBackups(const Check2Result& result) {
    QStringList names;
    for (const auto& backup : result.backups) {
        if (backup.pluggedIn) names.append(backup.name);
    }
    return names;
}

// " against <drives>" of the plugged-in backup drives, or " from catalogues".
QString checkedAgainst(const Check2Result& result) {
    // The empty case is split off first, so list() gets at least one name here.
    const QStringList names = pluggedInBackups(result);
    return names.isEmpty() ? QStringLiteral(" from catalogues") : QStringLiteral(" against ") + list(names);
}

// Brings its own separator, so callers can append the result without testing it. Only the first
// unfinished drive is told: with one at 40% and the next at 70%, the line mentions the 40% alone.
QString firstFingerprintProgress(const Check2Result& result) {
    const QStringList progress = fingerprintProgress(result);
    return progress.isEmpty() ? QString() : dot + progress.front();
}

}  // namespace

std::optional<QString> unreadBackupsNote(const Check2Result& result) {
    // With no backup drive in the check there is no note, because backupLine then names the unread
    // drives itself.
    if (result.backups.empty() || result.unread.isEmpty()) return std::nullopt;
    if (result.unread.size() == 1) {
        return list(result.unread) + QStringLiteral(
                   " hasn't been read yet, so it doesn't count. Plug it in once and Veskar reads it in the background.");
    }
    return list(result.unread) +
           QStringLiteral(" haven't been read yet, so they don't count. Plug each one in once and Veskar reads them "
                          "in the background.");
}

QStringList fingerprintProgress(const Check2Result& result) {
    QStringList lines;
    for (const auto& backup : result.backups) {
        // A drive without files has no percentage, and the division below would be by zero.
        if (backup.filesTotal == 0) continue;
        // Multiplying before the whole-number division keeps the percentage from collapsing to 0.
        // The result rounds down: 1999 of 2000 files gives 99, so a drive with one file left is
        // still listed.
        const int64_t percent = backup.filesFingerprinted * 100 / backup.filesTotal;
        if (percent < 100) lines.append(backup.name + QStringLiteral(": ") + number(percent) + QStringLiteral("% fingerprinted"));
    }
    return lines;
}

// Missing projects are told first, then red ones that are merely being checked, and only with
// neither does the line say all is backed up. With 2 missing and 5 red it speaks of the 2. If the
// check has no backup drives, the unread names decide what to ask for.
QString backupLine(const Check2Result& result, Date now) {
    if (!result.backups.empty()) {
        const int64_t missing = result.missingCount();
        if (missing >= 1) {
            return counted(missing, QStringLiteral("project")) + QStringLiteral(" not backed up") +
                   firstFingerprintProgress(result);
        }
        const int64_t red = result.redCount();
        if (red < 1) {
            return QStringLiteral("All backed up") + dot + QStringLiteral("checked ") + dayWord(result.checkedAt, now) +
                   QLatin1Char(' ') + timeOfDay(result.checkedAt) + checkedAgainst(result);
        }
        return QStringLiteral("Checking ") + counted(red, QStringLiteral("project")) +
               QStringLiteral(" against backups") + firstFingerprintProgress(result);
    }
    if (result.unread.isEmpty()) return QStringLiteral("No backup drive yet. Plug one in and choose Backup drive.");
    return QStringLiteral("Veskar hasn't read ") + list(result.unread) + QStringLiteral(" yet. Plug ") +
           plural(result.unread.size(), QStringLiteral("it"), QStringLiteral("each one")) +
           QStringLiteral(" in once and Veskar reads it in the background.");
}

// Goes by the red count alone, so projects still being checked are counted too: with 2 red and
// none missing this says 2 aren't backed up, while workingStatusBar says "2 being checked".
QString workingBanner(const Check2Result& result, Date now) {
    const int64_t red = result.redCount();
    if (red < 1) {
        return QStringLiteral("Everything is backed up. Checked ") + dayWord(result.checkedAt, now) +
               QStringLiteral(" at ") + timeOfDay(result.checkedAt) + checkedAgainst(result) + QLatin1Char('.');
    }
    return counted(red, QStringLiteral("project")) + QLatin1Char(' ') +
           plural(red, QStringLiteral("isn't"), QStringLiteral("aren't")) + QStringLiteral(" backed up.");
}

QString workingStatusBar(const Check2Result& result) {
    const int64_t red = result.redCount();
    const int64_t missing = result.missingCount();
    QString state;
    // The missing count is used only while something is red. 3 red with 1 missing gives "1 not
    // backed up"; 3 red with none missing gives "3 being checked".
    if (red != 0 && missing != 0) {
        state = number(missing) + QStringLiteral(" not backed up");
    } else if (red != 0) {
        state = number(red) + QStringLiteral(" being checked");
    } else {
        state = QStringLiteral("all backed up");
    }
    return counted(static_cast<int64_t>(result.projects.size()), QStringLiteral("project")) + QStringLiteral(", ") +
           state + dot + bytes(result.free) + QStringLiteral(" available");
}

std::optional<QString> workingCardsLine(const std::vector<std::pair<QString, CardRow>>& cards,
                                        const QString& firstOpening) {
    if (cards.empty()) return std::nullopt;
    if (cards.size() == 1) {
        // The title is written to open a line of its own, so its first letter is lowered to follow
        // the dash.
        return (firstOpening.isEmpty() ? cards.front().first : firstOpening) + QStringLiteral(" is plugged in") + emDash + lowerFirst(cards.front().second.title) +
               QLatin1Char('.');
    }
    // Several cards open the sentence with their number, so firstOpening plays no part from here
    // on.
    const QString lead = number(static_cast<int64_t>(cards.size())) + QStringLiteral(" cards are plugged in") + emDash;
    QStringList redNames;
    // Both flags start true and are cleared by the first card that differs. The early return for
    // no cards keeps them from being true of nothing.
    bool allGreen = true;
    bool allSafe = true;
    bool anyStatusOrBusy = false;
    for (const auto& [name, row] : cards) {
        if (row.status == Status::red) redNames.append(name);
        // The status is optional, and an empty one compares unequal to green, so a card without a
        // light also clears the flag.
        if (row.status != Status::green) allGreen = false;
        if (row.verdict != CardVerdict::safe) allSafe = false;
        if (row.status || row.busy) anyStatusOrBusy = true;
    }
    // Up to two red cards are named; from three on only their number is given, which keeps the
    // line short.
    if (redNames.size() >= 3) return lead + number(redNames.size()) + QStringLiteral(" have files to copy.");
    if (!redNames.isEmpty()) {
        return lead + list(redNames) + QLatin1Char(' ') +
               plural(redNames.size(), QStringLiteral("has"), QStringLiteral("have")) + QStringLiteral(" files to copy.");
    }
    // Green alone is not enough for "safe to format": a single green card with another verdict,
    // such as remembered, turns the wording into "all backed up".
    if (allGreen) return lead + (allSafe ? QStringLiteral("all safe to format.") : QStringLiteral("all backed up."));
    // Reached with no red card and at least one that is not green, for example one green card
    // beside one without a light.
    if (anyStatusOrBusy) return lead + QStringLiteral("checking.");
    return lead + lowerFirst(cards.front().second.title) + QStringLiteral(" them.");
}

}  // namespace Summary
