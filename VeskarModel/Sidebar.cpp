/*
 * Answers the sidebar's questions from values cached in the model and reads the catalog only when
 * a cache is still empty. The setters work in a fixed order: update the cache, queue the catalog
 * write, then announce the field, so whoever looks again on the announcement gets the new value.
 * The second-copy note follows another path: its answer is kept on the card's session under a key,
 * worked out on the utility pool, and announced only if it differs from the provisional one.
 */
#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "Common/Text.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/Check2.h"

#include <QtConcurrent>

#include <algorithm>
#include <exception>

// Sidebar folds and the backup-checks switch (kept in the catalog's settings,
// read with start-up and kept), and the note that a card has one checked copy.

namespace {

const QString checksKey = QStringLiteral("backups.checks");
const QString foldedKey = QStringLiteral("sidebar.folded");

// A read that throws gives nullopt, which the callers treat as the default: checks off, nothing
// folded. They cache that default, so a failed read is not tried again.
std::optional<QString> readSetting(Catalog& catalog, const QString& key) {
    try {
        return catalog.setting(key);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the setting ") + key);
        return std::nullopt;
    }
}

void writeSidebarSetting(Catalog& catalog, const QString& key, const std::optional<QString>& value) {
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
    // Only the exact text "on" counts as on; a missing setting or any other text reads as off.
    if (!backupChecksOn_) backupChecksOn_ = readSetting(*catalog_, checksKey) == QStringLiteral("on");
    return *backupChecksOn_;
}

void AppModel::setShowBackups(bool on) {
    onModelThread();
    backupChecksOn_ = on;
    // The lambda captures the value itself because the write may run after this call has returned.
    // Off is stored as no value, which reads back as off.
    writeSettingsLater([on](Catalog& catalog) {
        writeSidebarSetting(catalog, checksKey, on ? std::optional<QString>(QStringLiteral("on")) : std::nullopt);
    });
    announce(Field::showBackups);
}

QSet<QString> AppModel::foldedSections() {
    onModelThread();
    if (!foldedKnown_) {
        QSet<QString> folded;
        // Splitting an empty string yields one empty piece, so empties are dropped: "" folds
        // nothing and "a,,b" folds a and b.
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
    // Folded and open are opposites, so unequal values mean the section is already as asked:
    // folded (true) with open false returns here, without a write or an announcement.
    if (folded.contains(section) != open) return;
    if (open)
        folded.remove(section);
    else
        folded.insert(section);
    foldedKnown_ = folded;
    QStringList keys(folded.begin(), folded.end());
    // A QSet has no dependable order; sorting gives the same folds the same stored text.
    std::sort(keys.begin(), keys.end(), &Text::plainLess);
    const std::optional<QString> value = keys.isEmpty() ? std::nullopt : std::optional<QString>(keys.join(u','));
    writeSettingsLater([value](Catalog& catalog) { writeSidebarSetting(catalog, foldedKey, value); });
    announce(Field::sidebarFolded);
}

// Any change in the drive's counts, last-seen time or mount changes this text, and so makes the
// cached second-copy answer stale. An unplugged drive leaves the last part empty; 17 digits keep
// close times distinct.
QString AppModel::backupKeyPart(const DriveRecord& d) const {
    onModelThread();
    const auto mount = mounts().find(d.uuid);
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(d.uuid)
        .arg(d.filesTotal)
        .arg(d.filesHashed)
        .arg(QString::number(d.lastSeen.unixSeconds(), 'g', 17))
        .arg(mount == mounts().end() ? QString() : mount->second);
}

bool AppModel::showsSecondCopyNote(const Check1Result& result) {
    onModelThread();
    const CatalogThreadGuard::Forbid noCatalog;
    const std::vector<DriveRecord> backupDrives = driveList_.backups();
    QStringList paths, pieces, ids;
    for (const auto& file : result.files) paths << file.path;
    for (const DriveRecord& d : backupDrives) {
        pieces << backupKeyPart(d);
        ids << d.uuid;
    }
    // The separator keeps path lists apart that would otherwise join alike, such as "ab", "c" and
    // "a", "bc".
    const QString key = QString::number(result.files.size()) + u'|' + paths.join(QChar(0x0001)) + u'|' + pieces.join(u',');
    if (const auto known = cards_.value(result.cardUUID, &CardSession::secondCopyKnown);
        known && known->key == key)
        return !known->onBackup;
    // Until the catalog has answered, off this thread, the note shows: the
    // answer hides it when the card is on a backup drive after all.
    const QString card = result.cardUUID;
    // Stored before the job starts, so repeated calls with the same key find it above and start no
    // second lookup.
    cards_.open(card).setSecondCopyKnown(SecondCopy{key, false});
    Catalog* catalog = catalog_.get();
    const QFuture<bool> asked = QtConcurrent::run(&utility_, [catalog, card, paths, ids, plugged = driveList_.backupMounts()] {
        try {
            return Check2::cardOnBackup(card, paths, *catalog, ids, plugged);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("looking for the card ") + card + QStringLiteral(" on the backup drives"));
            // A failed lookup counts as not on a backup, so the note stays.
            return false;
        }
    });
    Tasks::whenFinished<bool>(this, asked, [this, card, key](const QFuture<bool>& f) {
        CardSession* session = cards_.session(card);
        std::optional<SecondCopy> known = session ? session->secondCopyKnown() : std::nullopt;
        // A late answer is dropped when the card's session is gone, the files or drives have
        // changed the key since, or the job ended without a result to read.
        if (!known || known->key != key || f.resultCount() == 0) return;
        if (known->onBackup == f.result()) return;
        known->onBackup = f.result();
        session->setSecondCopyKnown(*known);
        announce(Field::secondCopy);
    });
    return true;
}
