#pragma once
// The app model's test harness, built once (VeskarModelTestSupport) and shared
// by the model, view, shell and screenshot programs.
//
// The model suite has its own main (tests/VeskarModel/main.cpp): one
// QCoreApplication, death tests in the "threadsafe" style, and every test inside
// a private session bus (ctest wraps the program in dbus-run-session with
// Support/session-bus.conf), so the file-manager, notification and udisks2 fakes
// never meet the desktop's own services.
//
// What a test gets:
// - ModelSpace: a temporary folder holding the catalog, the application-support
//   folder (XDG_DATA_HOME points into it, so AppStorage and the test home land
//   there) and a volume root of its own (VESKAR_VOLUME_ROOTS), all put back when
//   the space goes.
// - Recorder / Record: the tests' ModelParts, whose `asleep` lets a test steer
//   whether checks are off. The Record is shared, so it outlives the model; its
//   `calls` hold one line per call of the hooks start() fills ("showSetup",
//   "needsAttention KEY", …) and of logVolumeFacts.
// - FakeVolumeEvents: volume events the test plays (mounted, unmounted, about to
//   unmount).
// - StandInVolumeFacts (`facts`): the volume and hardware facts the model reads;
//   a test answers for the mounts it stands in for, the rest are the computer's.
// - ModelFixture::start(): a model over the space's catalog with the recorder,
//   the fake events and the stand-in facts (or any Setup the test builds); model() and record() after it.
// - runUntil(), finished(), poolIdle(): run the event loop until a condition holds,
//   a future ends or a pool is empty (false after the time-out); drained(): until
//   what was posted so far has been handled, for a test that proves nothing more
//   comes once the work is over; runOut(): a timer of the code's runs out now.
// - Latch, pollUntil(), HeldJob: hold a step open off the GUI thread until the test
//   lets it go, rather than racing it.
// - Volume(): a real ext4 volume mounted in the space's volume root under a name
//   (it skips the test with the reason where mounting is refused);
//   catalogueVolume(): scans a mounted volume into a catalog under a role.
// - catalogueDrive(): a catalog row for a drive that is not plugged in; other
//   rows from the shared builders (Support/CatalogRows.h).
// - EnvironmentValue: sets an environment variable (or removes it) for a scope;
//   an empty value takes a property-list entry out (VeskarDriveScope…).
// Process-wide state start-up changes (the home of the folders on this
// computer, the mount filter, the catalog alert, the Bin) is put
// back when each test ends.
//
// A new feature's model tests add a file to tests/VeskarModel, use ModelFixture, and assert on
// the model's fields and on record()->calls.
#include "HeldStep.h"
#include "StandInDrives.h"
#include "StandInVolumeFacts.h"
#include "Support/CatalogRows.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/BackgroundGate.h"

#include <QDir>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <type_traits>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i) *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << ']';
}

// Runs the event loop until `done` answers true; false when `timeoutMs` passed first.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 60000);
// Runs the event loop until the future has finished.
bool finished(const QFuture<void>& future, int timeoutMs = 60000);
// Runs the event loop until every event already posted to this thread has been
// handled, and what those post in turn (`rounds` deep): once the work that could
// post something is over, a test that proves nothing more comes drains first.
bool drained(int rounds = 3);
// A wait the code under test runs on a timer (a debounce, a grace), run out now:
// a running timer fires on the next turn and the loop runs until it has; its
// interval is kept. False when it did not fire.
bool runOut(QTimer& timer);
// Runs the event loop until the pool holds no work, queued or running.
bool poolIdle(QThreadPool& pool, int timeoutMs = 10000);
// Asks for the drive's folder set-up and runs the event loop until it opened
// (its layout may be read off the GUI thread first) and, on a plugged-in drive,
// the names at the drive's top have landed; false when it did not.
bool openSetup(AppModel& m, const DriveRecord& drive, bool edit);
// "Pictures/Footage" in the test home taken up as a folder on this computer,
// once it is among the mounts and the model is idle; nothing when it did not get there.
std::optional<ComputerFolders::Root> footageFolder(AppModel& m);

