/*
 * Builds the list of projects on a drive, either by walking its folders along the layout or by
 * filtering paths already catalogued. Both routes yield drive-relative paths, which `shoots` turns
 * into records and sorts. The walk keeps a frontier of folders, replaced level by level; a folder
 * that can't be looked at simply adds nothing. No state is kept between calls.
 */
#include "VeskarCore/Copy/SortDownloads.h"

#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/NewShootClients.h"
#include "VeskarCore/Shoots/ShootListing.h"

#include <algorithm>

namespace SortDownloads {

namespace {

using LevelKind = FolderTemplate::Level::Kind;

// An empty folder means the drive's top, so the mount is returned without a trailing slash.
QString absolute(const QString& mount, const QString& folder) {
    return folder.isEmpty() ? mount : mount + u'/' + folder;
}

bool isFolder(const QString& path) {
    const auto facts = ReadOnlyFile::info(path);
    return facts && facts->kind == ReadOnlyFile::Info::Kind::directory;
}

// The visible sub-folders of a folder of the drive, as drive-relative paths.
QStringList subFolders(const QString& mount, const QString& folder) {
    QStringList out;
    for (const QString& name : ShootListing::names(absolute(mount, folder))) {
        if (name.startsWith(u'.')) continue;
        const QString path = ShootListing::join(folder, name);
        if (isFolder(absolute(mount, path))) out << path;
    }
    return out;
}

// One level's step of the walk: where each folder of the frontier leads.
QStringList step(const QString& mount, const QStringList& frontier, const FolderTemplate::Level& level) {
    QStringList next;
    for (const QString& folder : frontier) {
        if (level.kind != LevelKind::fixed) {
            next << subFolders(mount, folder);
            continue;
        }
        // A fixed level leads to at most one folder, and a branch without it ends here. The path
        // takes the name the listing matched, not the layout's.
        const auto found = ShootListing::matching(level.name, ShootListing::names(absolute(mount, folder)));
        if (found && isFolder(absolute(mount, ShootListing::join(folder, *found))))
            next << ShootListing::join(folder, *found);
    }
    return next;
}

QStringList walk(const QString& mount, const FolderTemplate& layout) {
    const int levels = static_cast<int>(layout.levels.size());
    // Without a client level no step is taken, and the roots' own sub-folders are the candidates.
    // With three levels and the client at index 1, steps run for levels 1 and 2 before the
    // projects are listed.
    const int first = layout.clientIndex().value_or(levels);
    QStringList paths;
    for (const NewShoot::ClientParent& root : NewShoot::clientParents(mount, layout)) {
        QStringList frontier{root.path};
        for (int i = first; i < levels; ++i) frontier = step(mount, frontier, layout.levels[std::size_t(i)]);
        for (const QString& folder : frontier)
            for (const QString& path : subFolders(mount, folder))
                if (layout.describes(path)) paths << path;
    }
    return paths;
}

QStringList catalogued(const QStringList& folders, const FolderTemplate& layout) {
    // A project lies one folder below the last level: with three levels, only paths of four pieces
    // are kept.
    const qsizetype depth = static_cast<qsizetype>(layout.levels.size()) + 1;
    QStringList paths;
    for (const QString& f : folders)
        if (ShootListing::pieces(f).size() == depth && layout.describes(f)) paths << f;
    return paths;
}

}  // namespace

Date Shoot::recent() const {
    const Date past = Date::fromReference(-63113904000.0);
    return std::max(date.value_or(past), worked.value_or(past));
}

std::optional<Date> date(const QString& shootName, NewShoot::DateStyle style) {
    return NewShoot::dateInName(shootName, style);
}

std::vector<Shoot> shoots(const std::optional<QString>& mount, const QStringList& folders,
                          const FolderTemplate& layout, const std::map<QString, Date>& worked,
                          NewShoot::DateStyle style) {
    // A mount, once given, decides alone: `folders` is not consulted, even if the walk finds
    // nothing.
    const QStringList paths = mount ? walk(*mount, layout) : catalogued(folders, layout);
    const std::optional<int> clientLevel = layout.clientIndex();
    std::vector<Shoot> out;
    out.reserve(std::size_t(paths.size()));
    for (const QString& p : paths) {
        const QStringList parts = ShootListing::pieces(p);
        Shoot s;
        s.path = p;
        s.name = parts.isEmpty() ? p : parts.last();
        // `value` gives an empty client when the path has no such piece.
        if (clientLevel) s.client = parts.value(*clientLevel);
        s.date = date(s.name, style);
        // The keys of `worked` must be spelled exactly like the path, or the project counts as
        // never worked on.
        if (const auto when = worked.find(p); when != worked.end()) s.worked = when->second;
        out.push_back(std::move(s));
    }
    // Of two projects with the same time, 2024/B comes before 2024/A.
    std::stable_sort(out.begin(), out.end(), [](const Shoot& a, const Shoot& b) {
        if (a.recent() != b.recent()) return a.recent() > b.recent();
        return a.path > b.path;
    });
    return out;
}

}  // namespace SortDownloads
