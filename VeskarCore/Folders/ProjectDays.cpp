/*
 * Turns day numbers into folder names and back, and keeps each drive's project days as JSON text
 * in one catalog setting. Reading goes from the setting through decode(), and all() and known()
 * hand out copies, so changing those stores nothing. Writing goes through record(), which decodes
 * the stored text, lets put() add the day and trim the map, then writes it back. Catalog failures
 * are logged here and not passed on.
 */
#include "VeskarCore/Folders/ProjectDays.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "Common/JsonRecord.h"
#include "Common/JsonText.h"
#include "Common/Log.h"
#include "VeskarCore/Folders/FoldersLog.h"

#include <algorithm>
#include <vector>

namespace ProjectDays {

QString name(int64_t number) { return QStringLiteral("Day ") + QString::number(number); }

std::optional<int64_t> number(const QString& folderName) {
    static const QString prefix = QStringLiteral("Day ");
    if (!folderName.startsWith(prefix)) return std::nullopt;
    const QString rest = folderName.mid(prefix.size());
    // Three digits at most, so the sum below cannot overflow.
    if (rest.isEmpty() || rest.size() > 3) return std::nullopt;
    int64_t value = 0;
    // Compares with ASCII digits, so a sign, a space or another script's digits are refused.
    for (QChar c : rest) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    // Written exactly: no leading zero, so "Day 07" and "Day 0" are not day folders.
    if (value < 1 || QString::number(value) != rest) return std::nullopt;
    return value;
}

QString ordinal(int64_t number) {
    static const char* const words[] = {"first", "second", "third", "fourth", "fifth",
                                        "sixth", "seventh", "eighth", "ninth", "tenth"};
    if (number >= 1 && number <= 10) return QString::fromLatin1(words[number - 1]);
    return QStringLiteral("day ") + QString::number(number);
}

// Undecodable text counts as empty, so the next record() replaces it with a record holding just
// the new day.
Record decode(const std::optional<QString>& text) {
    if (!text) return {};
    try {
        return JsonRecord::get<Record>(JsonKit::parsed(text->toStdString()));
    } catch (const JsonKit::ReadError&) {
        Log::passedOver(foldersLog(), QStringLiteral("reading the stored project days"));
        return {};
    }
}

QString encode(const Record& record) {
    return QString::fromStdString(JsonRecord::put(record).dump());
}

// An existing number for the same day is overwritten. Trimming happens only above the limit and
// may remove the project just added, if its latest day is the oldest.
void put(Record& record, const QString& shoot, const QString& day, int64_t number) {
    record[shoot][day] = number;
    if (record.size() <= maxProjects) return;
    // Keep the projects whose latest day is latest (day texts sort as dates).
    std::vector<std::pair<QString, QString>> latest;  // (latest day, project)
    // The map is ordered by day text, so its last key is the latest day. A project without days
    // gets an empty text, which sorts behind the others and is dropped first.
    for (const auto& [path, days] : record)
        latest.emplace_back(days.empty() ? QString() : days.rbegin()->first, path);
    // Stable, so projects with the same latest day stay in path order and the later paths go first
    // when trimming.
    std::stable_sort(latest.begin(), latest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // With 501 projects this erases just the one at index 500.
    for (std::size_t i = maxProjects; i < latest.size(); ++i) record.erase(latest[i].second);
}

namespace {
QString keyFor(const QString& drive) { return QStringLiteral("shoots.days.") + drive; }
}  // namespace

Record all(Catalog& catalog, const QString& drive) {
    try {
        return decode(catalog.setting(keyFor(drive)));
    } catch (const Catalog::CatalogError&) {
        Log::passedOver(foldersLog(), QStringLiteral("reading the project days of ") + drive);
        return {};
    }
}

// A project that is not in the record gives an empty map, the same as a failed read.
Days known(Catalog& catalog, const QString& drive, const QString& shoot) {
    const Record r = all(catalog, drive);
    const auto it = r.find(shoot);
    return it == r.end() ? Days{} : it->second;
}

void record(const QString& shoot, const QString& day, int64_t number, Catalog& catalog, const QString& drive,
            const std::function<void()>& onRead) {
    // Set once the setting has been read, so the handler can log whether reading or writing
    // failed.
    bool read = false;
    try {
        // Read, change and write in one transaction: the projects of one drive
        // are added to off the GUI thread, and two recorded at once never lose
        // each other's day.
        catalog.transaction([&] {
            const std::optional<QString> stored = catalog.setting(keyFor(drive));
            read = true;
            if (onRead) onRead();
            Record r = decode(stored);
            put(r, shoot, day, number);
            catalog.setSetting(keyFor(drive), encode(r));
        });
    } catch (const Catalog::CatalogError&) {
        if (!read) Log::passedOver(foldersLog(), QStringLiteral("reading the project days of ") + drive);
        else
            Log::passedOver(foldersLog(), QStringLiteral("recording day ") + QString::number(number) +
                                              QStringLiteral(" of ") + shoot);
    }
}

}  // namespace ProjectDays
