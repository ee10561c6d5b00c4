#include "VeskarModel/Drives/DriveSession.h"

#include "VeskarModel/Drives/CardReason.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveServices.h"
#include "VeskarModel/Drives/VolumeEject.h"
#include "VeskarModel/Flow.h"

#include <QFileInfo>
#include <utility>

DriveSession::DriveSession(QString id, DriveServices& services) : id_(std::move(id)), services_(services) {}

DriveSession::~DriveSession() {
    // The steps that would land after the work are children of this object
    // and go with it.
    endWork();
}

void DriveSession::cancelBackgroundJobs() {
    for (std::optional<Task>* job : {&knowJob_, &fingerprintJob_, &settleJob_}) {
        if (*job) (*job)->cancel();
    }
    // Nor does a run asked after the stopped one start once it has ended:
    // whoever stopped it (a let-go, a new role) starts what the drive needs next.
    knowAgain_ = knowRestart_ = false;
}

void DriveSession::cancelJobs() {
    cancelBackgroundJobs();
    if (backupRead_) backupRead_->cancel();
}

void DriveSession::cancelJobsForNewRole() {
    cancelJobs();
    backupReadAgain_ = false;
}

void DriveSession::endWork() {
    stopWatching();
    cancelBackgroundJobs();
    work_.stopAndWait();
    lastWatchScan_.reset();
    watchDeferred_ = watchPending_ = false;
    settling_.reset();
    settleJob_.reset();
    settleShownAt_.reset();
    settleTried_.reset();
    gettingToKnow_.reset();
    knowJob_.reset();
    knowSamples_.reset();
    knowShownAt_.reset();
    knowAgain_ = knowRestart_ = false;
    knowLanding_.reset();
    fingerprinting_.reset();
    fingerprintJob_.reset();
    backupSamples_.reset();
    backupShownAt_.reset();
    freeSpace_.reset();
    readOwed_ = false;
    forgetSeen();
}

void DriveSession::forgetSeen() {
    mount_.reset();
    classification_.reset();
    cardLook_.reset();
    other_.reset();
    freshMount_ = twin_ = false;
}

std::optional<QString> DriveSession::pluggedAt() const {
    if (mount_) return mount_;
    if (other_) return other_->mount;
    return std::nullopt;
}

std::optional<QString> DriveSession::looksLikeCardBecause() const {
    if (classification_) return CardReason::of(*classification_);
    // A volume not judged when it was seen: as it was read off the GUI thread
    // after the drives were read (Drives/CardLooks), at the place it has now.
    const std::optional<QString> at = pluggedAt();
    if (!at || !cardLook_ || cardLook_->mount != *at) return std::nullopt;
    return cardLook_->reason;
}

std::optional<int64_t> DriveSession::freeBytes() const {
    if (!mount_ || !freeSpace_ || freeSpace_->mount != *mount_) return std::nullopt;
    return freeSpace_->free;
}

void DriveSession::tell(DrivePart part) {
    emit changed(part);
    services_.drivePartChanged(id_, part);
}

void DriveSession::showBusy(std::optional<QString> text, std::optional<ModelRecords::FileCount> count) {
    const bool had = setBusy(text, count);
    if (text || had) tell(DrivePart::busy);
}

void DriveSession::takeCopyTurn(const Task& copy, int64_t turn) {
    copyTurn_ = copy;
    copyTurnId_ = turn;
}

void DriveSession::handOnCopyTurn(int64_t turn) {
    if (copyTurnId_ != turn) return;
    copyTurn_.reset();
    copyTurnId_.reset();
}

void DriveSession::copyEnded() {
    if (!copyingTo_) return;
    if (*copyingTo_ <= 1)
        copyingTo_.reset();
    else
        --*copyingTo_;
}

bool DriveSession::endsByItself() const { return backupRead_ || copyTurn_ || copyingTo_; }

const QString& DriveSession::id() const { return id_; }

HeldWork* DriveSession::held() { return &work_; }

