#include "Common/ProgramSettings.h"

#include "Common/SettingsFile.h"

#include <QLoggingCategory>
#include <QSet>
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
    QSet<QString> unsaved;  // held values the file did not take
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

// The value written to the file (the program's own when `file` is empty). A
// failure is logged; the file keeps what it held, and so does the program
// when it holds no copy: the value is then gone.
bool writeTo(const QString& file, const QString& key, const QVariant& value) {
    if (SettingsFile::write(file, key, value)) return true;
    qCWarning(settingsLog).noquote() << "could not write the setting" << key << "to"
                                     << (file.isEmpty() ? QSettings().fileName() : file);
    return false;
}

// The held values the file did not take, as held now; no longer counted unsaved.
QList<std::pair<QString, QVariant>> takeUnsaved() {
    HeldCopy& h = heldCopy();
    const std::lock_guard lock(h.mutex);
    QList<std::pair<QString, QVariant>> values;
    if (h.values)
        for (const QString& key : std::as_const(h.unsaved)) values.append({key, h.values->value(key)});
    h.unsaved.clear();
    return values;
}

// A held value written on the settings thread. One the file did not take stays
// held and is written again after the next write that lands, so a brief
// failure loses nothing.
void writeHeld(const QString& file, const QString& key, const QVariant& value) {
    if (!writeTo(file, key, value)) {
        HeldCopy& h = heldCopy();
        const std::lock_guard lock(h.mutex);
        h.unsaved.insert(key);
        return;
    }
    for (const auto& [unsavedKey, held] : takeUnsaved())
        if (unsavedKey != key) writeHeld(file, unsavedKey, held);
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
    h.unsaved.clear();
}

void ProgramSettings::release() {
    flush();
    HeldCopy& h = heldCopy();
    const std::lock_guard lock(h.mutex);
    h.values.reset();
    h.unsaved.clear();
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
            settingsWrites().start([file = h.file, key, value] { writeHeld(file, key, value); });
            return;
        }
    }
    (void)writeTo({}, key, value);
}

void ProgramSettings::follow(const QString& key, const QVariant& value) {
    HeldCopy& h = heldCopy();
    const std::lock_guard lock(h.mutex);
    if (h.values) keepIn(*h.values, key, value);
}

void ProgramSettings::flush() { settingsWrites().waitForDone(); }
