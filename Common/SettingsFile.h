#pragma once
#include <QSettings>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <mutex>

// The program's settings (an empty file name), or the settings file given in
// the INI form (tests): opened, one value written, and what a process keeps
// in memory of it.
namespace SettingsFile {

std::unique_ptr<QSettings> open(const QString& file);
// The value under `key`: for the program's settings what the program holds of
// them (ProgramSettings), else read from the file.
QVariant value(const QString& file, const QString& key);

// Writes `value` under `key` (removed when invalid) and syncs; false when the
// file could not be written, and then the settings hold what they held before
// (they may keep in memory what failed to be written). Off the GUI thread.
bool write(const QString& file, const QString& key, const QVariant& value);

// Whether the sync just made of `settings`, opened on `file` as open() does,
// saved the file.
bool saved(const QSettings& settings, const QString& file);

// The one `Kept` of the settings file, shared by every holder while any lives.
template <class Kept>
std::shared_ptr<Kept> shared(const QString& file) {
    static std::mutex mutex;
    static std::map<QString, std::weak_ptr<Kept>> all;
    const std::lock_guard lock(mutex);
    std::weak_ptr<Kept>& one = all[file];
    std::shared_ptr<Kept> kept = one.lock();
    if (!kept) one = kept = std::make_shared<Kept>();
    return kept;
}

}  // namespace SettingsFile
