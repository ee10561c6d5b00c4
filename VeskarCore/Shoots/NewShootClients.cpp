/*
 * Reads the client folders and projects on a drive and works out what a typed client name stands
 * for. The folder template drives the search: clientParents walks its levels down to the folders
 * that hold clients, clients merges what lies in them by lower-cased name, and resolveClient falls
 * back on that merged list when this year's folder has no match. Spellings found on disk replace
 * typed ones before a path is built from them. Lists of years rely on folders being visited newest
 * first. No state is kept between calls, so each answer comes from a new reading or from the lists
 * passed in.
 */
#include "VeskarCore/Shoots/NewShootClients.h"

#include "Common/EnumText.h"
#include "Common/JsonRecord.h"
#include "Common/Text.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Shoots/ShootListing.h"

#include <QCollator>
#include <QDate>
#include <algorithm>

namespace NewShoot {
namespace {

using ShootListing::isDirectory;
using ShootListing::join;
using Kind = FolderTemplate::Level::Kind;

// The empty path means the top of the drive and must not gain a trailing slash.
QString full(const QString& mountPoint, const QString& path) {
    return path.isEmpty() ? mountPoint : mountPoint + u'/' + path;
}

// Names that compare equal without regard to case keep the order in which they were met.
void sortLocalised(std::vector<ClientEntry>& entries) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const ClientEntry& a, const ClientEntry& b) { return collator.compare(a.name, b.name) < 0; });
}

// Adds one found client folder, keyed by its lower-cased name.
void note(std::vector<ClientEntry>& entries, std::map<QString, std::size_t>& byKey, const QString& name,
          const QString& year) {
    // The first spelling met becomes the entry's name; later ones that differ only in case add
    // just their year.
    const QString key = Text::lower(name);
    auto it = byKey.find(key);
    if (it == byKey.end()) {
        // The map holds an index, not a pointer, because entries may move in memory as the vector
        // grows. The size is read before the push, so it is the index of the new entry.
        it = byKey.emplace(key, entries.size()).first;
        entries.push_back({name, {}});
    }
    // Years are kept in call order, so callers must visit the newest folders first.
    entries[it->second].years << year;
}

}  // namespace

namespace {
// These words are also the JSON form, so changing one makes JSON written earlier unreadable for
// that kind.
constexpr auto matchKinds = enumTexts<ClientMatch::Kind>("client match kind", {
    {ClientMatch::Kind::existing, u"existing"},
    {ClientMatch::Kind::earlierYear, u"earlierYear"},
    {ClientMatch::Kind::new_, u"new"},
});
}  // namespace

QString text(ClientMatch::Kind kind) { return matchKinds.text(kind); }
std::optional<ClientMatch::Kind> clientMatchKind(const QString& t) { return matchKinds.fromText(t); }

QString ClientMatch::hint() const {
    switch (kind) {
    case Kind::existing: return QStringLiteral("Adds to existing ") + name + QStringLiteral(" folder");
    case Kind::earlierYear: {
        QString line = QStringLiteral("Creates ") + name;
        // An unset parent and an empty one differ here: unset falls back to the year and "Client
        // work", while empty leaves the place out of the line.
        const QString place = parent.value_or(thisYear + QStringLiteral(" › Client work"));
        if (!place.isEmpty()) line += QStringLiteral(" in ") + place;
        if (fromYear) line += QStringLiteral(", spelled as in ") + *fromYear;
        return line;
    }
    case Kind::new_:
        if (parent && parent->isEmpty())
            return QStringLiteral("Makes a new folder ") + ShootListing::quoted(name) +
                   QStringLiteral(" on the top of the drive");
        return QStringLiteral("Creates a new client folder");
    }
    return {};
}

