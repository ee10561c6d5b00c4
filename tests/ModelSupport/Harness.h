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
// - ModelProbe: reads and sets the model's private fields (AppModel befriends it).
// - EnvironmentValue: sets an environment variable (or removes it) for a scope;
//   an empty value takes a property-list entry out (VeskarDriveScope…).
// Process-wide state start-up changes (the home of the folders on this
// computer, the mount filter, the catalog alert, the Bin) is put
// back when each test ends.
//
// A new feature's model tests add a file to tests/VeskarModel, use ModelFixture, and assert on
// the model's fields and on record()->calls.
#include "StandInVolumeFacts.h"
#include "Support/CatalogRows.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Checks/Mounts.h"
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
bool runUntil(const std::function<bool()>& done, int timeoutMs = 10000);
// Runs the event loop until the future has finished.
bool finished(const QFuture<void>& future, int timeoutMs = 10000);
// Runs the event loop for a while, for tests that prove something does not happen.
void runFor(int ms);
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
// (its layout may be read off the GUI thread first); false when it did not.
bool openSetup(AppModel& m, const DriveRecord& drive, bool edit);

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

// One field of the model's known drives (KnownDrive), edited as a map is:
// a drive's value made on first use, taken away, or taken from every drive.
template <class T>
struct KnownEdit {
    KnownDrives& known;
    std::optional<T> KnownDrive::*field;
    T& operator[](const QString& drive) {
        std::optional<T>& value = known.open(drive).*field;
        if (!value) value.emplace();
        return *value;
    }
    void erase(const QString& drive) { known.drop(drive, field); }
    void clear() { known.dropAll(field); }
    // The drives that hold a value, in id order.
    QStringList held() const {
        QStringList ids;
        for (const auto& [id, kept] : known)
            if ((*kept).*field) ids << id;
        return ids;
    }
};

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

// The model's private fields, for tests.
struct ModelProbe {
    static std::vector<DriveRecord>& drives(AppModel& m) { return m.drives_; }
    // The card sessions; tests set a card's values through them
    // (cards(m).open(id).setCheck1(...)) where no public action reaches them.
    static CardSessions& cards(AppModel& m) { return m.cards_; }
    // Edits the card's check (an empty one when it has none), announcing nothing.
    template <class F>
    static void editCheck(AppModel& m, const QString& card, F&& edit) {
        CardSession& session = m.cards_.open(card);
        Check1Result check = session.check1().value_or(Check1Result{});
        edit(check);
        session.setCheck1(std::move(check));
    }
    // A drive's session, opened when it has none; tests set its fields to stand for work under way.
    static DriveSession& driveSession(AppModel& m, const QString& id) { return m.driveSession(id); }
    // Whether any drive's session holds a value in the field or getter.
    template <class Get>
    static bool anyDrive(AppModel& m, Get get) {
        return std::any_of(m.driveSessions_.begin(), m.driveSessions_.end(),
                           [&](const auto& entry) { return bool(std::invoke(get, *entry.second)); });
    }
    // The drives whose sessions hold a value in the field or getter, in id order.
    template <class Get>
    static QStringList drivesWith(AppModel& m, Get get) {
        QStringList ids;
        for (const auto& [id, session] : m.driveSessions_)
            if (std::invoke(get, *session)) ids << id;
        return ids;
    }
    // Takes the job's stand-in, or its progress, from every drive's session.
    static void clearJobs(AppModel& m, DriveSession::Job job) {
        for (auto& [id, session] : m.driveSessions_) session->holdJob(job, std::nullopt);
    }
    static void clearProgress(AppModel& m, DriveSession::Job job) {
        for (auto& [id, session] : m.driveSessions_) session->showProgress(job, std::nullopt);
    }
    // Whether any drive's files are watched.
    static bool anyWatched(AppModel& m) { return anyDrive(m, &DriveSession::watched); }
    // One value of the drives' sessions (what the latest read found, the
    // busy line), set and read like a map by drive id through the session's
    // getter and setter: setting a value opens the drive's session.
    template <class V>
    class SeenField {
    public:
        using Get = const std::optional<V>& (DriveSession::*)() const;
        using Set = std::function<void(DriveSession&, std::optional<V>)>;
        // The drive's value, set through its session's setter.
        class Slot {
        public:
            Slot(DriveSession& session, const Set& set) : session_(session), set_(set) {}
            Slot& operator=(V value) {
                set_(session_, std::move(value));
                return *this;
            }

