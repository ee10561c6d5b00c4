/*
 * Wraps catalog access so that a std::exception ends in the log and not in the caller.
 */
#include "VeskarModel/ModelSettings.h"

#include "Common/Log.h"
#include "VeskarCore/Catalog/Catalog.h"

#include <QLoggingCategory>
#include <exception>

namespace {
Q_LOGGING_CATEGORY(settingsLog, "veskar.model.settings")
}

namespace ModelSettings {

// Nothing comes back both for an unset key and for a failed read; only the log tells them apart.
std::optional<QString> read(Catalog& catalog, const QString& key) {
    try {
        return catalog.setting(key);
    } catch (const std::exception&) {
        Log::passedOver(settingsLog(), QStringLiteral("reading the setting ") + key);
        return std::nullopt;
    }
}

void write(Catalog& catalog, const QString& key, const std::optional<QString>& value) {
    try {
        catalog.setSetting(key, value);
    } catch (const std::exception&) {
        Log::passedOver(settingsLog(), QStringLiteral("storing the setting ") + key);
    }
}

// An empty optional never equals a string, so a failed read counts as not done.
bool isIntroDone(Catalog& catalog) { return read(catalog, introDone) == QStringLiteral("yes"); }

}  // namespace ModelSettings
