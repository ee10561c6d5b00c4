#include "Harness.h"

#include "VeskarModel/Setup/FolderSetupSession.h"
#include "VeskarModel/Setup/SetupServices.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <map>

// One folder set-up driven alone, through services that stand in for the rest
// of the program: which of two set-ups asked for opens once a layout is read,
// that a closed set-up never opens late, and that a save runs once however
// often it is asked while it runs. The model's folder set-up tests show the
// wizard end to end.

namespace {

// The services a set-up may ask for, answering as a program with two working
// drives that are not plugged in, and noting what the set-up told it. Layout
// reads are held until the test lets them land.
class StandInSetupServices final : public SetupServices {
public:
    StandInSetupServices() : catalog_(dir_.filePath(QStringLiteral("catalog.sqlite"))) {}
    ~StandInSetupServices() { pool_.waitForDone(); }

    QStringList told;  // "window", "finished", "saved <drive>"
    std::map<QString, FolderTemplate> held;
    // The reads asked for and not yet landed, oldest first.
    std::vector<std::pair<QStringList, std::function<void()>>> reads;

    void landReads() {
        auto waiting = std::move(reads);
        reads.clear();
        for (auto& [drives, then] : waiting) {
            for (const QString& d : drives) held.emplace(d, FolderTemplate::presets().front().template_);
            if (then) then();
        }
    }

    Catalog& catalog() const override { return catalog_; }
    QThreadPool& setupPool() override { return pool_; }
    Date now() const override { return Date::fromReference(700000000); }
    StopFlags& stopFlags() override { return stopFlags_; }
    Task trackJob(std::function<Task()> job) override { return job(); }
    std::vector<DriveRecord> workingDrives() const override { return {drive("A"), drive("B")}; }
    bool asleep() const override { return false; }
    std::optional<QString> mountOf(const QString&) const override { return std::nullopt; }
    const FolderTemplate* heldLayout(const QString& d) const override {
        const auto found = held.find(d);
        return found == held.end() ? nullptr : &found->second;
    }
    Task readLayouts(const QStringList& drives, std::function<void()> then) override {
        reads.emplace_back(drives, std::move(then));
        return Tasks::done();
    }
    void layoutSaved(const QString& d, const FolderTemplate& layout) override {
        held.insert_or_assign(d, layout);
        told << QStringLiteral("saved ") + d;
    }
    // Holds the pool's one thread until `gate` is released: a write asked for meanwhile waits.
    QFuture<void> holdPool(QSemaphore& gate) {
        pool_.setMaxThreadCount(1);
        return QtConcurrent::run(&pool_, [&gate] { gate.acquire(); });
    }

    void showSetupWindow() override { told << QStringLiteral("window"); }
    void setupFinished() override { told << QStringLiteral("finished"); }

    static DriveRecord drive(const QString& id) {
        DriveRecord d;
        d.uuid = id;
        d.name = QStringLiteral("Drive ") + id;
        d.role = DriveRole::working;
        return d;
    }

private:
    QTemporaryDir dir_;
    mutable Catalog catalog_;
    QThreadPool pool_;
    StopFlags stopFlags_;
};

}  // namespace

