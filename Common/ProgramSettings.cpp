/*
 * Answers settings from one in-memory copy behind a mutex while such a copy is held, and from the
 * file otherwise. A write with a copy held changes the map first and then queues the same change
 * for a single-thread pool, which opens the file itself and syncs it. The usual order is readFile,
 * then hold, then reads and writes from any thread; release drains the queue before it drops the
 * copy.
 */
#include "Common/ProgramSettings.h"

#include "Common/SettingsFile.h"

#include <QLoggingCategory>
#include <QSettings>
#include <QThreadPool>
#include <mutex>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(settingsLog, "veskar.settings")

struct HeldCopy {
    std::mutex mutex;
    // Empty until hold is called and again after release; its presence is what switches reads and
    // writes between memory and file.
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
    // The initializer of a function's static runs once, even with several first callers, so the
    // limit is set before anyone gets the pool.
    static const bool oneThread = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    (void)oneThread;
    return pool;
}

// Keeps the value in the file `settings` is open on (`file`, empty for the
// program's own) and syncs it there. A write the file does not take (its
// folder read-only or missing, the disk full) is logged, with what kept it
// out; the value lives on only in what the program holds.
void keepIn(QSettings& settings, const QString& file, const QString& key, const QVariant& value) {
    // An invalid value means removal here and in the map version below, so memory and file treat a
    // key alike.
    if (value.isValid()) settings.setValue(key, value);
    else settings.remove(key);
    settings.sync();
    if (SettingsFile::saved(settings, file)) return;
    const QString why = settings.status() == QSettings::FormatError
                            ? QStringLiteral("the file is damaged and could not be written over")
                            : QStringLiteral("the file or its folder cannot be written (read-only, missing or full)");
    qCWarning(settingsLog).noquote() << "could not write the setting" << key << "to" << settings.fileName() << "-"
                                     << why;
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
    // The keys are read before the status is looked at, so that damage met while reading shows in
    // it.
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
    // Waiting first means that reads going to the file after the release find the queued writes
    // there.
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
    // Reached with the lock already given up, so a slow disk does not hold up other callers.
    return QSettings().value(key, fallback);
}

void ProgramSettings::setValue(const QString& key, const QVariant& value) {
    HeldCopy& h = heldCopy();
    {
        const std::lock_guard lock(h.mutex);
        if (h.values) {
            keepIn(*h.values, key, value);
            // Queued while the lock is still held: two threads setting the same key reach the
            // queue in the order they changed the map, and the file ends with the same value as
            // memory. The job owns copies of file, key and value, since it runs after this call
            // has returned.
            settingsWrites().start([file = h.file, key, value] {
                QSettings settings(file, QSettings::IniFormat);
                keepIn(settings, file, key, value);
            });
            return;
        }
    }
    QSettings settings;
    // The empty file name tells SettingsFile::saved that these are the program's own settings.
    keepIn(settings, {}, key, value);
}

void ProgramSettings::follow(const QString& key, const QVariant& value) {
    HeldCopy& h = heldCopy();
    const std::lock_guard lock(h.mutex);
    if (h.values) keepIn(*h.values, key, value);
}

// Must not be called from a job on that pool, which would wait for itself.
void ProgramSettings::flush() { settingsWrites().waitForDone(); }