// Goes down one template level at a time, replacing the list of parents with their matching
// children. A parent without a match drops out, so the result is empty when no branch reaches the
// last level.
std::vector<ClientParent> clientParents(const QString& mountPoint, const FolderTemplate& layout) {
    // The search starts at the top of the drive; with no levels above the clients, this one entry
    // is the answer.
    std::vector<ClientParent> parents{{QString(), QString()}};
    const int above = layout.baseCount();
    for (int i = 0; i < above; ++i) {
        const FolderTemplate::Level& level = layout.levels[static_cast<std::size_t>(i)];
        std::vector<ClientParent> next;
        for (const ClientParent& p : parents) {
            QStringList names = ShootListing::names(full(mountPoint, p.path));
            if (level.kind == Kind::year) {
                // Plain order reversed puts the newest year first: 2023, 2024 becomes 2024, 2023.
                // The years in ClientEntry depend on this.
                Text::sortPlain(names);
                std::reverse(names.begin(), names.end());
                for (const QString& n : names)
                    if (isYearName(n) && isDirectory(full(mountPoint, join(p.path, n))))
                        next.push_back({join(p.path, n), n});
            } else if (const auto found = ShootListing::matching(level.name, names)) {
                // A level with a fixed name takes its spelling from the disk and passes on the
                // year already found above it.
                if (isDirectory(full(mountPoint, join(p.path, *found)))) next.push_back({join(p.path, *found), p.year});
            }
        }
        parents = std::move(next);
    }
    return parents;
}

std::vector<ClientEntry> clients(const QString& mountPoint, const FolderTemplate& layout) {
    if (!layout.hasClient()) return {};
    std::vector<ClientEntry> entries;
    std::map<QString, std::size_t> byKey;
    for (const ClientParent& p : clientParents(mountPoint, layout)) {
        for (const QString& n : ShootListing::visibleSorted(full(mountPoint, p.path))) {
            if (!isDirectory(full(mountPoint, join(p.path, n)))) continue;
            // Where clients sit directly on the top of the drive, reserved names there would
            // otherwise be listed as clients.
            if (layout.clientsAtTop() && FolderTemplate::reservedAtTop(n)) continue;
            note(entries, byKey, n, p.year);
        }
    }
    sortLocalised(entries);
    return entries;
}

// Builds the same kind of list as clients from folder paths already at hand, without a mount
// point. The order of the input doesn't matter, since the paths are sorted here.
std::vector<ClientEntry> clientsFromFolders(const QStringList& folders, const FolderTemplate& layout) {
    const auto k = layout.clientIndex();
    if (!k) return {};
    std::optional<int> j;
    for (int i = 0; i < static_cast<int>(layout.levels.size()); ++i)
        if (layout.levels[static_cast<std::size_t>(i)].kind == Kind::year) {
            j = i;
            break;
        }
    QStringList paths = folders;
    // With the year as the first part, reversed order puts "2024/Work/Ann" ahead of
    // "2023/Work/Ann", so Ann's years become 2024, 2023.
    Text::sortPlain(paths);
    std::reverse(paths.begin(), paths.end());
    std::vector<ClientEntry> entries;
    std::map<QString, std::size_t> byKey;
    for (const QString& path : paths) {
        const QStringList parts = ShootListing::pieces(path);
        // Only paths that end at the client level count: for client index 2 that means exactly
        // three parts, so projects and camera folders deeper down are passed over.
        if (parts.size() != *k + 1) continue;
        const QString& name = parts.last();
        if (name.startsWith(u'.') || !layout.describes(path)) continue;
        if (layout.clientsAtTop() && FolderTemplate::reservedAtTop(name)) continue;
        note(entries, byKey, name, j ? parts[*j] : QString());
    }
    sortLocalised(entries);
    return entries;
}

