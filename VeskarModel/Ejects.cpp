#include "VeskarModel/AppModel.h"

#include "VeskarModel/VolumeEject.h"

#include <QFileInfo>
#include <QPromise>
#include <QtConcurrent>
#include <memory>

// Ejecting a drive, and quieting down when checks are switched off.

AppModel::Task AppModel::eject(const QString& driveId) {
    onModelThread();
    const auto mount = mounts_.find(driveId);
    if (mount == mounts_.end()) return Tasks::done();
    const QString mountPoint = mount->second;
    const QString name = drive(driveId) ? drive(driveId)->name : QFileInfo(mountPoint).fileName();
    // A card ejected from here keeps its finished check once it has gone.
    const auto card = cards_.find(driveId);
    if (card != cards_.end()) card->second->ejecting = true;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // Nothing on Linux announces an unmount beforehand: the backups to the
    // drive and from it stop and end first (their jobs stay queued), then the
    // volume's work and reads, then it is unmounted off this thread.
    Tasks::afterDone(this, backupRunner_->letGoOf(driveId), [this, driveId, mountPoint, name, done] {
        Tasks::afterDone(this, volumeWillUnmount(mountPoint), [this, driveId, mountPoint, name, done] {
            const QFuture<std::optional<QString>> unmount =
                QtConcurrent::run(&userInitiated_, [mountPoint] { return VolumeEject::eject(mountPoint); });
            Tasks::whenFinished<std::optional<QString>>(
                this, unmount, [this, driveId, name, done](const QFuture<std::optional<QString>>& ended) {
                    const std::optional<QString> refused = ended.resultCount() > 0
                                                               ? ended.result()
                                                               : std::optional<QString>(QStringLiteral("no answer"));
                    if (refused) {
                        setMessage(
                            ModelMessage::notice(QStringLiteral("Couldn't eject %1: %2").arg(name, *refused), name));
                    }
                    if (const auto card = cards_.find(driveId); refused && card != cards_.end())
                        card->second->ejecting = false;
                    // The clean-up after drives went away, whichever of it and the
                    // unmount's own notice comes first.
                    Tasks::afterDone(this, drivesGone(), [done] { done->finish(); });
                });
        });
    });
    return done->future();
}

void AppModel::stopAllDriveJobs() {
    onModelThread();
    for (auto& [id, session] : driveSessions_) session->stopWatching();
    for (auto& [id, session] : cards_) {
        if (session->verifyJob) session->verifyJob->cancel();
    }
    cards_.clear(&CardSession::verifyJob);
    cards_.clear(&CardSession::reading);
    announce(Field::reading);
    cards_.clear(&CardSession::readingBytes);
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