// Off the GUI thread: looks again every millisecond until `done` answers true;
// false when `timeoutMs` passed first.
bool pollUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// A gate one thread waits at until another opens it (it stays open).
class Latch {
public:
    void open();
    // False when `timeoutMs` passed before it opened.
    bool wait(int timeoutMs = 10000);
    bool isOpen();

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A job whose end the test decides: its future ends when release() is called.
class HeldJob {
public:
    HeldJob();
    QFuture<void> future() const { return promise_->future(); }
    void release() { promise_->finish(); }

private:
    std::shared_ptr<QPromise<void>> promise_;
};

class EnvironmentValue {
public:
    // An empty optional removes the variable for the scope.
    EnvironmentValue(const char* name, const std::optional<QString>& value);
    ~EnvironmentValue();
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    QByteArray name_;
    std::optional<QByteArray> previous_;
};

class ModelSpace {
public:
    ModelSpace();
    bool ok() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString catalogPath() const { return path() + "/catalog.sqlite"; }
    QString volumeRoot() const { return path() + "/volumes"; }
    QString dataHome() const { return path() + "/data"; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<EnvironmentValue> data_, roots_;
};

// Everything the recorder saw, one line per call.
struct Record {
    QStringList calls;
    bool asleep = false;

    // The calls whose first word is `member`.
    QStringList of(const QString& member) const;
};

// The open-at-login hook, recording in `record` what it was asked as
// "setOpenAtLogin on" (or "off"), with ", on the GUI thread" where it ran
// there. It runs on a worker thread: the line lands on the GUI thread's next
// turns (drained()).
std::function<void(bool)> recordingOpenAtLogin(const std::shared_ptr<Record>& record);

class Recorder : public ModelParts {
public:
    explicit Recorder(std::shared_ptr<Record> record) : r_(std::move(record)) {}

