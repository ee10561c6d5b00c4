#include "VeskarModel/AppModel.h"

#include "VeskarModel/Flow.h"
#include "VeskarModel/VolumeEject.h"

#include <QFileInfo>
#include <memory>

// Ejecting a drive, and quieting down when checks are switched off.

AppModel::Task AppModel::eject(const QString& driveId) {
    onModelThread();
    const auto mount = mounts().find(driveId);
    if (mount == mounts().end()) return Tasks::done();
    const QString mountPoint = mount->second;
    const QString name = drive(driveId) ? drive(driveId)->name : QFileInfo(mountPoint).fileName();
    // A card ejected from here keeps its finished check once it has gone.
    const auto card = cards_.find(driveId);
    if (card != cards_.end()) card->second->setEjecting(true);
    // Nothing on Linux announces an unmount beforehand: the backups to the
    // drive and from it stop and end first (their jobs stay queued), then the
    // volume's work and reads, then it is unmounted off this thread, then what
    // the model held for drives that went is cleaned up (whichever of it and
    // the unmount's own notice comes first). An unmount that fails outright is
    // logged once with its kind and told as one that got no answer.
    struct Run {
        QString drive;
        QString mountPoint;
        QString name;
        bool unmounted = false;  // the unmount's answer landed
    };
    const auto refusedWith = [this](const Run& run, const std::optional<QString>& refused) {
        if (!refused) return;
        setMessage(ModelMessage::notice(QStringLiteral("Couldn't eject %1: %2").arg(run.name, *refused), run.name));
        if (const auto ejected = cards_.find(run.drive); ejected != cards_.end()) ejected->second->setEjecting(false);
    };
    return Flow<Run>(this, userInitiated_, QStringLiteral("ejecting ") + name, Run{driveId, mountPoint, name})
        .await([this](Run& run) { return backupRunner_->letGoOf(run.drive); })
        .await([this](Run& run) { return volumeWillUnmount(run.mountPoint); })
        .step([](Run& run, const WorkContext&) { return VolumeEject::eject(run.mountPoint); },
              [refusedWith](Run& run, const std::optional<QString>& refused) {
                  run.unmounted = true;
                  refusedWith(run, refused);
              })
        .await([this](Run&) { return drivesGone(); })
        .start([this, refusedWith](Run& run, const FlowResult&) {
            if (run.unmounted) return;
            refusedWith(run, QStringLiteral("no answer"));
            drivesGone();
        });
}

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
