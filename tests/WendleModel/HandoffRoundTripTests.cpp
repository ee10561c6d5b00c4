#include "ProjectSendFixture.h"

#include "Support/TestVolumes.h"
#include "WendleCore/Handoff/Handoff.h"
#include "WendleCore/Share/PendingSwitchOff.h"
#include "WendleCore/Share/ShareState.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Sharing/UploadSet.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <functional>
#include <future>

using namespace wendle;
using namespace WendleHarness;

namespace {

// The path of the project's listing on the service.
std::string listedPath(int project) {
    return "/api/handoffs/" + id(project).toString(QUuid::WithoutBraces).toUpper().toStdString();
}

// Two computers, each a model over a store of its own, one share service and
// one key between them: a project goes from the first to the second with its
// picture, is changed there, and comes back home in place.
class HandoffRoundTrip : public ProjectSendTest {
protected:
    // The second computer: another store, and another id on the service.
    // `live`: the program's model, whose saves wait half a second on the
    // test's clock, which moves only when a test moves it.
    WendleModel& makeOtherComputer(bool live = false) {
        beOtherComputer();
        const QString root = otherDir.path() + QStringLiteral("/veskar wendle");
        QDir().mkpath(root);
        otherStore = std::make_shared<Storage>(root, otherDir.path());
        other = live ? liveModel(otherStore) : std::make_unique<WendleModel>(otherStore, handoffSetup());
        return *other;
    }
    WendleModel::Setup handoffSetup() {
        WendleModel::Setup s = setup();
        s.shareServer = [this] { return server(); };
        s.handoffLock = []() -> std::optional<HandoffLock> { return testLock(); };
        return s;
    }
    std::unique_ptr<WendleModel> liveModel(std::shared_ptr<Storage> on) {
        return WendleModel::live(WendleModel::OpenedStore{std::move(on)}, handoffSetup());
    }
    // The computers' ids are kept in the settings: this test's settings are
    // its own, so tests running beside it never see the ids it gives.
    void SetUp() override {
        ProjectSendTest::SetUp();
        userSettings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, settingsDir.path());
    }
    void TearDown() override {
        other.reset();
        ProjectSendTest::TearDown();
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, userSettings);
    }
    // This computer's id, before its model is made.
    static void beThisComputer() {
        QSettings().setValue(QStringLiteral("wendleMacID"), QStringLiteral("fedcba9876543210fedcba9876543210"));
    }
    static void beOtherComputer() {
        QSettings().setValue(QStringLiteral("wendleMacID"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    }
    // A project (1, with its sub-board 2) moved from here to the other
    // computer, which took it in, and then taken back here: both computers
    // hold it, editable. The other computer's model.
    WendleModel& takenBackHere() {
        beThisComputer();
        WendleModel& here = makeSendingModel({board(1), board(2, 1)});
        EXPECT_TRUE(ended(send(2)));
        WendleModel& there = makeOtherComputer();
        EXPECT_TRUE(ended(there.handoff().bringHere(id(1))));
        EXPECT_TRUE(ended(here.handoff().takeBack(id(1))));
        return there;
    }
    // A project moved from here to the other computer, taken back here
    // meanwhile, changed there ("Changed there" on its sub-board) and sent
    // back: its return waits on the service, and the project is editable here.
    WendleModel& changedThereAndSentBack() {
        WendleModel& there = takenBackHere();
        there.update(id(2), [](Board& b) { b.title = QStringLiteral("Changed there"); });
        EXPECT_TRUE(ended(there.handoff().sendToOtherMac(id(1))));
        EXPECT_EQ(there.problem(), std::nullopt);
        return there;
    }
    // Project 1 (with its sub-board 2) and board 3 stored here as given; the
    // project moved to the other computer, taken in there when `pickedUp`
    // (then `there` looks at that computer's model), and taken back here.
    // This computer's model, each time a case of its own.
    WendleModel& movedAndTakenBack(const std::vector<Board>& boards, bool pickedUp,
                                   const std::function<void(const WendleModel&)>& there) {
        startOver();
        QDir(otherDir.path() + QStringLiteral("/veskar wendle")).removeRecursively();
        beThisComputer();
        WendleModel& here = makeSendingModel(boards);
        EXPECT_TRUE(ended(send(2)));
        EXPECT_TRUE(here.isAway(id(2)));
        if (pickedUp) {
            WendleModel& taker = makeOtherComputer();
            EXPECT_TRUE(ended(taker.handoff().bringHere(id(1))));
            if (taker.board(id(1)) && taker.board(id(2))) there(taker);
            else ADD_FAILURE() << "the other computer did not take the project in";
        }
        EXPECT_TRUE(ended(here.handoff().takeBack(id(2))));
        return here;
    }
    // Both computers gone, and a service that holds nothing: a case of its own.
    void startOver() {
        other.reset();
        model.reset();
        standIn = std::make_unique<shareStandIn::StandIn>();
    }
    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir settingsDir;
    QString userSettings;
    QTemporaryDir otherDir;
    std::shared_ptr<Storage> otherStore;
    std::unique_ptr<WendleModel> other;
};

TEST_F(HandoffRoundTrip, AProjectGoesToTheOtherComputerAndComesHomeInPlaceWithItsChanges) {
    Board project = board(1);
    project.title = QStringLiteral("Spring");
    const QByteArray picture = distinct(3 * 1024 * 1024 + 17, 7);
    const QString pictureName = putPicture(project, picture);
    beThisComputer();
    WendleModel& here = makeSendingModel({project, board(2)});
    ASSERT_TRUE(ended(send(1)));
    ASSERT_EQ(here.problem(), std::nullopt);
    ASSERT_TRUE(here.boardHandle(id(1))->away);

    WendleModel& there = makeOtherComputer();
    ASSERT_NE(there.macID(), here.macID());
    ASSERT_TRUE(ended(there.handoff().checkOtherMac()));
    ASSERT_EQ(there.handoff().waitingBoards().size(), 1u);
    EXPECT_EQ(there.handoff().waitingBoards().front().id, id(1));
    EXPECT_EQ(there.handoff().waitingBoards().front().title, QStringLiteral("Spring"));
    ASSERT_TRUE(ended(here.handoff().checkOtherMac()));
    EXPECT_TRUE(here.handoff().waitingBoards().empty()) << "a computer's own listing is not for it";

    ASSERT_TRUE(ended(there.handoff().bringHere(id(1))));
    ASSERT_EQ(there.problem(), std::nullopt);
    ASSERT_TRUE(there.boardHandle(id(1)));
    EXPECT_FALSE(there.boardHandle(id(1))->away);
    EXPECT_EQ(fileBytes(otherStore->url(pictureName)), picture) << "the picture arrives whole";
    EXPECT_TRUE(there.handoff().waitingBoards().empty());

    there.update(id(1), [](Board& b) { b.title = QStringLiteral("Spring, changed there"); });
    ASSERT_TRUE(ended(there.handoff().sendToOtherMac(id(1))));
    ASSERT_EQ(there.problem(), std::nullopt);
    ASSERT_TRUE(there.boardHandle(id(1))->away);

    ASSERT_TRUE(ended(here.handoff().checkOtherMac()));
    ASSERT_EQ(here.handoff().waitingBoards().size(), 1u);
    ASSERT_TRUE(ended(here.handoff().bringHere(id(1))));
    ASSERT_EQ(here.problem(), std::nullopt);
    const auto home = here.boardHandle(id(1));
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->away);
    EXPECT_EQ(home->title, QStringLiteral("Spring, changed there"));
    EXPECT_EQ(home->free.size(), project.free.size());
    EXPECT_EQ(fileBytes(store->url(pictureName)), picture);
    ASSERT_TRUE(here.boardHandle(id(2)));
    EXPECT_EQ(here.boards().front()->id, id(1)) << "home in its place on the grid";
}

