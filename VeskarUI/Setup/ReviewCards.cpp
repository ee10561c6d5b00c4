/*
 * Turns a set-up record into the words of the review page. cards() puts together a value and a
 * detail for each question page, and the helpers above it walk the folder template and the
 * grouping levels. Nothing is stored or changed: the strings are worked out anew from the record
 * and, where a year or a sample date is shown, from the day passed in. An empty optional means
 * there is nothing to say.
 */
#include "VeskarUI/Setup/ReviewCards.h"

#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <algorithm>

namespace ReviewCards {

namespace {

using Level = FolderTemplate::Level;
using Folder = FolderTemplate::Folder;

const QString arrow = QStringLiteral(" \u203A ");

QString quoted(const QString& name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D"); }

// The draft's own label wins over the standard word. Only an unset label falls back; one that is
// set but empty is used as it is.
QString clientWord(const FolderSetup& f) { return f.draft.clientLabel.value_or(QStringLiteral("Client")); }

bool hasClient(const FolderSetup& f) {
    return std::any_of(f.grouping.begin(), f.grouping.end(), [](const Level& l) { return l.kind == Level::Kind::client; });
}

// The role speaks first, and the condition is looked at only for a plain folder. An audio folder
// made only with audio therefore reads "audio", a plain one with the same condition reads "only
// with audio", and a plain folder made for every project gets no label.
std::optional<QString> roleLabel(const Folder& folder) {
    const QString camera = QStringLiteral(" (") + folder.cameraFolderName(QStringLiteral("Camera")) + u')';
    switch (folder.role) {
    case Folder::Role::cameras: return QStringLiteral("video clips, a folder per camera") + camera;
    case Folder::Role::footage: return QStringLiteral("video clips");
    case Folder::Role::photos: return QStringLiteral("photos, a folder per camera") + camera;
    case Folder::Role::photosInOne: return QStringLiteral("photos");
    case Folder::Role::audio: return QStringLiteral("audio");
    case Folder::Role::plain: break;
    }
    switch (folder.when) {
    case Folder::When::video: return QStringLiteral("only with video");
    case Folder::When::photo: return QStringLiteral("only with photos");
    case Folder::When::audio: return QStringLiteral("only with audio");
    case Folder::When::always: break;
    }
    return std::nullopt;
}

// Walks depth first, so a folder's line stands right above those of its children. Each level
// indents by four spaces: "Video" at depth 0 with a child "Day" gives "Video", then four spaces
// and "› Day". An empty list adds no line and ends the recursion.
void insideLines(const std::vector<Folder>& folders, int depth, QStringList& lines) {
    for (const Folder& folder : folders) {
        QString line = QString(4 * depth, u' ');
        if (depth > 0) line += QStringLiteral("\u203A ");
        line += folder.name;
        if (const std::optional<QString> label = roleLabel(folder)) {
            line += QStringLiteral(": ") + *label;
            // The label of a folder with a role doesn't tell when it is made, so the unconditional
            // case is spelled out: "Sound: audio, made for every project".
            if (folder.role != Folder::Role::plain && folder.when == Folder::When::always)
                line += QStringLiteral(", made for every project");
        }
        lines << line;
        insideLines(folder.children, depth + 1, lines);
    }
}

// A new place folder's name as it is made: without the spaces typed around it.
QString madeName(const FolderSetup& f) { return f.placeLevels().front().name; }

}  // namespace

QString title(const FolderSetup& f) {
    return f.fromSettings ? f.name + QStringLiteral("'s folder setup") : QStringLiteral("Check it, then save");
}

QString detail(const FolderSetup& f) {
    return QStringLiteral("Only new projects use this. Projects already on ") + f.name +
           QStringLiteral(" stay exactly as they are.");
}

// For a learned set-up on a drive called Disk, with 9 matching projects of 12, the note reads
// "Filled in from how Disk is organised (9 of 12 projects)." Without a result the bracket is left
// out.
std::optional<QString> filledInNote(const FolderSetup& f) {
    if (!f.before) return std::nullopt;
    if (f.learned) {
        QString note = QStringLiteral("Filled in from how ") + f.name + QStringLiteral(" is organised");
        if (f.result) note += QStringLiteral(" (%1 of %2 projects)").arg(f.result->matching).arg(f.result->total());
        return note + u'.';
    }
    // The source is named as closely as the record allows: startDrive, else start itself, else
    // these general words. startDrive counts only when start is set.
    QString other = QStringLiteral("another drive");
    if (f.start) other = f.startDrive.value_or(*f.start);
    return QStringLiteral("Filled in from ") + other + u'.';
}

QString placeValue(const FolderSetup& f, int year) {
    QStringList parts{f.name};
    switch (f.place.kind) {
    case FolderSetup::Place::Kind::top: break;
    // madeName() takes the first of placeLevels() and so needs that list not to be empty; it is
    // called for a new folder only, here and in placeDetail().
    case FolderSetup::Place::Kind::newFolder: parts << madeName(f); break;
    case FolderSetup::Place::Kind::existing:
        for (const QString& folder : f.place.path) {
            // With year folders on, a folder that passes as a year name is shown by its role and
            // the given year. If 2023 passes, the path Work, 2023 on Disk with the year 2025 reads
            // "Disk › Work › Year (2025)". With year folders off, the name stays as it is on the
            // drive.
            parts << (f.yearFolders && NewShoot::isYearName(folder) ? QStringLiteral("Year (%1)").arg(year) : folder);
        }
        break;
    }
    return parts.join(arrow);
}

QString placeDetail(const FolderSetup& f) {
    switch (f.place.kind) {
    case FolderSetup::Place::Kind::existing: return QStringLiteral("Already on ") + f.name + u'.';
    case FolderSetup::Place::Kind::newFolder:
        if (f.isComputer)
            return QStringLiteral("Veskar makes ") + quoted(madeName(f)) + QStringLiteral(" when the first project needs it.");
        return QStringLiteral("New: Veskar asks before making ") + quoted(madeName(f)) + QStringLiteral(", when you save.");
    case FolderSetup::Place::Kind::top: break;
    }
    // Only a place on the top of the drive gets this far; the other kinds have returned from the
    // switch.
    if (hasClient(f))
        return QStringLiteral("Each ") + clientWord(f).toLower() + QStringLiteral(" gets a folder on the top of ") + f.name + u'.';
    return QStringLiteral("Each project gets a folder on the top of ") + f.name + u'.';
}

// A year, a client and a fixed level named Jobs read "Year › Client › “Jobs”". The quotes set a
// folder's literal name apart from the words that stand for a changing one.
QString groupingValue(const FolderSetup& f) {
    if (f.grouping.empty()) return QStringLiteral("No grouping");
    QStringList words;
    for (const Level& l : f.grouping) {
        switch (l.kind) {
        case Level::Kind::year: words << QStringLiteral("Year"); break;
        case Level::Kind::client: words << clientWord(f); break;
        case Level::Kind::fixed: words << quoted(l.name); break;
        }
    }
    return words.join(arrow);
}

std::optional<QString> groupingDetail(const FolderSetup& f) {
    if (!hasClient(f)) return std::nullopt;
    return QStringLiteral("You type the ") + clientWord(f).toLower() + QStringLiteral("'s name in New project.");
}

QString projectFolderDetail(const FolderTemplate& t) {
    const QString pattern = NewShoot::DateStyles::rawValue(t.date);
    // The order of the tests matters: a folder without a date is settled first, name-first counts
    // only when the name is used at all, and what is left over is the date alone.
    if (t.withoutDate == true) return QStringLiteral("No date: Veskar remembers each project's day.");
    if (t.shootName && t.nameFirst == true) return QStringLiteral("The project name, then the date (%1).").arg(pattern);
    if (t.shootName) return QStringLiteral("The date (%1), then the project name.").arg(pattern);
    return QStringLiteral("Just the date (%1).").arg(pattern);
}

QString insideValue(const FolderTemplate& t) {
    QStringList lines;
    insideLines(t.inside, 0, lines);
    // The downloads line is left out only when a name is set and empty. An unset name still gets
    // the line, under the name downloadsFolder() gives, so "Nothing inside" needs both no folders
    // and an emptied downloads name.
    if (!(t.downloads && t.downloads->isEmpty()))
        lines << t.downloadsFolder() + QStringLiteral(": your downloads, made when you sort them");
    if (lines.isEmpty()) return QStringLiteral("Nothing inside: files go straight into the project folder.");
    return lines.join(u'\n');
}

// Names the kinds of files that have no folder to go to. For video clips either a cameras or a
// footage folder is enough; a template with inside folders but none of these reads "The card's
// photos and video clips go straight into the project folder…".
std::optional<QString> insideDetail(const FolderTemplate& t) {
    if (t.inside.empty()) return std::nullopt;
    QStringList items;
    if (!t.photosPath()) items << QStringLiteral("photos");
    if (!t.camerasPath() && !t.footagePath()) items << QStringLiteral("video clips");
    if (items.isEmpty()) return std::nullopt;
    return QStringLiteral("The card's ") + items.join(QStringLiteral(" and ")) +
           QStringLiteral(" go straight into the project folder, not in a folder of their own.");
}

// ReviewPage matches cards to its widgets by index, so their number and order must stay the same
// from one record to the next.
std::vector<Card> cards(const FolderSetup& f, Date today) {
    return {
        {QStringLiteral("Projects go in"), placeValue(f, WizardTexts::yearOf(today)), placeDetail(f), Page::place},
        {QStringLiteral("Grouped by"), groupingValue(f), groupingDetail(f), Page::grouping},
        {QStringLiteral("Project folder"), f.draft.shootFolderName(today, QStringLiteral("Project name")),
         projectFolderDetail(f.draft), Page::name},
        {QStringLiteral("Inside"), insideValue(f.draft), insideDetail(f.draft), Page::inside},
    };
}

}  // namespace ReviewCards