        private:
            DriveSession& session_;
            const Set& set_;
        };
        SeenField(AppModel& m, Get get, Set set) : m_(m), get_(get), set_(std::move(set)) {}
        SeenField& operator=(const SeenField&) = delete;
        Slot operator[](const QString& id) { return Slot(ModelProbe::driveSession(m_, id), set_); }
        const V& at(const QString& id) const { return values().at(id); }
        void erase(const QString& id) {
            if (DriveSession* session = ModelProbe::findDriveSession(m_, id)) set_(*session, std::nullopt);
        }
        void clear() {
            for (auto& [id, session] : ModelProbe::driveSessions(m_)) set_(*session, std::nullopt);
        }
        SeenField& operator=(const std::map<QString, V>& all) {
            clear();
            for (const auto& [id, value] : all) (*this)[id] = value;
            return *this;
        }

    private:
        SessionValues<V> values() const { return {ModelProbe::driveSessions(m_), get_}; }
        AppModel& m_;
        Get get_;
        Set set_;
    };
    // The same for a flag of what the latest read found.
    class SeenFlag {
    public:
        using Get = bool (DriveSession::*)() const;
        using Set = void (DriveSession::*)(bool);
        SeenFlag(AppModel& m, Get get, Set set) : m_(m), get_(get), set_(set) {}
        bool contains(const QString& id) const { return pluggedSays(m_, id, get_); }
        void insert(const QString& id) { (ModelProbe::driveSession(m_, id).*set_)(true); }
        void clear() {
            for (auto& [id, session] : ModelProbe::driveSessions(m_)) ((*session).*set_)(false);
        }