// The service is left holding this computer's listing while the project is
// editable here again: the listing's answer was lost, or taking it back could
// not learn of it or withdraw it. The other computer takes it, changes it and
// sends it back; meanwhile it was changed here too. What comes back arrives
// here as a copy beside the project, and both sets of changes are kept across
// restarts.
TEST_F(HandoffRoundTrip, AListingLeftOnTheServiceWhileTheProjectIsEditableHereComesBackAsACopy) {
    const std::string listed = listedPath(1);
    const struct {
        const char* what;
        std::function<void(shareStandIn::StandIn&)> sendTrouble, takeBackTrouble;
    } cases[] = {
        {"the listing's answer is lost", [&](shareStandIn::StandIn& s) { s.loseAnswer("PUT", listed); }, {}},
        {"taking back cannot read the listings", {},
         [](shareStandIn::StandIn& s) { s.script("GET", "/api/handoffs", {503, "{}"}, 1); }},
        {"taking back loses the listings' answer", {},
         [](shareStandIn::StandIn& s) { s.loseAnswer("GET", "/api/handoffs"); }},
        {"taking back cannot withdraw it", {},
         [&](shareStandIn::StandIn& s) { s.script("DELETE", listed, {500, "{}"}, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        other.reset();
        model.reset();
        standIn = std::make_unique<shareStandIn::StandIn>();
        Board project = board(1);
        project.title = QStringLiteral("Spring");
        beThisComputer();
        WendleModel& here = makeSendingModel({project, board(2, 1)});
        if (c.sendTrouble) c.sendTrouble(*standIn);
        ASSERT_TRUE(ended(send(2)));
        if (c.takeBackTrouble) {
            ASSERT_EQ(here.problem(), std::nullopt);
            ASSERT_TRUE(here.isAway(id(2)));
            c.takeBackTrouble(*standIn);
            ASSERT_TRUE(ended(here.handoff().takeBack(id(2))));
        } else {
            EXPECT_TRUE(here.problem());
        }
        ASSERT_FALSE(here.isAway(id(2)));
        ASSERT_EQ(server().handoffs().size(), 1u) << "the other computer may still take it";
        here.update(id(2), [](Board& b) { b.title = QStringLiteral("Changed here"); });
        ASSERT_EQ(here.board(id(2))->title, QStringLiteral("Changed here")) << "editable here meanwhile";
        here.saveAndWait();

        WendleModel& there = makeOtherComputer();
        ASSERT_TRUE(ended(there.handoff().checkOtherMac()));
        ASSERT_EQ(there.handoff().waitingBoards().size(), 1u);
        ASSERT_TRUE(ended(there.handoff().bringHere(id(1))));
        ASSERT_EQ(there.problem(), std::nullopt);
        ASSERT_TRUE(there.boardHandle(id(2)));
        EXPECT_EQ(there.board(id(2))->title, QStringLiteral("Board 2")) << "the project as it was sent";
        there.update(id(2), [](Board& b) { b.title = QStringLiteral("Changed there"); });
        ASSERT_TRUE(ended(there.handoff().sendToOtherMac(id(1))));
        ASSERT_EQ(there.problem(), std::nullopt);

        model.reset();
        beThisComputer();
        WendleModel& again = openSendingModel();
        ASSERT_TRUE(ended(again.handoff().checkOtherMac()));
        ASSERT_EQ(again.handoff().waitingBoards().size(), 1u);
        ASSERT_TRUE(ended(again.handoff().bringHere(id(1))));
        EXPECT_EQ(again.problem(), std::nullopt);
        again.saveAndWait();
        model.reset();
        WendleModel& restarted = openSendingModel();
        ASSERT_EQ(restarted.boards().size(), 4u) << "a copy beside the project";
        ASSERT_TRUE(restarted.board(id(2)));
        EXPECT_EQ(restarted.board(id(2))->title, QStringLiteral("Changed here"));
        EXPECT_EQ(restarted.board(id(1))->title, QStringLiteral("Spring"));
        EXPECT_FALSE(restarted.isAway(id(1)));
        std::vector<QString> copies;
        for (const auto& b : restarted.boards())
            if (b->id != id(1) && b->id != id(2)) copies.push_back(b->title);
        std::sort(copies.begin(), copies.end());
        EXPECT_EQ(copies, (std::vector<QString>{QStringLiteral("Changed there"), QStringLiteral("Spring") + Handoff::copySuffix()}));
    }
}

// The crew's phone links travel with the project. Taken back here after the
// other computer took it, the project is edited on both, and both would put
// their own shot list under the board's one shoot day: the crew's phones
// would show whichever went last. The links stay on where the project went
// and go off here, without taking the crew's page off the service; a move
// withdrawn before the other computer took it leaves them on here.
TEST_F(HandoffRoundTrip, PhoneLinksTakenBackAfterTheOtherComputerTookTheProjectStayOnThereOnly) {
    for (const bool pickedUp : {true, false}) {
        SCOPED_TRACE(pickedUp ? "the other computer took it" : "the move is withdrawn");
        std::vector<Board> project{board(1), board(2, 1), board(3)};
        for (Board& b : project) {
            b.phone = PhoneLink(ShareToken::make(), Date::fromReference(800'000'000));
            b.phone->sent = Date::fromReference(800'000'100);
        }
        WendleModel& here = movedAndTakenBack(project, pickedUp, [](const WendleModel& there) {
            for (const int b : {1, 2}) EXPECT_TRUE(there.board(id(b))->phone->isOn()) << b;
        });
        ASSERT_FALSE(here.isAway(id(2)));
        for (const int b : {1, 2}) {
            ASSERT_TRUE(here.board(id(b))->phone);
            EXPECT_EQ(here.board(id(b))->phone->isOn(), !pickedUp) << b;
            EXPECT_EQ(here.board(id(b))->phone->token, project[std::size_t(b - 1)].phone->token) << b;
        }
        EXPECT_TRUE(here.board(id(3))->phone->isOn()) << "a board outside the project keeps its link";
        here.saveAndWait();
        ShareWork::servicePool().waitForDone();
        EXPECT_TRUE(sent("DELETE", "/api/shootdays/").empty()) << "the crew's page is left to the computer that has the project";
        model.reset();
        WendleModel& restarted = openSendingModel();
        EXPECT_EQ(restarted.board(id(1))->phone->isOn(), !pickedUp) << "so it stays after a restart";
    }
}

// The client links travel with the project too, and the service keeps one
// page per board. Taken back here after the other computer took it, the
// project would be pushed from both, and clients would see whichever went
// last. The links go off here alone: nothing is pushed from here, no
// switch-off is sent or kept waiting for the service (it would close the page
// the other computer puts), and the share panel has nothing shared to show.
// A move withdrawn before the other computer took it keeps them on here.
TEST_F(HandoffRoundTrip, ClientLinksTakenBackAfterTheOtherComputerTookTheProjectStayOnThereOnly) {
    const auto pagePath = [](int b) {
        return "/api/boards/" + id(b).toString(QUuid::WithoutBraces).toUpper().toStdString();
    };
    for (const bool pickedUp : {true, false}) {
        SCOPED_TRACE(pickedUp ? "the other computer took it" : "the move is withdrawn");
        std::vector<Board> project{board(1), board(2, 1), board(3)};
        for (int b = 1; b <= 3; ++b) {
            ShareState& share = project[std::size_t(b - 1)].share.emplace(ShareOptions());
            share.link = ShareLink(id(500 + b), ShareToken::make(), Date::fromReference(800'000'000));
            share.published = Date::fromReference(800'000'100);
            share.sentVersion = QStringLiteral("a page older than the board");
        }
        WendleModel& here = movedAndTakenBack(project, pickedUp, [](const WendleModel& there) {
            for (const int b : {1, 2}) EXPECT_TRUE(there.board(id(b))->share->isOn()) << b;
        });
        ASSERT_FALSE(here.isAway(id(2)));
        for (const int b : {1, 2}) {
            const std::optional<ShareState> share = here.board(id(b))->share;
            ASSERT_TRUE(share && share->link);
            EXPECT_EQ(share->isOn(), !pickedUp) << b;
            EXPECT_EQ(share->link->id, id(500 + b)) << b;
            EXPECT_FALSE(here.sharing().switchOffs().isSwitchingOff(PendingSwitchOff::Kind::clientLink, id(b)))
                << b << ": nothing waits to be switched off";
        }
        EXPECT_TRUE(here.board(id(3))->share->isOn()) << "a board outside the project keeps its link";

        ASSERT_TRUE(ended(here.sharing().pushLive(false)));
        for (const int b : {1, 2}) EXPECT_EQ(sent("PUT", pagePath(b)).size(), pickedUp ? 0u : 1u) << b;
        EXPECT_EQ(sent("PUT", pagePath(3)).size(), 1u) << "a board outside the project is pushed";
        here.saveAndWait();
        ShareWork::servicePool().waitForDone();
        EXPECT_TRUE(sent("DELETE", "/api/links/").empty()) << "the clients' page is left to the computer that has it";
        model.reset();
        WendleModel& restarted = openSendingModel();
        EXPECT_EQ(restarted.board(id(1))->share->isOn(), !pickedUp) << "so it stays after a restart";
        EXPECT_FALSE(restarted.sharing().switchOffs().isSwitchingOff(PendingSwitchOff::Kind::clientLink, id(1)));
    }
}

// A switch-off of the crew's old page may still wait for its next try when
// the project leaves: the board's link, on and sent, has put a newer shoot
// day in the old one's place, so at its turn there is nothing left to delete.
// Taken back after the other computer took it, the link is off here, and the
// switch-off would delete the shoot day that computer now puts for the crew.
TEST_F(HandoffRoundTrip, ASwitchOffWaitingForTheCrewsOldPageLeavesThePageThereAlone) {
    for (const bool pickedUp : {true, false}) {
        SCOPED_TRACE(pickedUp ? "the other computer took it" : "the move is withdrawn");
        startOver();
        openStore()->saveSwitchOffs(
            {PendingSwitchOff(PendingSwitchOff::Kind::phoneLink, id(1), id(1), Date::fromReference(799'000'000))});
        std::vector<Board> project{board(1), board(2, 1)};
        project[0].phone = PhoneLink(ShareToken::make(), Date::fromReference(800'000'000));
        project[0].phone->sent = Date::fromReference(800'000'100);
        WendleModel& here = movedAndTakenBack(project, pickedUp, [](const WendleModel& there) {
            EXPECT_TRUE(there.board(id(1))->phone->isOn());
        });
        ASSERT_FALSE(here.isAway(id(1)));
        bool passed = false;
        here.sharing().switchOffs().retrySwitchOffs([&] { passed = true; });
        ASSERT_TRUE(waitFor([&] { return passed; }));
        ShareWork::servicePool().waitForDone();
        EXPECT_TRUE(sent("DELETE", "/api/shootdays/").empty()) << "the crew's page is left to the computer that has the project";
        EXPECT_FALSE(here.sharing().switchOffs().isSwitchingOff(PendingSwitchOff::Kind::phoneLink, id(1)));
        model.reset();
        WendleModel& restarted = openSendingModel();
        EXPECT_FALSE(restarted.sharing().switchOffs().isSwitchingOff(PendingSwitchOff::Kind::phoneLink, id(1)));
    }
}

// The project was taken back here after the other computer took it; that
// computer then sent its own changes back, and they wait on the service for
// this one. Moving the project from here again would put this computer's
// listing in their place (the service keeps one per project): the other
// computer, taking back what it sent, would then get this computer's version
// in place of its own, and its changes would be gone everywhere.
TEST_F(HandoffRoundTrip, AProjectWhoseReturnWaitsHereIsNotMovedOverIt) {
    WendleModel& there = changedThereAndSentBack();
    WendleModel& here = *model;
    ASSERT_FALSE(here.isAway(id(1)));

    ASSERT_TRUE(ended(here.handoff().checkOtherMac()));
    ASSERT_EQ(here.handoff().waitingBoards().size(), 1u);
    const std::size_t puts = sent("PUT", listedPath(1)).size();
    ASSERT_TRUE(ended(here.handoff().sendToOtherMac(id(2))));
    EXPECT_EQ(sent("PUT", listedPath(1)).size(), puts) << "the waiting return is not replaced";
    EXPECT_FALSE(here.isAway(id(1)));
    EXPECT_EQ(here.problem(), HandoffWords::returnWaiting());

    ASSERT_TRUE(ended(there.handoff().takeBack(id(2))));
    ASSERT_TRUE(there.board(id(2)));
    EXPECT_EQ(there.board(id(2))->title, QStringLiteral("Changed there")) << "the other computer keeps its changes";
    EXPECT_FALSE(there.isAway(id(2)));
}

// The list of what waits here is only as fresh as its last look at the
// service: a return sent since, not yet in it, is not replaced either, and
// the refused move offers it to be brought here.
TEST_F(HandoffRoundTrip, AReturnSentSinceTheLastLookIsNotMovedOverEither) {
    WendleModel& there = changedThereAndSentBack();
    WendleModel& here = *model;
    ASSERT_TRUE(here.handoff().waitingBoards().empty()) << "this computer has not looked since";

    const std::size_t puts = sent("PUT", listedPath(1)).size();
    ASSERT_TRUE(ended(here.handoff().sendToOtherMac(id(2))));
    EXPECT_EQ(sent("PUT", listedPath(1)).size(), puts) << "the waiting return is not replaced";
    EXPECT_FALSE(here.isAway(id(1)));
    EXPECT_EQ(here.problem(), HandoffWords::returnWaiting());
    EXPECT_TRUE(waitFor([&] { return here.handoff().waiting(id(1)).has_value(); })) << "offered to be brought here";

    ASSERT_TRUE(ended(there.handoff().takeBack(id(2))));
    ASSERT_TRUE(there.board(id(2)));
    EXPECT_EQ(there.board(id(2))->title, QStringLiteral("Changed there")) << "the other computer keeps its changes";
}

// A return sent while this computer's move of the project is under way (its
// new picture uploading) is not listed over at the move's end: the project
// is editable here again and the return is offered to be brought here.
TEST_F(HandoffRoundTrip, AReturnSentWhileTheMoveUploadsIsNotListedOver) {
    WendleModel& there = takenBackHere();
    WendleModel& here = *model;
    Board withPicture = *here.board(id(2));
    putPicture(withPicture, distinct(64, 7));
    here.update(id(2), [&](Board& b) { b = withPicture; });

    standIn->hold("PUT", "/api/handoffs/parts/");
    const Tasks::Task moving = here.handoff().sendToOtherMac(id(2));
    ASSERT_TRUE(waitFor([&] { return standIn->held() >= 1; }));
    there.update(id(2), [](Board& b) { b.title = QStringLiteral("Changed there"); });
    ASSERT_TRUE(ended(there.handoff().sendToOtherMac(id(1))));
    ASSERT_EQ(there.problem(), std::nullopt);
    const std::size_t puts = sent("PUT", listedPath(1)).size();
    standIn->release();
    ASSERT_TRUE(ended(moving));

    EXPECT_EQ(sent("PUT", listedPath(1)).size(), puts) << "the return is not replaced";
    EXPECT_FALSE(here.isAway(id(1)));
    EXPECT_TRUE(here.handoff().handoffProgress().empty());
    EXPECT_EQ(here.problem(), HandoffWords::returnWaiting());
    EXPECT_TRUE(waitFor([&] { return here.handoff().waiting(id(1)).has_value(); })) << "offered to be brought here";
    ASSERT_TRUE(ended(there.handoff().takeBack(id(2))));
    ASSERT_TRUE(there.board(id(2)));
    EXPECT_EQ(there.board(id(2))->title, QStringLiteral("Changed there")) << "the other computer keeps its changes";
}

// The boards file here records the project as away before its listing can
// reach the service. A crash while the listing is on its way, which the
// service takes all the same, leaves the project view-only here after the
// restart, and the other computer takes it: editable on one computer only.
TEST_F(HandoffRoundTrip, ACrashWhileTheListingIsOnItsWayLeavesTheProjectAwayHere) {
    beThisComputer();
    storeBoards({board(1), board(2, 1), board(3)});
    store = openStore();
    model = liveModel(store);
    standIn->hold("PUT", listedPath(1), true);
    const Tasks::Task sending = model->handoff().sendToOtherMac(id(2));
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    const std::vector<Board> stored = storedBoards();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(stored[0].away) << "the file records the move before the service hears of it";

    model.reset();  // the crash: nothing more is written
    standIn->release();
    ShareWork::servicePool().waitForDone();
    ASSERT_EQ(server().handoffs().size(), 1u) << "the listing reached the service";
    WendleModel& here = openSendingModel();
    EXPECT_TRUE(here.isAway(id(1)));
    EXPECT_TRUE(here.isAway(id(2)));
    WendleModel& there = makeOtherComputer();
    ASSERT_TRUE(ended(there.handoff().bringHere(id(1))));
    ASSERT_EQ(there.problem(), std::nullopt);
    ASSERT_TRUE(there.board(id(2)));
    EXPECT_FALSE(there.isAway(id(2)));
}

// The other computer's boards file holds the project before the service is
// told to forget the move. A crash while the file is written, or while the
// service is told, leaves the project editable there after its restart and
// view-only here.
TEST_F(HandoffRoundTrip, ACrashWhileAProjectArrivesLeavesItEditableOnTheOtherComputerOnly) {
    for (const bool whileWritten : {true, false}) {
        SCOPED_TRACE(whileWritten ? "while the file is written" : "while the service is told");
        startOver();
        QDir(otherDir.path() + QStringLiteral("/veskar wendle")).removeRecursively();
        beThisComputer();
        WendleModel& here = makeSendingModel({board(1), board(2, 1), board(3)});
        ASSERT_TRUE(ended(send(2)));
        ASSERT_TRUE(here.isAway(id(1)));

        WendleModel& there = makeOtherComputer(true);
        std::promise<void> release;
        QFuture<void> writes;  // the save queue held busy
        if (whileWritten)
            writes = QtConcurrent::run(&SaveQueue::pool(), [held = release.get_future().share()] { held.wait(); });
        else standIn->hold("DELETE", listedPath(1), true);
        const Tasks::Task bringing = there.handoff().bringHere(id(1));
        if (whileWritten) {
            ASSERT_TRUE(waitFor([&] { return there.boardHandle(id(2)) != nullptr; }));
        } else {
            ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
            const std::vector<Board> stored = otherStore->loadBoards();
            ASSERT_EQ(stored.size(), 2u) << "the file holds the project before the service forgets the move";
            EXPECT_FALSE(stored[0].away);
        }

        other.reset();  // the crash: nothing more is written
        release.set_value();
        writes.waitForFinished();
        standIn->release();
        WendleModel::waitForSaveQueue();
        ShareWork::servicePool().waitForDone();
        EXPECT_EQ(sent("DELETE", listedPath(1)).size(), whileWritten ? 0u : 1u) << "told only once the file holds it";
        WendleModel& again = makeOtherComputer();
        ASSERT_TRUE(again.board(id(2)));
        again.update(id(2), [](Board& b) { b.title = QStringLiteral("Changed there"); });
        EXPECT_EQ(again.board(id(2))->title, QStringLiteral("Changed there")) << "editable there";
        EXPECT_TRUE(here.isAway(id(2)));
    }
}

// A boards file that cannot be written (a full disk) is never run ahead of:
// the project is not listed for the other computer, and stays editable here;
// or, arrived there, the service keeps listing the move.
TEST_F(HandoffRoundTrip, WhenTheBoardsFileCannotBeWrittenTheOtherComputerIsNotTold) {
    for (const bool senderFull : {true, false}) {
        SCOPED_TRACE(senderFull ? "the sender's disk is full" : "the receiver's disk is full");
        startOver();
        TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
        ASSERT_TRUE(volume.ok()) << volume.skipReason().toStdString();
        const QString root = volume.mountPoint() + QStringLiteral("/veskar wendle");
        QDir().mkdir(root);
        const std::vector<Board> project{board(1), board(2, 1)};
        auto onVolume = std::make_shared<Storage>(root, volume.mountPoint());
        onVolume->saveBoards(senderFull ? project : std::vector<Board>{});
        QFile filler(volume.mountPoint() + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        beThisComputer();
        if (senderFull) {
            store = onVolume;
            model = std::make_unique<WendleModel>(store, handoffSetup());
            fillUp(filler);
            ASSERT_TRUE(ended(send(2)));
            EXPECT_EQ(model->problem().value_or(QString()).toStdString(),
                      "Couldn't finish: No space left on device. Nothing was lost; try again.");
            EXPECT_FALSE(model->isAway(id(2)));
            EXPECT_TRUE(server().handoffs().empty());
        } else {
            WendleModel& here = makeSendingModel(project);
            ASSERT_TRUE(ended(send(2)));
            ASSERT_TRUE(here.isAway(id(2)));
            beOtherComputer();
            other = std::make_unique<WendleModel>(onVolume, handoffSetup());
            fillUp(filler);
            ASSERT_TRUE(ended(other->handoff().bringHere(id(1))));
            EXPECT_TRUE(other->board(id(2)));
            EXPECT_TRUE(sent("DELETE", listedPath(1)).empty());
            EXPECT_EQ(server().handoffs().size(), 1u) << "to be brought there again";
        }
        filler.close();
        other.reset();
        model.reset();
        store.reset();
    }
}

}  // namespace