std::vector<ProjectEntry> projects(const QString& mountPoint, const FolderTemplate& layout, const QString& client,
                                   int year, const std::map<QString, QString>& recorded) {
    const QString typed = Text::trimmed(client);
    std::optional<QString> clientFolder;
    // Without a client level the typed name is ignored; with one, an empty or unmatched name gives
    // no projects.
    if (layout.hasClient()) {
        if (typed.isEmpty()) return {};
        const QString base = ShootListing::spelledOnDrive(mountPoint, layout.base(year));
        clientFolder = ShootListing::matching(typed, ShootListing::names(full(mountPoint, base)));
        if (!clientFolder) return {};
    }
    const QString parent = ShootListing::spelledOnDrive(mountPoint, layout.parent(year, clientFolder));
    const bool yearLevel = std::any_of(layout.levels.begin(), layout.levels.end(),
                                       [](const FolderTemplate::Level& l) { return l.kind == Kind::year; });
    std::vector<ProjectEntry> out;
    for (const QString& name : ShootListing::names(full(mountPoint, parent))) {
        if (name.startsWith(u'.')) continue;
        const QString path = join(parent, name);
        if (!isDirectory(full(mountPoint, path)) || !layout.describes(path)) continue;
        if (parent.isEmpty() && FolderTemplate::reservedAtTop(name)) continue;
        // A date in the folder's name comes before the recorded day, which is used only when the
        // name gives none.
        std::optional<QString> day;
        if (layout.usesDate())
            if (const auto d = dateInName(name, layout.date)) day = Metadata::dayKey(*d);
        if (!day)
            if (const auto it = recorded.find(path); it != recorded.end()) day = it->second;
        // Without a year level the path can't tell the year, so the day must: "2024-03-05" is kept
        // for 2024 and a project with no day is left out. With a year level, projects without a
        // day stay in.
        if (!yearLevel && !(day && day->startsWith(QString::number(year)))) continue;
        out.push_back({name, path, day});
    }
    std::stable_sort(out.begin(), out.end(), [](const ProjectEntry& a, const ProjectEntry& b) {
        // Newest day first. A missing day counts as empty text, which is less than any date, so
        // those projects come last; equal days go by lower-cased name.
        const QString da = a.day.value_or(QString()), db = b.day.value_or(QString());
        if (da != db) return db < da;
        return Text::plainLess(Text::lower(a.name), Text::lower(b.name));
    });
    return out;
}

std::vector<ProjectEntry> projectsRunningInto(const QString& mountPoint, const FolderTemplate& layout,
                                              const QString& client, const QString& day,
                                              const std::map<QString, QString>& recorded,
                                              const std::map<QString, std::map<QString, int64_t>>& days) {
    const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    // Writing the date back must give the same text, so only the exact form goes on to the text
    // comparisons below.
    if (!date.isValid() || date.toString(QStringLiteral("yyyy-MM-dd")) != day) return {};
    const QString before = date.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    std::vector<ProjectEntry> out;
    // Looks only in the year before the card's. For a card of 2025-01-01, a 2024 project begun on
    // 2024-12-30 is kept if its latest recorded day is 2024-12-31.
    for (ProjectEntry& p : projects(mountPoint, layout, client, date.year() - 1, recorded)) {
        QString latest = p.day.value_or(QString());
        // Days in "yyyy-MM-dd" form sort as text in date order, so std::max picks the later one
        // and the project's own day stays when it is the latest.
        if (const auto it = days.find(p.path); it != days.end())
            for (const auto& [known, number] : it->second) latest = std::max(latest, known);
        if (latest == day || latest == before) out.push_back(std::move(p));
    }
    return out;
}

// Ranks an exact name first, then a name that starts with the text, then one that contains it:
// "an" gives An, Anders, Jan. Empty text returns the list unchanged.
std::vector<ClientEntry> matches(const QString& typed, const std::vector<ClientEntry>& entries) {
    const QString t = Text::lower(Text::trimmed(typed));
    if (t.isEmpty()) return entries;
    std::vector<std::pair<int, const ClientEntry*>> kept;
    for (const ClientEntry& e : entries) {
        const QString n = Text::lower(e.name);
        if (!n.contains(t)) continue;
        // The pointers refer to the caller's list, which is untouched until the results are copied
        // out.
        kept.emplace_back(n == t ? 0 : n.startsWith(t) ? 1 : 2, &e);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return Text::plainLess(Text::lower(a.second->name), Text::lower(b.second->name));
    });
    std::vector<ClientEntry> out;
    for (const auto& [rank, e] : kept) out.push_back(*e);
    return out;
}