    private:
        AppModel& m_;
        Get get_;
        Set set_;
    };
    static DriveSession* findDriveSession(AppModel& m, const QString& id) { return m.findDriveSession(id); }
    static DriveSessions& driveSessions(AppModel& m) { return m.driveSessions_; }
    static SeenField<QString> mounts(AppModel& m) {
        return {m, &DriveSession::mount, [](DriveSession& s, std::optional<QString> v) { s.setMount(std::move(v)); }};
    }
    static SeenField<VolumeClassification> classifications(AppModel& m) {
        return {m, &DriveSession::classification,
                [](DriveSession& s, std::optional<VolumeClassification> v) { s.setClassification(std::move(v)); }};
    }
    static SeenField<AppModel::OtherDrive> otherDrives(AppModel& m) {
        return {m, &DriveSession::other, [](DriveSession& s, std::optional<AppModel::OtherDrive> v) { s.setOther(std::move(v)); }};
    }
    static const std::list<AppModel::Task>& trackedJobs(AppModel& m) { return m.tracked_; }
    static std::optional<AppModel::Task>& check2Job(AppModel& m) { return m.check2Job_; }
    static bool& check2Again(AppModel& m) { return m.check2Again_; }
    static Date& check2At(AppModel& m) { return m.check2At_; }
    static double& check2Took(AppModel& m) { return m.check2Took_; }
    static std::optional<QString>& copyTargetChoice(AppModel& m) { return m.copyTargetChoice_; }
    static KnownEdit<Check2Result> check2(AppModel& m) { return {m.knownDrives_, &KnownDrive::check2}; }
    static void copyingEdited(AppModel& m) { m.edited(AppModel::Field::copying); }
    static std::vector<AppModel::PendingDrive>& pendingRoles(AppModel& m) { return m.pendingRoles_; }
    static void treeWatchPass(AppModel& m) { m.treeWatchPass(); }
    static QTimer* treeWatch(AppModel& m) { return m.treeWatch_; }
    static SeenFlag freshMounts(AppModel& m) { return {m, &DriveSession::freshMount, &DriveSession::setFreshMount}; }
    static SeenFlag twins(AppModel& m) { return {m, &DriveSession::twin, &DriveSession::setTwin}; }
    static std::optional<QString>& popoverFocus(AppModel& m) { return m.popoverFocus_; }
    static std::optional<QString>& selection(AppModel& m) { return m.selection_; }
    static std::optional<QString>& lastCard(AppModel& m) { return m.lastCard_; }
    // A build of the drive's tree runs.
    static bool treeBuilding(AppModel& m, const QString& drive) {
        const KnownDrive* known = m.knownDrives_.find(drive);
        return known && known->treeUpkeep.building;
    }
    // The line of every drive's and card's work under way, by id.
    static AppModel::ByDrive<QString> busyLines(AppModel& m) {
        AppModel::ByDrive<QString> lines;
        for (const auto& [id, session] : m.driveSessions_)
            if (session->busy()) lines[id] = *session->busy();
        return lines;
    }
    static SeenField<QString> busy(AppModel& m) {
        return {m, &DriveSession::busy, [](DriveSession& s, std::optional<QString> v) { s.setBusy(std::move(v)); }};
    }
    // Puts a write on the model's queue of setting writes (a test holds the queue with one that waits).
    static AppModel::Task writeSettingsLater(AppModel& m, std::function<void(Catalog&)> write) {
        return m.writeSettingsLater(std::move(write));
    }
    static std::vector<AppModel::Place>& backStack(AppModel& m) { return m.backStack_; }
    // Tells the model's observers that a field set through the probe changed.
    static void announce(AppModel& m, AppModel::Field f) { m.announce(f); }
    // Gives the card a check as the model's own landings do: published, so it is judged (cardVerdict).
    static void setCheck(AppModel& m, const QString& card, Check1Result result) {
        m.cards_.open(card).setCheck1(std::move(result));
        m.announce(AppModel::Field::check1);
    }
    // Gives the card a shoot waiting for its working drive (none: takes it away), and announces it.
    static void setWaitingShoot(AppModel& m, const QString& card, std::optional<AppModel::WaitingShoot> shoot) {
        if (shoot)
            m.cards_.open(card).setWaitingShoot(std::move(*shoot));
        else
            m.cards_.drop(card, &CardSession::dropWaitingShoot);
        m.announce(AppModel::Field::waitingShoots);
    }
    // Gives the card a copy plan, as planning the card's copy does.
    static void setCopyPlan(AppModel& m, const QString& card, VerifiedCopy::Plan plan) {
        m.cards_.open(card).setCopyPlan(std::move(plan));
        m.announce(AppModel::Field::copyPlans);
    }
    // The settings the model keeps from start-up, as a test that writes the catalog behind its back reads them again.
    static KeptSettings& kept(AppModel& m) { return m.kept_; }
    // The set-up window.
    static std::optional<QString>& heldPopup(AppModel& m) { return m.heldPopup_; }
    static std::optional<AppModel::PendingDrive>& rolePrompt(AppModel& m) { return m.rolePrompt_; }
    // How often a card's copy plan was asked for again (0 when never).
    static int64_t copyPlanGeneration(AppModel& m, const QString& card) {
        const CardSession* session = m.cards_.session(card);
        if (!session || !session->copyPlanGeneration()) return 0;
        return *session->copyPlanGeneration() - session->firstGeneration();
    }
    // Backup reads, settling, getting to know. Card work set here reaches the
    // background jobs' gate at once.
    // The gate the background jobs look at before each file.
    static BackgroundGate& gate(AppModel& m) { return *m.gate(); }
    static void setCardWork(AppModel& m, bool reading) {
        if (reading)
            m.cards_.open("CARD-AT-WORK").setBeingRead(true);
        else
            m.cards_.drop("CARD-AT-WORK", &CardSession::dropBeingRead);
        m.syncGate();
    }
    // Drive trees and what the browsers read beside them.
    static KnownEdit<AppModel::DriveTree> trees(AppModel& m) { return {m.knownDrives_, &KnownDrive::tree}; }
    // Whether a browser asked for the drive's tree, and with alsoOn notes (none: not asked).
    static std::optional<bool> treeWanted(AppModel& m, const QString& drive) {
        const KnownDrive* known = m.knownDrives_.find(drive);
        return known ? known->treeUpkeep.wanted : std::nullopt;
    }
    static KnownEdit<BackupMarks> backupMarks(AppModel& m) { return {m.knownDrives_, &KnownDrive::backupMarks}; }
    static void knowProgress(AppModel& m, const QString& d, int64_t done, int64_t total) {
        m.driveSession(d).knowProgressed(done, total);
    }
    static void settleProgress(AppModel& m, const QString& d, int64_t done, int64_t total) {
        m.driveSession(d).settleProgressed(done, total);
    }
};

// Where the drive is mounted, as the latest read found it (null: not plugged in).
inline const QString* mountedAt(const AppModel& m, const QString& id) {
    return pluggedValue(m.plugged(id), &DriveSession::mount);
}
// How many drives are mounted, as the latest read found them.
inline size_t mountedCount(AppModel& m) { return size_t(ModelProbe::drivesWith(m, &DriveSession::mount).size()); }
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

// A real ext4 volume mounted at `root`/`name`, labelled `name`.
struct MountedVolume {
    MountedVolume(const QString& root, const QString& name, const QString& uuid = {}, int sizeMiB = 16);
    std::unique_ptr<TestVolumes::Volume> volume;
    QString mountPoint() const { return volume->mountPoint(); }
    QString uuid;  // as the volume reports it
};

// Scans the volume mounted there into the catalog under the role; its record.
DriveRecord catalogueVolume(Catalog& catalog, const QString& mountPoint, DriveRole role);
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
    double backupPace = 0;  // each progress report of a backup copy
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
