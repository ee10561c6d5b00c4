#include "Common/SettingsFile.h"

#include "Common/ProgramSettings.h"

namespace SettingsFile {

std::unique_ptr<QSettings> open(const QString& file) {
    if (file.isEmpty()) return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QVariant value(const QString& file, const QString& key) {
    if (file.isEmpty()) return ProgramSettings::value(key);
    return open(file)->value(key);
}

// The status of a damaged line read sticks to every later sync, hiding
// whether the write landed: then a fresh copy, opened while `settings` still
// holds what may have failed, tells (a write that landed dropped the damaged
// lines; one that failed is tried again by the fresh copy and fails again).
bool saved(const QSettings& settings, const QString& file) {
    if (settings.status() != QSettings::FormatError) return settings.status() == QSettings::NoError;
    const std::unique_ptr<QSettings> fresh = open(file);
    (void)fresh->allKeys();  // every section read, so damage anywhere is seen
    return fresh->status() == QSettings::NoError;
}

bool write(const QString& file, const QString& key, const QVariant& value) {
    std::unique_ptr<QSettings> settings = open(file);
    const QVariant before = settings->value(key);
    const auto keep = [&](const QVariant& v) {
        if (v.isValid()) settings->setValue(key, v);
        else settings->remove(key);
    };
    keep(value);
    settings->sync();
    if (saved(*settings, file)) {
        if (file.isEmpty()) ProgramSettings::follow(key, value);
        return true;
    }
    keep(before);
    return false;
}

}  // namespace SettingsFile