// Filters without ranking, so projects keep the order they came in, such as newest first from
// projects.
std::vector<ProjectEntry> matches(const QString& typed, const std::vector<ProjectEntry>& entries) {
    const QString t = Text::lower(Text::trimmed(typed));
    if (t.isEmpty()) return entries;
    std::vector<ProjectEntry> out;
    for (const ProjectEntry& e : entries)
        if (Text::lower(e.name).contains(t)) out.push_back(e);
    return out;
}

ClientMatch resolveClient(const QString& typed, const QString& mountPoint, int year, const FolderTemplate& layout) {
    const QString name = Text::trimmed(typed);
    ClientMatch match{name, ClientMatch::Kind::new_, QString::number(year), std::nullopt, std::nullopt};
    if (!name.isEmpty()) {
        // The folder for the asked year is tried first, so a client found there is never reported
        // as coming from an earlier year.
        const QString base = ShootListing::spelledOnDrive(mountPoint, layout.base(year));
        if (const auto found = ShootListing::matching(name, ShootListing::names(full(mountPoint, base)))) {
            match.name = *found;
            match.kind = ClientMatch::Kind::existing;
            return match;
        }
        for (const ClientEntry& e : clients(mountPoint, layout)) {
            if (!Text::sameIgnoringCase(e.name, name)) continue;
            match.name = e.name;
            match.kind = ClientMatch::Kind::earlierYear;
            // Years run newest first, so this picks the newest one other than the asked year.
            for (const QString& y : e.years)
                if (y != match.thisYear) {
                    match.fromYear = y;
                    break;
                }
            match.parent = ShootListing::pieces(layout.base(year)).join(QStringLiteral(" › "));
            return match;
        }
    }
    // Set but empty, which hint reads as the top of the drive; leaving it unset would give the
    // general line instead.
    if (layout.clientsAtTop()) match.parent = QString();
    return match;
}

void to_json(Json& j, ClientMatch::Kind k) { j = matchKinds.toJson(k); }
void from_json(const Json& j, ClientMatch::Kind& k) { k = matchKinds.fromJson(j); }

namespace {
using JsonRecord::field;

// Each of these tables serves both writing and reading, so a key changed here changes both
// directions at once.
constexpr auto clientFields = JsonRecord::fields(field("name", &ClientEntry::name), field("years", &ClientEntry::years));

constexpr auto matchFields = JsonRecord::fields(
    field("name", &ClientMatch::name), field("kind", &ClientMatch::kind), field("thisYear", &ClientMatch::thisYear),
    field("fromYear", &ClientMatch::fromYear), field("parent", &ClientMatch::parent));

constexpr auto projectFields = JsonRecord::fields(
    field("name", &ProjectEntry::name), field("path", &ProjectEntry::path), field("day", &ProjectEntry::day));
}  // namespace

void to_json(Json& j, const ClientEntry& e) { JsonRecord::write(j, e, clientFields); }
void from_json(const Json& j, ClientEntry& e) { e = JsonRecord::read<ClientEntry>(j, clientFields); }
void to_json(Json& j, const ClientMatch& m) { JsonRecord::write(j, m, matchFields); }
void from_json(const Json& j, ClientMatch& m) { m = JsonRecord::read<ClientMatch>(j, matchFields); }
void to_json(Json& j, const ProjectEntry& e) { JsonRecord::write(j, e, projectFields); }
void from_json(const Json& j, ProjectEntry& e) { e = JsonRecord::read<ProjectEntry>(j, projectFields); }

}  // namespace NewShoot
