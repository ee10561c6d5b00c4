// A board's client and phone links after the user names another share server:
// each link is switched off on every server it was put on (stand-in A, and B
// too once a send put it there), never only on the one the settings name at
// the time of the switch-off, also when sharing was off at that time.
#include "PhoneFixture.h"

#include <QCoreApplication>

using namespace wendle;
using namespace WendleHarness;

namespace {

std::string idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper().toStdString(); }

// Requests of this method whose path begins with `prefix`.
std::size_t count(const shareStandIn::StandIn& service, const std::string& method, const std::string& prefix) {
    std::size_t n = 0;
    for (const shareStandIn::Recorded& r : service.requests())
        if (r.method == method && r.path.rfind(prefix, 0) == 0) ++n;
    return n;
}

// How the setting moves from A to B before the link is switched off.
struct Move {
    const char* what;
    bool sharingOffAtTheSwitchOff;  // the link is switched off while no server is named
    bool sentToB;                   // a send put the link on B as well
};
constexpr Move kMoves[] = {
    {"moved to B", false, false},
    {"moved to B with sharing off at the switch-off, on again later", true, false},
    {"moved to B and sent there too", false, true},
    {"moved to B and sent there, then sharing off at the switch-off", true, true},
};

// Two share servers: the fixture's stand-in is the one the settings name.
class ServerMoveTest : public PhoneTest {
protected:
    void TearDown() override {
        other->release();
        PhoneTest::TearDown();
    }
    // The settings name the other stand-in from now on.
    void moveServer() { std::swap(standIn, other); }
    // What `switchOff` queued worked off, with sharing off at its time when asked.
    void switchOffAfter(const Move& move, const std::function<void()>& switchOff) {
        if (move.sharingOffAtTheSwitchOff) online = false;
        switchOff();
        QCoreApplication::processEvents();  // the queue's own try
        if (move.sharingOffAtTheSwitchOff) {
            EXPECT_FALSE(model->sharing().switchOffs().switchingOff().empty());  // kept until sharing is on
            online = true;
            model->sharing().switchOffs().retrySwitchOffs();
        }
        ASSERT_TRUE(waitFor([&] { return model->sharing().switchOffs().switchingOff().empty(); }));
    }

    std::unique_ptr<shareStandIn::StandIn> other = std::make_unique<shareStandIn::StandIn>();
};

TEST_F(ServerMoveTest, AClientLinkGoesOffOnEveryServerItWasPutOn) {
    for (const Move& move : kMoves) {
        SCOPED_TRACE(move.what);
        shareStandIn::StandIn* a = standIn.get();
        shareStandIn::StandIn* b = other.get();
        model->sharing().shareLinkOn(id(1));  // a new link once the last row switched its own off
        const QUuid link = shown().share->link->id;
        const std::string path = "/api/links/" + idText(link);
        ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
        ASSERT_TRUE(a->linkTokenHash(idText(link)));
        moveServer();
        if (move.sentToB) {
            ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
            ASSERT_TRUE(b->linkTokenHash(idText(link)));
        }
        const std::vector<QUrl> putOn = move.sentToB ? std::vector{a->base(), b->base()} : std::vector{a->base()};
        EXPECT_EQ(shown().share->link->servers, putOn);
        switchOffAfter(move, [&] { model->sharing().shareLinkOff(id(1)); });
        // Passes may overlap (each queued entry starts one): a server may hear twice.
        EXPECT_GE(count(*a, "DELETE", path), 1u);
        EXPECT_FALSE(a->linkTokenHash(idText(link)));
        EXPECT_EQ(count(*b, "DELETE", path) > 0, move.sentToB);
        EXPECT_FALSE(b->linkTokenHash(idText(link)));
        EXPECT_FALSE(model->problem());
        moveServer();  // the next row starts on A
    }
}

