/*
 * Keeps two small records for each drive in the catalog's settings, as JSON maps keyed by project
 * path: ShootDays holds a project's day, ShootHistory the moment it was last worked on. Both work
 * alike. Readers give an empty map when nothing is stored or reading fails. Writers reread the
 * stored map inside a transaction, set one entry, cut the map to maxProjects and store it whole; a
 * std::exception on the way is logged, not passed on.
 */
#include "VeskarCore/Shoots/ShootDays.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "Common/JsonRecord.h"
#include "Common/JsonText.h"
#include "Common/Log.h"
#include "VeskarCore/Shoots/ShootsLog.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace ShootDays {
namespace {

// Catches only JSON read errors. Another exception goes up to the caller, where all() returns an
// empty record and record() gives up without storing.
Record decode(const QString& text) {
    try {
        return JsonRecord::get<Record>(JsonKit::parsed(text.toStdString()));
    } catch (const JsonKit::ReadError&) {
        Log::passedOver(shootsLog(), QStringLiteral("reading the stored shoot days"));
        return {};
    }
}

}  // namespace

// A caller can't tell a drive with no record from one whose record couldn't be read; both come
// back empty.
Record all(Catalog& catalog, const QString& drive) {
    try {
        const auto text = catalog.setting(settingPrefix + drive);
        return text ? decode(*text) : Record{};
    } catch (const std::exception&) {
        Log::passedOver(shootsLog(), QStringLiteral("reading the shoot days of ") + drive);
        return {};
    }
}

void record(const QString& shoot, const QString& day, Catalog& catalog, const QString& drive) {
    try {
        // Read, change and write in one transaction: two writers never lose an update.
        catalog.transaction([&] {
            const auto text = catalog.setting(settingPrefix + drive);
            // Text that can't be decoded counts as empty, so the record starts again with this one
            // project.
            Record record = text ? decode(*text) : Record{};
            record[shoot] = day;
            if (record.size() > maxProjects) {
                // The latest days stay: by day, then by path, both descending. The
                // project just recorded goes too when its day is among the oldest.
                std::vector<std::pair<QString, QString>> order;  // (day, path)
                order.reserve(record.size());
                for (const auto& [path, d] : record) order.emplace_back(d, path);
                // Days compare as text. With a limit of 2 and the pairs (3, X), (2, B), (2, A),
                // this order keeps X and B and drops A.
                std::sort(order.begin(), order.end(), std::greater<>());
                for (std::size_t i = maxProjects; i < order.size(); ++i) record.erase(order[i].second);
            }
            catalog.setSetting(settingPrefix + drive, QString::fromStdString(JsonRecord::put(record).dump()));
        });
    } catch (const std::exception&) {
        // The record is a convenience: a project made stays made.
        Log::passedOver(shootsLog(), QStringLiteral("recording the shoot day of ") + shoot);
    }
}

}  // namespace ShootDays

namespace ShootHistory {
namespace {

std::map<QString, Date> decode(const QString& text) {
    try {
        std::map<QString, Date> record;
        // Moments are stored as Unix seconds, the form touch() writes below.
        for (const auto& [shoot, seconds] : JsonRecord::get<std::map<QString, double>>(JsonKit::parsed(text.toStdString())))
            record.emplace(shoot, Date::fromUnix(seconds));
        return record;
    } catch (const JsonKit::ReadError&) {
        Log::passedOver(shootsLog(), QStringLiteral("reading when projects were worked on"));
        return {};
    }
}

}  // namespace

std::map<QString, Date> worked(Catalog& catalog, const QString& drive) {
    try {
        const auto text = catalog.setting(settingPrefix + drive);
        return text ? decode(*text) : std::map<QString, Date>{};
    } catch (const std::exception&) {
        Log::passedOver(shootsLog(), QStringLiteral("reading when the projects of ") + drive + " were worked on");
        return {};
    }
}

// The given moment replaces the stored one even if it is earlier, so the caller decides what
// counts as the latest work.
void touch(const QString& shoot, Catalog& catalog, const QString& drive, Date at) {
    try {
        // Read, change and write in one transaction: two writers never lose an update.
        catalog.transaction([&] {
            const auto text = catalog.setting(settingPrefix + drive);
            std::map<QString, Date> record = text ? decode(*text) : std::map<QString, Date>{};
            record[shoot] = at;
            // The limit is applied after the new entry is in, so a project touched with an old
            // moment can be dropped at once. Equal moments are settled by path, descending.
            if (record.size() > maxProjects) {
                std::vector<std::pair<double, QString>> order;  // (moment, path), latest first
                order.reserve(record.size());
                for (const auto& [path, when] : record) order.emplace_back(when.unixSeconds(), path);
                std::sort(order.begin(), order.end(), std::greater<>());
                for (std::size_t i = maxProjects; i < order.size(); ++i) record.erase(order[i].second);
            }
            // Built from the trimmed record, so the dropped projects don't return to the stored
            // text.
            std::map<QString, double> seconds;
            for (const auto& [path, when] : record) seconds.emplace(path, when.unixSeconds());
            catalog.setSetting(settingPrefix + drive, QString::fromStdString(JsonRecord::put(seconds).dump()));
        });
    } catch (const std::exception&) {
        Log::passedOver(shootsLog(), QStringLiteral("recording when ") + shoot + " was worked on");
    }
}

}  // namespace ShootHistory
