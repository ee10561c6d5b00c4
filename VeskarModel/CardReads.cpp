#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/DriveReadOptions.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>
#include <cerrno>
#include <exception>
#include <memory>

// Reading plugged-in volumes: a card is listed into the catalog, selected as
// soon as its listing is known, checked and announced; a working drive is
// scanned, the plugged-in cards are checked against it again, and it is
// watched and got to know. Each read is one job of the chain, so the model's
// one scanner serves the reads in turn.

namespace {

using Tasks::Promise;
using Tasks::startedPromise;

// The volume id mounted there now; nothing when it cannot be read.
std::optional<QString> volumeThere(const VolumeFacts& facts, const QString& mountPoint) {
    try {
        return facts.volumeInfo(mountPoint).uuid;
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the volume mounted at ") + mountPoint);
        return std::nullopt;
    }
}

// True for a scan that ended because its drive went away under it, or went
// after the volume was looked at and before the scan began: nothing is
// mounted at the mount point any more (its folder may have gone with it), or
// the volume is being ejected.
bool scanSawDriveGo(const std::exception_ptr& error, const QString& mountPoint) {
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

// Posts a step to the model's thread; nothing once the model is gone.
void post(const QPointer<AppModel>& self, std::function<void(AppModel&)> step) {
    AppModel* model = self.data();
    if (!model) return;
    QMetaObject::invokeMethod(
        model,
        [self, step = std::move(step)] {
            if (self) step(*self);
        },
        Qt::QueuedConnection);
}

}  // namespace

QString AppModel::nameForMessages(const QString& id) const {
    for (const DriveRecord& d : driveList_.all()) {
        if (d.uuid == id) return d.name;
    }
    return QStringLiteral("Drive");
}

void AppModel::setBusy(const QString& drive, const std::optional<QString>& text) {
    if (text)
        driveSession(drive).showBusy(text);
    else if (DriveSession* session = findDriveSession(drive))
        session->showBusy(std::nullopt);
}

void AppModel::lookAtVolume(const QString& mountPoint, bool withDrives, std::function<void(VolumeLook)> land) {
    const int64_t asked = withDrives ? ++drivesRead_ : drivesRead_;
    Catalog* catalog = catalog_.get();
    const VolumeFacts* facts = facts_.get();
    // The volumes that count as unplugged are this thread's.
    const WorkContext settings;
    const QFuture<VolumeLook> read =
        QtConcurrent::run(&userInitiated_, [catalog, facts, mountPoint, withDrives, settings] {
            const WorkContext::Binding bound(settings);
            VolumeLook look;
            look.there = volumeThere(*facts, mountPoint);
            if (!withDrives) return look;
            try {
                look.drives = drivesNow(catalog->drives());
            } catch (const std::exception&) {
                // The drives stay as last read; the next refresh reads them again.
                ModelFailure::passedOver(QStringLiteral("reading the drives"));
            }
            return look;
        });
    Tasks::whenFinished<VolumeLook>(this, read, [this, asked, land](const QFuture<VolumeLook>& f) {
        VolumeLook look = f.resultCount() > 0 ? f.result() : VolumeLook{};
        // A refresh since this read was asked has read the drives later: it stands.
        if (asked != drivesRead_) look.drives.reset();
        land(std::move(look));
    });
}

AppModel::Task AppModel::scanVolume(const QString& drive, const QString& mountPoint, DriveRole role, bool quietly) {
    onModelThread();
    const Promise done = startedPromise();
    // The volume's facts are read off this thread (the mount table, its label
    // and hardware); the read starts once they are in.
    lookAtVolume(mountPoint, false, [this, drive, mountPoint, role, quietly, done](const VolumeLook& look) {
        readVolume(drive, mountPoint, role, quietly, look.there, done);
    });
    return done->future();
}

void AppModel::readVolume(const QString& drive, const QString& mountPoint, DriveRole role, bool quietly,
                          const std::optional<QString>& there, Promise done) {
    if (!there || *there != drive || isTwin(drive)) {
        setBusy(drive, std::nullopt);
        dropFreshMount(drive);
        done->finish();
        return;
    }
    QPointer<AppModel> self(this);
    // The scan's stage shows as the drive's busy text, unless it reads quietly.
    WorkContext work;
    if (!quietly) {
        work.onStatus([self, drive](const QString& text) {
            post(self, [drive, text](AppModel& m) { m.setBusy(drive, text); });
        });
    }
    switch (role) {
    case DriveRole::card: cardRead(drive, mountPoint, work, done); break;
    case DriveRole::working: workingRead(drive, mountPoint, quietly, work, done); break;
    default:
        setBusy(drive, std::nullopt);
        Tasks::afterDone(this, refreshOffThread(), [done] { done->finish(); });
    }
}

// Reads a volume on the user-initiated pool; the future carries the scan's
// error, or none when it read to the end.
QFuture<std::exception_ptr> AppModel::scanOffThread(const QString& mountPoint, const DriveScanner::Options& options,
                                                    const WorkContext& work) {
    DriveScanner* scanner = scanner_.get();
    return QtConcurrent::run(&userInitiated_, [scanner, mountPoint, options, work]() -> std::exception_ptr {
        try {
            scanner->scan(mountPoint, options, work);
            return nullptr;
        } catch (...) {
            return std::current_exception();  // told on the model's thread
        }
    });
}

namespace {

// The answer a step that lands through a callback gives, as a future, so a
// flow can wait for it. Never answered once the model is gone: the future
// then ends cancelled.
template <class Answer>
QFuture<Answer> answered(const std::function<void(std::function<void(Answer)>)>& ask) {
    auto promise = std::make_shared<QPromise<Answer>>();
    promise->start();
    ask([promise](Answer answer) {
        promise->addResult(std::move(answer));
        promise->finish();
    });
    return promise->future();
}

struct CardReadRun {
    bool refreshAfter = false;  // the read ends once the drives were read again
};

struct WorkingReadRun {
    QStringList cards;  // the plugged-in cards to check against the drive again
    bool refreshAfter = false;
};

}  // namespace

void AppModel::cardRead(const QString& card, const QString& mountPoint, const WorkContext& work, Promise done) {
    cards_.open(card).setBeingRead(true);
    QPointer<AppModel> self(this);
    DriveScanner::Options options;
    options.role = DriveRole::card;
    options.fingerprintAll = false;
    options.fingerprintCard = false;
    options.parallelReads = 6;
    options.listed = [self, card](int) { post(self, [card](AppModel& m) { m.cardListed(card); }); };
    const auto fail = [this, card](CardReadRun& run, const std::exception_ptr& error, const QString& doing) {
        cards_.drop(card, &CardSession::dropBeingRead);
        tellFailure(error, doing + card, ModelMessage::failed(error, nameForMessages(card)));
        setBusy(card, std::nullopt);
        run.refreshAfter = true;
        return FlowNext::end;
    };
    // The drives and the volume there now are read off this thread.
    const auto look = [this, mountPoint](CardReadRun&) {
        return answered<VolumeLook>([this, mountPoint](std::function<void(VolumeLook)> land) {
            lookAtVolume(mountPoint, true, std::move(land));
        });
    };
    // The scan's and the check's failures are told to the user (tellFailure logs them once).
    Flow<CardReadRun>(this, userInitiated_, QStringLiteral("reading the card ") + card)
        .await([this, mountPoint, options, work](CardReadRun&) { return scanOffThread(mountPoint, options, work); },
               [fail](CardReadRun& run, const QFuture<std::exception_ptr>& ended) {
                   const std::exception_ptr error = ended.result();
                   return error ? fail(run, error, QStringLiteral("reading the card ")) : FlowNext::go;
               })
        .await(look,
               [this, card](CardReadRun& run, const QFuture<VolumeLook>& f) {
                   VolumeLook looked = f.result();
                   if (looked.drives) refreshWith(std::move(*looked.drives));
                   if (!looked.there || *looked.there != card) {
                       endCardSession(card);
                       cards_.drop(card, &CardSession::dropBeingRead);
                       setBusy(card, std::nullopt);
                       run.refreshAfter = true;
                       return FlowNext::end;
                   }
                   publish(lastCard_, std::optional(card), Field::lastCard);
                   cards_.drop(card, &CardSession::dropUnreadable);
                   cards_.drop(card, &CardSession::dropUncheckable);
                   cards_.drop(card, &CardSession::dropVerifyRetried);
                   return FlowNext::go;
               })
        .await([this, card](CardReadRun&) { return checkCard(card, false); },
               [fail](CardReadRun& run, const QFuture<void>& check) {
                   const std::exception_ptr error = ModelFailure::carried(check);
                   return error ? fail(run, error, QStringLiteral("checking the card ")) : FlowNext::go;
               })
        .await(look,
               [this, card](CardReadRun&, const QFuture<VolumeLook>& f) {
                   VolumeLook looked = f.result();
                   const bool same = looked.there && *looked.there == card;
                   // The drives read with the look land first: the card is told
                   // of only while it is among the mounts.
                   if (looked.drives) refreshWith(std::move(*looked.drives));
                   const bool wasFresh = dropFreshMount(card);
                   if (wasFresh && same) {
                       // A read of the drives asked since (the card's own rows
                       // written tell the model to read them) has not landed:
                       // the card is told of once it has.
                       if (mounts().contains(card)) {
                           if (CardSession* session = cards_.session(card)) session->announce();
                       } else {
                           refreshThen([this, card] {
                               if (CardSession* session = cards_.session(card)) session->announce();
                           });
                       }
                   }
                   cards_.drop(card, &CardSession::dropBeingRead);
                   setBusy(card, std::nullopt);
               })
        .start([this, done](CardReadRun& run, const FlowResult&) { endAfterRefresh(run.refreshAfter, done); });
}

void AppModel::workingRead(const QString& drive, const QString& mountPoint, bool quietly, const WorkContext& work,
                           Promise done) {
    const DriveScanner::Options options = driveReadOptions(DriveRole::working);
    Flow<WorkingReadRun>(this, userInitiated_, QStringLiteral("reading the working drive ") + drive)
        .await([this, mountPoint, options, work](WorkingReadRun&) { return scanOffThread(mountPoint, options, work); },
               [this, drive, mountPoint](WorkingReadRun& run, const QFuture<std::exception_ptr>& ended) {
                   if (!ended.result()) return FlowNext::go;
                   // A drive pulled while it was read is no news to the user: its
                   // read ends quietly, as its other jobs do.
                   // The scanner may see it go before the drives read again have landed.
                   const std::exception_ptr error = ended.result();
                   const auto mount = mounts().find(drive);
                   const QString doing = QStringLiteral("reading the working drive ") + drive;
                   if (mount == mounts().end() || mount->second != mountPoint || scanSawDriveGo(error, mountPoint))
                       ModelFailure::passedOver(error, doing + QStringLiteral(", pulled out meanwhile"));
                   else
                       tellFailure(error, doing, ModelMessage::failed(error, nameForMessages(drive)));
                   setBusy(drive, std::nullopt);
                   run.refreshAfter = true;
                   return FlowNext::end;
               })
        // The drives read again off this thread say which cards are plugged in now.
        .await([this](WorkingReadRun&) { return refreshOffThread(); },
               [this, drive](WorkingReadRun& run, const QFuture<void>&) {
                   dropFreshMount(drive);
                   cards_.clear(&CardSession::dropUncheckable);
                   cards_.clear(&CardSession::dropVerifyRetried);
                   for (const DriveRecord& d : driveList_.all()) {
                       if (d.role == DriveRole::card && mounts().contains(d.uuid) &&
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
            Flow<Turn> checks(this, userInitiated_, QStringLiteral("checking the cards against ") + drive);
            for (const QString& card : run.cards) {
                checks.await([this, card, quietly](Turn&) { return checkCard(card, quietly); },
                             [this, card, drive](Turn&, const QFuture<void>& check) {
                                 if (const std::exception_ptr error = ModelFailure::carried(check))
                                     tellFailure(error,
                                                 QStringLiteral("checking the card ") + card +
                                                     QStringLiteral(" against ") + drive,
                                                 ModelMessage::failed(error, nameForMessages(drive)));
                             });
            }
            return checks.start();
        })
        .now([this, drive, mountPoint](WorkingReadRun& run) {
            requestCheck2();
            if (const auto mount = mounts().find(drive); mount != mounts().end() && mount->second == mountPoint) {
                DriveSession& session = driveSession(drive);
                session.markRead(now());
                session.watch(mountPoint);
                session.getToKnow(mountPoint);
            }
            setBusy(drive, std::nullopt);
            run.refreshAfter = true;
        })
        .start([this, done](WorkingReadRun& run, const FlowResult&) { endAfterRefresh(run.refreshAfter, done); });
}

void AppModel::endAfterRefresh(bool refreshFirst, Promise done) {
    if (!refreshFirst) return done->finish();
    Tasks::afterDone(this, refreshOffThread(), [done] { done->finish(); });
}

void AppModel::cardListed(const QString& card) {
    onModelThread();
    // The scan is still writing: the drives are read off this thread.
    trackJob([this, card] {
        const Promise done = startedPromise();
        Tasks::afterDone(this, refreshOffThread(), [this, card, done] {
            if (isFreshMount(card) && !cards_.has(card, &CardSession::check1) && mounts().contains(card)) {
                setSelection(card);
                setPopoverFocus(card);
                popUpAfterGrace(card);
            }
            done->finish();
        });
        return done->future();
    });
}

void AppModel::popUpAfterGrace(const QString& card) {
    QTimer::singleShot(qMax(0, qRound(popUpGrace_ * 1000)), this, [this, card] {
        if (isFreshMount(card) && mounts().contains(card)) popUpOrHold(card);
    });
}
