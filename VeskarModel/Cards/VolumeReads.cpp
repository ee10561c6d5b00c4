#include "VeskarModel/Cards/VolumeReads.h"

#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/Drives/DriveReadOptions.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <QPointer>
#include <QTimer>
#include <QtConcurrent>
#include <cerrno>
#include <memory>
#include <utility>

namespace {

using Tasks::startedPromise;

// True for a scan that ended because its drive went away under it, or went
// after the volume was looked at and before the scan began: nothing is
// mounted at the mount point any more (its folder may have gone with it), or
// the volume is being ejected.
bool volumeReadSawDriveGo(const std::exception_ptr& error, const QString& mountPoint) {
    using Kind = ReadOnlyFile::ReadError::Kind;
    try {
        std::rethrow_exception(ModelFailure::unwrapped(error));
    } catch (const DriveScanner::ScanError& e) {
        return e.kind() == DriveScanner::ScanError::Kind::driveGone;
    } catch (const ReadOnlyFile::ReadError& e) {
        const bool atTheTop = ReadOnlyFile::standardizedPath(e.path()) == ReadOnlyFile::standardizedPath(mountPoint);
        const bool folderGone = e.kind() == Kind::cannotOpen && e.errorNumber() == ENOENT;
        return e.kind() == Kind::volumeLeaving || (atTheTop && (e.kind() == Kind::notAVolume || folderGone));
    } catch (...) {
        return false;
    }
}

// A read whose drive was pulled out meanwhile: the drives read since no longer
// have it at the mount point, or the scan saw it go.
bool readLostItsDrive(const VolumeReadsHost& host, const QString& drive, const QString& mountPoint,
                      const std::exception_ptr& error) {
    return host.mountOf(drive) != mountPoint || volumeReadSawDriveGo(error, mountPoint);
}

struct CardReadRun {
    bool refreshAfter = false;  // the read ends once the drives were read again
};

struct WorkingReadRun {
    QStringList cards;  // the plugged-in cards to check against the drive again
    bool refreshAfter = false;
    bool failed = false;  // the scan failed with the drive still there: the catalog lists it as before
};

// A read's end that waits for the drives read again.
struct ReadEnd {};

}  // namespace

VolumeReads::VolumeReads(VolumeReadsHost& host, CardSessions& cards, DriveSessions& drives, const DriveList& list,
                         VolumeMarks& marks, DriveRefresh& refresh)
    : host_(host), cards_(cards), drives_(drives), list_(list), marks_(marks), refresh_(refresh) {}

DriveSession* VolumeReads::driveSession(const QString& id) const {
    const auto at = drives_.find(id);
    return at == drives_.end() ? nullptr : at->second.get();
}

VolumeReads::Task VolumeReads::scan(const QString& drive, const QString& mountPoint, DriveRole role, bool quietly) {
    const Promise done = startedPromise();
    // It counts among the volume's reads from now on, while its volume is
    // looked at too: a stop meanwhile (its volume let go) ends its scan as it
    // starts, which then ends as a stopped read does.
    const int64_t number = ++lastScan_;
    const WorkContext work;
    scanning_.emplace(number, Scanning{drive, mountPoint, work});
    // The volume's facts are read off the GUI thread (the mount table, its
    // label and hardware); the read starts once they are in.
    Flow<ReadEnd>(this, host_.userPool(), QStringLiteral("looking at the volume at ") + mountPoint)
        .await([this, mountPoint](ReadEnd&) { return host_.lookAtVolume(mountPoint, false); },
               [this, drive, mountPoint, role, quietly, number, work, done](ReadEnd&, const QFuture<VolumeLook>& f) {
                   read({drive, mountPoint, work}, number, role, quietly, f.result().there, done);
               })
        .start([this, number](ReadEnd&, const FlowResult& result) {
            if (!result.done()) scanning_.erase(number);
        });
    return done->future();
}