// A new link after the move: the old one goes off on A, where it was.
TEST_F(ServerMoveTest, ANewClientLinkAfterTheMoveSwitchesTheOldOneOffWhereItWas) {
    shareStandIn::StandIn* a = standIn.get();
    shareStandIn::StandIn* b = other.get();
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    const QUuid old = shown().share->link->id;
    moveServer();
    model->sharing().newShareLink(id(1));
    ASSERT_TRUE(waitFor([&] { return model->sharing().switchOffs().switchingOff().empty(); }));
    EXPECT_FALSE(a->linkTokenHash(idText(old)));
    EXPECT_EQ(count(*b, "DELETE", "/api/links/"), 0u);
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    EXPECT_EQ(shown().share->link->servers, std::vector{b->base()});
    EXPECT_TRUE(b->linkTokenHash(idText(shown().share->link->id)));
}

TEST_F(ServerMoveTest, APhoneLinkGoesOffOnEveryServerItWasPutOn) {
    for (const Move& move : kMoves) {
        SCOPED_TRACE(move.what);
        shareStandIn::StandIn* a = standIn.get();
        shareStandIn::StandIn* b = other.get();
        b->forget();
        online1();  // a new link once the last row switched its own off; A's records forgotten
        ASSERT_TRUE(a->shootDayTokenHash(idText(id(1))));
        moveServer();
        if (move.sentToB) {
            // As after the settings moved: the link counts as not online on B yet.
            model->updateQuietly(id(1), [](Board& changed) { changed.phone->sent.reset(); });
            ASSERT_EQ(finish(phones().sendToPhone(id(1), {})), std::nullopt);
        }
        const std::vector<QUrl> putOn = move.sentToB ? std::vector{a->base(), b->base()} : std::vector{a->base()};
        EXPECT_EQ(phone()->servers, putOn);
        switchOffAfter(move, [&] { phones().phoneLinkOff(id(1)); });
        EXPECT_GE(count(*a, "DELETE", dayPath()), 1u);
        EXPECT_EQ(count(*b, "DELETE", dayPath()) > 0, move.sentToB);
        for (shareStandIn::StandIn* service : {a, b}) EXPECT_FALSE(service->shootDayTokenHash(idText(id(1))));
        moveServer();  // the next row starts on A
    }
}

// Boards written before servers were noted with links: they read as before,
// and a link with none counts as being on the server the settings name, as it
// always did. The next put there notes that server.
TEST_F(ServerMoveTest, ALinkWithoutNotedServersIsOnTheConfiguredOne) {
    shareStandIn::StandIn* a = standIn.get();
    shareStandIn::StandIn* b = other.get();
    model.reset();
    Board one = board(1);
    one.share = ShareState(ShareOptions(true, true, false, std::nullopt));
    one.share->link = ShareLink(id(500), ShareToken::make(), Date::fromReference(700'000'000));
    one.share->published = Date::fromReference(700'000'100);
    Board two = board(2);
    two.share = one.share;
    two.share->link->id = id(501);
    storeBoards({one, two});
    store = openStore();
    WendleModel::Setup s = setup();
    s.shareServer = [this] { return server(); };
    model = std::make_unique<WendleModel>(store, std::move(s));
    ASSERT_TRUE(shown().share && shown().share->link);
    EXPECT_FALSE(shown().share->link->servers);
    EXPECT_TRUE(shown().share->published);

    model->sharing().shareLinkOff(id(1));
    ASSERT_TRUE(waitFor([&] { return model->sharing().switchOffs().switchingOff().empty(); }));
    EXPECT_GE(count(*a, "DELETE", "/api/links/" + idText(id(500))), 1u);

    model->sharing().setShareOptions(ShareOptions(true, false, false, std::nullopt), id(2));
    ASSERT_TRUE(waitFor([&] { return count(*a, "PUT", "/api/links/" + idText(id(501))) == 1; }));
    EXPECT_EQ(shown(2).share->link->servers, std::vector{a->base()});
    moveServer();
    model->sharing().shareLinkOff(id(2));
    ASSERT_TRUE(waitFor([&] { return model->sharing().switchOffs().switchingOff().empty(); }));
    EXPECT_FALSE(a->linkTokenHash(idText(id(501))));
    EXPECT_TRUE(b->requests().empty());
    moveServer();
}

}  // namespace
