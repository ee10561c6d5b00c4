#include "VeskarModel/Drives/DriveSession.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Checks/Check2.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/Drives/BackupCheck.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveReadOptions.h"
#include "VeskarModel/Drives/DriveServices.h"
#include "VeskarModel/Drives/FingerprintWork.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <QPointer>
#include <QPromise>
#include <exception>
#include <memory>
#include <utility>

// A backup drive's read into the catalog, and settling: fingerprinting the
// working drive's files the backup check needs before it can say they are
// backed up.

namespace {

// What a pass of settling carries to its end.
struct DriveSettleEnd {
    std::optional<int64_t> listing;  // the drive's listing changes the pass read (-1: unknown); none: it failed first
    bool asked = false;              // the scanner was asked for paths
    QSet<QString> failed;            // asked, and still without a fingerprint
};

// The drive's listing changes, -1 when they cannot be read (then nothing tried before counts).
int64_t driveSettleListing(const Catalog& catalog, const QString& id) {
    try {
        return catalog.listingChanges(id);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the listing changes of ") + id);
        return -1;
    }
}

// True for a read that ended because its volume is being let go.
bool endedByALetGo(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(ModelFailure::unwrapped(error));
    } catch (const ReadOnlyFile::ReadError& e) {
        return e.kind() == ReadOnlyFile::ReadError::Kind::volumeLeaving;
    } catch (...) {
        return false;
    }
}

// What a backup read carries from its scan to what follows it.
struct BackupReadRun {
    QString mountPoint;
    std::exception_ptr error;
};

}  // namespace

// ---- Reading a backup drive ----

void DriveSession::readBackup(const QString& mountPoint) {
    if (backupRead_) {
        backupReadAgain_ = true;
        return;
    }
    // This read is the one asked for after a stopped one.
    backupReadAgain_ = false;
    const std::optional<DriveRecord> record = services_.drive(id_);
    services_.setBusy(id_, QStringLiteral("Reading ") + (record ? DriveList::shownName(*record) : QStringLiteral("the drive")) +
                               u'\u2026');

    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    backupRead_ = promise->future();

    // One flow: the scan off the GUI thread, then what follows it here; the
    // read counts as running until the drives read after it have landed. The
    // scan is not stopped by stopping the read: it ends by itself, and a
    // stopped read only does nothing afterwards (the session is kept until
    // then, so the scan is not held here). Its error is told or logged once
    // by finishBackupRead.
    QPointer<DriveSession> self(this);
    Catalog* catalog = &services_.catalog();
    WorkContext work;
    work.onStatus([self](const QString& text) {
        BackgroundJob::post<DriveSession>(self, [text](DriveSession& s) {
            if (s.backupRead_) s.services_.setBusy(s.id_, text);
        });
    });
    Flow<BackupReadRun>(this, services_.readPool(), QStringLiteral("reading the backup drive ") + id_,
                        BackupReadRun{mountPoint, nullptr})
        .stopWith(work)
        .step(
            [catalog, id = id_, walked = services_.backupWalked()](BackupReadRun& run, const WorkContext& context) {
                DriveScanner scanner(*catalog);
                DriveScanner::Options options = driveReadOptions(DriveRole::backup, id);
                if (walked) options.walked = [walked, id] { walked(id); };
                try {
                    scanner.scan(run.mountPoint, options, context);
                    return std::exception_ptr();
                } catch (...) {
                    return std::current_exception();  // told or logged once the scan has landed
                }
            },
            [](BackupReadRun& run, std::exception_ptr error) { run.error = std::move(error); })
        .await([this, promise](BackupReadRun& run) { return finishBackupRead(run.error, promise->isCanceled()); })
        .start([promise](BackupReadRun&, const FlowResult&) { promise->finish(); });
}

DriveSession::Task DriveSession::finishBackupRead(const std::exception_ptr& error, bool cancelled) {
    const QString doing = QStringLiteral("reading the backup drive ") + id_;
    // A read whose walk ended as its volume is being let go (one started
    // while an eject waits) stopped as a cancelled one does, and is still
    // owed: the let-go's follow-up reads the drive once it stays.
    if (endedByALetGo(error)) {
        backupReadAgain_ = true;
        cancelled = true;
    }
    // A stopped read (its drive let go, its role changed) is no news to tell.
    if (error && services_.mountOf(id_) && !cancelled) {
        const std::optional<DriveRecord> record = services_.drive(id_);
        services_.tellFailure(error, doing,
                              ModelMessage::failed(error, record ? DriveList::shownNameOpening(*record) : QStringLiteral("Backup drive")));
    } else if (error) {
        ModelFailure::passedOver(error, doing);  // the drive went or was let go meanwhile: nobody to tell
    }
    services_.setBusy(id_, std::nullopt);
    takeFreshMount();
    QPointer<DriveSession> self(this);
    DriveServices* services = &services_;
    return services_.refreshThen([self, services, cancelled, whole = !error] {
        if (!self) return services->backupCheck().request();
        self->backupReadLanded(cancelled, whole);
    });
}

