#include "Harness.h"

#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveRefresh.h"
#include "VeskarModel/Drives/DriveRefreshHost.h"
#include "VeskarModel/Drives/KnownDrives.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent>
#include <map>
#include <stdexcept>

// Reading the drives again, driven alone through a host that stands in for the
// rest of the program: the pool the reads run on has one thread, which the
// test holds, so asks made meanwhile wait behind the first read. The model's
// refresh tests show the whole landing.

namespace {

class StandInRefreshHost final : public DriveRefreshHost {
public:
    explicit StandInRefreshHost(const QString& catalogPath) : catalog_(catalogPath) { pool_.setMaxThreadCount(1); }
    ~StandInRefreshHost() {
        held.release();
        pool_.waitForDone();
    }

    Catalog& catalog() const override { return catalog_; }
    QThreadPool& userPool() override { return pool_; }
    Tasks::Task trackJob(std::function<Tasks::Task()> job) override { return job(); }
    DriveSession& driveSession(const QString&) override { throw std::logic_error("no drive is mounted here"); }
    void drivesLanded(const std::map<QString, QString>&) override { ++landings; }

    // Takes the pool's one thread until `held` is released.
    void holdPool() { holding_ = QtConcurrent::run(&pool_, [this] { held.acquire(); }); }

    QSemaphore held;
    int landings = 0;

private:
    mutable Catalog catalog_;
    QThreadPool pool_;
    QFuture<void> holding_;
};

QString listed(const DriveList& list) {
    QStringList ids;
    for (const DriveRecord& d : list.all()) ids << d.uuid;
    return ids.join(u',');
}

// One working drive catalogued, and what a refresh publishes into.
class DriveRefreshAlone : public ::testing::Test {
protected:
    DriveRefreshAlone() {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "WORK", "FAKE Work", DriveRole::working, Date::fromReference(100));
    }
    ModelSpace space;
    StandInRefreshHost host{space.catalogPath()};
    DriveSessions sessions;
    KnownDrives known;
    DriveList list{sessions};
};

}  // namespace

// Drives published while a read waits (as a look at a volume publishes what it
// read) stand: the read asked before them lands without replacing them. The
// asks made while it waited share one read after it, and what it publishes
// shows a last-seen stamp still being written over what the catalog holds.
TEST_F(DriveRefreshAlone, AnOvertakenReadIsDroppedAndAsksMeanwhileShareOneRead) {
    const Date stamped = Date::fromReference(5000);
    DriveRefresh refresh(host, known, list, sessions);
    QStringList order;  // what each ask's landing saw listed

    host.holdPool();
    const Tasks::Task first = refresh.offThread([&] { order << "first:" + listed(list); });
    const Tasks::Task second = refresh.offThread([&] { order << "second:" + listed(list); });
    const Tasks::Task third = refresh.offThread([&] { order << "third:" + listed(list); });
    ASSERT_TRUE(refresh.reading());
    DrivesNow newer;
    newer.drives.push_back(CatalogRows::drive("NEWER", "FAKE Newer", DriveRole::backup));
    refresh.publish(std::move(newer));
    known.open("WORK").shownLastSeen = stamped;
    host.held.release();

    ASSERT_TRUE(finished(third));
    EXPECT_TRUE(first.isFinished());
    EXPECT_TRUE(second.isFinished());
    EXPECT_EQ(order, (QStringList{"first:NEWER", "second:WORK", "third:WORK"}));
    EXPECT_EQ(host.landings, 2);  // the drives published by hand, and the one read after the first
    EXPECT_FALSE(refresh.reading());
    ASSERT_EQ(list.all().size(), 1u);
    EXPECT_EQ(list.all().front().lastSeen, stamped);
}

// A look at a volume reads the drives with it after a read off the GUI thread
// was asked: when that read, which read the drives before the look (the card
// the look's read found not yet catalogued), lands first, the look's drives
// still stand once published. A look overtaken by a read asked after it that
// landed first is dropped.
TEST_F(DriveRefreshAlone, ALooksDrivesStandOverAReadAskedBeforeIt) {
    DriveRefresh refresh(host, known, list, sessions);

    const Tasks::Task older = refresh.offThread();
    host.userPool().waitForDone();  // it has read the drives; its landing waits for this thread
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "CARD", "FAKE Card", DriveRole::card);
    }
    const int64_t lookAt = refresh.ask();
    DrivesNow looked = DriveRefresh::readNow(host.catalog());
    ASSERT_TRUE(finished(older));
    EXPECT_EQ(listed(list), "WORK");
    EXPECT_TRUE(refresh.publish(std::move(looked), lookAt));
    EXPECT_EQ(listed(list), "CARD,WORK");

    const int64_t overtaken = refresh.ask();
    ASSERT_TRUE(finished(refresh.offThread()));
    EXPECT_FALSE(refresh.publish(DrivesNow{}, overtaken));
    EXPECT_EQ(listed(list), "CARD,WORK");
    EXPECT_EQ(host.landings, 3);
}

// A refresh that goes while its read is still on its way takes the read's
// landing with it: nothing is published, `then` never runs, and the task ends
// cancelled rather than never.
TEST_F(DriveRefreshAlone, NothingLandsOnceTheRefreshIsGone) {
    bool ran = false;
    Tasks::Task task;
    host.holdPool();
    {
        DriveRefresh refresh(host, known, list, sessions);
        task = refresh.then([&] { ran = true; });
        ASSERT_TRUE(refresh.reading());
    }
    host.held.release();

    ASSERT_TRUE(runUntil([&] { return task.isFinished(); }));
    EXPECT_TRUE(task.isCanceled());
    EXPECT_FALSE(ran);
    EXPECT_EQ(host.landings, 0);
    EXPECT_TRUE(list.all().empty());
}
