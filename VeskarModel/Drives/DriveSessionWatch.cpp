#include "VeskarModel/Drives/DriveSession.h"

#include "VeskarCore/Checks/Mounts.h"
#include "VeskarModel/Drives/DriveServices.h"
#include "VeskarModel/Flow.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

// Watching a working drive's files: the watcher's thread only posts that
// something changed (a folder on this computer is first looked for off the GUI
// thread); on the GUI thread the drive is read again, spaced by the
// least interval between reads. A change that came while a card settled waits
// until the last settle ended; none is read while copies write to the drive.

void DriveSession::watch(const QString& mountPoint) {
    // With checks off no drive is watched: a read asked for before they went
    // off may end after, and coming on again reads and watches the drive anew.
    if (services_.asleep()) return;
    // One watcher, where the drive is mounted now: a drive back at another
    // mount point before the model saw it go is no longer watched at the old one.
    if (watcher_ || watchStart_) {
        if (watchedAt_ == mountPoint) return;
        stopWatching();
    }
    watchedAt_ = mountPoint;
    // Starting walks every folder of the drive: that runs off the GUI thread,
    // and the watcher is taken only while the drive is still mounted there,
    // nobody stopped watching meanwhile and checks are on.
    QPointer<DriveSession> self(this);
    struct WatchStart {
        std::shared_ptr<DriveWatcher> watcher;
    };
    const int64_t asked = ++watchStarts_;
    watchStart_ = Flow<WatchStart>(this, services_.readPool(), QStringLiteral("watching the drive ") + id_)
        .step(
            [self, mountPoint](WatchStart& start, const WorkContext&) {
                start.watcher = DriveWatcher::start(mountPoint, 3.0, false, [self] {
                    QMetaObject::invokeMethod(
                        self.data(),
                        [self] {
                            if (self) self->filesChanged();
                        },
                        Qt::QueuedConnection);
                });
            },
            [this, mountPoint, asked](WatchStart& start) {
                if (asked != watchStarts_) return;  // stopped meanwhile: the watcher goes with the start
                watchStart_.reset();
                if (!start.watcher || watcher_ || mount_ != mountPoint || services_.asleep()) return;
                watcher_ = std::move(start.watcher);
            })
        .start();
}

void DriveSession::stopWatching() {
    if (watcher_) watcher_->stop();
    watcher_.reset();
    watchStart_.reset();
    ++watchStarts_;
}

void DriveSession::filesChanged() {
    // The drive's re-read keeps its pace, but a card is never left safe to
    // format on a copy that went from it meanwhile.
    if (mount_) services_.checkSafeCardsAgainst(id_);
    const std::optional<DriveRecord> record = services_.drive(id_);
    if (!record || !record->isComputerFolder() || !mount_) {
        if (mount_ && !copyingTo_) rescanSoon();
        return;
    }
    // Whether the folder is still there is read off the GUI thread: a disk
    // that stops answering never holds the window.
    struct FolderLook {
        DriveRecord record;
        bool there = false;
    };
    Flow<FolderLook>(this, services_.readPool(), QStringLiteral("looking for the folder ") + id_, FolderLook{*record})
        .step([](FolderLook& look, const WorkContext&) { look.there = Mounts::currentMount(look.record).has_value(); },
              [this](FolderLook& look) {
                  if (!mount_) return;
                  if (!look.there) {
                      services_.drivesGone();
                      return;
                  }
                  if (!copyingTo_) rescanSoon();
              })
        .start();
}

void DriveSession::rescanSoon() {
    if (watchPending_) return;
    if (services_.cardsSettling()) {
        watchDeferred_ = true;
        return;
    }
    watchPending_ = true;
    const double interval = services_.watchMinInterval();
    const double since = lastWatchScan_ ? services_.now().secondsSince(*lastWatchScan_) : interval;
    // A clock set back since the last read waits the interval, not the time it went back as well.
    const double delay = std::min(std::max(0.0, interval - since), std::max(0.0, interval));
    auto* wait = new QTimer(this);
    wait->setObjectName(QStringLiteral("read after a change"));
    wait->setSingleShot(true);
    connect(wait, &QTimer::timeout, this, [this, wait] {
        wait->deleteLater();
        watchPending_ = false;
        readAfterChange();
    });
    wait->start(qRound(delay * 1000));
}

void DriveSession::readAfterChange() {
    // A change seen before checks went off is not read while they are off.
    if (services_.asleep()) return;
    const std::optional<DriveRecord> record = services_.drive(id_);
    if (!mount_ || !record || record->role != DriveRole::working || copyingTo_) return;
    // Nor on a drive being let go (its reads are refused): the read is owed,
    // and the let-go's follow-up reads the drive in turn if it stays.
    if (services_.lettingGo(id_)) return readAskedFor();
    markRead(services_.now());
    services_.readQuietly(id_, *mount_);
}

bool DriveSession::takeDeferredChange() { return std::exchange(watchDeferred_, false); }

void DriveSession::markRead(Date at) { lastWatchScan_ = at; }
