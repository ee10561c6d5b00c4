/*
 * Keeps both sidebar settings in optionals that are filled on the first question, where empty
 * means not read yet. Changes are written to the catalog directly on the model's thread, before
 * the field is announced.
 */
#include "VeskarModel/AppModel.h"

#include "Common/Text.h"

#include <algorithm>
#include <exception>

// The sidebar's folded sections and the backup-checks switch: two catalog
// settings read once per launch and cached; writes keep the cache even when the
// catalog refuses them, so the running model keeps the user's choice.

namespace {
const QString backupChecksKey = QStringLiteral("backups.checks");
const QString foldedKey = QStringLiteral("sidebar.folded");
}  // namespace

bool AppModel::showBackups() {
    onModelThread();
    if (!backupChecksOn_) {
        // Stays false if the read throws, and that is cached too, so the catalog is not asked
        // again.
        bool on = false;
        try {
            on = catalog_->setting(backupChecksKey) == QStringLiteral("on");
        } catch (const std::exception&) {
        }
        backupChecksOn_ = on;
    }
    return *backupChecksOn_;
}

void AppModel::setShowBackups(bool on) {
    onModelThread();
    try {
        // The exception must be swallowed here: otherwise the cache below would keep the old value
        // and nothing would be announced.
        catalog_->setSetting(backupChecksKey, on ? std::optional<QString>(QStringLiteral("on")) : std::nullopt);
    } catch (const std::exception&) {
    }
    backupChecksOn_ = on;
    announce(Field::showBackups);
}

QSet<QString> AppModel::foldedSections() {
    onModelThread();
    if (!foldedKnown_) {
        QString stored;
        try {
            stored = catalog_->setting(foldedKey).value_or(QString());
        } catch (const std::exception&) {
        }
        QSet<QString> keys;
        for (const QString& piece : stored.split(QLatin1Char(','), Qt::SkipEmptyParts)) keys.insert(piece);
        foldedKnown_ = keys;
    }
    return *foldedKnown_;
}

// Only folded keys are stored, so a key never seen before counts as open.
bool AppModel::sidebarOpen(const QString& key) {
    return !foldedSections().contains(key);
}

void AppModel::setSectionOpen(const QString& key, bool open) {
    onModelThread();
    QSet<QString> folded = foldedSections();
    // Returns when nothing would change: an unfolded key asked to open gives true against false.
    if (open != folded.contains(key)) return;
    if (open)
        folded.remove(key);
    else
        folded.insert(key);
    foldedKnown_ = folded;
    QStringList keys(folded.begin(), folded.end());
    std::sort(keys.begin(), keys.end(), Text::plainLess);
    try {
        // With b and a folded this stores "a,b"; with everything open the setting gets no value.
        // The comma is the separator, so a key containing one would come back as two.
        catalog_->setSetting(foldedKey, keys.isEmpty() ? std::nullopt : std::optional<QString>(keys.join(QLatin1Char(','))));
    } catch (const std::exception&) {
    }
    announce(Field::sidebarFolded);
}
