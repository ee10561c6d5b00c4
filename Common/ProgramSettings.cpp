#include "Common/ProgramSettings.h"

#include <QLoggingCategory>
#include <QSettings>
#include <QThreadPool>
#include <mutex>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(settingsLog, "veskar.settings")

struct HeldCopy {
    std::mutex mutex;
    std::optional<QVariantMap> values;
    QString file;  // where the writes go
};

HeldCopy& heldCopy() {
    static HeldCopy one;
    return one;
}

// One thread, so the writes reach the file in the order they were given.
QThreadPool& settingsWrites() {
    static QThreadPool pool;
    static const bool oneThread = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    (void)oneThread;
    return pool;
}

void keepIn(QSettings& settings, const QString& key, const QVariant& value) {
    if (value.isValid()) settings.setValue(key, value);
    else settings.remove(key);
}

void keepIn(QVariantMap& values, const QString& key, const QVariant& value) {
    if (value.isValid()) values.insert(key, value);
    else values.remove(key);
}

}  // namespace

ProgramSettings::Copy ProgramSettings::readFile() {
    const QSettings settings;
    Copy copy;
    copy.file = settings.fileName();
    for (const QString& key : settings.allKeys()) copy.values.insert(key, settings.value(key));
    if (settings.status() == QSettings::FormatError)
        qCWarning(settingsLog).noquote() << "the settings file" << copy.file
                                         << "is damaged: what could not be read is left out and lost at the next write";
    else if (settings.status() != QSettings::NoError)
        qCWarning(settingsLog).noquote() << "could not read the settings file" << copy.file;
    return copy;
}

void ProgramSettings::hold(Copy copy) {
    HeldCopy& h = heldCopy();
    const std::lock_guard lock(h.mutex);
    h.values = std::move(copy.values);
    h.file = std::move(copy.file);
}

void ProgramSettings::release() {
    flush();
    HeldCopy& h = heldCopy();
    const std::lock_guard lock(h.mutex);
    h.values.reset();
}

bool ProgramSettings::held() {
    HeldCopy& h = heldCopy();
    const std::lock_guard lock(h.mutex);
    return h.values.has_value();
}

QVariant ProgramSettings::value(const QString& key, const QVariant& fallback) {
    {
        HeldCopy& h = heldCopy();
        const std::lock_guard lock(h.mutex);
        if (h.values) return h.values->value(key, fallback);
    }
    return QSettings().value(key, fallback);
}

void ProgramSettings::setValue(const QString& key, const QVariant& value) {
    HeldCopy& h = heldCopy();
    {
        const std::lock_guard lock(h.mutex);
        if (h.values) {
            keepIn(*h.values, key, value);
            settingsWrites().start([file = h.file, key, value] {
                QSettings settings(file, QSettings::IniFormat);
                keepIn(settings, key, value);
            });
            return;
        }
    }
    QSettings settings;
    keepIn(settings, key, value);
}

void ProgramSettings::follow(const QString& key, const QVariant& value) {
    HeldCopy& h = heldCopy();
    const std::lock_guard lock(h.mutex);
    if (h.values) keepIn(*h.values, key, value);
}

void ProgramSettings::flush() { settingsWrites().waitForDone(); }
