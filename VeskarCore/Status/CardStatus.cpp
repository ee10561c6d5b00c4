// The verdict of a card check in the words of each place that shows it.
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarCore/Status/CardVerdict.h"

#include "VeskarCore/Checks/Check1Rows.h"
#include "Common/PlatformWords.h"
#include "Common/Text.h"
#include "Common/StatusWords.h"

#include <algorithm>
#include <QSet>
#include <map>

namespace {

using Waiting = Check1Result::Waiting;

const QString kLineBreak = QStringLiteral("\n");

bool isPhoto(const Check1Result::File& file) { return file.kind == MediaKind::photo; }

// The lines shown while the check waits: the headline with a full stop, the
// drives it waits for, and what is on the card.
QStringList waitingLines(const Check1Result& result) {
    // A result that isn't waiting would leave just the full stop here, so the callers come here
    // only under the three waiting verdicts.
    QStringList lines{Summary::waitingHeadline(result).value_or(QString()) + u'.'};
    if (auto drives = Summary::waitingDrives(result)) lines << *drives;
    lines << Summary::cardLines(result, 3);
    return lines;
}

// Brings its own leading space, so it can be added straight after a finished sentence; a live
// check adds nothing.
QString memorySuffix(const Check1Result& result) {
    const auto line = Summary::memoryLine(result);
    return line ? u' ' + *line : QString();
}

// Where a remembered check found the card: for a card all copied, the drives
// holding its copies; else every drive it was checked against.
QString onWhatAsOf(const Check1Result& result) {
    // Reads fromMemory without testing it, so the caller must know that the check is a remembered
    // one: memoryLine tests it first, and cardNotification relies on the remembered verdict.
    return (result.allGreen() ? Summary::copiesOn(result) : result.onWhat()) + u' ' + Summary::asOf(*result.fromMemory);
}

// The tally of one camera's files. The days hold one entry per file, repeats included, and are
// boiled down only when dayRange words them.
struct Camera {
    QString name;
    int64_t clips = 0;
    int64_t photos = 0;
    Date earliest;
    QStringList days;
    int64_t files() const { return clips + photos; }
};

// The card's cameras, told apart by the exact text of their names (an empty name
// is a camera of its own), in no particular order.
std::vector<Camera> camerasOf(const Check1Result& result) {
    std::map<QString, Camera> byName;
    for (const Check1Result::File& file : result.files) {
        auto [it, added] = byName.try_emplace(file.camera);
        Camera& camera = it->second;
        // The first file seeds the earliest date; comparing with a default Date instead could
        // leave a moment that no file has.
        if (added) {
            camera.name = file.camera;
            camera.earliest = file.capture;
        } else if (file.capture < camera.earliest) {
            camera.earliest = file.capture;
        }
        // The conditional picks the counter itself, not a copy of it, so the increment lands in
        // the camera. Whatever isn't a photo counts as a clip.
        ++(isPhoto(file) ? camera.photos : camera.clips);
        camera.days << file.day;
    }
    std::vector<Camera> cameras;
    cameras.reserve(byName.size());
    for (auto& [name, camera] : byName) cameras.push_back(std::move(camera));
    return cameras;
}

}  // namespace

