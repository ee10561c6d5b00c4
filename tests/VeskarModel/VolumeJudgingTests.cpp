#include "Harness.h"
#include "NoDriveServices.h"

#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/Drives/RoleKeepingHost.h"
#include "VeskarModel/Drives/RoleQuestions.h"
#include "VeskarModel/Drives/VolumeJudging.h"
#include "VeskarModel/Drives/VolumeJudgingHost.h"
#include "VeskarModel/Drives/VolumeMarks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureInterface>
#include <QSemaphore>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

// Judging volumes and keeping roles driven alone, through a host that stands
// in for the rest of the program: the looks at two volumes land in the order
// they were asked for however their reads end, and a drive that looks like a
// card is never stored as a working drive. The model's tests (VolumeSeen,
// Roles) show the same end to end on real volumes.

namespace {

// Each volume named after its folder; the look at the first named waits
// until the test lets it go.
class HeldVolumeFacts final : public VolumeFacts {
public:
    QString heldName;
    mutable QSemaphore held;    // released once: the held look goes on
    mutable QSemaphore others;  // released as each other look has been read

    ReadOnlyFile::VolumeInfo volumeInfo(const QString& path) const override {
        ReadOnlyFile::VolumeInfo info;
        info.mountPoint = path;
        info.uuid = QDir(path).dirName();
        info.name = info.uuid;
        info.capacity = 1'000'000'000;
        if (info.name == heldName)
            held.acquire();
        else
            others.release();
        return info;
    }
    VolumeHardware hardware(const QString&) const override { return {}; }
};

// The program as both objects see it: a catalog of its own, one pool, drives
// read again at once, and a record of what they asked of it. The sessions it
// opens reach nothing of the program (NoDriveServices).
class StandInVolumeHost final : public VolumeJudgingHost, public RoleKeepingHost {
public:
    using Task = Tasks::Task;

    StandInVolumeHost() : catalog_(dir_.filePath(QStringLiteral("catalog.sqlite"))) {}
    ~StandInVolumeHost() {
        pool_.waitForDone();
        sessions.clear();  // before what they reach
    }

    std::shared_ptr<HeldVolumeFacts> facts = std::make_shared<HeldVolumeFacts>();
    DriveSessions sessions;
    std::vector<Task> jobs;
    std::vector<std::pair<QString, DriveRole>> reads;  // readInTurn, in order
    std::vector<QString> popUps;
    std::vector<ModelMessage> messages;

    // Both hosts.
    Catalog& catalog() const override { return catalog_; }
    QThreadPool& userPool() override { return pool_; }
    std::shared_ptr<const VolumeFacts> sharedVolumeFacts() const override { return facts; }
    Date now() const override { return Date::now(); }
    Task trackJob(std::function<Task()> job) override { return jobs.emplace_back(job()); }
    Task writeSettingsLater(std::function<void(Catalog&)> write) override {
        write(catalog_);
        return Tasks::done();
    }
    DriveSession& openDrive(const QString& id) override {
        std::unique_ptr<DriveSession>& session = sessions[id];
        if (!session) session = std::make_unique<DriveSession>(id, sessionServices_);
        return *session;
    }
    void readInTurn(const QString& drive, const QString&, DriveRole role) override { reads.emplace_back(drive, role); }

    // Judging.
    DriveScope scope() const override { return DriveScope::fake; }
    bool asleep() const override { return false; }
    void dropLastCheck(const QString&) override {}
    void twinCard(const QString&, bool) override {}
    void popUpOrHold(const QString& key) override { popUps.push_back(key); }
    void goneWhileLooked(const QStringList&) override {}

    // Keeping roles.
    Task refreshOffThread(std::function<void()> then = {}) override {
        if (then) then();
        return Tasks::done();
    }
    Task refreshThen(std::function<void()> then) override { return refreshOffThread(std::move(then)); }
    void refreshSoon() override {}
    std::optional<DriveRecord> drive(const std::optional<QString>& id) const override {
        return id ? catalog_.drive(*id) : std::nullopt;
    }
    std::optional<QString> mountOf(const QString& id) const override {
        const auto at = sessions.find(id);
        return at == sessions.end() ? std::nullopt : at->second->mount();
    }
    void setMessage(ModelMessage message) override { messages.push_back(std::move(message)); }
    void tellFailure(const std::exception_ptr&, const QString&, ModelMessage message) override {
        messages.push_back(std::move(message));
    }
    void setSelection(std::optional<QString>) override {}
    FolderSetupSession& setup() const override { throw std::logic_error("no folder set-up here"); }
    void offerBackupSetup(const QString&) override {}
    void recheckCards() override {}
    void checkCardsAgainstNewTargets() override {}
    void endCardSession(const QString&, bool) override {}
    void requestCheck2() override {}
    bool forgetCopyTarget(const QString& drive) override {
        if (choice_ != drive) return false;
        choice_.reset();
        return true;
    }
    Task volumeSeen(const QString&, bool) override { return Tasks::done(); }

private:
    QTemporaryDir dir_;
    mutable Catalog catalog_;
    QThreadPool pool_;
    NoDriveServices sessionServices_;
    std::optional<QString> choice_;
};

class VolumeJudgingAlone : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(roots.isValid()); }
    QString volume(const char* name) {
        const QString path = QDir(roots.path()).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    QTemporaryDir roots;
    EnvironmentValue rootsValue{"VESKAR_VOLUME_ROOTS", roots.path()};
    StandInVolumeHost host;
    DriveList drives{host.sessions};
    RoleQuestions questions;
    VolumeMarks marks{host.sessions, [this](const QString& key) -> DriveSession& { return host.openDrive(key); }};
    RoleKeeping roles{host, host.sessions, marks, questions, drives};
    VolumeJudging judging{host, marks, questions, roles};
};

}  // namespace