void VolumeReads::read(const Scanning& scan, int64_t number, DriveRole role, bool quietly,
                       const std::optional<QString>& there, Promise done) {
    const QString& drive = scan.drive;
    const QString& mountPoint = scan.mountPoint;
    const WorkContext& work = scan.work;
    // A read asked for in a role the drive no longer has would write that
    // role over the one the user gave it since (an unassigned drive's is
    // none yet): the new role starts the drive's work of its own.
    const std::optional<DriveRecord> record = list_.drive(drive);
    const bool roleGone = record && record->role != role && record->role != DriveRole::unassigned;
    if (!there || *there != drive || marks_.isTwin(drive) || roleGone) {
        scanning_.erase(number);
        host_.setBusy(drive, std::nullopt);
        marks_.takeFresh(drive);
        done->finish();
        return;
    }
    // The scan's stage shows as the drive's busy text, unless it reads
    // quietly, with how far the scan has come in the stretch it counts. A
    // stage that counts nothing (indexing, sorting) carries no count: what the
    // count held then is an earlier stretch's.
    if (!quietly) {
        // Both receivers are called one at a time, under the context's lock.
        auto counted = std::make_shared<ModelRecords::FileCount>();
        work.onProgress([counted](const WorkContext::Progress& p) { *counted = {p.done, p.total}; });
        work.onStatus([self = QPointer<VolumeReads>(this), drive, counted](const QString& text) {
            BackgroundJob::post<VolumeReads>(self, [drive, text, count = *counted](VolumeReads& r) {
                if (count.total > 0) r.host_.setCountedBusy(drive, text, count);
                else r.host_.setBusy(drive, text);
            });
        });
    }
    switch (role) {
    case DriveRole::card: readCard(drive, mountPoint, number, quietly, work, done); break;
    case DriveRole::working: readWorking(drive, mountPoint, number, quietly, work, done); break;
    default:
        scanning_.erase(number);
        host_.setBusy(drive, std::nullopt);
        endAfterRefresh(true, done);
    }
}

void VolumeReads::stop(const QString& drive) {
    for (const auto& [number, scan] : scanning_) {
        if (scan.drive == drive) scan.work.requestStop();
    }
}

void VolumeReads::stopAll() {
    for (const auto& [number, scan] : scanning_) scan.work.requestStop();
}

QStringList VolumeReads::stopAt(const QString& mountPoint) {
    const QString there = ReadOnlyFile::standardizedPath(mountPoint);
    QStringList stopped;
    for (const auto& [number, scan] : scanning_) {
        if (ReadOnlyFile::standardizedPath(scan.mountPoint) != there) continue;
        scan.work.requestStop();
        if (!stopped.contains(scan.drive)) stopped << scan.drive;
    }
    for (const auto& [number, read] : waiting_) {
        if (ReadOnlyFile::standardizedPath(read.second) == there && !stopped.contains(read.first)) stopped << read.first;
    }
    return stopped;
}

void VolumeReads::waitsTurn(const QString& drive, const QString& mountPoint, const Task& read) {
    const int64_t number = ++lastScan_;
    waiting_.emplace(number, std::pair{drive, mountPoint});
    Flow<ReadEnd>(this, host_.userPool(), QStringLiteral("waiting for the read of ") + mountPoint)
        .await([read](ReadEnd&) { return read; })
        .start([this, number](ReadEnd&, const FlowResult&) { waiting_.erase(number); });
}

// Reads a volume on the user-initiated pool; the future carries the scan's
// error, or none when it read to the end. It lands here once the scan has
// ended, and none once this is gone.
QFuture<std::exception_ptr> VolumeReads::scanOffThread(int64_t number, const QString& mountPoint,
                                                       const DriveScanner::Options& options, const WorkContext& work) {
    DriveScanner* scanner = &host_.scanner();
    // One flow, not a continuation of the scan's future (Common/Tasks.h).
    const auto ended = std::make_shared<QPromise<std::exception_ptr>>();
    ended->start();
    struct Scan {};
    Flow<Scan>(this, host_.userPool(), QStringLiteral("reading the volume at ") + mountPoint)
        .step(
            [scanner, mountPoint, options, work](Scan&, const WorkContext&) -> std::exception_ptr {
                try {
                    scanner->scan(mountPoint, options, work);
                    return nullptr;
                } catch (...) {
                    return std::current_exception();  // told on the GUI thread
                }
            },
            [ended](Scan&, std::exception_ptr error) { ended->addResult(std::move(error)); })
        .start([this, number, ended](Scan&, const FlowResult&) {
            scanning_.erase(number);
            ended->finish();
        });
    return ended->future();
}

DriveScanner::Options VolumeReads::cardReadOptions(const QString& card, const WorkContext& work) {
    DriveScanner::Options options;
    options.role = DriveRole::card;
    options.drive = card;
    options.fingerprintAll = false;
    options.fingerprintCard = false;
    options.parallelReads = 6;
    if (cardWalked_) options.walked = [walked = cardWalked_, card] { walked(card); };
    if (cardFolderRead_)
        options.folderRead = [read = cardFolderRead_, card](const QString& folder) { read(card, folder); };
    options.listed = [self = QPointer<VolumeReads>(this), card, work](int) {
        BackgroundJob::post<VolumeReads>(self, [card, work](VolumeReads& r) { r.cardListed(card, work); });
    };
    return options;
}

