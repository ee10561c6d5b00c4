/*
 * Turns check results into a Plan, and a Plan into the contents of two windows. forCard,
 * forProject and forBrowsing choose the files and pass the wanted folder through nearestFolder, so
 * a folder that doesn't exist yet becomes the closest one above it. windows() then derives the
 * left window from the selection and copies the plan's folder to the right one. halves() stands
 * apart and works on screen geometry alone. No state is kept between calls.
 */
#include "VeskarCore/Browse/OpenBoth.h"
#include "Common/Text.h"

#include "VeskarCore/Folders/FolderListing.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <map>

namespace OpenBoth {

namespace {

int nearest(double x) { return static_cast<int>(std::lround(x)); }

// An empty path means the drive's top folder, so no slash is added after the mount then.
QUrl fileIn(const QString& mount, const QString& path) {
    return QUrl::fromLocalFile(path.isEmpty() ? mount : mount + u'/' + path);
}

// Empty pieces are skipped, so "2024/Trip/" gives "Trip"; a path without pieces gives an empty
// string.
QString lastComponent(const QString& path) {
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

// The year a group's day ("yyyy-MM-dd") belongs to, else this year.
int yearOf(const std::optional<Check1Result::Group>& group) {
    if (group && !group->day.isEmpty()) {
        bool ok = false;
        // "2023-05-01" gives 2023; a day whose first four characters are not a number falls
        // through to the current year.
        const int year = group->day.left(4).toInt(&ok);
        if (ok) return year;
    }
    return QDate::currentDate().year();
}

// Pairs of a name-keyed map in plain text order of the names.
std::vector<std::pair<QString, QString>> byName(const std::map<QString, QString>& m) {
    // The map is already sorted, but by QString's own comparison; sorting again by plainLess makes
    // the first entry, which forProject relies on, follow the plain order.
    std::vector<std::pair<QString, QString>> out(m.begin(), m.end());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return Text::plainLess(a.first, b.first); });
    return out;
}

}  // namespace

QUrl directoryURL(const QString& path) {
    QString p = path;
    if (!p.endsWith(u'/')) p += u'/';
    return QUrl::fromLocalFile(p);
}

NearestFolder nearestFolder(const QString& mount, const QString& path) {
    // Walked down from the mount, so that no folder is reached through a link
    // (or a "." or ".." piece) on the way: such a folder is not on the drive.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    const std::optional<qsizetype> depth = FolderListing::reachedDepth(mount, parts);
    // With no depth at all the mount itself is offered, and never as exact, even for an empty
    // path.
    if (!depth) return {directoryURL(mount), false};
    const QStringList reached = parts.mid(0, *depth);
    // With parts 2024/Trip/Day1 and a depth of 2, the result is mount/2024/Trip and not exact;
    // only a depth of 3 would be exact.
    return {directoryURL(reached.isEmpty() ? mount : mount + u'/' + reached.join(u'/')), *depth == parts.size()};
}

Plan forCard(const Check1Result& check, const QString& cardMount, const std::optional<QString>& targetMount,
             const std::optional<Check1Result::Group>& group, const FolderTemplate& layout) {
    QStringList inPlay;
    if (group) {
        inPlay = group->files;
    } else {
        for (const Check1Result::File& f : check.files) inPlay << f.path;
    }
    const QSet<QString> paths(inPlay.begin(), inPlay.end());
    Plan plan;
    // Walking check.files rather than the group keeps the check's order and leaves out group files
    // that the check doesn't list or that aren't red.
    for (const Check1Result::File& f : check.files)
        if (f.status == Status::red && paths.contains(f.path)) plan.select.push_back(fileIn(cardMount, f.path));

    if (!targetMount) {
        plan.note = Note{NoteKind::targetUnplugged, check.target,
                         QStringLiteral("Plug in ") + check.target + QStringLiteral(" to open where these go.")};
        return plan;
    }
    // Without a chosen group, the first red group decides the destination, while the selection
    // still covers the red files of all groups.
    std::optional<Check1Result::Group> destination = group;
    if (!destination) {
        const auto red = std::find_if(check.groups.begin(), check.groups.end(),
                                      [](const Check1Result::Group& g) { return g.status == Status::red; });
        if (red != check.groups.end()) destination = *red;
    }
    if (destination && destination->suggest) {
        const NearestFolder near = nearestFolder(*targetMount, *destination->suggest);
        plan.folder = near.url;
        if (!near.exact)
            plan.note = Note{NoteKind::folderMissing, lastComponent(*destination->suggest),
                             lastComponent(*destination->suggest) +
                                 QStringLiteral(" doesn't exist yet \u2014 opened the folder above it.")};
        return plan;
    }
    // The destination may still be set here, only without a suggestion, so its day picks the year;
    // with no destination it is the current year.
    plan.folder = nearestFolder(*targetMount, layout.base(yearOf(destination))).url;
    plan.note = Note{NoteKind::noSuggestion, QString(),
                     QStringLiteral("No folder to suggest \u2014 make a New project or pick a folder here.")};
    return plan;
}