void DriveSession::backupReadLanded(bool cancelled, bool whole) {
    backupRead_.reset();
    services_.backupCheck().request();
    const std::optional<DriveRecord> record = services_.drive(id_);
    const bool again = std::exchange(backupReadAgain_, false);
    if (!record || record->role != DriveRole::backup) return;
    if (whole && !cancelled) services_.backupDriveRead(id_);
    // A stopped read does nothing more. A read asked for while it ran stays
    // asked for, for whoever stopped it: a let-go's follow-up reads the drive
    // once it stays, and switching checks on reads every drive.
    if (cancelled) {
        backupReadAgain_ = again;
        return;
    }
    const std::optional<QString> mountPoint = services_.mountOf(id_);
    if (!mountPoint) return;
    if (again)
        readBackup(*mountPoint);
    else
        fingerprint(*mountPoint);
}

// ---- Settling backup copies ----

void DriveSession::settle(const QString& mountPoint) {
    if (settleJob_) return;
    // Nor on a drive being let go: its reads are refused, and each file asked
    // would be held as one that cannot be fingerprinted. The next check once
    // the drive stays asks for them again.
    if (services_.lettingGo(id_)) return;
    const int readers = this->readers();
    // What the last pass tried counts only while the drive's listing has not
    // moved since; the listing is read with the rest, off the GUI thread.
    const std::optional<ModelRecords::SettleTry> tried = settleTried_;

    QPointer<DriveSession> self(this);
    Catalog* catalog = &services_.catalog();
    const std::shared_ptr<BackgroundGate> gate = services_.gate();
    const QString id = id_;
    const auto work = [catalog, gate, self, id, mountPoint, readers, tried](DriveSettleEnd&,
                                                                            const WorkContext& context) {
        const std::function<bool()> stopped = [&context] { return context.stopRequested(); };
        DriveSettleEnd end;
        end.listing = driveSettleListing(*catalog, id);
        // A failure to read what is asked ends the pass with nothing asked,
        // logged by the flow: the next pass asks again.
        QSet<QString> asked = Check2::toSettle(*catalog, id).working;
        if (tried && tried->listing == *end.listing) asked.subtract(tried->paths);
        if (asked.isEmpty() || stopped()) return end;
        end.asked = true;
        DriveScanner scanner(*catalog);
        try {
            scanner.fingerprintRemaining(
                id, mountPoint, std::nullopt, std::nullopt, asked, std::nullopt, readers,
                FingerprintWork::make(stopped, [gate, id] { return gate->settleWaits(id); },
                                      [self](int64_t done, int64_t total) {
                                          BackgroundJob::post<DriveSession>(self, [done, total](DriveSession& s) {
                                              s.settleProgressed(done, total);
                                          });
                                      }));
        } catch (const std::exception&) {
            // What could not be fingerprinted counts as failed below.
            ModelFailure::passedOver(QStringLiteral("fingerprinting the files asked of ") + id);
        }
        if (stopped()) return end;
        // The drive gone, or another volume in its place: the files left
        // without a fingerprint were never tried, and none is held as failed.
        if (!DriveScanner::holdsDrive(mountPoint, id)) return end;
        try {
            for (const FileRecord& f : catalog->files(id)) {
                if (asked.contains(f.path) && !f.hash) end.failed.insert(f.path);
            }
        } catch (const std::exception&) {
            // None is marked failed: the next pass asks for them again.
            ModelFailure::passedOver(QStringLiteral("reading which files of ") + id +
                                     QStringLiteral(" are still without fingerprints"));
        }
        return end;
    };
    settleJob_ = Flow<DriveSettleEnd>(this, services_.backgroundPool(),
                                      QStringLiteral("fingerprinting what the backup check asks of ") + id)
                     .holdIn(work_)
                     .step(work, [](DriveSettleEnd& end, DriveSettleEnd read) { end = std::move(read); })
                     .start([this](DriveSettleEnd& end, const FlowResult& result) {
                         settleEnded(end.listing, end.failed, end.asked, result.cancelled());
                     });
    services_.keepGateInStep();
}

void DriveSession::settleProgressed(int64_t done, int64_t total) {
    if (!settleJob_) return;
    const Date now = services_.now();
    // One shown later than now (the clock was set back) is as old as can be.
    const double since = settleShownAt_ ? now.secondsSince(*settleShownAt_) : 0;
    if (!settling_ || done >= total || !settleShownAt_ || since >= 2 || since < 0) {
        settleShownAt_ = now;
        settling_ = KnowProgress{done, total};
        tell(DrivePart::settling);
    }
    services_.backupCheck().requestIfDue();
}

void DriveSession::settleEnded(std::optional<int64_t> listing, const QSet<QString>& failed, bool asked,
                               bool cancelled) {
    settleJob_.reset();
    if (std::exchange(settling_, std::nullopt)) tell(DrivePart::settling);
    settleShownAt_.reset();
    // What was tried before a move of the listing no longer counts.
    if (listing && (!settleTried_ || settleTried_->listing != *listing)) settleTried_ = ModelRecords::SettleTry{*listing, {}};
    if (!asked || cancelled) return;
    if (settleTried_) settleTried_->paths.unite(failed);
    services_.backupCheck().requestAfterRefresh();
}

std::optional<QString> DriveSession::settleLine() const {
    if (!settling_) return std::nullopt;
    QString line = QStringLiteral("Checking against backups \u00b7 ") + Summary::bytes(settling_->doneBytes) +
                   QStringLiteral(" of ") + Summary::bytes(settling_->totalBytes);
    if (services_.cardWork()) line += QStringLiteral(" \u00b7 waiting for the card");
    return line;
}