void VolumeReads::readCard(const QString& card, const QString& mountPoint, int64_t number, bool quietly,
                           const WorkContext& work, Promise done) {
    CardSession& reading = cards_.open(card);
    reading.readStarts();
    // The listing this read makes: the card pulled out and put back, or asked
    // to be read again, while it runs has another, which its own read makes.
    const int64_t listing = reading.listing();
    const auto stillItsListing = [this, card, listing] {
        const CardSession* session = cards_.session(card);
        return session && session->listing() == listing;
    };
    const DriveScanner::Options options = cardReadOptions(card, work);
    const auto readEnds = [this, card] {
        if (CardSession* session = cards_.session(card)) session->readEnds();
    };
    // Read quietly, the card's busy line stays its copy's, which ends it.
    const auto clearBusy = [this, card, quietly] {
        if (!quietly) host_.setBusy(card, std::nullopt);
    };
    const auto endRead = [readEnds, clearBusy](CardReadRun& run) {
        readEnds();
        clearBusy();
        run.refreshAfter = true;
        return FlowNext::end;
    };
    // After a copy the copied files stand: the failure told is the card's
    // check again, never the copy's.
    const auto fail = [this, card, quietly, endRead](CardReadRun& run, const std::exception_ptr& error,
                                                      const QString& doing) {
        const QString name = host_.nameForMessages(card);
        host_.tellFailure(error, doing + card,
                          quietly ? ModelMessage::notCheckedAfterCopy(error, name) : ModelMessage::failed(error, name));
        return endRead(run);
    };
    // The drives and the volume there now are read off the GUI thread.
    const auto look = [this, mountPoint](CardReadRun&) { return host_.lookAtVolume(mountPoint, true); };
    // The scan's and the check's failures are told to the user (tellFailure logs them once).
    Flow<CardReadRun>(this, host_.userPool(), QStringLiteral("reading the card ") + card)
        .await([this, number, mountPoint, options, work](CardReadRun&) {
                   return scanOffThread(number, mountPoint, options, work);
               },
               [this, card, mountPoint, fail, endRead](CardReadRun& run, const QFuture<std::exception_ptr>& ended) {
                   const std::exception_ptr error = ended.result();
                   if (!error) return FlowNext::go;
                   // Stopped as its volume leaves (let go, or pulled out): it
                   // still awaits its listing, which a read once the volume stays makes.
                   if (ModelFailure::stopped(error)) {
                       ModelFailure::passedOver(error, QStringLiteral("reading the card ") + card +
                                                           QStringLiteral(", stopped as its volume leaves"));
                       return endRead(run);
                   }
                   // A card pulled out while it was read is no news to the
                   // user: its read ends quietly, and the drives read again
                   // after it clean up after the card that went.
                   if (readLostItsDrive(host_, card, mountPoint, error)) {
                       ModelFailure::passedOver(error, QStringLiteral("reading the card ") + card + QStringLiteral(", pulled out meanwhile"));
                       return endRead(run);
                   }
                   checkFailed(card);
                   return fail(run, error, QStringLiteral("reading the card "));
               })
        .await(look,
               [this, card, endRead, readEnds, clearBusy, stillItsListing](CardReadRun& run, const QFuture<VolumeLook>& f) {
                   VolumeLook looked = f.result();
                   if (looked.drives) refresh_.publish(std::move(*looked.drives), looked.readAt);
                   if (!looked.there || *looked.there != card) {
                       host_.endCardSession(card);
                       return endRead(run);
                   }
                   // What it listed is not what is on the card there now: nothing
                   // is checked from it. The busy line is the next read's when one
                   // was asked for (the card put back, or read again); one that
                   // turned out a twin meanwhile has none coming.
                   if (!stillItsListing()) {
                       readEnds();
                       if (!cards_.has(card, &CardSession::awaitsListing)) clearBusy();
                       run.refreshAfter = true;
                       return FlowNext::end;
                   }
                   host_.setLastCard(card);
                   if (CardSession* session = cards_.session(card)) session->listedAgain();
                   return FlowNext::go;
               })
        .when([listed = cardListed_](const CardReadRun&) { return bool(listed); },
              [listed = cardListed_, card](auto& branch) {
                  branch.step([listed, card](CardReadRun&, const WorkContext&) { listed(card); });
              })
        .await([this, card, quietly](CardReadRun&) { return host_.checkCard(card, quietly); },
               [this, card, fail](CardReadRun& run, const QFuture<void>& check) {
                   const std::exception_ptr error = ModelFailure::carried(check);
                   if (!error) return FlowNext::go;
                   checkFailed(card);
                   return fail(run, error, QStringLiteral("checking the card "));
               })
        .await(look,
               [this, card, readEnds, clearBusy, stillItsListing](CardReadRun&, const QFuture<VolumeLook>& f) {
                   VolumeLook looked = f.result();
                   // A card put back meanwhile is told of by its own read.
                   const bool itsListing = stillItsListing();
                   const bool same = looked.there && *looked.there == card && itsListing;
                   // The drives read with the look land first: the card is told
                   // of only while it is among the mounts.
                   if (looked.drives) refresh_.publish(std::move(*looked.drives), looked.readAt);
                   // The mark putting the card back set is its own read's to take.
                   const bool wasFresh = itsListing && marks_.takeFresh(card);
                   if (wasFresh && same) {
                       // A read of the drives asked since (the card's own rows
                       // written tell the model to read them) has not landed:
                       // the card is told of once it has.
                       if (host_.mountOf(card)) {
                           if (CardSession* session = cards_.session(card)) session->announce();
                       } else {
                           host_.refreshThen([this, card] {
                               if (CardSession* session = cards_.session(card)) session->announce();
                           });
                       }
                   }
                   readEnds();
                   clearBusy();
               })
        .start([this, done](CardReadRun& run, const FlowResult&) { endAfterRefresh(run.refreshAfter, done); });
}

