/*
 * Pool jobs do the disk reads on copied arguments, and their callbacks write into setup_ and call
 * tell(). No read starts for a computer set-up or while the drive has no mount point. Scans are
 * told apart by generation_ and reads of the top by topReads_, while browser and look reads are
 * matched by the path stored in setup_, which is therefore set before the read starts.
 * mountsChanged starts the reads again at a new mount point, and settlePlace works from the names
 * readTop has just stored.
 */
#include "VeskarModel/Setup/FolderSetupSession.h"

#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/Setup/SetupServices.h"

#include "Common/Log.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Folders/FolderListing.h"
#include "VeskarCore/Shoots/ShootListing.h"

#include <QtConcurrent/QtConcurrentRun>
#include <memory>

// Reading what a drive already holds for its folder set-up, off this thread:
// the names at its top, the scan that learns the layout the user follows, the
// folders of the place page's browser, and the look of one picked folder. A
// result is kept only while the set-up still asks for it: the same drive and
// the same scan number (or read of the top), or the same requested path.

void FolderSetupSession::setupRead() {
    onThread();
    if (!setup_ || setup_->isComputer) return;
    const std::optional<QString> mount = services_.mountOf(setup_->drive);
    if (!mount) return;
    // Must come before generation_ is raised below: the stop flag's key is built from the number
    // of the scan still running.
    cancelSetupScan();
    setup_->progress.reset();
    setup_->result.reset();
    tell();

    const int64_t g = ++generation_;
    const QString key = StopFlags::folderSetupKey(g);
    services_.stopFlags().clear(key);
    ++scansRunning_;
    emit changed(Part::scans);

    const QString mountPoint = *mount;
    const QString drive = setup_->drive;
    const Date today = services_.now();
    // None when the drive left while it was read: part of a drive is not its layout.
    auto found = std::make_shared<std::optional<FolderScan::Result>>();
    // The job holds this as a plain pointer, so the flags must outlive the work on the pool.
    StopFlags* flags = &services_.stopFlags();
    // The scan reports from its own thread; each report is posted here and kept
    // only while this scan is still the one the set-up wants.
    auto report = [this, g, drive](const FolderScan::Progress& p) {
        QMetaObject::invokeMethod(
            this,
            [this, g, drive, p] {
                if (generation_ != g || !setup_ || setup_->drive != drive) return;
                setup_->progress = p;
                tell();
            },
            Qt::QueuedConnection);
    };
    const Task scan = QtConcurrent::run(&services_.setupPool(), [mountPoint, today, report, found, flags, key] {
        WorkContext work;
        // Cancelling the future does not interrupt a job that has already started, so a running
        // scan learns of it through this flag.
        work.stopWhen([flags, key] { return flags->shouldStop(key); });
        try {
            *found = FolderScan::scan(mountPoint, 8, today, report, work);
        } catch (const ReadOnlyFile::ReadError&) {
            // found stays empty here, so the callback stores no result.
            Log::passedOver(modelLog(), QStringLiteral("scanning the folders of ") + mountPoint);
        }
    });
    scan_ = scan;
    Tasks::afterDone(this, scan, [this, g, drive, key, found] {
        // Read before the next line clears the flag, or the stop would be lost.
        const bool stopped = services_.stopFlags().shouldStop(key);
        services_.stopFlags().clear(key);
        // Lowered ahead of the generation check, because a superseded scan was counted too and
        // would otherwise stay in the count for good.
        --scansRunning_;
        emit changed(Part::scans);
        if (generation_ != g) return;
        // Only the current scan may do this: after a restart scan_ holds the newer one.
        scan_.reset();
        if (stopped || !*found || !setup_ || setup_->drive != drive) return;
        setup_->result = **found;
        tell();
    });
}

// With scan 5 running, the flag for 5 is raised and generation_ becomes 6; the next setupRead
// takes 7, so late reports from 5 match nothing. With no scan held, the number stays as it is.
void FolderSetupSession::cancelSetupScan() {
    onThread();
    if (!scan_) return;
    scan_->cancel();
    scan_.reset();
    services_.stopFlags().stop(StopFlags::folderSetupKey(generation_));
    ++generation_;
}

