/*
 * Answers from memory whether a card's note shows, and looks in the catalog only when the question
 * has changed. shows() builds a key from the card's files and the backup drives, compares it with
 * the one on the card's session, and on a mismatch stores a provisional answer and starts a lookup
 * on the pool. The result returns through answered(), which signals only if it alters what was
 * provisionally shown.
 */
#include "VeskarModel/Settings/SecondCopyAnswers.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/Check2.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <QStringList>
#include <exception>
#include <optional>
#include <vector>

SecondCopyAnswers::SecondCopyAnswers(const DriveList& drives, const DriveSessions& plugged, CardSessions& cards,
                               const std::unique_ptr<Catalog>& catalog, QThreadPool& pool, QObject* parent)
    : QObject(parent), drives_(drives), plugged_(plugged), cards_(cards), catalog_(catalog), pool_(pool) {}

// A drive "A" with 120 files, 118 of them hashed, last seen at 1700000000 and mounted at /mnt/b
// gives "A:120:118:1700000000:/mnt/b". Unplugged, the last part is empty, so plugging in or out
// asks anew. Seventeen digits keep two close times distinct.
QString SecondCopyAnswers::keyPart(const DriveRecord& d) const {
    const auto session = plugged_.find(d.uuid);
    const std::optional<QString> mount = session == plugged_.end() ? std::nullopt : session->second->mount();
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(d.uuid)
        .arg(d.filesTotal)
        .arg(d.filesHashed)
        .arg(QString::number(d.lastSeen.unixSeconds(), 'g', 17))
        .arg(mount.value_or(QString()));
}

bool SecondCopyAnswers::shows(const Check1Result& result) {
    const CatalogThreadGuard::Forbid noCatalog;
    QStringList paths, pieces, ids;
    for (const auto& file : result.files) paths << file.path;
    for (const DriveRecord& d : drives_.backups()) {
        pieces << keyPart(d);
        ids << d.uuid;
    }
    // The card's id is not in the key, as the key is kept on that card's own session.
    const QString key = QString::number(result.files.size()) + u'|' + paths.join(QChar(0x0001)) + u'|' + pieces.join(u',');
    const QString card = result.cardUUID;
    if (const auto known = cards_.value(card, &CardSession::secondCopyKnown); known && known->key == key)
        return !known->onBackup;
    // Stored before the lookup starts, so further calls with the same key return above instead of
    // queuing another one.
    cards_.open(card).setSecondCopyKnown(ModelRecords::SecondCopy{key, false});
    Flow<bool>(this, pool_, QStringLiteral("looking for the card ") + card + QStringLiteral(" on the backup drives"))
        .step(
            [catalog = catalog_.get(), card, paths, ids, mounts = drives_.backupMounts()](bool&, const WorkContext&) {
                // A failure gives the same value as the provisional answer, so nothing is
                // signalled and the lookup is not repeated until the key changes.
                try {
                    return Check2::cardOnBackup(card, paths, *catalog, ids, mounts);
                } catch (const std::exception&) {
                    // The note shows, as it does for a card found on no backup drive.
                    ModelFailure::passedOver(QStringLiteral("looking for the card ") + card +
                                             QStringLiteral(" on the backup drives"));
                    return false;
                }
            },
            [this, card, key](bool&, bool onBackup) { answered(card, key, onBackup); })
        .start();
    return true;
}

// The answer lands for the question asked, while the card's session still holds it.
void SecondCopyAnswers::answered(const QString& card, const QString& key, bool onBackup) {
    CardSession* session = cards_.session(card);
    std::optional<ModelRecords::SecondCopy> known = session ? session->secondCopyKnown() : std::nullopt;
    // Drops an answer whose session is gone or whose key was replaced by a newer question. A "not
    // on a backup" result equals the provisional one and ends here too.
    if (!known || known->key != key || known->onBackup == onBackup) return;
    known->onBackup = onBackup;
    session->setSecondCopyKnown(*known);
    emit changed();
}
