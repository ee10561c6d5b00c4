#include "Harness.h"

#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/Popover.h"
#include "VeskarModel/Setup/IntroServices.h"

#include <QDir>
#include <QSemaphore>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <memory>
#include <stdexcept>

// The first-run intro driven alone, through services that stand in for the
// rest of the program: of two reads of the volumes it offers, a late landing
// of the older never replaces the newer, a pick the user made meanwhile
// stands, and a read still running when the intro goes lands nowhere. The
// model's intro tests show the steps end to end.

namespace {

// The volumes' facts, each named after its folder and the world's version as
// the read began; the first look of all waits until the test lets it go.
class HeldIntroFacts final : public VolumeFacts {
public:
    std::atomic<int> version{1};
    mutable QSemaphore held;  // released once: the first look goes on
    mutable QSemaphore started;  // released as the first look begins

    ReadOnlyFile::VolumeInfo volumeInfo(const QString& path) const override {
        const int seen = version.load();
        if (looks_.fetch_add(1) == 0) {
            started.release();
            held.acquire();
        }
        ReadOnlyFile::VolumeInfo info;
        info.mountPoint = path;
        info.uuid = QDir(path).dirName();
        info.name = info.uuid + QStringLiteral(" v") + QString::number(seen);
        return info;
    }
    VolumeHardware hardware(const QString&) const override { return {}; }

private:
    mutable std::atomic<int> looks_{0};
};

// The services an intro may ask for, answering as a program that knows no
// drive yet. Taking a drive up and the set-up window's other objects are not
// reached by these tests.
class StandInIntroServices final : public IntroServices {
public:
    StandInIntroServices() : catalog_(dir_.filePath(QStringLiteral("catalog.sqlite"))) {}
    ~StandInIntroServices() { pool_.waitForDone(); }

    std::shared_ptr<HeldIntroFacts> facts = std::make_shared<HeldIntroFacts>();
    // The drives the program knows, by id.
    std::map<QString, DriveRecord> known;
    bool done = false;

    Catalog& catalog() const override { return catalog_; }
    QThreadPool& setupPool() override { return pool_; }
    std::shared_ptr<const VolumeFacts> sharedVolumeFacts() const override { return facts; }
    DriveScope scope() const override { return DriveScope::fake; }
    ModelHooks& hooks() override { return hooks_; }
    Task trackJob(std::function<Task()> job) override { return job(); }
    std::optional<DriveRecord> drive(const std::optional<QString>& id) const override {
        const auto found = id ? known.find(*id) : known.end();
        return found == known.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<DriveRecord> workingDrives() const override { return {}; }
    Task takeUpWorking(const ModelRecords::PendingDrive&, std::function<bool()>, std::function<void()>) override {
        throw std::logic_error("no drive is taken up here");
    }
    void holdLayout(const QString&, const FolderTemplate&) override {}
    FolderSetupSession& setup() const override { throw std::logic_error("no folder set-up here"); }
    ComputerFolderForm& computerFolders() const override { throw std::logic_error("no computer folder here"); }
    bool introDone() const override { return done; }
    void markIntroDone() override { done = true; }
    bool asleep() const override { return false; }
    Popover& popover() override { return popover_; }

    void waitForPool() { pool_.waitForDone(); }

private:
    QTemporaryDir dir_;
    mutable Catalog catalog_;
    QThreadPool pool_;
    ModelHooks hooks_;
    Popover popover_{{}};
};

class IntroFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(roots.isValid());
        for (const char* name : {"FAKE-ALPHA", "FAKE-BETA"}) ASSERT_TRUE(QDir(roots.path()).mkdir(name));
    }
    QStringList offeredNames(const IntroFlow& flow) const {
        QStringList names;
        if (flow.introOffered()) {
            for (const IntroFlow::IntroDrive& d : *flow.introOffered()) names << d.name;
        }
        return names;
    }

    QTemporaryDir roots;
    EnvironmentValue rootsValue{"VESKAR_VOLUME_ROOTS", roots.path()};
    StandInIntroServices services;
};

}  // namespace

// Coming to the drive page asks for a read; a read asked for later lands
// first and makes the page's first pick. The older read, let go afterwards,
// lands nowhere: the newer volumes and the user's pick stand.
TEST_F(IntroFlowTest, AnOlderReadLandingLateNeverReplacesTheNewerOne) {
    IntroFlow flow(services);
    QStringList landed;  // the volumes offered, as each landing published them
    QObject::connect(&flow, &IntroFlow::changed, [&](IntroFlow::Part part) {
        if (part == IntroFlow::Part::offered) landed << offeredNames(flow).join(u',');
    });
    flow.startIntro(false);
    flow.introNext();
    flow.introNext();  // to the drive page: the first read starts, and holds
    ASSERT_EQ(flow.intro(), IntroFlow::IntroStep::drive);
    ASSERT_TRUE(services.facts->started.tryAcquire(1, 10000));

    services.facts->version = 2;
    ASSERT_TRUE(finished(flow.readIntroDrives(), 10000));
    EXPECT_EQ(offeredNames(flow), (QStringList{"FAKE-ALPHA v2", "FAKE-BETA v2"}));
    EXPECT_EQ(flow.introPick(), QStringLiteral("FAKE-ALPHA")) << "the first pick waits for the volumes read";

    flow.setIntroPick(QStringLiteral("FAKE-BETA"));
    services.facts->held.release();
    services.waitForPool();
    // The older read's landing comes before this one's.
    services.facts->version = 3;
    ASSERT_TRUE(finished(flow.readIntroDrives(), 10000));
    EXPECT_EQ(landed, (QStringList{"FAKE-ALPHA v2,FAKE-BETA v2", "FAKE-ALPHA v3,FAKE-BETA v3"}));
    EXPECT_EQ(flow.introPick(), QStringLiteral("FAKE-BETA"));
}

// The intro goes while its read of the volumes still runs: the read ends,
// nothing lands on the intro that went, and its task ends.
TEST_F(IntroFlowTest, AReadStillRunningWhenTheIntroGoesLandsNowhere) {
    auto flow = std::make_unique<IntroFlow>(services);
    int changes = 0;
    QObject::connect(flow.get(), &IntroFlow::changed, [&changes](IntroFlow::Part) { ++changes; });
    const Tasks::Task read = flow->readIntroDrives();
    ASSERT_TRUE(services.facts->started.tryAcquire(1, 10000));
    flow.reset();
    services.facts->held.release();
    services.waitForPool();
    EXPECT_TRUE(finished(read, 10000));
    EXPECT_EQ(changes, 0);
}

// A working drive the program knows without a name of its own is offered by
// the folder it was last mounted at, as every view names it.
TEST_F(IntroFlowTest, AKnownNamelessDriveIsOfferedByItsFolder) {
    services.known["FAKE-ALPHA"] =
        DriveRecord{.uuid = "FAKE-ALPHA", .role = DriveRole::working, .lastMount = "/media/someone/ALPHA"};
    IntroFlow flow(services);
    services.facts->held.release();  // the first look goes straight on
    ASSERT_TRUE(finished(flow.readIntroDrives(), 10000));
    EXPECT_EQ(offeredNames(flow), (QStringList{"ALPHA", "FAKE-BETA v1"}));
}
