/*
 * Lets tests run a real model on the GUI thread and watch it from there. The waiting helpers turn
 * the event loop until a condition holds or a deadline passes, since the model's workers post
 * results back to that loop. The fixture builds a setup from fakes and recorders, fills its pacing
 * hooks, starts the model, and on tear-down puts process-wide settings back. Calls made by workers
 * reach the shared record through that same queue, so the list is written on one thread.
 */
#include "Harness.h"

#include "VeskarModel/ChecksOff.h"

#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Copy/Tidy.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <chrono>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

// The catalog uses the guard had counted when the test's first model started.
std::optional<int64_t> forbiddenAtStart;

}  // namespace

// The condition is tested before the deadline, so one that already holds succeeds even with a
// timeout of 0. It is asked again on each turn and should be cheap to repeat.
bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() alone does not carry out a deleteLater() asked for at this loop level,
        // so those deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

// A future that ended by cancelling or with an exception counts as finished too.
bool finished(const QFuture<void>& future, int timeoutMs) {
    return runUntil([&] { return future.isFinished(); }, timeoutMs);
}

// Each round queues a marker behind the events already waiting and runs until it is reached. Work
// that queues further work needs one more round for each step.
bool drained(int rounds) {
    for (int round = 0; round < rounds; ++round) {
        // Shared with the queued call, which may still run after a timeout has ended this
        // function.
        const auto reached = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
        if (!runUntil([&] { return *reached; })) return false;
    }
    return true;
}

bool runOut(QTimer& timer) {
    if (!timer.isActive()) return true;
    const auto fired = std::make_shared<bool>(false);
    const QMetaObject::Connection seen = QObject::connect(&timer, &QTimer::timeout, [fired] { *fired = true; });
    // Read before start(0), which overwrites the interval with 0.
    const int interval = timer.interval();
    timer.start(0);
    const bool ok = runUntil([&] { return *fired; });
    QObject::disconnect(seen);
    // A repeating timer goes on at its own pace.
    if (timer.isActive()) timer.start(interval);
    else timer.setInterval(interval);
    return ok;
}

// waitForDone(0) only asks and does not block, so workers' posted calls are still delivered
// between tries.
bool poolIdle(QThreadPool& pool, int timeoutMs) {
    return runUntil([&] { return pool.waitForDone(0); }, timeoutMs);
}

// Unlike runUntil(), this delivers no events: the condition must come true through another thread,
// and results queued for the calling thread stay queued.
bool pollUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(1);
    }
    return true;
}

void Latch::open() {
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
    }
    // Notified after the lock is gone, so a woken waiter does not run straight into a held mutex.
    opened_.notify_all();
}

bool Latch::wait(int timeoutMs) {
    std::unique_lock lock(mutex_);
    // The predicate covers a latch opened before the wait began, as well as wake-ups without a
    // notification.
    return opened_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return open_; });
}

bool Latch::isOpen() {
    const std::lock_guard lock(mutex_);
    return open_;
}

std::optional<ComputerFolders::Root> footageFolder(AppModel& m) {
    const QString folder = AppStorage::testHome() + "/Pictures/Footage";
    if (!QDir().mkpath(folder)) return std::nullopt;
    const ComputerFolders::Root root = ComputerFolders::use(folder, m.catalog(), true);
    // The order matters: the mount is looked for only once the refresh has ended, and the model is
    // left idle before the root is handed out.
    if (!finished(m.refreshOffThread()) || !mountedAt(m, root.id) || !finished(m.idle())) return std::nullopt;
    return root;
}

bool openSetup(AppModel& m, const DriveRecord& drive, bool edit) {
    bool opened = false;
    const DriveRecord record = drive;  // `drive` may be an entry of the model's list
    const QString id = record.uuid;
    // Connected before the set-up starts, so an announcement made during that call is not missed.
    // The handler refers to locals here and must be disconnected before returning.
    const QMetaObject::Connection seen = QObject::connect(&m, &AppModel::changed, [&](AppModel::Field field) {
        if (field == AppModel::Field::folderSetup && m.setup().folderSetup() && m.setup().folderSetup()->drive == id) opened = true;
    });
    m.setup().startFolderSetup(record, edit);
    // On a plugged-in drive, also once the names at its top are read (off the GUI thread).
    const bool ok = runUntil([&] {
        if (!opened) return false;
        const std::optional<AppModel::FolderSetup>& s = m.setup().folderSetup();
        // A set-up that has closed or moved to another drive ends the wait as well, and the result
        // is still true.
        return !s || s->drive != id || s->isComputer || s->topNames || !m.driveList().isMounted(record);
    });
    QObject::disconnect(seen);
    return ok;
}