void DriveSession::holdJob(Job job, std::optional<Task> task) {
    switch (job) {
    case Job::knowing: knowJob_ = std::move(task); break;
    case Job::fingerprinting: fingerprintJob_ = std::move(task); break;
    case Job::settling: settleJob_ = std::move(task); break;
    case Job::backupRead: backupRead_ = std::move(task); break;
    }
}

void DriveSession::showProgress(Job job, std::optional<KnowProgress> progress) {
    switch (job) {
    case Job::knowing:
        gettingToKnow_ = progress;
        return tell(DrivePart::gettingToKnow);
    case Job::fingerprinting:
        fingerprinting_ = progress;
        return tell(DrivePart::fingerprinting);
    case Job::settling:
        settling_ = progress;
        return tell(DrivePart::settling);
    case Job::backupRead: return;  // a backup read shows its busy line instead
    }
}

// ---- Checking it again ----

void DriveSession::checkAgain() {
    if (!mount_) return;
    const std::optional<DriveRecord> d = services_.drive(id_);
    const DriveRole role = d ? d->role : DriveRole::unassigned;
    if (role == DriveRole::backup) return readBackup(*mount_);
    if (role == DriveRole::card) {
        if (const std::optional<DriveRecord> t = services_.target(id_)) {
            if (const std::optional<QString> at = services_.mountOf(t->uuid))
                services_.readInChain(t->uuid, *at, DriveRole::working);
        }
    }
    // Under the drive's own role: a drive the user ignores (or has not said
    // what it is) is never checked as a card.
    services_.readInChain(id_, *mount_, role);
}

// ---- Ejecting it ----

DriveSession::Task DriveSession::eject() {
    if (!mount_) return Tasks::done();
    DriveServices* m = &services_;
    const QString mountPoint = *mount_;
    const std::optional<DriveRecord> record = m->drive(id_);
    // A drive without a name of its own is told by its folder, never by an empty text.
    const QString name = record ? DriveList::shownName(*record) : QFileInfo(mountPoint).fileName();
    // A card ejected from here keeps its finished check once it has gone.
    m->cardEjecting(id_, true);
    // Work asked for the drive from here until the eject is over (a role
    // change, the volume seen again) leaves the eject's stop in place: it
    // would hold the volume's files open, and the eject would fail. A copy
    // accepted from here on, even while the backups are still stopping,
    // waits for the eject to be over rather than start writing to the drive.
    m->ejectUnderway(id_, true);
    // Nothing on Linux announces an unmount beforehand: the backups to the
    // drive and from it stop and end first (their jobs stay queued, and none
    // starts again until the eject is over), then the
    // volume's work and reads, then it is unmounted off the GUI thread, then
    // what the model held for drives that went is cleaned up (whichever of it
    // and the unmount's own notice comes first). An unmount that fails
    // outright is logged once with its kind and told as one that got no
    // answer. The session goes on the way: the steps land on the model.
    struct Run {
        QString drive;
        QString mountPoint;
        QString name;
        bool unmounted = false;  // the unmount's answer landed
    };
    const auto refusedWith = [m](const Run& run, const std::optional<QString>& refused) {
        if (!refused) return;
        m->setMessage(ModelMessage::notice(QStringLiteral("Couldn't eject %1: %2").arg(run.name, *refused), run.name));
        m->cardEjecting(run.drive, false);
    };
    return Flow<Run>(m->landing(), m->userPool(), QStringLiteral("ejecting ") + name, Run{id_, mountPoint, name})
        .await([m](Run& run) { return m->letGoOfBackups(run.drive); })
        .await([m](Run& run) { return m->volumeWillUnmount(run.mountPoint); })
        .step([](Run& run, const WorkContext&) { return VolumeEject::eject(run.mountPoint); },
              [refusedWith](Run& run, const std::optional<QString>& refused) {
                  run.unmounted = true;
                  refusedWith(run, refused);
              })
        .await([m](Run&) { return m->drivesGone(); })
        .start([m, refusedWith](Run& run, const FlowResult&) {
            m->ejectUnderway(run.drive, false);
            m->backupsMayReturn(run.drive);
            if (run.unmounted) return;
            refusedWith(run, QStringLiteral("no answer"));
            m->drivesGone();
        });
}
