#include "Common/SettingsFile.h"

namespace SettingsFile {

std::unique_ptr<QSettings> open(const QString& file) {
    if (file.isEmpty()) return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

bool write(const QString& file, const QString& key, const QVariant& value) {
    const std::unique_ptr<QSettings> settings = open(file);
    const QVariant before = settings->value(key);
    const auto keep = [&](const QVariant& v) {
        if (v.isValid()) settings->setValue(key, v);
        else settings->remove(key);
    };
    keep(value);
    settings->sync();
    if (settings->status() == QSettings::NoError) return true;
    keep(before);
    return false;
}

}  // namespace SettingsFile
