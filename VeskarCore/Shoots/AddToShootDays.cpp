/*
 * Finds the projects of one calendar day on a mounted drive and settles which day folder a card
 * goes into. sameDay turns the day into a time range and hands shoots the recorded days plus a
 * test against the catalog. shoots then lists the folders the layout leads to, keeps those that
 * fit the day, and adds recorded projects it hasn't met. days gathers the first day and the known
 * day numbers of one project, in the types that ProjectDays::folder takes.
 */
#include "VeskarCore/Shoots/AddToShootDays.h"

#include "Common/JsonRecord.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "Common/Text.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Shoots/NewShootClients.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarCore/Shoots/ShootListing.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

namespace ProjectDays {

std::optional<QString> dayOfFolder(const QString& folderName, NewShoot::DateStyle style) {
    if (const auto d = NewShoot::dateInName(folderName, style)) return Metadata::dayKey(*d);
    return std::nullopt;
}

std::optional<QString> folder(const std::optional<QString>& filingDay, const std::optional<QString>& firstDay,
                              const std::map<QString, int64_t>& known, int64_t highest) {
    if (!filingDay || !firstDay) return std::nullopt;
    // This lookup comes before the first-day test, so a first day that has a recorded number gets
    // the folder of that number.
    if (const auto it = known.find(*filingDay); it != known.end()) return name(it->second);
    if (*filingDay == *firstDay) return std::nullopt;
    // Both sources count, since a day folder can be on disk without a record. With recorded
    // numbers 1 and 2 and a highest of 3, m ends at 3 and the new folder is number 4; with nothing
    // recorded and a highest of 0, m is 1 and the folder is number 2.
    int64_t m = std::max<int64_t>(1, highest);
    for (const auto& [day, n] : known) m = std::max(m, n);
    return name(m + 1);
}

}  // namespace ProjectDays