void FolderSetupSession::setupBrowse(const QStringList& path) {
    onThread();
    if (!setup_ || setup_->isComputer) return;
    const QStringList asked = path;
    setup_->browse = asked;
    // None while the read is under way; an empty list when there is no mount to read.
    setup_->folders.reset();
    const std::optional<QString> mount = services_.mountOf(setup_->drive);
    if (!mount) {
        setup_->folders = std::vector<SetupFolders::Entry>{};
        tell();
        return;
    }
    tell();
    struct Listing {
        QStringList at;
        std::vector<SetupFolders::Entry> folders;
    };
    const QFuture<Listing> reading =
        QtConcurrent::run(&services_.setupPool(), [mountPoint = *mount, asked] {
            Listing l;
            l.at = SetupFolders::nearest(mountPoint, asked);
            l.folders = SetupFolders::list(mountPoint, l.at);
            return l;
        });
    Tasks::whenFinished<Listing>(this, reading, [this, drive = setup_->drive, asked](const QFuture<Listing>& f) {
        if (!setup_ || setup_->drive != drive || setup_->browse != asked || f.resultCount() == 0)
            return;
        const Listing l = f.result();
        // The path listed may differ from the one asked for. If {A, B} lands as {A}, a second read
        // still out for {A, B} no longer matches and is dropped.
        setup_->browse = l.at;
        setup_->folders = l.folders;
        tell();
    });
}

void FolderSetupSession::setupLook(const QStringList& path) {
    onThread();
    if (!setup_ || setup_->isComputer || path.isEmpty()) return;
    // Picking the same folder again keeps its look and the choices made for it.
    if (setup_->lookPath == path) return;
    const QStringList asked = path;
    setup_->look.reset();
    setup_->lookPath = asked;
    setup_->matched = false;
    setup_->ownWay = false;
    tell();
    readLook(asked);
}

// Callers must have checked setup_ and stored the path in lookPath, which the callback compares.
// An earlier look stays until the new one lands.
void FolderSetupSession::readLook(const QStringList& path) {
    const std::optional<QString> mount = services_.mountOf(setup_->drive);
    if (!mount) return;
    const QStringList asked = path;
    const QFuture<SetupFolders::Look> reading = QtConcurrent::run(
        &services_.setupPool(), [mountPoint = *mount, asked] { return SetupFolders::look(mountPoint, asked); });
    Tasks::whenFinished<SetupFolders::Look>(
        this, reading, [this, drive = setup_->drive, asked](const QFuture<SetupFolders::Look>& f) {
            if (!setup_ || setup_->drive != drive || setup_->lookPath != asked || f.resultCount() == 0)
                return;
            setup_->look = f.result();
            tell();
        });
}

std::optional<FolderTemplate> FolderSetupSession::setupFound() const {
    onThread();
    if (!setup_ || !setup_->result) return std::nullopt;
    const FolderScan::Result& r = *setup_->result;
    if (!r.template_ || r.usePresets || r.unreadable) return std::nullopt;
    return r.template_;
}

void FolderSetupSession::mountsChanged() {
    onThread();
    if (!setup_ || setup_->isComputer) return;
    const std::optional<QString> mount = services_.mountOf(setup_->drive);
    // A drive that leaves sets readAt_ to none, so its return to the same mount point still counts
    // as a change and is read again.
    if (mount == readAt_) return;
    readAt_ = mount;
    if (!mount) return;
    readTop();
    setupBrowse(setup_->browse);
    if (setup_->lookPath) readLook(*setup_->lookPath);
    if (!setup_->fromSettings && !setup_->result) setupRead();
}

void FolderSetupSession::readTop() {
    if (!setup_ || setup_->isComputer) return;
    const std::optional<QString> mount = services_.mountOf(setup_->drive);
    if (!mount) return;
    // Two reads of one drive can overlap, and its name alone would not tell them apart; only the
    // latest number lands.
    const int64_t asked = ++topReads_;
    const QFuture<QStringList> reading = QtConcurrent::run(&services_.setupPool(), [mountPoint = *mount] {
        return FolderListing::list(mountPoint).value_or(QStringList());
    });
    Tasks::whenFinished<QStringList>(this, reading, [this, drive = setup_->drive, asked](const QFuture<QStringList>& f) {
        if (asked != topReads_ || !setup_ || setup_->drive != drive || f.resultCount() == 0) return;
        setup_->topNames = f.result();
        settlePlace();
        tell();
    });
}

// None means either that the top has not been read or that no name matches.
std::optional<QString> FolderSetupSession::onTop(const QString& name) const {
    if (!setup_ || !setup_->topNames) return std::nullopt;
    return ShootListing::matching(name, *setup_->topNames);
}

void FolderSetupSession::settlePlace() {
    // Taken out at once, so a name is settled by one read and later reads leave the place alone.
    // If that name is Photos and the top lacks it, an existing Photos becomes a new folder; a
    // place changed meanwhile stands.
    const std::optional<QString> name = std::exchange(placeToSettle_, std::nullopt);
    if (!name || setup_->place != FolderSetup::Place::existing({*name}) || onTop(*name)) return;
    setup_->place = FolderSetup::Place::newFolder(*name);
    setup_->look.reset();
    // Clearing the path also makes a look still being read fail its comparison.
    setup_->lookPath.reset();
    setup_->matched = false;
    setup_->ownWay = false;
    setupRedraft();
}