    bool asleep() override;

private:
    std::shared_ptr<Record> r_;
};

// Volume events a test plays by emitting the signals; they arrive on the model's
// thread like real ones.
using FakeVolumeEvents = VolumeEvents;

// What the drive's session says through a getter (the empty value while it has no session).
template <class Get>
auto pluggedSays(const AppModel& m, const QString& id, Get get) {
    const DriveSession* session = m.plugged(id);
    using Value = std::decay_t<std::invoke_result_t<Get, const DriveSession&>>;
    return session ? Value(std::invoke(get, *session)) : Value{};
}
// The plugged-in drive's session, for a test that calls its verbs as the views do; throws when it has none.
inline DriveSession& pluggedSession(AppModel& m, const QString& id) {
    DriveSession* session = m.plugged(id);
    if (!session) throw std::logic_error("the drive " + id.toStdString() + " has no session");
    return *session;
}
// Stops watching the drive's files, as if its watcher had never started (nothing while it has no session).
inline void stopWatchingDrive(AppModel& m, const QString& id) {
    if (DriveSession* session = m.plugged(id)) session->stopWatching();
}

// A card's values, set from outside through its session (AppModel::openCard
// opens one for a card no work has opened yet) where no public action reaches
// them; the session says what changed (CardSession::says) as its own work does.
// The card's session drops a value with its own verb (nothing while it has no session).
inline void dropCardValue(AppModel& m, const QString& card, CardSessions::Drop drop) {
    if (CardSession* session = m.card(card)) (session->*drop)();
}
// Every card's session drops the value.
inline void clearCardValues(AppModel& m, CardSessions::Drop drop) {
    QStringList ids;
    for (const auto& [id, session] : m.cards()) ids << id;
    for (const QString& id : ids) dropCardValue(m, id, drop);
}
// The card's session says that `part` of it changed.
inline void cardSays(AppModel& m, const QString& card, CardPart part) { m.openCard(card).says(part); }
// Gives the card a check as the model's own landings do: published, so it is judged (CardSession::verdict).
inline void setCheck(AppModel& m, const QString& card, Check1Result result) {
    m.openCard(card).setCheck1(std::move(result));
    cardSays(m, card, CardPart::check);
}
// Edits the card's check (an empty one when it has none), announcing nothing.
template <class F>
void editCheck(AppModel& m, const QString& card, F&& edit) {
    CardSession& session = m.openCard(card);
    Check1Result check = session.check1().value_or(Check1Result{});
    edit(check);
    session.setCheck1(std::move(check));
}
// Gives the card a shoot waiting for its working drive (none: takes it away), and says so.
inline void setWaitingShoot(AppModel& m, const QString& card, std::optional<AppModel::WaitingShoot> shoot) {
    if (shoot)
        m.openCard(card).setWaitingShoot(std::move(*shoot));
    else
        dropCardValue(m, card, &CardSession::dropWaitingShoot);
    if (m.card(card)) cardSays(m, card, CardPart::waitingShoot);
}
// Gives the card a copy plan, as planning the card's copy does.
inline void setCopyPlan(AppModel& m, const QString& card, VerifiedCopy::Plan plan) {
    m.openCard(card).setCopyPlan(std::move(plan));
    cardSays(m, card, CardPart::copyPlan);
}
// How often a card's copy plan was asked for again (0 when never).
inline int64_t copyPlanGeneration(const AppModel& m, const QString& card) {
    const CardSession* session = m.card(card);
    if (!session || !session->copyPlanGeneration()) return 0;
    return *session->copyPlanGeneration() - session->firstGeneration();
}

// Where the drive is mounted, as the latest read found it (null: not plugged in).
inline const QString* mountedAt(const AppModel& m, const QString& id) {
    return pluggedValue(m.plugged(id), &DriveSession::mount);
}
// How many drives are mounted, as the latest read found them.
inline size_t mountedCount(AppModel& m) { return size_t(StandInDrives::drivesWith(m, &DriveSession::mount).size()); }
// The drive's tree as last built (null: none yet), and the folder its browser shows (null: the top).
inline const DriveTree* treeOf(const AppModel& m, const QString& id) { return knownValue(m.known(id), &KnownDrive::tree); }
inline const QString* browsedFolder(const AppModel& m, const QString& id) {
    return knownValue(m.known(id), &KnownDrive::browseFolder);
}
// The line of a drive's or card's work under way, as its session shows it; none while it has none.
inline std::optional<QString> busyLine(const AppModel& m, const QString& id) {
    const QString* line = pluggedValue(m.plugged(id), &DriveSession::busy);
    return line ? std::optional<QString>(*line) : std::nullopt;
}
// The backup check's last result for a working drive, and its marks; null while none is kept.
inline const Check2Result* check2Of(const AppModel& m, const QString& drive) {
    return knownValue(m.known(drive), &KnownDrive::check2);
}
inline const BackupMarks* marksOf(const AppModel& m, const QString& drive) {
    return knownValue(m.known(drive), &KnownDrive::backupMarks);
}

// A real volume (ext4 unless told) mounted at `root`/`name`, labelled `name`.
struct MountedVolume {
    MountedVolume(const QString& root, const QString& name, const QString& uuid = {}, int sizeMiB = 16,
                  TestVolumes::Volume::Type type = TestVolumes::Volume::Type::ext4);
    std::unique_ptr<TestVolumes::Volume> volume;
    QString mountPoint() const { return volume->mountPoint(); }
    QString uuid;  // as the volume reports it
};

// Scans the volume mounted there into the catalog under the role; its record.
DriveRecord catalogueVolume(Catalog& catalog, const QString& mountPoint, DriveRole role);
// Runs the SQL on the catalog file through a connection of its own (tests
// that make the model's reads fail by renaming a table, and mend it again).
void execOnCatalog(const QString& catalogPath, const char* sql);
// A catalog row for a drive that is not plugged in.
DriveRecord catalogueDrive(Catalog& catalog, const QString& uuid, const QString& name, DriveRole role,
                           Date lastSeen = Date::fromReference(0));

class ModelFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // A model over the space's catalog, with the recorder, the fake events and
    // the clock (Date::now when none).
    AppModel& start(std::function<Date()> clock = {});
    // A Setup without volume facts gets the fixture's stand-in (`facts`);
    // beforeStart, when set, has the last word on the Setup.
    AppModel& start(AppModel::Setup setup);
    // Gives the Setup the fixture's waits (copyPace, settlePace, backupPace,
    // popUpGrace) and, when canSleep is set, lets checks be switched off.
    void paced(AppModel::Setup& setup);
    std::function<void(AppModel::Setup&)> beforeStart;
    // What start() gives the model for the waits a test sets: copyPace and
    // settlePace are asked as each file starts, so a test may slow the work
    // down while the model runs; popUpGrace before start().
    double copyPace = 0;
    // Called on a copy's thread at each report of the file it is on (from 1),
    // before copyPace's wait: a test holds a copy at a file here. Set it
    // before the copy starts.
    std::function<void(int file)> copyHold;
    double settlePace = 0;
    // Called on a card read's thread once it has walked the card, before it
    // writes anything; what it throws ends the read. Set it before the read starts.
    std::function<void(const QString& card)> cardWalked;
    // Called off the GUI thread once a card read has listed the card, before
    // its check starts. Set it before the read starts.
    std::function<void(const QString& card)> cardListed;
    // Called on a card read's thread once its walk has read a folder of the
    // card, while the walk holds the card open: its path from the top ("" for
    // the top, read first). Set it before the read starts.
    std::function<void(const QString& folder)> cardFolderRead;
    // Holds the first card read at cardWalked or cardListed, or at its top
    // folder (cardFolderRead). Set before the read starts.
    std::shared_ptr<HeldStep> holdFirstWalk() { return HeldStep::atFirst(cardWalked); }
    std::shared_ptr<HeldStep> holdFirstListing() { return HeldStep::atFirst(cardListed); }
    std::shared_ptr<HeldStep> holdFirstFolder() { return HeldStep::atFirst(cardFolderRead); }
    double backupPace = 0;  // each progress report of a backup copy
    // Called on a backup's thread at each report of the file it is on (from
    // 1), before backupPace's wait: a test holds a backup at a file here. Set
    // it before the backup starts.
    std::function<void(int file)> backupHold;
    // Called on a backup's thread once its plan is made, before its folders
    // are made: a test holds a backup there. Set it before the backup starts.
    std::function<void(const QString& backup)> backupPlanned;
    // Called on the planning thread once a card's copy has its plan, before
    // the copy is accepted: a test holds a copy there. Set it before the copy is asked for.
    std::function<void(const QString& card)> cardPlanned;
    // Holds the first copy plan made or looked at there. Set before the copy is asked for.
    std::shared_ptr<HeldStep> holdFirstPlan() { return HeldStep::atFirst(cardPlanned); }
    // Whether the models started may switch checks off (as the program does).
    bool canSleep = false;
    double popUpGrace = 1.5;
    AppModel& model() { return *model_; }
    bool started() const { return model_ != nullptr; }
    FakeVolumeEvents& events() { return *events_; }
    // Lets the model go (its tasks and steps go with it).
    void release() { model_.reset(); }
    // A home folder in the space with an empty Downloads, for the model's sortHome; its path.
    QString homeWithDownloads() const {
        QDir().mkpath(space.path() + "/home/Downloads");
        return space.path() + "/home";
    }

    // Logs each look at a mount's volume facts as "volumeInfo MOUNT" (every drive
    // read starts with one); the real facts are read.
    void logVolumeFacts(const std::shared_ptr<Record>& record);

    ModelSpace space;
    std::shared_ptr<Record> record = std::make_shared<Record>();
    // The model's volume and hardware facts: the computer's own until a test answers for a mount.
    std::shared_ptr<StandInVolumeFacts> facts = std::make_shared<StandInVolumeFacts>();

private:
    std::unique_ptr<AppModel> model_;
    QPointer<FakeVolumeEvents> events_;
    const QString homeBefore_ = ComputerFolders::home();
    const std::function<bool(const QString&)> allowBefore_ = Mounts::allowFilter();
};

// Skips the test unless the volume was mounted.
#define REQUIRE_VOLUME(v)                                                        \
    do {                                                                         \
        if (!(v).volume->ok()) GTEST_SKIP() << (v).volume->skipReason().toStdString(); \
    } while (false)
