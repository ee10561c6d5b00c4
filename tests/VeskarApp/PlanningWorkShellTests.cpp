// Planning work that an update would cut short makes the program busy, and a
// switch of areas stops nothing running in either of them.
#include "CopyGate.h"
#include "ShellFixture.h"
#include "ShareStandIn.h"

#include "VeskarApp/Wendle/Wendle.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleSync/HandoffLock.h"
#include "WendleSync/ShareServer.h"

#include <QThreadPool>
#include <functional>
#include <memory>

namespace {

class PlanningWorkShell : public Shell {
protected:
    void TearDown() override {
        standIn->release();
        // The service calls land on the planning model: they end before it goes.
        wendle::ShareWork::servicePool().waitForDone();
        wendle::BoardHandoff::workPool().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        delegate.reset();
        wendle::ShareWork::servicePool().waitForDone();
        wendle::BoardHandoff::workPool().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        Shell::TearDown();
    }
    // The shell with the share service at the loopback stand-in and a handoff key of its own.
    AppDelegate::Options planningOptions() {
        AppDelegate::Options o = options();
        o.planning.shareServer = [this] {
            wendle::ShareServer::Network network;
            network.authorities = shareStandIn::authority();
            network.mayReach = [](const QUrl&) { return true; };
            return wendle::ShareServer(standIn->base(), true, network);
        };
        o.planning.handoffLock = []() -> std::optional<wendle::HandoffLock> {
            return wendle::HandoffLock(QStringLiteral("the key of the shell's test computers"));
        };
        return o;
    }
    QUuid newBoard() {
        return delegate->planning().createBoard(QStringLiteral("Launch"), QStringLiteral("Acme"),
                                                wendle::LayoutKind::blank);
    }

    std::unique_ptr<shareStandIn::StandIn> standIn = std::make_unique<shareStandIn::StandIn>();
};

// Each of the three kinds of planning work, held at the service: busy while it
// runs, not once it ended.
TEST_F(PlanningWorkShell, PlanningWorkMakesTheProgramBusyWhileItRuns) {
    struct Case {
        const char* name;
        const char* method;
        const char* heldAt;
        std::function<void(wendle::WendleModel&, const QUuid&)> start;
        // The collection the work shows in, not empty while it runs.
        std::function<bool(wendle::WendleModel&)> shows;
    };
    const Case cases[] = {
        {"a client share uploading", "PUT", "/api/links/",
         [](wendle::WendleModel& m, const QUuid& b) {
             m.sharing().shareLinkOn(b);
             m.sharing().shareNow(b, {}, false);
         },
         [](wendle::WendleModel& m) { return !m.sharing().sending().empty(); }},
        {"a phone link starting", "PUT", "/api/shootdays/",
         [](wendle::WendleModel& m, const QUuid& b) {
             m.phones().phoneLinkOn(b);
             m.phones().startPhoneSharing(b, {});
         },
         [](wendle::WendleModel& m) { return !m.phones().startingPhone().empty(); }},
        {"a project moving to the other computer", "PUT", "/api/handoffs/",
         [](wendle::WendleModel& m, const QUuid& b) { m.handoff().sendToOtherMac(b); },
         [](wendle::WendleModel& m) { return !m.handoff().handoffProgress().empty(); }},
    };
    introDone(true);
    launch(planningOptions());
    Wendle& wendle = delegate->wendle();
    wendle::WendleModel& m = delegate->planning();
    EXPECT_FALSE(wendle.isBusy());  // nothing runs
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid board = newBoard();
        standIn->forget();
        standIn->hold(c.method, c.heldAt);
        c.start(m, board);
        ASSERT_TRUE(runUntil([&] { return standIn->held() > 0; }, 30000));
        // The boards written (changed boards count as work too, and the test's
        // clock never runs the delayed save): what holds is the work itself.
        m.saveAndWait();
        EXPECT_TRUE(c.shows(m));
        EXPECT_TRUE(wendle.isBusy());
        standIn->release();
        ASSERT_TRUE(runUntil([&] {
            if (m.saveWaiting()) m.saveAndWait();
            return !wendle.isBusy();
        }, 60000));
        EXPECT_FALSE(c.shows(m));
    }
}

// A card copy, held at its third file, and a phone send, held at the service,
// both running while the window goes to the other area and back: both go on
// and end as they would have.
TEST_F(PlanningWorkShell, ASwitchLeavesTheWorkOfBothAreasRunning) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 160);
    REQUIRE_VOLUME(work);
    MountedVolume card(space.volumeRoot(), "FAKE-CARD", {}, 40);
    REQUIRE_VOLUME(card);
    const WorkingDrive drive = catalogueWorkingDrive(work.mountPoint());
    introDone(true);
    popUpGrace = 0.05;
    AppDelegate::Options o = planningOptions();
    VolumeEvents* events = o.model.events.get();
    launch(std::move(o));
    AppModel& m = delegate->model();
    Wendle& wendle = delegate->wendle();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_NO_FATAL_FAILURE(writeToldClips(card, drive, 4, 1'000'000));
    const QString cardId = card.uuid;
    emit events->mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copyPlan).contains(cardId); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));

    CopyGate gate;
    copyHold = gate.at(3);
    m.card(cardId)->copy(false);
    ASSERT_TRUE(runUntil([&] { return gate.reached(); }, 30000));

    wendle::WendleModel& planning = delegate->planning();
    const QUuid board = newBoard();
    planning.phones().phoneLinkOn(board);
    standIn->hold("PUT", "/api/shootdays/");
    planning.phones().startPhoneSharing(board, {});
    ASSERT_TRUE(runUntil([&] { return standIn->held() > 0; }, 30000));

    for (const Wendle::Area area : {Wendle::Area::wendle, Wendle::Area::veskar, Wendle::Area::wendle}) {
        wendle.setArea(area);
        EXPECT_TRUE(m.copyRunning());
        EXPECT_TRUE(wendle.isBusy());
    }
    gate.letGo();
    standIn->release();
    // The copy checked, the card safe to format.
    ASSERT_TRUE(runUntil([&] {
        const auto checks = m.cards().values(&CardSession::check1);
        return !m.copyRunning() && checks.contains(cardId) && checks.at(cardId).copiedAndChecked();
    }, 60000));
    ASSERT_TRUE(runUntil([&] {
        if (planning.saveWaiting()) planning.saveAndWait();
        return !wendle.isBusy();
    }, 60000));
    const std::optional<wendle::Board> sent = planning.board(board);
    ASSERT_TRUE(sent.has_value());
    ASSERT_TRUE(sent->phone.has_value());
    EXPECT_TRUE(sent->phone->sent.has_value());
    EXPECT_TRUE(planning.phones().shareProblems().empty());
    EXPECT_EQ(wendle.area(), Wendle::Area::wendle);
}

}  // namespace