// A started promise keeps its future unfinished, so whatever waits for it is held until the
// promise finishes.
HeldJob::HeldJob() : promise_(std::make_shared<QPromise<void>>()) { promise_->start(); }

EnvironmentValue::EnvironmentValue(const char* name, const std::optional<QString>& value) : name_(name) {
    // Kept only when the variable was set, so that one set to nothing and one not set at all are
    // each restored as they were.
    if (qEnvironmentVariableIsSet(name)) previous_ = qgetenv(name);
    if (value) {
        qputenv(name, value->toUtf8());
    } else {
        qunsetenv(name);
    }
}

EnvironmentValue::~EnvironmentValue() {
    if (previous_) {
        qputenv(name_.constData(), *previous_);
    } else {
        qunsetenv(name_.constData());
    }
}

ModelSpace::ModelSpace() {
    // Without a temporary folder the environment is left untouched.
    if (!dir_.isValid()) return;
    QDir().mkpath(volumeRoot());
    QDir().mkpath(dataHome());
    data_ = std::make_unique<EnvironmentValue>("XDG_DATA_HOME", dataHome());
    roots_ = std::make_unique<EnvironmentValue>("VESKAR_VOLUME_ROOTS", volumeRoot());
}

QStringList Record::of(const QString& member) const {
    QStringList found;
    for (const QString& call : calls) {
        // The space keeps longer names apart: "volumeInfo" finds "volumeInfo /a", while "volume"
        // finds neither.
        if (call == member || call.startsWith(member + u' ')) found << call;
    }
    return found;
}

std::function<void(bool)> recordingOpenAtLogin(const std::shared_ptr<Record>& record) {
    return [record](bool on) {
        QString call = on ? QStringLiteral("setOpenAtLogin on") : QStringLiteral("setOpenAtLogin off");
        // Worked out before queuing, because the queued call itself runs on the GUI thread whoever
        // called.
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) call += QStringLiteral(", on the GUI thread");
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [record, call] { record->calls << call; }, Qt::QueuedConnection);
    };
}

bool Recorder::asleep() { return r_->asleep; }

MountedVolume::MountedVolume(const QString& root, const QString& name, const QString& givenUUID, int sizeMiB,
                             TestVolumes::Volume::Type type) {
    TestVolumes::Volume::Options options;
    options.sizeMiB = sizeMiB;
    options.name = name;
    options.uuid = givenUUID;
    options.at = root + u'/' + name;
    volume = std::make_unique<TestVolumes::Volume>(type, options);
    if (!volume->ok()) return;
    try {
        // Read back from the mounted volume, as the given UUID may be empty. If reading throws,
        // `uuid` stays as it was.
        uuid = ReadOnlyFile::volumeInfo(volume->mountPoint()).uuid;
    } catch (const std::exception&) {
    }
}

void ModelFixture::logVolumeFacts(const std::shared_ptr<Record>& record) {
    // The model asks for volume facts on its workers too, while the test and
    // the hooks use the record on the GUI thread: a call from elsewhere is
    // written down there, ahead of any result the worker posts after it.
    facts->answerVolumes([record](const QString& mount) -> std::optional<ReadOnlyFile::VolumeInfo> {
        const QString call = "volumeInfo " + mount;
        QCoreApplication* app = QCoreApplication::instance();
        if (QThread::currentThread() == app->thread())
            record->calls << call;
        else
            QMetaObject::invokeMethod(app, [record, call] { record->calls << call; }, Qt::QueuedConnection);
        // Only the question is recorded; the answer is empty for each mount.
        return std::nullopt;
    });
}