// Two new drives plugged in one after the other, the first one's read held
// until the second's has been read: the second waits for the first to land,
// so the first is asked about and the second waits its turn behind it.
TEST_F(VolumeJudgingAlone, LooksLandInTheOrderTheyWereAskedForHoweverTheirReadsEnd) {
    const QString first = volume("FAKE-FIRST");
    const QString second = volume("FAKE-SECOND");
    host.facts->heldName = QStringLiteral("FAKE-FIRST");
    int listed = 0;
    QObject::connect(&marks, &VolumeMarks::changed, [&] { ++listed; });

    const Tasks::Task firstLook = judging.seen(first, false);
    const Tasks::Task secondLook = judging.seen(second, false);
    ASSERT_TRUE(host.facts->others.tryAcquire(1, 10000));  // the second volume has been read
    QCoreApplication::processEvents();
    EXPECT_FALSE(secondLook.isFinished()) << "the later look landed before the one asked before it";
    EXPECT_FALSE(questions.asked());

    host.facts->held.release();
    ASSERT_TRUE(finished(secondLook));
    EXPECT_TRUE(firstLook.isFinished());
    ASSERT_TRUE(questions.asked());
    EXPECT_EQ(questions.asked()->mount, first);
    ASSERT_EQ(questions.waiting().size(), 1u);
    EXPECT_EQ(questions.waiting().front().mount, second);
    EXPECT_EQ(host.popUps, (std::vector<QString>{"FAKE-FIRST", "FAKE-SECOND"}));
    EXPECT_EQ(listed, 2) << "each new drive is listed among the other drives once";
    EXPECT_EQ(marks.others().size(), 2u);
    EXPECT_TRUE(marks.isFresh(QStringLiteral("FAKE-FIRST")));
    ASSERT_TRUE(judging.lastLook());
    EXPECT_TRUE(judging.lastLook()->isFinished());
}

// A known card asked to become a working or a backup drive while it looks like
// a card: the role is refused and said, the drive is stored as a card and read
// as one, and it is never stored in the role asked.
TEST_F(VolumeJudgingAlone, ADriveThatLooksLikeACardIsNeverStoredAsAWorkingOrBackupDrive) {
    for (const DriveRole asked : {DriveRole::working, DriveRole::backup}) {
        SCOPED_TRACE(asked == DriveRole::working ? "working" : "backup");
        host.reads.clear();
        host.messages.clear();
        DriveRecord card;
        card.uuid = QStringLiteral("FAKE-CARD");
        card.name = QStringLiteral("FAKE-CARD");
        card.role = DriveRole::card;
        host.catalog().upsertDrive(card);
        DriveSession& session = host.openDrive(card.uuid);
        session.setMount(volume("FAKE-CARD"));
        VolumeClassification judged;
        judged.kind = VolumeKind::card;
        session.setClassification(judged);

        roles.setRole(card, asked);
        ASSERT_FALSE(host.jobs.empty());
        const Tasks::Task change = host.jobs.back();  // the jobs grow as it lands
        ASSERT_TRUE(finished(change));
        ASSERT_TRUE(runUntil([&] { return !host.reads.empty(); }));  // the card role's own store, then its read
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_TRUE(host.messages.front().sentence().contains(QStringLiteral("so it's a card")))
            << host.messages.front().sentence().toStdString();
        ASSERT_TRUE(host.catalog().drive(card.uuid));
        EXPECT_EQ(host.catalog().drive(card.uuid)->role, DriveRole::card);
        EXPECT_EQ(host.reads, (std::vector<std::pair<QString, DriveRole>>{{card.uuid, DriveRole::card}}));
    }
}

// The start-up look waits for the volume notices to be listened to, and the
// mount watcher's thread ends that wait. A look asked just as it does (the wait
// marked over there, what follows it not yet run) lands once, and the volume
// in the roots is asked about; it took the program down.
TEST_F(VolumeJudgingAlone, AStartUpLookAskedAsTheNoticesBeginLandsOnce) {
    const QString fresh = volume("FAKE-NEW");
    QFutureInterface<void> listening;
    listening.reportStarted();
    // The watcher's thread, half-way through ending the wait.
    listening.QFutureInterfaceBase::reportFinished();
    judging.seenAtStartUp(listening.future());
    listening.reportFinished();

    ASSERT_TRUE(judging.lastLook());
    ASSERT_TRUE(finished(*judging.lastLook()));
    ASSERT_TRUE(questions.asked());
    EXPECT_EQ(questions.asked()->mount, fresh);
    EXPECT_TRUE(questions.waiting().empty());
}
