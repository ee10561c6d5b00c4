#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "Common/Text.h"
#include "VeskarCore/Checks/Check2.h"

#include <algorithm>
#include <exception>

// Sidebar folds and the backup-checks switch (kept in the catalog's settings,
// read with start-up and kept), and the note that a card has one checked copy.

namespace {

const QString checksKey = QStringLiteral("backups.checks");
const QString foldedKey = QStringLiteral("sidebar.folded");

std::optional<QString> readSetting(Catalog& catalog, const QString& key) {
    try {
        return catalog.setting(key);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the setting ") + key);
        return std::nullopt;
    }
}

void writeSetting(Catalog& catalog, const QString& key, const std::optional<QString>& value) {
    try {
        catalog.setSetting(key, value);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("keeping the setting ") + key);
        // The cache keeps the user's choice for this run.
    }
}

}  // namespace

bool AppModel::showBackups() {
    onModelThread();
    if (!backupChecksOn_) backupChecksOn_ = readSetting(*catalog_, checksKey) == QStringLiteral("on");
    return *backupChecksOn_;
}

void AppModel::setShowBackups(bool on) {
    onModelThread();
    backupChecksOn_ = on;
    writeSettingsLater([on](Catalog& catalog) {
        writeSetting(catalog, checksKey, on ? std::optional<QString>(QStringLiteral("on")) : std::nullopt);
    });
    announce(Field::showBackups);
}

QSet<QString> AppModel::foldedSections() {
    onModelThread();
    if (!foldedKnown_) {
        QSet<QString> folded;
        for (const QString& piece : readSetting(*catalog_, foldedKey).value_or(QString()).split(u',')) {
            if (!piece.isEmpty()) folded.insert(piece);
        }
        foldedKnown_ = folded;
    }
    return *foldedKnown_;
}

bool AppModel::sectionOpen(const QString& section) { return !foldedSections().contains(section); }

void AppModel::setSectionOpen(const QString& section, bool open) {
    onModelThread();
    QSet<QString> folded = foldedSections();
    if (folded.contains(section) != open) return;
    if (open)
        folded.remove(section);
    else
        folded.insert(section);
    foldedKnown_ = folded;
    QStringList keys(folded.begin(), folded.end());
    std::sort(keys.begin(), keys.end(), &Text::plainLess);
    const std::optional<QString> value = keys.isEmpty() ? std::nullopt : std::optional<QString>(keys.join(u','));
    writeSettingsLater([value](Catalog& catalog) { writeSetting(catalog, foldedKey, value); });
    announce(Field::sidebarFolded);
}

QString AppModel::backupKeyPart(const DriveRecord& d) const {
    onModelThread();
    const auto mount = mounts_.find(d.uuid);
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(d.uuid)
        .arg(d.filesTotal)
        .arg(d.filesHashed)
        .arg(QString::number(d.lastSeen.unixSeconds(), 'g', 17))
        .arg(mount == mounts_.end() ? QString() : mount->second);
}

bool AppModel::showsSecondCopyNote(const Check1Result& result) {
    onModelThread();
    const std::vector<DriveRecord> backupDrives = backups();
    QStringList paths, pieces, ids;
    for (const auto& file : result.files) paths << file.path;
    for (const DriveRecord& d : backupDrives) {
        pieces << backupKeyPart(d);
        ids << d.uuid;
    }
    const QString key = QString::number(result.files.size()) + u'|' + paths.join(QChar(0x0001)) + u'|' + pieces.join(u',');
    if (const auto known = secondCopyKnown_.find(result.cardUUID);
        known != secondCopyKnown_.end() && known->second.key == key)
        return !known->second.onBackup;
    bool onBackup = false;
    try {
        onBackup = Check2::cardOnBackup(result.cardUUID, paths, *catalog_, ids, backupMounts());
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("looking for the card ") + result.cardUUID + QStringLiteral(" on the backup drives"));
        onBackup = false;
    }
    secondCopyKnown_[result.cardUUID] = SecondCopy{key, onBackup};
    return !onBackup;
}