void execOnCatalog(const QString& catalogPath, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(catalogPath.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

DriveRecord catalogueVolume(Catalog& catalog, const QString& mountPoint, DriveRole role) {
    DriveScanner scanner(catalog);
    DriveScanner::Options options;
    options.role = role;
    const DriveScanner::Report report = scanner.scan(mountPoint, options);
    catalog.setRole(report.drive.uuid, role);
    // Read again from the catalog because the report was made before setRole().
    return *catalog.drive(report.drive.uuid);
}

DriveRecord catalogueDrive(Catalog& catalog, const QString& uuid, const QString& name, DriveRole role, Date lastSeen) {
    DriveRecord d = CatalogRows::drive(uuid, name, role);
    d.fileSystem = QStringLiteral("ext4");
    d.lastSeen = lastSeen;
    d.lastMount = QStringLiteral("/nowhere/") + name;
    catalog.upsertDrive(d);
    return *catalog.drive(uuid);
}

void ModelFixture::TearDown() {
    release();
    // No getter that must answer from kept state read the catalog meanwhile.
    if (forbiddenAtStart) {
        // Compared with the count at the first start, not with zero, as the guard's count is not
        // reset here.
        EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), *forbiddenAtStart)
            << "a getter that answers from kept state read the catalog";
    }
    forbiddenAtStart.reset();
    Tidy::setRealBin({});
    ComputerFolders::setHome(homeBefore_);
    Mounts::setAllow(allowBefore_);
}

AppModel& ModelFixture::start(std::function<Date()> clock) {
    AppModel::Setup setup;
    setup.catalogPath = space.catalogPath();
    setup.parts = std::make_unique<Recorder>(record);
    auto events = std::make_unique<FakeVolumeEvents>();
    // The plain pointer is taken before ownership moves into the setup, so the fixture can still
    // reach the fake.
    events_ = events.get();
    setup.events = std::move(events);
    setup.clock = std::move(clock);
    AppModel& m = start(std::move(setup));
    // The set-up window and the popover's requests are written like the forwarded calls.
    m.hooks().windows.needsAttention = [r = record](const QString& key) { r->calls << "needsAttention " + key; };
    m.hooks().windows.showSetup = [r = record] { r->calls << "showSetup"; };
    m.hooks().windows.closeSetup = [r = record] { r->calls << "closeSetup"; };
    return m;
}

// Fills only the hooks a test left empty. They look up the fixture's members at each call, so a
// test can change a pace or a hold while the model runs, and the fixture must outlive the hooks.
void ModelFixture::paced(AppModel::Setup& setup) {
    if (!setup.copyPace)
        setup.copyPace = [this](int file) {
            // The hold comes first: with a CopyGate's at(2), file 1 passes and file 2 blocks here
            // until letGo(), then takes the pace set by that time.
            if (copyHold) copyHold(file);
            return copyPace;
        };
    if (!setup.settlePace) setup.settlePace = [this] { return settlePace; };
    if (!setup.cardWalked)
        setup.cardWalked = [this](const QString& card) {
            if (cardWalked) cardWalked(card);
        };
    if (!setup.cardListed)
        setup.cardListed = [this](const QString& card) {
            if (cardListed) cardListed(card);
        };
    if (!setup.cardFolderRead)
        setup.cardFolderRead = [this](const QString&, const QString& folder) {
            if (cardFolderRead) cardFolderRead(folder);
        };
    if (!setup.backupPace)
        setup.backupPace = [this](int file) {
            if (backupHold) backupHold(file);
            return backupPace;
        };
    if (!setup.backupPlanned)
        setup.backupPlanned = [this](const QString& backup) {
            if (backupPlanned) backupPlanned(backup);
        };
    if (!setup.cardPlanned)
        setup.cardPlanned = [this](const QString& card) {
            if (cardPlanned) cardPlanned(card);
        };
    // The fixture can only switch this on, whereas the grace below replaces whatever the setup
    // held.
    if (canSleep) setup.canSleep = true;
    setup.popUpGrace = popUpGrace;
}

AppModel& ModelFixture::start(AppModel::Setup setup) {
    // Taken once per test, so a model started again is still measured from the first start.
    if (!forbiddenAtStart) forbiddenAtStart = CatalogThreadGuard::forbiddenUses();
    if (!setup.facts) setup.facts = facts;
    paced(setup);
    // Runs after the defaults are filled in, so a test's changes here have the last word.
    if (beforeStart) beforeStart(setup);
    // If a model is still held, the new one is built before the assignment destroys it, and
    // references to the old one end there.
    model_ = std::make_unique<AppModel>(std::move(setup));
    return *model_;
}