namespace AddToShoot {
namespace {

using Kind = FolderTemplate::Level::Kind;

QString under(const QString& mountPoint, const QString& path) {
    return path.isEmpty() ? mountPoint : mountPoint + u'/' + path;
}

std::optional<QDate> readDay(const QString& day) {
    const QDate d = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    // Writing the date back and comparing admits only the exact "yyyy-MM-dd" spelling. shoots
    // depends on that when it takes the year as the first four characters and compares `day` with
    // recorded days as plain text.
    if (!d.isValid() || d.toString(QStringLiteral("yyyy-MM-dd")) != day) return std::nullopt;
    return d;
}

}  // namespace

Days days(const Shoot& shoot, Catalog& catalog, const QString& drive, const FolderTemplate& layout) {
    Days out;
    // A recorded day wins over the one in the folder name, which is read only when nothing is
    // recorded under exactly this path. If neither gives a day, `first` stays empty and
    // ProjectDays::folder has no day folder to offer.
    const auto recorded = ShootDays::all(catalog, drive);
    if (const auto it = recorded.find(shoot.path); it != recorded.end()) out.first = it->second;
    else out.first = ProjectDays::dayOfFolder(shoot.name, layout.date);
    out.known = ProjectDays::known(catalog, drive, shoot.path);
    return out;
}

std::vector<Shoot> shoots(const QString& mountPoint, const QString& day, NewShoot::DateStyle style,
                          const FolderTemplate& layout, const std::map<QString, QString>& recorded,
                          const std::function<bool(const QString&)>& shotThatDay) {
    const auto date = readDay(day);
    if (!date) return {};
    const QString year = day.left(4);
    // A day the local time zone skips whole has no start, and no names to look for.
    const QDateTime startTime = date->startOfDay();
    if (!startTime.isValid()) return {};
    const Date start = Date::fromQDateTime(startTime);
    QStringList dayNames;
    for (auto s : NewShoot::DateStyles::reading({style, layout.date}))
        dayNames << NewShoot::folderName(start, QString(), s);

    const int levelCount = static_cast<int>(layout.levels.size());
    // Without a client level c equals levelCount, so every level counts as above and fixedBelow
    // stays empty. With the levels fixed, client, fixed, c is 1 and only the last name goes into
    // fixedBelow.
    const int c = layout.clientIndex().value_or(levelCount);
    bool yearAbove = false;
    QStringList fixedBelow;
    for (int i = 0; i < levelCount; ++i) {
        const auto& level = layout.levels[static_cast<std::size_t>(i)];
        if (i < c && level.kind == Kind::year) yearAbove = true;
        if (i > c && level.kind == Kind::fixed) fixedBelow << level.name;
    }

    std::vector<Shoot> out;
    for (const NewShoot::ClientParent& parentOfClients : NewShoot::clientParents(mountPoint, layout)) {
        // A project filed under another year's folder is skipped here and can only come in through
        // its record, further down.
        if (yearAbove && parentOfClients.year != year) continue;
        std::vector<std::optional<QString>> clients;
        if (layout.hasClient()) {
            for (const QString& n : ShootListing::visibleSorted(under(mountPoint, parentOfClients.path)))
                if (ShootListing::isDirectory(under(mountPoint, ShootListing::join(parentOfClients.path, n))) &&
                    !(layout.clientsAtTop() && FolderTemplate::reservedAtTop(n)))
                    clients.emplace_back(n);
        } else {
            // One entry without a client makes the loop below run once for this parent.
            clients.emplace_back(std::nullopt);
        }
        for (const auto& client : clients) {
            // The client's folder is as listed; the fixed levels below it are
            // taken as the drive spells them, as the levels above it are.
            const QString clientPath = ShootListing::join(parentOfClients.path, client.value_or(QString()));
            QStringList below;
            for (const QString& f : fixedBelow)
                if (!f.isEmpty()) below << f;
            const QString parent =
                ShootListing::join(clientPath, ShootListing::spelledOnDrive(under(mountPoint, clientPath), below.join(u'/')));
            for (const QString& entry : ShootListing::visibleSorted(under(mountPoint, parent))) {
                const QString rel = ShootListing::join(parent, entry);
                bool counts = std::any_of(dayNames.begin(), dayNames.end(),
                                          [&](const QString& n) { return NewShoot::name(entry, n, true); });
                // The test is asked only about an entry whose name holds no date in `style`, isn't
                // reserved at the top of the drive and fits the layout. A folder dated to another
                // day is therefore not pulled in by what it contains. An empty function skips the
                // step.
                if (!counts && shotThatDay && !NewShoot::dateInName(entry, style) &&
                    !(parent.isEmpty() && FolderTemplate::reservedAtTop(entry)) && layout.describes(rel))
                    counts = shotThatDay(rel);
                if (counts && ShootListing::isDirectory(under(mountPoint, rel)))
                    out.push_back({client.value_or(QString()), entry, rel});
            }
        }
    }

    QStringList recordedPaths;
    for (const auto& [path, d] : recorded) recordedPaths << path;
    Text::sortPlain(recordedPaths);
    // Recorded projects come last and in sorted order, so the result doesn't depend on the map. A
    // path already found above is passed over, which keeps a project from being listed twice.
    for (const QString& path : recordedPaths) {
        if (recorded.at(path) != day) continue;
        if (std::any_of(out.begin(), out.end(), [&](const Shoot& s) { return s.path == path; })) continue;
        const QStringList pieces = ShootListing::pieces(path);
        // The count must be exact, because pieces[c] below relies on it. With the levels year and
        // client, levelCount is 2 and c is 1, so "2024/Client A/Project" has the 3 pieces needed
        // and gives "Client A". A record whose folder is gone from the drive is dropped.
        if (pieces.size() != levelCount + 1 || !layout.describes(path) ||
            !ShootListing::isDirectory(under(mountPoint, path)))
            continue;
        out.push_back({layout.hasClient() ? pieces[c] : QString(), pieces.last(), path});
    }
    return out;
}

std::vector<Shoot> sameDay(const QString& mountPoint, const QString& day, NewShoot::DateStyle style,
                           const FolderTemplate& layout, Catalog& catalog, const QString& drive) {
    const auto date = readDay(day);
    if (!date) return {};
    // The range ends at the start of the next day, not 24 hours later, because a day on which the
    // clocks change is shorter or longer than that.
    const QDateTime startTime = date->startOfDay(), endTime = date->addDays(1).startOfDay();
    if (!startTime.isValid() || !endTime.isValid()) return {};
    const Date start = Date::fromQDateTime(startTime), end = Date::fromQDateTime(endTime);
    const auto recorded = ShootDays::all(catalog, drive);
    // The lambda refers to locals of this call, so shoots must not keep it; it only calls it
    // before returning.
    return shoots(mountPoint, day, style, layout, recorded,
                  [&](const QString& path) { return catalog.hasOriginal(drive, path, start, end); });
}

namespace {
constexpr auto shootFields = JsonRecord::fields(JsonRecord::field("client", &Shoot::client),
                                                JsonRecord::field("name", &Shoot::name),
                                                JsonRecord::field("path", &Shoot::path));
}  // namespace

void to_json(Json& j, const Shoot& s) { JsonRecord::write(j, s, shootFields); }
void from_json(const Json& j, Shoot& s) { s = JsonRecord::read<Shoot>(j, shootFields); }

}  // namespace AddToShoot