void VolumeReads::checkFailed(const QString& card) {
    if (CardSession* session = cards_.session(card)) session->dropFailedCheck();
}

void VolumeReads::readWorking(const QString& drive, const QString& mountPoint, int64_t number, bool quietly,
                              const WorkContext& work, Promise done) {
    DriveScanner::Options options = driveReadOptions(DriveRole::working, drive);
    if (workingWalked_) options.walked = [walked = workingWalked_, drive] { walked(drive); };
    Flow<WorkingReadRun>(this, host_.userPool(), QStringLiteral("reading the working drive ") + drive)
        // Watched before it is walked: a change the walk has passed by
        // already is read by the next read, never lost once this one is written.
        .await([this, drive, mountPoint](WorkingReadRun&) { return watchBeforeReading(drive, mountPoint); })
        .await([this, number, mountPoint, options, work](WorkingReadRun&) {
                   return scanOffThread(number, mountPoint, options, work);
               },
               [this, drive, mountPoint](WorkingReadRun& run, const QFuture<std::exception_ptr>& ended) {
                   if (!ended.result()) return FlowNext::go;
                   // A drive pulled while it was read is no news to the user: its
                   // read ends quietly, as its other jobs do.
                   // The scanner may see it go before the drives read again have landed.
                   const std::exception_ptr error = ended.result();
                   const QString doing = QStringLiteral("reading the working drive ") + drive;
                   // One stopped by a let-go is read again if the drive stays.
                   if (ModelFailure::stopped(error)) {
                       ModelFailure::passedOver(error, doing + QStringLiteral(", stopped as its volume leaves"));
                   } else if (readLostItsDrive(host_, drive, mountPoint, error)) {
                       ModelFailure::passedOver(error, doing + QStringLiteral(", pulled out meanwhile"));
                   } else {
                       host_.tellFailure(error, doing, ModelMessage::failed(error, host_.nameForMessages(drive)));
                       if (DriveSession* session = driveSession(drive)) session->readDone();
                       host_.setBusy(drive, std::nullopt);
                       // The read was asked for because the drive may have
                       // changed: the cards are still checked against it, each
                       // copy looked at on the drive as it is now, so none
                       // keeps a verdict of copies the drive no longer holds.
                       run.failed = true;
                       return FlowNext::go;
                   }
                   host_.setBusy(drive, std::nullopt);
                   run.refreshAfter = true;
                   return FlowNext::end;
               })
        // The drives read again off the GUI thread say which cards are plugged in now.
        .await([this](WorkingReadRun&) { return host_.refreshOffThread(); },
               [this, drive](WorkingReadRun& run, const QFuture<void>&) {
                   if (!run.failed) {
                       marks_.takeFresh(drive);
                       for (auto& [id, session] : cards_) session->targetReadAgain();
                   }
                   for (const DriveRecord& d : list_.all()) {
                       if (d.role == DriveRole::card && host_.mountOf(d.uuid) &&
                           !cards_.has(d.uuid, &CardSession::copyInFlight))
                           run.cards << d.uuid;
                   }
                   return FlowNext::go;
               })
        .await([this, drive, quietly](WorkingReadRun& run) {
            // The cards are checked one after another. A check that fails is
            // shown, and the drive is still watched, got to know and backup
            // checked: otherwise its later changes would go unseen and a card
            // could keep a verdict the drive no longer backs.
            struct Turn {};
            Flow<Turn> checks(this, host_.userPool(), QStringLiteral("checking the cards against ") + drive);
            for (const QString& card : run.cards) {
                checks.await([this, card, quietly](Turn&) { return host_.checkCard(card, quietly); },
                             [this, card, drive](Turn&, const QFuture<void>& check) {
                                 const std::exception_ptr error = ModelFailure::carried(check);
                                 if (!error) return;
                                 // Its check of before judged the drive as it was before this read.
                                 checkFailed(card);
                                 host_.tellFailure(error,
                                                       QStringLiteral("checking the card ") + card +
                                                           QStringLiteral(" against ") + drive,
                                                       ModelMessage::failed(error, host_.nameForMessages(drive)));
                             });
            }
            return checks.start();
        })
        .now([this, drive, mountPoint](WorkingReadRun& run) {
            run.refreshAfter = true;
            // A drive let go meanwhile is watched again only once it stays;
            // one given another role meanwhile is no working drive to watch.
            const auto stays = [&] {
                const std::optional<DriveRecord> record = list_.drive(drive);
                return host_.mountOf(drive) == mountPoint && !host_.lettingGo(drive) && record &&
                       record->role == DriveRole::working;
            };
            if (run.failed) {
                // Watched all the same: a change to it is read, and the cards
                // are checked against it again, however that read ends.
                if (DriveSession* session = stays() ? driveSession(drive) : nullptr) session->watch(mountPoint);
                return;
            }
            if (DriveSession* session = driveSession(drive)) session->readDone();
            host_.requestCheck2();
            if (DriveSession* session = stays() ? driveSession(drive) : nullptr) {
                session->markRead(host_.now());
                session->watch(mountPoint);
                session->getToKnow(mountPoint);
            }
            host_.setBusy(drive, std::nullopt);
        })
        .start([this, done](WorkingReadRun& run, const FlowResult&) { endAfterRefresh(run.refreshAfter, done); });
}