Plan forProject(const Check2Result::Project& project, const QString& workingMount,
                const std::map<QString, QString>& backupMounts) {
    Plan plan;
    plan.select = {fileIn(workingMount, project.path)};
    // The first drive in name order that is both listed as holding the folder and plugged in wins;
    // this path leaves no note, even if nearestFolder stops higher up.
    for (const auto& [name, path] : byName(project.sameFolderOn)) {
        const auto mount = backupMounts.find(name);
        if (mount == backupMounts.end()) continue;
        plan.folder = nearestFolder(mount->second, path).url;
        return plan;
    }
    if (!backupMounts.empty()) {
        // No plugged-in drive is listed with a copy, so the first by name is tried at the
        // project's own path; a note is added only when that exact folder isn't reached.
        const auto [name, mount] = byName(backupMounts).front();
        const NearestFolder near = nearestFolder(mount, project.path);
        plan.folder = near.url;
        if (!near.exact)
            plan.note = Note{NoteKind::noCopyYet, name,
                             name + QStringLiteral(" has no copy of this folder yet \u2014 opened the closest folder.")};
        return plan;
    }
    plan.note = Note{NoteKind::noBackup, QString(), QStringLiteral("Plug in a backup drive to open it alongside.")};
    return plan;
}

Plan forBrowsing(const QString& workingMount, const FolderTemplate& layout, const std::optional<QString>& cardMount,
                 const QStringList& cardFiles, int year) {
    const QUrl projects = nearestFolder(workingMount, layout.base(year)).url;
    if (!cardMount) return Plan{{}, std::nullopt, std::nullopt, projects};
    // A throwaway plan lets windows() pick the card folder holding the most files; only its folder
    // is used, and the returned plan selects nothing.
    Plan scratch;
    for (const QString& f : cardFiles) scratch.select.push_back(fileIn(*cardMount, f));
    const std::optional<Window> left = windows(scratch).left;
    // An empty file list yields no left window, so the card's top folder is shown instead.
    return Plan{{}, left ? left->folder : directoryURL(*cardMount), std::nullopt, projects};
}

Windows windows(const Plan& plan) {
    Windows w;
    w.right = plan.folder;
    if (!plan.select.empty()) {
        // Group by parent folder; the largest group wins, ties go to the folder that sorts first.
        struct Group {
            QString folder;
            std::vector<QUrl> files;
        };
        std::vector<Group> groups;
        for (const QUrl& url : plan.select) {
            // The trailing slash must go first: RemoveFilename would leave a folder URL ending in
            // "/" unchanged, and a folder would count as its own parent.
            const QString parent = QDir::cleanPath(
                url.adjusted(QUrl::StripTrailingSlash).adjusted(QUrl::RemoveFilename).toLocalFile());
            auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.folder == parent; });
            if (g == groups.end()) g = groups.insert(groups.end(), Group{parent, {}});
            g->files.push_back(url);
        }
        // The pointer stays valid because groups no longer grows from here on.
        const Group* best = nullptr;
        for (const Group& g : groups) {
            if (!best || g.files.size() > best->files.size() ||
                (g.files.size() == best->files.size() && Text::plainLess(g.folder, best->folder)))
                best = &g;
        }
        w.left = Window{directoryURL(best->folder), best->files};
        // With three files in one folder and two in another, the first folder is shown and leftOut
        // is 2.
        w.leftOut = static_cast<int>(plan.select.size() - best->files.size());
    } else if (plan.leftFolder) {
        w.left = Window{*plan.leftFolder, {}};
    }
    return w;
}

Halves halves(const QRectF& visible, double primaryHeight) {
    const double minX = visible.x(), maxX = visible.x() + visible.width();
    const double minY = visible.y(), maxY = visible.y() + visible.height();
    // Flips the vertical axis: for a height of 1080 and an area from y 40 to 1040, top is 40 and
    // bottom is 1040.
    const int top = nearest(primaryHeight - maxY), bottom = nearest(primaryHeight - minY);
    // Both halves share the one rounded middle, so they meet without gap or overlap even when the
    // width is odd.
    const int left = nearest(minX), right = nearest(maxX), middle = nearest(minX + visible.width() * 0.5);
    return {{left, top, middle, bottom}, {middle, top, right, bottom}};
}

}  // namespace OpenBoth
