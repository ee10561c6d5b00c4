/*
 * Turns a folder setup and a sample card into a flat list of lines, top down, where only the depth
 * tells what lies in what. lines goes along the path: the drive, the place, the grouping levels,
 * the project, then the folders inside it, each part starting at the depth the one before it
 * reached. While no existing folder is picked, the list stops after a line asking for one.
 * footerPath cuts a finished list off at the project.
 */
#include "VeskarUI/Setup/PreviewLines.h"

#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarUI/Setup/NamePieces.h"
#include "VeskarUI/Setup/WizardTexts.h"

namespace PreviewLines {

namespace {

using Folder = FolderTemplate::Folder;
using When = Folder::When;
using Role = Folder::Role;
using Place = FolderSetup::Place;

struct Builder {
    std::vector<Line> out;
    void add(Line line) {
        // The id is the line's position in the list, counted from 0; one set by the caller is
        // overwritten.
        line.id = static_cast<int>(out.size());
        out.push_back(std::move(line));
    }
};

// The note of a folder inside the project.
QString insideNote(const std::optional<Folder>& folder, const std::optional<Folder>& parent, bool made) {
    // A path for which the draft has no folder takes its note from the parent: photos under a
    // photos folder, clips under any other or at the top.
    if (!folder) {
        if (!made) return {};
        return parent && parent->role == Role::photos ? WizardTexts::photosNote() : WizardTexts::clipsNote();
    }
    // A condition is noted where it starts. A child with the same one as its parent falls through
    // to the note of its role, and a condition is named even when the folder is not made.
    const bool ownCondition = folder->when != When::always && (!parent || parent->when != folder->when);
    if (ownCondition) return WizardTexts::conditionNote(folder->when, made);
    if (!made) return {};
    switch (folder->role) {
    case Role::plain: return folder->children.empty() ? WizardTexts::emptyNote() : QString();
    case Role::footage: return WizardTexts::clipsNote();
    case Role::photosInOne: return WizardTexts::photosNote();
    case Role::audio: return WizardTexts::audioNote();
    case Role::cameras:
    case Role::photos: break;
    }
    return {};
}

// The cameras the sample card is shown with: the first two learned, else the two samples.
QStringList cameras(const FolderSetup& f) {
    if (f.learned && f.result) {
        // Learned cameras A, B and C give A and B; a single one stands alone, and the samples come
        // in only when there are none.
        const QStringList learned = f.result->cameras.mid(0, 2);
        if (!learned.isEmpty()) return learned;
    }
    return WizardTexts::sampleCameras();
}

// The place's lines; the depth the next line takes, none when nothing is picked yet.
std::optional<int> placeLines(const FolderSetup& f, int year, Builder& b) {
    switch (f.place.kind) {
    // The top adds no line, so what follows stands at depth 1, right under the drive.
    case Place::Kind::top: return 1;
    case Place::Kind::newFolder: {
        // Named as it is made: without the spaces typed around the name.
        const QString name = f.placeLevels().front().name;
        b.add({.depth = 1,
               .name = name.isEmpty() ? WizardTexts::untitled() : name,
               .meta = WizardTexts::newPlaceNote(f.isComputer),
               .isNew = true,
               .page = Page::place});
        return 2;
    }
    case Place::Kind::existing: break;
    }
    if (f.place.path.isEmpty()) {
        b.add({.depth = 1, .name = WizardTexts::pickAFolder(), .made = false, .page = Page::place});
        return std::nullopt;
    }
    int depth = 1;
    for (const QString& element : f.place.path) {
        // With year folders on, a year in the picked path stands for today's: Work/2023 seen in
        // 2025 gives Work at depth 1, 2025 at depth 2, and 3 as the next depth.
        const bool isYear = f.yearFolders && NewShoot::isYearName(element, std::nullopt);
        b.add({.depth = depth++,
               .name = isYear ? QString::number(year) : element,
               .meta = WizardTexts::placeFolderNote(f.name, isYear),
               .page = Page::place});
    }
    return depth;
}

// Moves depth on by one per level for the caller: starting at 2, a year and a client stand at 2
// and 3, and the project gets 4.
void groupingLines(const FolderSetup& f, int year, int& depth, Builder& b) {
    for (const FolderTemplate::Level& level : f.grouping) {
        Line line{.depth = depth++, .page = Page::grouping};
        switch (level.kind) {
        case FolderTemplate::Level::Kind::year:
            line.name = QString::number(year);
            line.meta = WizardTexts::yearNote();
            break;
        case FolderTemplate::Level::Kind::client:
            line.name = WizardTexts::clientName(f.draft);
            // A row draws the pieces in place of the name but takes its accessible name from the
            // name, so both need the same text.
            line.pieces = std::vector<NamePiece>{{line.name, true}};
            break;
        case FolderTemplate::Level::Kind::fixed:
            line.name = level.name.isEmpty() ? WizardTexts::untitled() : level.name;
            line.meta = WizardTexts::fixedNote();
            break;
        }
        b.add(std::move(line));
    }
}

void insideLines(const FolderSetup& f, const PreviewCard& card, int projectDepth, Builder& b) {
    const QStringList all = cameras(f);
    const QStringList photoCameras = all.mid(0, 1);
    // Asked twice, with every kind of content and then with the card's own. Paths only in the
    // first answer are shown as not made. They are matched as whole strings, so both calls must
    // get the same cameras.
    const QStringList possible = f.draft.insideFolders(true, true, true, all, photoCameras).folders;
    const QStringList madeList = f.draft.insideFolders(card.photo, card.video, card.audio, all, photoCameras).folders;
    const QSet<QString> made(madeList.begin(), madeList.end());
    for (const QString& path : possible) {
        const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
        if (parts.isEmpty()) continue;
        const bool isMade = made.contains(path);
        const std::optional<Folder> folder = f.draft.folder(path);
        std::optional<Folder> parent;
        // For A/B/C the parent is A/B; a path of one part has none.
        if (parts.size() >= 2) parent = f.draft.folder(parts.mid(0, parts.size() - 1).join(u'/'));
        // With the project at depth 3, A stands at 4 and A/B at 5.
        b.add({.depth = projectDepth + static_cast<int>(parts.size()),
               .name = parts.last(),
               .meta = insideNote(folder, parent, isMade),
               .made = isMade,
               .page = Page::inside});
    }
}

}  // namespace

std::vector<Line> lines(const FolderSetup& f, const PreviewCard& card, Date today) {
    const int year = WizardTexts::yearOf(today);
    Builder b;
    b.add({.depth = 0, .name = f.name, .disk = true});
    const std::optional<int> next = placeLines(f, year, b);
    if (!next) return b.out;
    int depth = *next;
    groupingLines(f, year, depth, b);
    std::vector<NamePiece> pieces = NamePieces::projectPieces(f.draft, today);
    QString name;
    // The plain name has to be joined before the pieces are moved into the line below.
    for (const NamePiece& p : pieces) name += p.text;
    const int projectDepth = depth;
    b.add({.depth = projectDepth,
           .name = name,
           .meta = WizardTexts::projectNote(),
           .isNew = true,
           .page = Page::name,
           .pieces = std::move(pieces)});
    insideLines(f, card, projectDepth, b);
    return b.out;
}

std::optional<std::vector<Line>> footerPath(const std::vector<Line>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        // The project's line is included: drive, place, project and two folders inside give the
        // first three. A list that stopped early has no such line and gives nothing.
        if (lines[i].page == Page::name) return std::vector<Line>(lines.begin(), lines.begin() + static_cast<long>(i) + 1);
    }
    return std::nullopt;
}

}  // namespace PreviewLines
