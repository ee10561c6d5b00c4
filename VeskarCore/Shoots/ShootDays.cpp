#include "VeskarCore/Shoots/ShootDays.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "Common/Json.h"
#include "Common/Log.h"
#include "VeskarCore/Shoots/ShootsLog.h"

#include <algorithm>
#include <vector>

namespace ShootDays {
namespace {

Record decode(const QString& text) {
    try {
        const Json j = Json::parse(text.toStdString());
        if (!j.is_object()) return {};
        Record record;
        for (const auto& [shoot, day] : j.items()) {
            if (!day.is_string()) return {};
            record[QString::fromStdString(shoot)] = QString::fromStdString(day.get<std::string>());
        }
        return record;
    } catch (const nlohmann::json::exception&) {
        Log::passedOver(shootsLog(), QStringLiteral("reading the stored shoot days"));
        return {};
    }
}

}  // namespace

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
        const auto text = catalog.setting(settingPrefix + drive);
        Record record = text ? decode(*text) : Record{};
        record[shoot] = day;
        if (record.size() > maxProjects) {
            std::vector<std::pair<QString, QString>> others;  // (day, path), the new entry left out
            for (const auto& [path, d] : record)
                if (path != shoot) others.emplace_back(d, path);
            std::sort(others.begin(), others.end());
            for (std::size_t i = 0; record.size() > maxProjects; ++i) record.erase(others[i].second);
        }
        Json j = Json::object();
        for (const auto& [path, d] : record) j[path.toStdString()] = d.toStdString();
        catalog.setSetting(settingPrefix + drive, QString::fromStdString(j.dump()));
    } catch (const std::exception&) {
        // The record is a convenience: a project made stays made.
        Log::passedOver(shootsLog(), QStringLiteral("recording the shoot day of ") + shoot);
    }
}

}  // namespace ShootDays