namespace Summary {

// Names the drives that hold copies of the card's green files, rather than every drive checked.
// With target A, others B and C, and green files found only on C, the answer speaks of C alone.
// The drives are put into a small stand-alone result so that onWhat words them as it does
// elsewhere.
QString copiesOn(const Check1Result& result) {
    bool onTarget = false;
    QSet<QString> elsewhere;
    for (const Check1Result::File& file : result.files) {
        if (file.status != Status::green) continue;
        // One green file with a match is enough for the target to be named; this doesn't say that
        // every file is there.
        onTarget = onTarget || !file.matches.isEmpty();
        for (const QString& name : file.elsewhere) elsewhere.insert(name);
    }
    QStringList names;
    if (onTarget) names << result.target;
    // Walking result.others keeps its order and drops names it doesn't list, while the set itself
    // has no fixed order.
    for (const QString& other : result.others)
        if (elsewhere.contains(other)) names << other;
    // With no holder to name, the text falls back to all the drives of the check, and takeFirst
    // below never meets an empty list.
    if (names.isEmpty()) return result.onWhat();
    Check1Result holders;  // only what onWhat reads
    holders.computerNames = result.computerNames;
    // takeFirst also removes the name from the list, so it has to run before the rest becomes the
    // others; otherwise the first drive would be named twice.
    holders.target = names.takeFirst();
    holders.others = names;
    return holders.onWhat();
}

// Has a value when the check waits and none otherwise. The texts carry no closing full stop,
// because callers add their own ending.
std::optional<QString> waitingHeadline(const Check1Result& result) {
    if (!result.waiting) return std::nullopt;
    switch (*result.waiting) {
    case Waiting::reading: return QStringLiteral("Reading ") + result.card + ellipsis;
    case Waiting::workingDrive:
    case Waiting::noWorkingDrive: return QStringLiteral("Plug in a working drive to check this card");
    case Waiting::computerFolderMissing:
        return QStringLiteral("Can't find ") + result.target + QStringLiteral(" on this ") + PlatformWords::computer;
    }
    // Each listed state returns above; this covers a value outside the enumeration.
    return std::nullopt;
}

std::optional<QString> waitingDrives(const Check1Result& result) {
    if (!result.waiting) return std::nullopt;
    switch (*result.waiting) {
    // While the card is being read there is no drive to ask for, so the line is left out.
    case Waiting::reading: return std::nullopt;
    case Waiting::workingDrive:
    case Waiting::noWorkingDrive:
        // Tested before the names are worded, since the sentence below needs at least one drive.
        if (result.workingNames.isEmpty())
            return QStringLiteral("No working drive set up yet: plug one in and choose Working drive.");
        return (result.workingNames.size() == 1 ? QStringLiteral("Your working drive: ")
                                                : QStringLiteral("Your working drives: ")) +
               list(result.workingNames) + u'.';
    case Waiting::computerFolderMissing:
        return QStringLiteral("It isn't where Veskar made it. If you moved or renamed it, put it back, or set up your "
                              "folder again in Settings") +
               chevron + QStringLiteral("Drives.");
    }
    return std::nullopt;
}

// Has a value exactly when the check is remembered, and the popover and the banner use that as
// their test.
std::optional<QString> memoryLine(const Check1Result& result) {
    if (!result.fromMemory) return std::nullopt;
    return QStringLiteral("From memory") + emDash + onWhatAsOf(result) +
           QStringLiteral(". Plug it in to confirm before formatting.");
}

// Both sentences start with a space and say "of them", so they only make sense after a text that
// has just named files, as cardDetail puts them after toCopyDetail. Both can appear, and with
// neither count above zero the note is empty.
QString stillCheckingNote(const Check1Result& result) {
    QString note;
    if (const int checking = result.checkingCount(); checking > 0)
        note += u' ' + number(checking) + QStringLiteral(" of them ") + plural(checking, "looks", "look") +
                QStringLiteral(" copied and ") + plural(checking, "is", "are") +
                QStringLiteral(" being fingerprint-checked.");
    if (const int waits = result.waitsForDriveCount(); waits > 0)
        note += u' ' + number(waits) + QStringLiteral(" of them ") + plural(waits, "looks", "look") +
                QStringLiteral(" copied, but ") + result.target +
                QStringLiteral(" wasn't fingerprinted there; plug it in to check.");
    return note;
}

QStringList cardLines(const Check1Result& result, int maxCameras) {
    // Returns before the cameras are gathered, so an empty card gives one line whatever maxCameras
    // is.
    if (result.files.empty()) return {QStringLiteral("No photos or videos on ") + result.card + u'.'};
    std::vector<Camera> cameras = camerasOf(result);
    // Most files first, then the earliest capture, then the name. Names are unique after
    // camerasOf, so the last test settles every tie and the lines keep their order from one check
    // to the next.
    std::sort(cameras.begin(), cameras.end(), [](const Camera& a, const Camera& b) {
        if (a.files() != b.files()) return a.files() > b.files();
        if (a.earliest != b.earliest) return a.earliest < b.earliest;
        return Text::plainLess(a.name, b.name);
    });
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // size and show every camera.
    const size_t shown = std::min(cameras.size(), static_cast<size_t>(std::max(maxCameras, 0)));
    QStringList lines;
    for (size_t i = 0; i < shown; ++i) {
        const Camera& camera = cameras[i];
        // A camera exists only because a file named it, so at least one of the two counts is above
        // zero and the joined text is never empty.
        QStringList counts;
        if (camera.clips > 0) counts << counted(camera.clips, QStringLiteral("clip"));
        if (camera.photos > 0) counts << counted(camera.photos, QStringLiteral("photo"));
        lines << camera.name + dot + counts.join(QStringLiteral(", ")) + dot + dayRange(camera.days);
    }
    // Five cameras with a limit of 3 give three lines and a last one counting the other 2; a limit
    // of 0 leaves just that last line.
    if (const auto more = static_cast<int64_t>(cameras.size() - shown); more > 0)
        lines << QStringLiteral("+ ") + counted(more, QStringLiteral("more camera"));
    return lines;
}

QString cardContents(const Check1Result& result, int maxCameras) {
    return cardLines(result, maxCameras).join(kLineBreak);
}

std::optional<QString> cardCameras(const Check1Result& result) {
    if (result.files.empty()) return std::nullopt;
    std::vector<Camera> cameras = camerasOf(result);
    // Unlike cardLines, a tie in file count goes straight to the name, so the two can order the
    // same cameras differently.
    std::sort(cameras.begin(), cameras.end(), [](const Camera& a, const Camera& b) {
        if (a.files() != b.files()) return a.files() > b.files();
        return Text::plainLess(a.name, b.name);
    });
    QStringList names;
    // At most three names are shown: four cameras read as "A + B + C + 1 more".
    for (size_t i = 0; i < cameras.size() && i < 3; ++i) names << cameras[i].name;
    QString text = names.join(QStringLiteral(" + "));
    if (cameras.size() > 3) text += QStringLiteral(" + ") + number(static_cast<int64_t>(cameras.size() - 3)) +
                                    QStringLiteral(" more");
    return text;
}

// Lets a caller pass a check that may not exist yet; no check and a check without files both give
// nothing.
std::optional<QString> cardCameras(const std::optional<Check1Result>& result) {
    if (!result) return std::nullopt;
    return cardCameras(*result);
}

namespace {

QString noPhotosOrVideos() { return QStringLiteral("No photos or videos"); }
QString noPhotosOnThisCard() { return QStringLiteral("No photos or videos on this card."); }
QString nothingToCheck(const Check1Result& result) {
    return QStringLiteral("Nothing on ") + result.card + QStringLiteral(" to check.");
}
QString checkingCard(const Check1Result& result) { return QStringLiteral("Checking ") + result.card + ellipsis; }
// Shared by the notification and the popover, so the two say the same. The words are not tested
// here: callers use it only under the verdict `safe`.
QString allOnSafe(const Check1Result& result) {
    return result.cardOpens() + QStringLiteral(" is all on ") + copiesOn(result) + dot + QStringLiteral("Safe to format");
}

// The folder most green files' copies lie in, and how many files are green.
struct GreenCopies {
    int64_t count = 0;
    std::optional<QString> where;
    QString inWhere() const { return where ? QStringLiteral(" in ") + *where : QString(); }
};

// The count goes by files but the folder by copies: a green file with three matches counts once
// and adds three paths, and one without matches counts but adds no path.
GreenCopies greenCopies(const Check1Result& result, const std::optional<FolderTemplate>& layout) {
    QStringList matches;
    GreenCopies green;
    for (const Check1Result::File& file : result.files)
        if (file.status == Status::green) {
            ++green.count;
            matches << file.matches;
        }
    // May be nothing when no folder can be named; inWhere then gives an empty text and the
    // sentence around it still reads.
    green.where = copiesFolder(matches, layout);
    return green;
}

// Files of the card are not on the target yet (some may look copied and be
// being checked): a remembered check of such a card still says so.
bool leftToCopy(CardVerdict verdict) {
    // Each verdict is listed and there is no default, so a compiler that checks switches can point
    // here when a verdict is added.
    switch (verdict) {
    case CardVerdict::toCopy:
    case CardVerdict::checking: return true;
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing:
    case CardVerdict::empty:
    case CardVerdict::unconfirmed:
    case CardVerdict::remembered:
    case CardVerdict::onlyHere:
    case CardVerdict::safe: return false;
    }
    return false;
}

// Words the checking verdict by the number of files still under check. With 10 files and 7 of them
// being checked, the text speaks of 7 and ends with the other 3 as already checked; with none left
// over that sentence is dropped.
QString checkingDetail(const Check1Result& result) {
    const int64_t files = static_cast<int64_t>(result.files.size());
    const int checking = result.checkingCount();
    QString text = counted(checking, QStringLiteral("file")) + u' ' + plural(checking, "looks", "look") +
                   QStringLiteral(" copied to ") + result.onWhat() + QStringLiteral(", by name, size and date, and ") +
                   plural(checking, "is", "are") +
                   QStringLiteral(" being fingerprint-checked. Not backed up until that's done.");
    if (const int64_t others = files - checking; others >= 1)
        text += u' ' + number(others) + QStringLiteral(" already checked.");
    return text;
}

// "All <n> files have a checked copy[ in <where>]" ("The card's 1 file has" for
// one): the start of both copied details.
QString allCopiedDetail(const Check1Result& result, const std::optional<FolderTemplate>& layout) {
    // The number is that of all files on the card, not of the green ones, so the sentence holds
    // only under a verdict that says everything is copied. cardDetail uses it for `safe` and
    // `onlyHere`.
    const auto files = static_cast<int64_t>(result.files.size());
    const QString lead = files == 1 ? QStringLiteral("The card's 1 file has")
                                    : QStringLiteral("All ") + number(files) + QStringLiteral(" files have");
    return lead + QStringLiteral(" a checked copy") + greenCopies(result, layout).inWhere();
}

// "2 photos and 1 clip from 3 May and 4 May. The other 2 are already in Acme."
QString toCopyDetail(const Check1Result& result, const std::optional<FolderTemplate>& layout) {
    // Photos are counted as red rows inside red groups, clips as red files straight from the file
    // list, so the two numbers come from different places.
    int64_t photos = 0;
    int64_t clips = 0;
    QStringList redDays;
    for (const Check1Result::Group& group : result.groups) {
        if (group.status != Status::red) continue;
        // The day is noted before photos are singled out, so that groups of clips add their days
        // too.
        redDays << group.day;
        if (group.kind != MediaKind::photo) continue;
        for (const Check1Result::Row& row : result.rows(group))
            if (row.status == Status::red) ++photos;
    }
    for (const Check1Result::File& file : result.files)
        if (file.status == Status::red && !isPhoto(file)) ++clips;

    QStringList counts;
    if (photos > 0) counts << counted(photos, QStringLiteral("photo"));
    if (clips > 0) counts << counted(clips, QStringLiteral("clip"));
    QString text = counts.join(QStringLiteral(" and "));
    if (!redDays.isEmpty()) text += QStringLiteral(" from ") + daysText(redDays);
    text += u'.';
    // Files that are neither red nor green are in neither number; cardDetail adds them through
    // stillCheckingNote.
    const GreenCopies green = greenCopies(result, layout);
    // The green files are placed by folder when one can be named, and by drive otherwise.
    if (green.count > 0)
        text += QStringLiteral(" The other ") + number(green.count) + u' ' + plural(green.count, "is", "are") +
                QStringLiteral(" already") +
                (green.where ? green.inWhere() : QStringLiteral(" on ") + copiesOn(result)) + u'.';
    return text;
}

}  // namespace

// The short title for a verdict. Verdicts that break out of the switch share the last line, which
// counts the red files.
QString cardHeadline(CardVerdict verdict, const Check1Result& result) {
    switch (verdict) {
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing:
        // A card without files says so even while a drive is missing, since plugging one in would
        // change nothing for it.
        if (result.files.empty()) return noPhotosOrVideos();
        return waitingHeadline(result).value_or(QString());
    case CardVerdict::empty: return noPhotosOrVideos();
    case CardVerdict::onlyHere: return QStringLiteral("Only on your ") + PlatformWords::computer;
    case CardVerdict::safe: return QStringLiteral("Safe to format");
    case CardVerdict::remembered: return QStringLiteral("Backed up on ") + copiesOn(result);
    case CardVerdict::checking: return checkingCard(result);
    case CardVerdict::toCopy:
    case CardVerdict::unconfirmed: break;
    }
    return counted(result.redCount(), QStringLiteral("file")) + QStringLiteral(" to copy");
}

// The longer text that goes with cardHeadline. The layout matters only where a folder of copies is
// named, that is for `safe`, `onlyHere` and the files still to copy.
QString cardDetail(CardVerdict verdict, const Check1Result& result, const std::optional<FolderTemplate>& layout) {
    switch (verdict) {
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing: {
        if (result.files.empty()) return nothingToCheck(result);
        QStringList lines;
        if (auto drives = waitingDrives(result)) lines << *drives;
        lines << cardLines(result, 3);
        return lines.join(kLineBreak);
    }
    case CardVerdict::empty: return nothingToCheck(result);
    // Dereferenced without a test: the remembered verdict must come with a result whose fromMemory
    // is set.
    case CardVerdict::remembered: return *memoryLine(result);
    case CardVerdict::checking: return checkingDetail(result) + memorySuffix(result);
    case CardVerdict::safe: return allCopiedDetail(result, layout) + QStringLiteral(" on ") + copiesOn(result) + u'.';
    case CardVerdict::onlyHere:
        return allCopiedDetail(result, layout) + QStringLiteral(" on your ") + PlatformWords::computer +
               QStringLiteral(". That's one copy: ") + secondCopyAsk();
    case CardVerdict::toCopy:
    case CardVerdict::unconfirmed: break;
    }
    // The order matters: the counts come first, because "of them" in the note refers back to them,
    // and the memory sentence closes the text. The last two bring their own leading spaces or are
    // empty.
    return toCopyDetail(result, layout) + stillCheckingNote(result) + memorySuffix(result);
}

// The title is the card's opening words and the body depends on the verdict. The texts that aren't
// all clear say not to format yet or what is still missing.
Notification cardNotification(CardVerdict verdict, const Check1Result& result) {
    Notification n{result.cardOpens(), {}};
    const QString onWhat = result.onWhat();
    const int red = result.redCount();
    switch (verdict) {
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing:
        n.body = result.files.empty() ? noPhotosOnThisCard()
                                      : waitingHeadline(result).value_or(QString()) +
                                            QStringLiteral(". Don't format it yet.");
        break;
    case CardVerdict::empty: n.body = noPhotosOnThisCard(); break;
    case CardVerdict::remembered: n.body = QStringLiteral("Everything was on ") + onWhatAsOf(result) + u'.'; break;
    case CardVerdict::onlyHere:
        n.body = result.cardOpens() + QStringLiteral(" is all on your ") + PlatformWords::computer +
                 QStringLiteral(", but only there. Don't format yet.");
        break;
    case CardVerdict::safe: n.body = allOnSafe(result); break;
    case CardVerdict::checking:
        n.body = checkingCard(result) + QStringLiteral(" It looks copied to ") + onWhat +
                 QStringLiteral("; every file is being fingerprint-checked before it says safe to format.");
        break;
    case CardVerdict::toCopy:
        // A remembered check speaks in the past tense and leaves here by its own break; a live one
        // falls through to the present-tense sentence it shares with `unconfirmed`.
        if (result.fromMemory) {
            n.body = counted(red, QStringLiteral("file")) + u' ' + plural(red, "wasn't", "weren't") +
                     (result.waitsForDriveCount() > 0 ? QStringLiteral(" confirmed on ") : QStringLiteral(" on ")) +
                     onWhat + QStringLiteral(" last time it was plugged in.");
            break;
        }
        [[fallthrough]];
    case CardVerdict::unconfirmed:
        n.body = counted(red, QStringLiteral("file")) + u' ' + plural(red, "isn't", "aren't") + QStringLiteral(" on ") +
                 onWhat + QStringLiteral(" yet. Don't format.");
        break;
    }
    return n;
}

// The verdicts that need no count return from the switch; the other four go on to the tests below,
// where memory is asked about first.
QString cardPopoverLine(CardVerdict verdict, const Check1Result& result) {
    const int64_t files = static_cast<int64_t>(result.files.size());
    const QString onWhat = result.onWhat();
    switch (verdict) {
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing:
        return result.files.empty() ? noPhotosOnThisCard() : waitingLines(result).join(kLineBreak);
    case CardVerdict::empty: return noPhotosOnThisCard();
    case CardVerdict::onlyHere:
        return QStringLiteral("All ") + number(files) + QStringLiteral(" on your ") + PlatformWords::computer + dot +
               QStringLiteral("only on your ") + PlatformWords::computer;
    case CardVerdict::safe: return allOnSafe(result);
    case CardVerdict::remembered:
    case CardVerdict::checking:
    case CardVerdict::toCopy:
    case CardVerdict::unconfirmed: break;
    }
    // Comes before the checking test, so a remembered check that was still under way shows its
    // headline and its age instead of claiming that work is running now.
    if (auto memory = memoryLine(result)) return cardHeadline(verdict, result) + kLineBreak + *memory;
    if (verdict == CardVerdict::checking) {
        const int checking = result.checkingCount();
        return checkingCard(result) + u' ' + counted(checking, QStringLiteral("file")) + u' ' +
               plural(checking, "looks", "look") + QStringLiteral(" copied to ") + onWhat +
               QStringLiteral(". Don't format yet.");
    }
    // The plural follows the number of files, not the red count.
    return number(result.redCount()) + QStringLiteral(" of ") + counted(files, QStringLiteral("file")) + u' ' +
           plural(files, "isn't", "aren't") + QStringLiteral(" on ") + onWhat + QStringLiteral(" yet. Don't format.");
}

// Builds the row of a card list: colour, title, detail, whether it is busy, and the verdict.
// `drive` is used only where the row names a drive that is missing or has to be plugged in.
CardRow cardRow(CardVerdict verdict, const Check1Result& result, const std::optional<Reading>& reading,
                const QString& drive) {
    QString checkingTitle = QStringLiteral("Checking") + ellipsis;
    // The percentage is added only once there is something to read, which also keeps the division
    // away from a total of 0.
    if (reading && reading->total >= 1)
        checkingTitle += u' ' + number(reading->done * 100 / reading->total) + u'%';
    // Captures the verdict so that each row carries it. No status means that the row has no colour
    // to show, as while reading or waiting.
    const auto row = [verdict](std::optional<Status> status, const QString& title, std::optional<QString> detail,
                               bool busy) { return CardRow{status, title, std::move(detail), busy, verdict}; };

    const int64_t files = static_cast<int64_t>(result.files.size());
    const int red = result.redCount();
    const bool checking = result.checkingCount() > 0;
    const QString onWhat = result.onWhat();
    const QString all = QStringLiteral("All ") + number(files);
    switch (verdict) {
    case CardVerdict::reading: return row(std::nullopt, checkingTitle, std::nullopt, true);
    case CardVerdict::folderMissing:
        return row(std::nullopt,
                   QStringLiteral("Can't find ") + drive + QStringLiteral(" on this ") + PlatformWords::computer,
                   std::nullopt, false);
    case CardVerdict::waitingForDrive:
        return row(std::nullopt, QStringLiteral("Plug in ") + drive + QStringLiteral(" to check"), std::nullopt, false);
    case CardVerdict::empty: return row(std::nullopt, noPhotosOrVideos(), std::nullopt, false);
    case CardVerdict::remembered:
        // Like cardDetail, this relies on fromMemory being set under the remembered verdict.
        return row(Status::green, QStringLiteral("Backed up on ") + copiesOn(result),
                   asOf(*result.fromMemory) + dot + QStringLiteral("plug it in to confirm"), false);
    case CardVerdict::safe:
        return row(Status::green, QStringLiteral("Safe to format"), all + QStringLiteral(" on ") + copiesOn(result), false);
    case CardVerdict::onlyHere:
        return row(Status::red, QStringLiteral("Only on your ") + PlatformWords::computer,
                   all + QStringLiteral(" on your ") + PlatformWords::computer + dot + QStringLiteral("don't format yet"),
                   false);
    case CardVerdict::checking:
    case CardVerdict::toCopy:
    case CardVerdict::unconfirmed: break;
    }
    // Shared by the remaining verdicts. With 10 files of which 4 are red, the title counts 4 to
    // copy and the detail says "6 of 10 on" the drives.
    const QString toCopy = counted(red, QStringLiteral("file")) + QStringLiteral(" to copy");
    const QString onCard = number(files - red) + QStringLiteral(" of ") + number(files) + QStringLiteral(" on ") + onWhat;
    // A remembered check cannot confirm what is being checked: its row counts what was missing then.
    if (result.fromMemory && leftToCopy(verdict)) return row(Status::red, toCopy, onCard + u' ' + asOf(*result.fromMemory), checking);
    // Only live checks get here, since remembered ones under this verdict returned just above;
    // that is why the row can be marked busy.
    if (verdict == CardVerdict::checking)
        return row(Status::red, checkingTitle,
                   QStringLiteral("Looks copied to ") + onWhat + dot + QStringLiteral("not confirmed yet"), true);
    // The row is busy while any file is still being checked, even though others are already known
    // to be missing.
    return row(Status::red, toCopy, onCard + dot + QStringLiteral("don't format yet"), checking);
}

CardRow cardRow(const std::optional<CardVerdict>& verdict, const std::optional<Check1Result>& result,
                const std::optional<Reading>& reading, const QString& drive) {
    // Until both the result and the verdict are there the row shows a busy reading line, without a
    // percentage even if a reading is given.
    if (!result || !verdict) return {std::nullopt, QStringLiteral("Reading the card") + ellipsis, std::nullopt, true};
    return cardRow(*verdict, *result, reading, drive);
}

// itemsOnCard is the caller's count and is shown as given. While the verdict waits, the photos and
// videos are counted instead of the red files, since nothing has been compared yet.
QString cardStatusBar(CardVerdict verdict, const Check1Result& result, int64_t itemsOnCard) {
    const QString items = counted(itemsOnCard, QStringLiteral("item")) + QStringLiteral(", ");
    if (CardVerdicts::waits(verdict))
        return items + counted(static_cast<int64_t>(result.files.size()), QStringLiteral("photo or video"),
                               QStringLiteral("photos and videos")) +
               QStringLiteral(", not checked yet");
    return items + number(result.redCount()) + QStringLiteral(" not on ") + result.onWhat();
}

// The share of files that aren't red, in whole percent. Waiting verdicts give 0, as nothing is
// known yet.
int cardPercent(CardVerdict verdict, const Check1Result& result) {
    switch (verdict) {
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing: return 0;
    // Answered before the division below, which needs at least one file.
    case CardVerdict::empty: return 100;
    default: break;
    }
    const int64_t files = static_cast<int64_t>(result.files.size());
    // Multiplied before dividing, in 64 bits, and rounded down: 3 files with 2 red give 33, and
    // 200 files with 1 red give 99, so 100 means that none is red.
    return static_cast<int>((files - result.redCount()) * 100 / files);
}

// The full text for a banner. Unlike the popover it doesn't test for an empty card while waiting:
// the lines from cardLines then say that there are no photos or videos.
QString cardBanner(CardVerdict verdict, const Check1Result& result) {
    const QString onWhat = result.onWhat();
    switch (verdict) {
    case CardVerdict::reading:
    case CardVerdict::waitingForDrive:
    case CardVerdict::folderMissing:
        return (waitingLines(result) << QStringLiteral("Don't format it yet.")).join(kLineBreak);
    case CardVerdict::empty: return QStringLiteral("No photos or videos on ") + result.card + u'.';
    case CardVerdict::onlyHere:
        return QStringLiteral("Everything's on ") + onWhat + QStringLiteral(", but only there. Don't format yet: ") +
               secondCopyAsk();
    case CardVerdict::safe: return QStringLiteral("Everything's on ") + onWhat + QStringLiteral(". Safe to format.");
    case CardVerdict::remembered:
    case CardVerdict::checking:
    case CardVerdict::toCopy:
    case CardVerdict::unconfirmed: break;
    }
    const int red = result.redCount();
    // Remembered checks take the headline, the memory line and, only when files were left to copy,
    // the warning at the end. The memory line already asks for the card to be plugged in before
    // formatting, so the others need no more.
    if (auto memory = memoryLine(result))
        return cardHeadline(verdict, result) + QStringLiteral(". ") + *memory +
               (leftToCopy(verdict) ? QStringLiteral(" Don't format this card yet.") : QString());
    return counted(red, QStringLiteral("file")) + u' ' + plural(red, "isn't", "aren't") + QStringLiteral(" on ") +
           onWhat + QStringLiteral(". Don't format this card yet.");
}

}  // namespace Summary
