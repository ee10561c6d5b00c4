/*
 * Starts pool reads of the drive being set up and brings their results back into folderSetup_ on
 * the model's thread, announcing folderSetup as it changes. setupRead runs the long scan, which
 * posts progress while it works and leaves the result that setupFound later judges. setupBrowse
 * and setupLook run one read each and use the path asked for as the ticket their answer must still
 * match. The scan's ticket is setupGeneration_, which also names the stop flag that ends it early.
 * A folder on this computer or an unmounted drive starts no read.
 */
#include "VeskarModel/AppModel.h"

#include "VeskarCore/Files/WorkContext.h"

#include <QtConcurrent/QtConcurrentRun>
#include <memory>

// Reading what a drive already holds for its folder set-up, off this thread:
// the scan that learns the layout the user follows, the folders of the place
// page's browser, and the look of one picked folder. A result is kept only
// while the set-up still asks for it: the same drive and the same scan
// number, or the same requested path.

void AppModel::setupRead() {
    onModelThread();
    if (!folderSetup_ || folderSetup_->isComputer) return;
    const auto mount = mounts().find(folderSetup_->drive);
    if (mount == mounts().end()) return;
    cancelSetupScan();
    folderSetup_->progress.reset();
    folderSetup_->result.reset();
    announce(Field::folderSetup);

    const int64_t g = ++setupGeneration_;
    const QString key = StopFlags::folderSetupKey(g);
    stopFlags_.clear(key);
    publish(setupScansRunning_, setupScansRunning_ + 1, Field::setupScansRunning);

    // Copied here so that the scan's own work reads neither folderSetup_ nor the mounts, which can
    // change on this thread meanwhile.
    const QString mountPoint = mount->second;
    const QString drive = folderSetup_->drive;
    const Date today = now();
    // The task carries no value, so the scan fills this shared result and the handler below reads
    // it once the task is done.
    auto found = std::make_shared<FolderScan::Result>();
    StopFlags* flags = &stopFlags_;
    // The scan reports from its own thread; each report is posted here and kept
    // only while this scan is still the one the set-up wants.
    auto report = [this, g, drive](const FolderScan::Progress& p) {
        QMetaObject::invokeMethod(
            this,
            [this, g, drive, p] {
                if (setupGeneration_ != g || !folderSetup_ || folderSetup_->drive != drive) return;
                folderSetup_->progress = p;
                announce(Field::folderSetup);
            },
            Qt::QueuedConnection);
    };
    const Task scan = QtConcurrent::run(&pool(Pool::userInitiated), [mountPoint, today, report, found, flags, key] {
        WorkContext work;
        // This is how a running scan learns that cancelSetupScan wants it to end.
        work.stopWhen([flags, key] { return flags->shouldStop(key); });
        *found = FolderScan::scan(mountPoint, 8, today, report, work);
    });
    setupScan_ = scan;
    Tasks::afterDone(this, scan, [this, g, drive, key, found] {
        // Asked before the flag is cleared, or a stopped scan would look like a finished one.
        const bool stopped = stopFlags_.shouldStop(key);
        stopFlags_.clear(key);
        // Counted down before the checks below, since a replaced scan was counted up too.
        publish(setupScansRunning_, setupScansRunning_ - 1, Field::setupScansRunning);
        // A newer scan may own setupScan_ by now, so a late one leaves it alone.
        if (setupGeneration_ != g) return;
        setupScan_.reset();
        if (stopped || !folderSetup_ || folderSetup_->drive != drive) return;
        folderSetup_->result = *found;
        announce(Field::folderSetup);
    });
}

// cancel() does not interrupt a function that QtConcurrent::run has already started, so the stop
// flag is raised as well. The flag must be raised before the number moves on, because its key is
// made from that number: with scan 4 running, key 4 is stopped and the number becomes 5, and a
// following setupRead takes 6.
void AppModel::cancelSetupScan() {
    onModelThread();
    if (!setupScan_) return;
    setupScan_->cancel();
    setupScan_.reset();
    stopFlags_.stop(StopFlags::folderSetupKey(setupGeneration_));
    ++setupGeneration_;
}

void AppModel::setupBrowse(const QStringList& path) {
    onModelThread();
    if (!folderSetup_ || folderSetup_->isComputer) return;
    const QStringList asked = path;
    folderSetup_->browse = asked;
    // None means the listing is still being read; the unmounted case below gives an empty list
    // instead, so the two can be told apart.
    folderSetup_->folders.reset();
    const auto mount = mounts().find(folderSetup_->drive);
    if (mount == mounts().end()) {
        folderSetup_->folders = std::vector<SetupFolders::Entry>{};
        announce(Field::folderSetup);
        return;
    }
    announce(Field::folderSetup);
    struct Listing {
        QStringList at;
        std::vector<SetupFolders::Entry> folders;
    };
    const QFuture<Listing> reading =
        QtConcurrent::run(&pool(Pool::userInitiated), [mountPoint = mount->second, asked] {
            Listing l;
            l.at = SetupFolders::nearest(mountPoint, asked);
            l.folders = SetupFolders::list(mountPoint, l.at);
            return l;
        });
    Tasks::whenFinished<Listing>(this, reading, [this, drive = folderSetup_->drive, asked](const QFuture<Listing>& f) {
        // A read that threw has no result to take, and folders then stays none.
        if (!folderSetup_ || folderSetup_->drive != drive || folderSetup_->browse != asked || f.resultCount() == 0)
            return;
        const Listing l = f.result();
        // The path listed can differ from the one asked for, so browse moves along with the
        // folders it now describes.
        folderSetup_->browse = l.at;
        folderSetup_->folders = l.folders;
        announce(Field::folderSetup);
    });
}

void AppModel::setupLook(const QStringList& path) {
    onModelThread();
    if (!folderSetup_ || folderSetup_->isComputer || path.isEmpty()) return;
    // Asking again for the same folder keeps its look, matched and ownWay as they are.
    if (folderSetup_->lookPath == path) return;
    const QStringList asked = path;
    folderSetup_->look.reset();
    // Set before the read starts, as the handler compares it with its own path to drop the look of
    // a folder no longer picked.
    folderSetup_->lookPath = asked;
    folderSetup_->matched = false;
    folderSetup_->ownWay = false;
    announce(Field::folderSetup);
    const auto mount = mounts().find(folderSetup_->drive);
    if (mount == mounts().end()) return;
    const QFuture<SetupFolders::Look> reading = QtConcurrent::run(
        &pool(Pool::userInitiated), [mountPoint = mount->second, asked] { return SetupFolders::look(mountPoint, asked); });
    Tasks::whenFinished<SetupFolders::Look>(
        this, reading, [this, drive = folderSetup_->drive, asked](const QFuture<SetupFolders::Look>& f) {
            if (!folderSetup_ || folderSetup_->drive != drive || folderSetup_->lookPath != asked || f.resultCount() == 0)
                return;
            folderSetup_->look = f.result();
            announce(Field::folderSetup);
        });
}

// Gives the learned layout only when the scan found one and marked the drive neither as unreadable
// nor as better served by presets. None also while a scan runs, since setupRead clears the last
// result.
std::optional<FolderTemplate> AppModel::setupFound() const {
    onModelThread();
    if (!folderSetup_ || !folderSetup_->result) return std::nullopt;
    const FolderScan::Result& r = *folderSetup_->result;
    if (!r.template_ || r.usePresets || r.unreadable) return std::nullopt;
    return r.template_;
}