VolumeReads::Task VolumeReads::watchBeforeReading(const QString& drive, const QString& mountPoint) {
    DriveSession* session = driveSession(drive);
    if (!session || host_.mountOf(drive) != mountPoint || host_.lettingGo(drive)) return Tasks::done();
    session->watch(mountPoint);
    return session->watchStart().value_or(Tasks::done());
}

void VolumeReads::endAfterRefresh(bool refreshFirst, Promise done) {
    if (!refreshFirst) return done->finish();
    Flow<ReadEnd>(this, host_.userPool(), QStringLiteral("reading the drives after a read"))
        .await([this](ReadEnd&) { return host_.refreshOffThread(); })
        .start([done](ReadEnd&, const FlowResult&) { done->finish(); });
}

void VolumeReads::cardListed(const QString& card, const WorkContext& read) {
    // The scan is still writing: the drives are read off the GUI thread. A
    // read stopped meanwhile (its volume let go) writes no listing: the card
    // is selected and popped up by the read that lists it.
    host_.trackJob([this, card, read] {
        return Flow<ReadEnd>(this, host_.userPool(), QStringLiteral("selecting the listed card ") + card)
            .await([this](ReadEnd&) { return host_.refreshOffThread(); })
            .now([this, card, read](ReadEnd&) {
                if (!read.stopRequested() && marks_.isFresh(card) && !cards_.has(card, &CardSession::check1) &&
                    host_.mountOf(card)) {
                    host_.setSelection(card);
                    host_.setPopoverFocus(card);
                    popUpAfterGrace(card, read);
                }
            })
            .start();
    });
}

void VolumeReads::popUpAfterGrace(const QString& card, const WorkContext& read) {
    QTimer::singleShot(qMax(0, qRound(popUpGrace_ * 1000)), this, [this, card, read] {
        if (!read.stopRequested() && marks_.isFresh(card) && host_.mountOf(card)) host_.popUpOrHold(card);
    });
}
