#include "Harness.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/SubBoards/SubBoards.h"

#include <QCoreApplication>
#include <QTimer>
#include <mutex>

using namespace wendle;
using namespace WendleHarness;

namespace {

struct Failed : std::exception {
    const char* what() const noexcept override { return "send failed"; }
};

class SendChainTest : public ModelTest {
protected:
    // Queues work under `key` that starts (noted in `started`) and ends when
    // the test finishes its promise.
    Tasks::Task queue(const QString& key, const QString& name) {
        return model->sharing().chained(key, [this, name] {
            started << name;
            Tasks::Promise p = Tasks::startedPromise();
            running[name] = p;
            return p->future();
        });
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    QStringList started;
    std::map<QString, Tasks::Promise> running;
};

}  // namespace

// Work under one key runs one after the other in the order queued, whether
// the one before failed or not; the failure reaches its own caller only;
// other keys run meanwhile.
TEST_F(SendChainTest, OneKeyRunsInOrderAndOtherKeysAlongside) {
    makeModel();
    const QString client = SendChain::clientKey(id(1));
    const QString phone = SendChain::phoneKey(id(1));
    EXPECT_EQ(client, "b:00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(phone, "s:00000000-0000-4000-8000-000000000001");

    Tasks::Task first = queue(client, "first");
    Tasks::Task second = queue(client, "second");
    Tasks::Task third = queue(client, "third");
    Tasks::Task other = queue(phone, "phone");
    settle();
    EXPECT_EQ(started, (QStringList{"first", "phone"}));

    running["first"]->setException(std::make_exception_ptr(Failed()));
    running["first"]->finish();
    ASSERT_TRUE(waitFor([&] { return started.size() == 3; }));
    EXPECT_EQ(started.last(), "second");
    EXPECT_THROW(first.waitForFinished(), Failed);

    running["second"]->finish();
    ASSERT_TRUE(waitFor([&] { return started.size() == 4; }));
    EXPECT_EQ(started.last(), "third");
    EXPECT_NO_THROW(second.waitForFinished());
    EXPECT_FALSE(third.isFinished());

    // Work that throws before it starts anything fails only its caller, too.
    running["third"]->finish();
    Tasks::Task broken = model->sharing().chained(client, []() -> Tasks::Task { throw Failed(); });
    Tasks::Task after = queue(client, "after");
    ASSERT_TRUE(waitFor([&] { return started.last() == "after"; }));
    EXPECT_THROW(broken.waitForFinished(), Failed);
    running["after"]->finish();
    running["phone"]->finish();
    ASSERT_TRUE(waitFor([&] { return after.isFinished() && other.isFinished(); }));
}

// Work that is stopped before it ends (its task cancelled, its promise
// dropped unkept) fails its caller: a stopped send never reads as one that
// went. The work queued after it runs all the same.
TEST_F(SendChainTest, WorkStoppedBeforeItEndsFailsItsCaller) {
    makeModel();
    const QString client = SendChain::clientKey(id(1));
    Tasks::Task stopped = queue(client, "stopped");
    Tasks::Task after = queue(client, "after");
    ASSERT_TRUE(waitFor([&] { return started.size() == 1; }));
    running.erase("stopped");  // the last hold on its promise: it ends cancelled
    ASSERT_TRUE(waitFor([&] { return stopped.isFinished(); }));
    EXPECT_THROW(stopped.waitForFinished(), SendChain::Stopped);
    ASSERT_TRUE(waitFor([&] { return started.size() == 2; }));
    EXPECT_EQ(started.last(), "after");
    running["after"]->finish();
    ASSERT_TRUE(waitFor([&] { return after.isFinished(); }));
    EXPECT_NO_THROW(after.waitForFinished());
}

// A switch-off of a client link queued while a send to that link runs asks
// the share service only once the send has ended.
TEST_F(SendChainTest, ASwitchOffWaitsForTheSendBeforeIt) {
    auto mutex = std::make_shared<std::mutex>();
    auto requests = std::make_shared<QStringList>();
    WendleModel::Setup s = setup();
    s.shareServer = [mutex, requests] {
        return ShareServer(QUrl("https://share.example"), true, [mutex, requests](const ShareServer::Request& r) {
            std::lock_guard lock(*mutex);
            *requests << QString::fromLatin1(r.method) + u' ' + r.url.path();
            return ShareServer::Reply{204, {}, false};
        });
    };
    storeBoards({board(1)});
    store = openStore();
    model = std::make_unique<WendleModel>(store, std::move(s));
    auto asked = [&] {
        std::lock_guard lock(*mutex);
        return requests->size();
    };

    queue(SendChain::clientKey(id(1)), "send");
    settle();
    SwitchOffs& offs = model->sharing().switchOffs();
    offs.queueSwitchOff(PendingSwitchOff(PendingSwitchOff::Kind::clientLink, id(77), id(1), time.now));
    EXPECT_EQ(offs.switchingOff().size(), 1u);
    WendleModel::waitForSaveQueue();  // written off the GUI thread
    EXPECT_EQ(store->loadSwitchOffs().size(), 1u);
    // Whatever the switch-off could start by now has run: its first attempt
    // (a zero timer, due before the marker's) and the call it would give the
    // pool.
    bool turned = false;
    QTimer::singleShot(0, model.get(), [&] { turned = true; });
    ASSERT_TRUE(waitFor([&] { return turned; }));
    ASSERT_TRUE(ShareWork::servicePool().waitForDone(30000));
    EXPECT_EQ(asked(), 0);

    running["send"]->finish();
    ASSERT_TRUE(waitFor([&] { return offs.switchingOff().empty(); }));
    EXPECT_EQ(asked(), 1);
    WendleModel::waitForSaveQueue();
    EXPECT_TRUE(store->loadSwitchOffs().empty());
}

// A sub-board's link keeps its place in line when the board changes
// documents: work queued after the board went waits for the send queued while
// it was still part of its project.
TEST_F(SendChainTest, ALinkKeepsItsOrderWhenItsBoardLeavesItsProject) {
    storeBoards({board(1), board(2, 1)});
    makeModel();
    const QString key = SendChain::clientKey(id(2));
    Tasks::Task send = queue(key, "send");
    settle();
    model->subBoards().deleteBoard(id(2));
    ASSERT_FALSE(model->board(id(2)));
    Tasks::Task after = queue(key, "after");
    for (int i = 0; i < 10; ++i) settle();
    EXPECT_EQ(started, (QStringList{"send"}));

    running["send"]->finish();
    ASSERT_TRUE(waitFor([&] { return started.size() == 2; }));
    EXPECT_EQ(started.last(), "after");
    running["after"]->finish();
    ASSERT_TRUE(waitFor([&] { return send.isFinished() && after.isFinished(); }));
}