// A set-up waits for its drive's layout; one asked for meanwhile with its
// layout held opens at once and stands when the first read lands, and a
// set-up closed while it waits never opens.
TEST(FolderSetupAlone, OnlyTheLatestSetUpAskedForOpensAndAClosedOneNeverDoes) {
    StandInSetupServices services;
    FolderSetupSession setup(services);
    int changes = 0;
    QObject::connect(&setup, &FolderSetupSession::changed, [&](FolderSetupSession::Part part) {
        if (part == FolderSetupSession::Part::setup) ++changes;
    });

    setup.startFolderSetup(StandInSetupServices::drive("A"), false);
    EXPECT_FALSE(setup.folderSetup()) << "A's layout is not read yet";
    ASSERT_EQ(services.reads.size(), 1U);
    EXPECT_EQ(services.reads.front().first, QStringList({"A", "B"})) << "the same-as drive's layout comes with it";

    services.held.emplace("B", FolderTemplate::presets().front().template_);
    setup.startFolderSetup(StandInSetupServices::drive("B"), false);
    ASSERT_TRUE(setup.folderSetup());
    EXPECT_EQ(setup.folderSetup()->drive, "B");
    EXPECT_EQ(services.told, QStringList({"window"}));
    EXPECT_GT(changes, 0);

    services.landReads();
    EXPECT_EQ(setup.folderSetup()->drive, "B") << "the earlier request gave way";

    services.held.clear();
    setup.close();
    EXPECT_FALSE(setup.folderSetup());
    setup.startFolderSetup(StandInSetupServices::drive("A"), false);
    setup.close();
    services.landReads();
    EXPECT_FALSE(setup.folderSetup()) << "closed while it waited";
    EXPECT_EQ(services.told, QStringList({"window"}));
}

// A save asked for again while one is written does nothing; the written one
// lands as the set-up's last step and tells the model once, and finishing
// ends the set-up.
TEST(FolderSetupAlone, ASaveRunsOnceAndLandsAsTheLastStep) {
    StandInSetupServices services;
    FolderSetupSession setup(services);
    services.held.emplace("A", FolderTemplate::presets().front().template_);
    setup.startFolderSetup(StandInSetupServices::drive("A"), false);
    ASSERT_TRUE(setup.folderSetup());

    // The pool's one thread is held, so the save waits there until released.
    QSemaphore gate;
    const QFuture<void> holding = services.holdPool(gate);
    const Tasks::Task first = setup.setupSave();
    const Tasks::Task second = setup.setupSave();
    EXPECT_TRUE(second.isFinished()) << "a second save while one runs does nothing";
    EXPECT_FALSE(first.isFinished());
    gate.release();
    ASSERT_TRUE(finished(first));
    EXPECT_TRUE(holding.isFinished());

    EXPECT_EQ(services.told, QStringList({"window", "saved A"}));
    ASSERT_TRUE(setup.folderSetup());
    EXPECT_EQ(setup.folderSetup()->step, FolderSetupSession::FolderSetup::Step::done);
    EXPECT_FALSE(setup.folderSetup()->error);
    const std::optional<FolderTemplate> saved = FolderTemplate::saved("A", services.catalog());
    ASSERT_TRUE(saved) << "written to the catalog";
    EXPECT_EQ(saved->levels, services.held.at("A").levels);

    setup.finishFolderSetup();
    EXPECT_FALSE(setup.folderSetup());
    EXPECT_EQ(services.told, QStringList({"window", "saved A", "finished"}));
}

// A save still being written when its window closes lands in the catalog, but
// never in a set-up opened after it for the same drive: that one shows neither
// the done step nor the old save's failure, and its own save can then run.
TEST(FolderSetupAlone, ASaveLandingAfterItsSetUpClosedLeavesTheNextOneAlone) {
    StandInSetupServices services;
    FolderSetupSession setup(services);
    services.held.emplace("A", FolderTemplate::presets().front().template_);
    for (const bool fails : {false, true}) {
        setup.startFolderSetup(StandInSetupServices::drive("A"), false);
        ASSERT_TRUE(setup.folderSetup());
        if (fails) {
            FolderTemplate nameless = setup.folderSetup()->draft;
            nameless.withoutDate = true;
            nameless.shootName = false;
            setup.setupChange(nameless);
        }
        QSemaphore gate;
        const QFuture<void> holding = services.holdPool(gate);
        const Tasks::Task written = setup.setupSave();
        setup.close();  // the window closed while the save waits
        setup.startFolderSetup(StandInSetupServices::drive("A"), true);
        ASSERT_TRUE(setup.folderSetup());
        gate.release();
        ASSERT_TRUE(finished(written));
        EXPECT_TRUE(holding.isFinished());

        EXPECT_EQ(setup.folderSetup()->step, FolderSetupSession::FolderSetup::Step::build) << fails;
        EXPECT_FALSE(setup.folderSetup()->error) << fails;
        EXPECT_EQ(services.told.contains("saved A"), !fails);
        ASSERT_TRUE(finished(setup.setupSave()));
        EXPECT_EQ(setup.folderSetup()->step, FolderSetupSession::FolderSetup::Step::done) << "its own save runs";
        setup.finishFolderSetup();
        services.told.clear();
    }
}

