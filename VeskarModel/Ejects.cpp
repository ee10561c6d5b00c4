#include "VeskarModel/AppModel.h"

// Quieting down when checks are switched off, and meeting the volumes again
// when they are switched on (a drive's eject is its session's).

void AppModel::stopAllDriveJobs() {
    onModelThread();
    for (auto& [id, session] : driveSessions_) session->stopWatching();
    for (auto& [id, session] : cards_) {
        session->cancelVerifyJob();
        session->dropVerifyJob();
    }
    QStringList settled;
    for (const auto& [card, count] : cards_.values(&CardSession::reading)) settled << card;
    cards_.clear(&CardSession::dropReading);
    cards_.clear(&CardSession::dropReadingBytes);
    for (const QString& card : settled) tellCard(card, CardPart::reading);
    announce(Field::reading);
    announce(Field::readingBytes);
    for (auto& [id, session] : driveSessions_) session->cancelJobs();
}

void AppModel::rescanVolumes() {
    onModelThread();
    refreshThen([this] {
        firstPassOverVolumes();
        startComputerFolderWork();
    });
}
