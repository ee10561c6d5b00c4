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

bool write(const QString& file, const QString& key, const QVariant& value) {
    std::unique_ptr<QSettings> settings = open(file);
    QVariant before = settings->value(key);
    if (settings->status() == QSettings::FormatError) {
        // The status of a read sticks to every later sync, hiding whether the
        // write lands: the settings are opened afresh, whose status tells of
        // the write alone (the damaged lines are dropped when it is made).
        settings.reset();
        settings = open(file);
        before = settings->value(key);
    }
    const auto keep = [&](const QVariant& v) {
        if (v.isValid()) settings->setValue(key, v);
        else settings->remove(key);
    };
    keep(value);
    settings->sync();
    if (settings->status() == QSettings::NoError) {
        if (file.isEmpty()) ProgramSettings::follow(key, value);
        return true;
    }
    keep(before);
    return false;
}

}  // namespace SettingsFile