// The window closed while its save was still waiting to be written, and the
// set-up opened again is saved with another layout: that save is not dropped
// for the closed one's. It is written after it, so the catalog ends with the
// layout the reopened set-up showed, and that set-up moves on to its done step.
TEST(FolderSetupAlone, ASaveInAReopenedSetUpIsWrittenAfterTheClosedOnesAndStands) {
    StandInSetupServices services;
    FolderSetupSession setup(services);
    services.held.emplace("A", FolderTemplate::presets().front().template_);
    setup.startFolderSetup(StandInSetupServices::drive("A"), false);
    ASSERT_TRUE(setup.folderSetup());

    QSemaphore gate;
    const QFuture<void> holding = services.holdPool(gate);
    const Tasks::Task closedOnes = setup.setupSave();
    setup.close();
    setup.startFolderSetup(StandInSetupServices::drive("A"), true);
    ASSERT_TRUE(setup.folderSetup());
    FolderTemplate shown = setup.folderSetup()->draft;
    shown.clientLabel = QStringLiteral("Brand");
    setup.setupChange(shown);
    shown = setup.folderSetup()->draft;
    const Tasks::Task reopenedOnes = setup.setupSave();
    EXPECT_FALSE(reopenedOnes.isFinished()) << "the reopened set-up's Save did nothing";
    EXPECT_TRUE(setup.setupSave().isFinished()) << "a second click while its own save runs does nothing";
    gate.release();
    ASSERT_TRUE(finished(closedOnes));
    ASSERT_TRUE(finished(reopenedOnes));
    EXPECT_TRUE(holding.isFinished());

    ASSERT_TRUE(setup.folderSetup());
    EXPECT_EQ(setup.folderSetup()->step, FolderSetupSession::FolderSetup::Step::done);
    EXPECT_EQ(services.told, QStringList({"window", "window", "saved A", "saved A"}));
    EXPECT_EQ(FolderTemplate::saved("A", services.catalog()), shown) << "the layout shown is the one kept";
    EXPECT_EQ(services.held.at("A"), shown);
}

// A change made while the save is still being written is not what was kept:
// the done step the save lands as shows the layout written, never the
// changed one.
TEST(FolderSetupAlone, TheDoneStepShowsTheLayoutWrittenNotOneChangedMeanwhile) {
    StandInSetupServices services;
    FolderSetupSession setup(services);
    services.held.emplace("A", FolderTemplate::presets().front().template_);
    setup.startFolderSetup(StandInSetupServices::drive("A"), false);
    ASSERT_TRUE(setup.folderSetup());
    const FolderTemplate asked = setup.folderSetup()->draft;

    QSemaphore gate;
    const QFuture<void> holding = services.holdPool(gate);
    const Tasks::Task written = setup.setupSave();
    setup.setupGrouping({FolderTemplate::Level::year()}, false);
    ASSERT_NE(setup.folderSetup()->draft, asked) << "the change reached the draft";
    gate.release();
    ASSERT_TRUE(finished(written));
    EXPECT_TRUE(holding.isFinished());

    EXPECT_EQ(FolderTemplate::saved("A", services.catalog()), asked);
    ASSERT_TRUE(setup.folderSetup());
    EXPECT_EQ(setup.folderSetup()->step, FolderSetupSession::FolderSetup::Step::done);
    EXPECT_EQ(setup.folderSetup()->draft, asked) << "the done step shows a layout that was not kept";
}
