// The shot list's ticks between this computer and the crew's phones, against
// the loopback stand-in of the share service (which keeps the ticks it takes
// and stamps each with a growing `at`) and the fake clock: ticks made here
// queued and pushed with their retries, the phones' ticks merged back, the
// board on screen followed, and the queue kept across a restart.
#include "PhoneFixture.h"

#include "WendleModel/Phones/PhoneTicks.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/Shots/BoardShots.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <future>
#include <map>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace wendle;
using namespace WendleHarness;

namespace {

class PhoneTickTest : public PhoneTest {
protected:
    PhoneTicks& ticks() const { return model->phoneTicks(); }
    std::string board1() const { return id(1).toString(QUuid::WithoutBraces).toUpper().toStdString(); }
    static std::string shotText(int n) { return id(n).toString(QUuid::WithoutBraces).toUpper().toStdString(); }
    std::int64_t nowMs() const { return static_cast<std::int64_t>(std::trunc(time.now.unixSeconds() * 1000.0)); }
    std::vector<shareStandIn::Recorded> pushes() const { return sent("POST", dayPath() + "/ticks"); }
    std::size_t fetches() const { return sent("GET", dayPath() + "/ticks").size(); }
    void tick(int shot) { model->shots().toggleDone(id(shot), id(1)); }
    bool done(int shot) const {
        for (const ShotScene& scene : shown().scenes)
            for (const Shot& s : scene.shots)
                if (s.id == id(shot)) return s.done;
        ADD_FAILURE() << "no shot " << shot;
        return false;
    }
    bool queued(int shot) const {
        const auto board = ticks().tickQueue().find(id(1));
        return board != ticks().tickQueue().end() && board->second.count(id(shot));
    }
    // The pushes' ticks, as the service got them.
    std::vector<nlohmann::json> pushed(std::size_t push) const {
        return nlohmann::json::parse(pushes().at(push).body)["ticks"].get<std::vector<nlohmann::json>>();
    }
    bool senderEnded() { return waitFor([&] { return ticks().tickSenders().empty(); }); }
    // Takes the phones' ticks of board 1; the count.
    int take() {
        const QFuture<int> taken = ticks().takePhoneTicks(id(1));
        EXPECT_TRUE(waitFor([&] { return taken.isFinished(); }));
        return taken.result();
    }
};

TEST_F(PhoneTickTest, OnlyALinkThatIsOnlineExchangesTicksMadeHere) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool queues;
    };
    const Case cases[] = {
        {"no link", [] {}, false},
        {"the link off", [&] {
             online1();
             phones().phoneLinkOff(id(1));
         }, false},
        {"never sent", [&] { phones().phoneLinkOn(id(1)); }, false},
        {"sharing off", [&] {
             online1();
             online = false;
         }, false},
        {"on and online", [&] { online1(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->updateQuietly(id(1), [](Board& b) { b.phone.reset(); });
        online = true;
        c.arrange();
        standIn->hold("POST", dayPath() + "/ticks");
        tick(101);
        EXPECT_EQ(queued(101), c.queues);
        EXPECT_EQ(ticks().localTicks().count(id(1)) && ticks().localTicks().at(id(1)).count(id(101)), c.queues);
        standIn->release();
        ASSERT_TRUE(senderEnded());
        EXPECT_EQ(pushes().size(), c.queues ? 1u : 0u);
        EXPECT_FALSE(queued(101));
        standIn->forget();
    }
    // Undo and redo are ticks made here too.
    model->setScreen(WendleModel::Screen::board(id(1)));
    standIn->forget();
    tick(102);
    ASSERT_TRUE(senderEnded());
    model->undo();
    ASSERT_TRUE(senderEnded());
    ASSERT_EQ(pushes().size(), 2u);
    EXPECT_EQ(pushed(1).at(0)["shot"], shotText(102));
    EXPECT_EQ(pushed(1).at(0)["done"], false);
}

TEST_F(PhoneTickTest, ATickMadeWhileItsPushIsUnderWayGoesWithTheNext) {
    online1();
    standIn->hold("POST", dayPath() + "/ticks");
    tick(101);
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    time.advance(1);
    tick(101);  // undone before the service took the first
    EXPECT_EQ(ticks().tickQueue().at(id(1)).at(id(101)).done, false);
    standIn->release();
    ASSERT_TRUE(senderEnded());
    ASSERT_EQ(pushes().size(), 2u);
    EXPECT_EQ(pushed(0).at(0)["done"], true);
    EXPECT_EQ(pushed(1).at(0)["done"], false);
    EXPECT_EQ(pushed(1).at(0)["made"], nowMs());
    EXPECT_TRUE(ticks().tickQueue().empty());

    // Switching the link off drops what is queued at once.
    standIn->hold("POST", dayPath() + "/ticks");
    tick(102);
    ASSERT_TRUE(queued(102));
    phones().phoneLinkOff(id(1));
    EXPECT_TRUE(ticks().tickQueue().empty());
    standIn->release();
    ASSERT_TRUE(senderEnded());
    EXPECT_TRUE(ticks().tickQueue().empty());
}

// The page of a link's first send is built before it goes: a shot ticked
// while it goes is not on it, and nothing could take the tick before the page
// was online. Once it is, the tick goes to the phones as a later one would; a
// shot ticked and unticked again meanwhile is as the page has it.
TEST_F(PhoneTickTest, ATickMadeDuringTheFirstSendGoesOutOnceThePageIsOnline) {
    struct Case {
        const char* name;
        std::string holdPath;  // PUT
    };
    const Case cases[] = {
        // First: the frame is not on the service yet.
        {"during the frame uploads", "/api/media/"},
        {"during the first put", dayPath()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->updateQuietly(id(1), [](Board& b) { b.phone.reset(); });
        phones().phoneLinkOn(id(1));
        standIn->forget();
        standIn->hold("PUT", c.holdPath);
        const Tasks::Task send = phones().sendToPhone(id(1), {});
        ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
        tick(101);
        tick(102);
        tick(102);
        EXPECT_FALSE(queued(101));  // nowhere to go yet
        standIn->release();
        ASSERT_EQ(finish(send), std::nullopt);
        ASSERT_TRUE(senderEnded());
        ASSERT_EQ(pushes().size(), 1u);
        ASSERT_EQ(pushed(0).size(), 1u);
        EXPECT_EQ(pushed(0).at(0)["shot"], shotText(101));
        EXPECT_EQ(pushed(0).at(0)["done"], done(101));
        const std::vector<nlohmann::json> onService = standIn->phoneTicks(board1());
        ASSERT_FALSE(onService.empty());
        EXPECT_EQ(onService.back()["done"], done(101));
        EXPECT_TRUE(ticks().tickQueue().empty());
    }
}

TEST_F(PhoneTickTest, FailedPushesWaitTwoFourAndEightSecondsAndTakeTicksMadeMeanwhile) {
    online1();
    standIn->script("POST", dayPath() + "/ticks", shareStandIn::replyWith(500, "{}"), 3);
    const std::size_t timers = time.waiting();
    tick(101);
    for (const double wait : {2.0, 4.0, 8.0}) {
        SCOPED_TRACE(wait);
        ASSERT_TRUE(waitFor([&] { return time.waiting() > timers; }));
        const std::size_t tries = pushes().size();
        if (wait == 8.0) tick(102);  // made in the third wait
        time.advance(wait - 0.1);
        EXPECT_EQ(pushes().size(), tries);
        time.advance(0.1);
        ASSERT_TRUE(waitFor([&] { return pushes().size() == tries + 1; }));
    }
    ASSERT_TRUE(senderEnded());
    ASSERT_EQ(pushes().size(), 4u);
    EXPECT_EQ(pushed(3).size(), 2u);
    EXPECT_EQ(standIn->phoneTicks(board1()).size(), 2u);
    EXPECT_TRUE(ticks().tickQueue().empty());

    // A push the service has no shoot day for drops the queue.
    standIn->dropShootDay(board1());
    tick(103);
    ASSERT_TRUE(senderEnded());
    EXPECT_TRUE(ticks().tickQueue().empty());
    EXPECT_EQ(time.waiting(), timers);
}

TEST_F(PhoneTickTest, ThePhonesTicksMergeWithoutUndoingNewerOnesMadeHere) {
    online1();
    const std::string b = board1();
    // Shot 101 ticked here and taken by the service; 102 ticked here and still queued.
    tick(101);
    ASSERT_TRUE(senderEnded());
    const std::int64_t mine = nowMs();
    standIn->forget();
    standIn->hold("POST", dayPath() + "/ticks");
    tick(102);
    ASSERT_TRUE(done(101) && done(102) && !done(103));

    // 101: one made before this computer's tick loses, one in the same millisecond wins.
    standIn->addPhoneTick(b, shotText(101), false, mine - 1);
    EXPECT_EQ(take(), 0);
    EXPECT_TRUE(done(101));
    standIn->addPhoneTick(b, shotText(101), false, mine);
    // 102: a tick still queued here wins over any from the phones.
    standIn->addPhoneTick(b, shotText(102), false, mine + 5000);
    // 103: the larger `made` decides, then the larger `at`.
    standIn->addPhoneTick(b, shotText(103), false, mine + 20);
    standIn->addPhoneTick(b, shotText(103), true, mine + 10);
    // A shot that no longer exists changes nothing.
    const std::int64_t newest = standIn->addPhoneTick(b, shotText(999), true, mine + 30);
    EXPECT_EQ(take(), 1);
    EXPECT_FALSE(done(101));
    EXPECT_TRUE(done(102));
    EXPECT_FALSE(done(103));
    EXPECT_EQ(phone()->applied, newest);
    // Nothing new: 0, `applied` kept, no undo step made of any of it.
    EXPECT_EQ(take(), 0);
    EXPECT_EQ(phone()->applied, newest);
    standIn->addPhoneTick(b, shotText(103), false, mine + 40);
    standIn->addPhoneTick(b, shotText(103), true, mine + 40);
    EXPECT_EQ(take(), 1);
    EXPECT_TRUE(done(103));
    // Ticks of gone shots alone still move the mark.
    const std::int64_t gone = standIn->addPhoneTick(b, shotText(998), true, std::nullopt);
    EXPECT_EQ(take(), 0);
    EXPECT_EQ(phone()->applied, gone);
    standIn->release();
}

// A project that came back from the other computer as a copy keeps the ids of
// its shots: two boards here then hold shots of one id. A tick made here on
// one board says nothing about the other's crew, whose older tick of that
// shot (made on a phone without signal, say) still counts on theirs.
TEST_F(PhoneTickTest, ATickMadeHereOnOneBoardDoesNotOutweighThePhonesOfAnotherWithTheSameShot) {
    online1();
    model->updateQuietly(id(2), [&](Board& b) { b.scenes = shown(1).scenes; });
    phones().phoneLinkOn(id(2));
    ASSERT_EQ(finish(phones().sendToPhone(id(2), {})), std::nullopt);
    const std::int64_t crewTicked = nowMs();
    time.advance(60);
    tick(101);  // on board 1
    ASSERT_TRUE(senderEnded());
    ASSERT_TRUE(done(101));
    const std::string board2 = id(2).toString(QUuid::WithoutBraces).toUpper().toStdString();
    standIn->addPhoneTick(board2, shotText(101), true, crewTicked);
    const QFuture<int> taken = ticks().takePhoneTicks(id(2));
    ASSERT_TRUE(waitFor([&] { return taken.isFinished(); }));
    EXPECT_EQ(taken.result(), 1);
    EXPECT_TRUE(shown(2).scenes.at(0).shots.at(0).done) << "board 2's crew ticked it";

    // What was ticked here is kept for its own board across a restart.
    WendleModel::waitForSaveQueue();
    const PhoneTickFile kept = store->loadPhoneTicks();
    ASSERT_EQ(kept.local.count(id(1)), 1u);
    EXPECT_EQ(kept.local.at(id(1)).count(id(101)), 1u);
    EXPECT_EQ(kept.local.count(id(2)), 0u);

}

// A page put says up to which tick its shot list holds the phones' ticks; the
// service shows the newer ones over it. The board on screen fetches ticks
// while a send uploads pictures: those are in the shot list here, not in the
// page already built, so the phones must still get them.
TEST_F(PhoneTickTest, TicksFetchedWhileAPageGoesStillShowOnThePhones) {
    online1();
    const std::string b = board1();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string holdMethod, holdPath;
    };
    const Case cases[] = {
        // After the ticks the send pulled first, while the page's pictures go.
        {"a later send", [&] { standIn->addPhoneTick(b, shotText(103), true, nowMs()); },
         "POST", "/api/media/missing"},
        // After the shot list's quick put, while the board's own pictures go.
        {"a first send", [&] {
             const QString photo = storedPicture(800, 600, qRgb(200, 60, 20));
             model->update(id(1), [&](Board& x) {
                 FreeCard picture(id(11), FreeKind::image, 100, 100, 200);
                 picture.media = MediaItem(id(21), photo, 4.0 / 3, std::nullopt, false);
                 x.free = {picture};
             });
             phones().newPhoneLink(id(1));
         }, "PUT", "/api/media/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        standIn->forget();
        standIn->hold(c.holdMethod, c.holdPath);
        const Tasks::Task send = phones().sendToPhone(id(1), {});
        ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
        ASSERT_TRUE(phone()->sent.has_value());
        standIn->addPhoneTick(b, shotText(102), !done(102), nowMs() + 10);
        ASSERT_EQ(take(), 1);
        standIn->release();
        ASSERT_EQ(finish(send), std::nullopt);

        const nlohmann::json put = nlohmann::json::parse(dayPuts().back().body);
        ASSERT_TRUE(put["snapshot"].contains("board"));
        std::map<std::string, bool> phonesShow;
        for (const nlohmann::json& scene : put["snapshot"]["scenes"])
            for (const nlohmann::json& shot : scene["shots"]) phonesShow[shot["id"]] = shot["done"];
        const std::int64_t taken = put.value("applied", std::int64_t{-1});
        for (const nlohmann::json& t : standIn->phoneTicks(b))
            if (t["at"].get<std::int64_t>() > taken) phonesShow[t["shot"]] = t["done"];
        for (const int shot : {101, 102, 103}) EXPECT_EQ(phonesShow[shotText(shot)], done(shot)) << shot;
    }
}

TEST_F(PhoneTickTest, APhoneTickOnAShotDeletedHereComesBackWithTheUndoOfTheDelete) {
    online1();
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->shots().removeShot(id(103), id(1));
    ASSERT_EQ(shown().shots().size(), 2u);
    // The crew ticked it meanwhile: nothing here shows it, but the mark moves on.
    const std::int64_t newest = standIn->addPhoneTick(board1(), shotText(103), true, nowMs());
    EXPECT_EQ(take(), 0);
    EXPECT_EQ(phone()->applied, newest);
    model->undo();
    ASSERT_EQ(shown().shots().size(), 3u);
    EXPECT_TRUE(done(103));
    EXPECT_EQ(take(), 0);
    EXPECT_TRUE(done(103));
}

// The service hands back this computer's own ticks with the phones' ones: a
// tick made here stays one Undo away, whatever the phones ticked meanwhile.
TEST_F(PhoneTickTest, ATickMadeHereComingBackFromTheServiceCanStillBeUndone) {
    online1();
    model->setScreen(WendleModel::Screen::board(id(1)));
    tick(101);
    ASSERT_TRUE(senderEnded());
    ASSERT_EQ(standIn->phoneTicks(board1()).size(), 1u);
    standIn->addPhoneTick(board1(), shotText(103), true, nowMs() + 10);
    EXPECT_EQ(take(), 1);
    ASSERT_TRUE(done(101) && done(103));
    model->undo();
    EXPECT_FALSE(done(101)) << "the tick made here is undone";
    EXPECT_TRUE(done(103)) << "the phone's tick stays";
    // And the phones hear of it.
    ASSERT_TRUE(senderEnded());
    ASSERT_EQ(pushes().size(), 2u);
    EXPECT_EQ(pushed(1).at(0)["shot"], shotText(101));
    EXPECT_EQ(pushed(1).at(0)["done"], false);
}

TEST_F(PhoneTickTest, AFetchWhoseLinkWasReplacedOrWhoseDayIsGoneChangesNoShot) {
    online1();
    standIn->addPhoneTick(board1(), shotText(101), true, nowMs());
    standIn->hold("GET", dayPath() + "/ticks");
    const QFuture<int> taken = ticks().takePhoneTicks(id(1));
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    phones().newPhoneLink(id(1));
    model->updateQuietly(id(1), [](Board& x) { x.phone->sent = Date::fromReference(800'000'000); });
    standIn->release();
    ASSERT_TRUE(waitFor([&] { return taken.isFinished(); }));
    EXPECT_EQ(taken.result(), 0);
    EXPECT_FALSE(done(101));
    EXPECT_FALSE(phone()->applied);

    // The service forgot the day: the link counts as not online again.
    model->updateQuietly(id(1), [](Board& x) {
        x.phone->applied = 5;
        x.phone->sentVersion = QStringLiteral("v");
    });
    standIn->dropShootDay(board1());
    EXPECT_EQ(take(), 0);
    EXPECT_TRUE(phone()->isOn());
    EXPECT_FALSE(phone()->sent || phone()->sentVersion || phone()->applied);
    EXPECT_FALSE(done(101));
}

TEST_F(PhoneTickTest, TheBoardOnScreenIsFollowedOnlyWhileTheApplicationIsInFront) {
    online1();
    auto inFront = std::make_shared<bool>(false);
    ticks().setApplicationActive([inFront] { return *inFront; });
    const std::size_t timers = time.waiting();
    Tasks::Task follow = ticks().followPhoneTicks(id(1));
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(waitFor([&] { return time.waiting() > timers; }));
        time.advance(PhoneTicks::kFollowWait);
    }
    EXPECT_EQ(fetches(), 0u);
    *inFront = true;
    standIn->addPhoneTick(board1(), shotText(103), true, nowMs());
    time.advance(PhoneTicks::kFollowWait);
    ASSERT_TRUE(waitFor([&] { return fetches() == 1 && done(103); }));
    // A pass waits five seconds from the end of the last.
    ASSERT_TRUE(waitFor([&] { return time.waiting() > timers; }));
    time.advance(PhoneTicks::kFollowWait - 0.5);
    EXPECT_EQ(fetches(), 1u);
    time.advance(0.5);
    ASSERT_TRUE(waitFor([&] { return fetches() == 2; }));
    // Stopped: the task ends at once and fetches nothing more.
    ASSERT_TRUE(waitFor([&] { return time.waiting() > timers; }));
    follow.cancel();
    ASSERT_TRUE(waitFor([&] { return follow.isFinished(); }));
    time.advance(3 * PhoneTicks::kFollowWait);
    ShareWork::servicePool().waitForDone();
    EXPECT_EQ(fetches(), 2u);
}

QStringList* followLog = nullptr;
void keepFollowLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (followLog) *followLog << message;
}

// The followed board's fetch that fails says what failed, and the next pass
// fetches again.
TEST_F(PhoneTickTest, AFailedFetchOfTheFollowedBoardIsLoggedWithItsKind) {
    online1();
    standIn->script("GET", dayPath() + "/ticks", shareStandIn::replyWith(429, "{}"), 1);
    QStringList log;
    followLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(keepFollowLog);
    ticks().setApplicationActive([] { return true; });
    const std::size_t timers = time.waiting();
    Tasks::Task follow = ticks().followPhoneTicks(id(1));
    const bool logged = waitFor([&] { return !log.filter(QStringLiteral("phone ticks not taken")).isEmpty(); });
    qInstallMessageHandler(previous);
    followLog = nullptr;
    ASSERT_TRUE(logged) << log.join(u'\n').toStdString();
    const QString line = log.filter(QStringLiteral("phone ticks not taken")).first();
    EXPECT_TRUE(line.contains(QStringLiteral("kind %1").arg(int(ShareServer::Problem::Kind::busy)))) << line.toStdString();
    standIn->addPhoneTick(board1(), shotText(103), true, nowMs());
    ASSERT_TRUE(waitFor([&] { return time.waiting() > timers; }));
    time.advance(PhoneTicks::kFollowWait);
    ASSERT_TRUE(waitFor([&] { return fetches() == 2 && done(103); }));
    follow.cancel();
    ASSERT_TRUE(waitFor([&] { return follow.isFinished(); }));
}

// While another writer holds the store's folder, a tick made here returns at
// once; the queue reaches its file once the folder is free, its writes in the
// order they were asked for.
TEST_F(PhoneTickTest, TicksMadeHereAreKeptOffTheGuiThread) {
    online1();
    standIn->hold("POST", dayPath() + "/ticks");
    // The shot ticked before the folder is held: this fixture saves the boards
    // at once, where the program queues them.
    const WendleModel::Boards before = model->boards();
    model->update(id(1), [](Board& b) { b.scenes[0].shots[0].done = true; });
    const int folder = ::open(QFile::encodeName(store->root()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    // Let go of once the tick has returned (the fail-safe: 30 s, so that a
    // write on this thread ends too): it must return while the folder is held.
    std::promise<void> returned;
    std::atomic<bool> backWhileHeld{false};
    std::thread letGo([&, back = returned.get_future()] {
        backWhileHeld = back.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        ::flock(folder, LOCK_UN);
    });
    ticks().noteLocalTicks(before);
    returned.set_value();
    letGo.join();
    ::close(folder);
    EXPECT_TRUE(backWhileHeld) << "the GUI thread waited for the store's folder";
    WendleModel::waitForSaveQueue();
    const PhoneTickFile kept = store->loadPhoneTicks();
    ASSERT_EQ(kept.queued.count(id(1)), 1u);
    EXPECT_EQ(kept.queued.at(id(1)).count(id(101)), 1u);
    ASSERT_EQ(kept.local.count(id(1)), 1u);
    EXPECT_EQ(kept.local.at(id(1)).count(id(101)), 1u);
    // Taken by the service: the file's last word is the empty queue.
    standIn->release();
    ASSERT_TRUE(senderEnded());
    WendleModel::waitForSaveQueue();
    EXPECT_TRUE(store->loadPhoneTicks().queued.empty());
}

// Also from a file written before the times of ticks made here were kept by
// board: such a time counts for every board that holds its shot.
TEST_F(PhoneTickTest, ATickQueuedAtQuitIsPushedAfterARestartAndStillBeatsAnOlderPhoneTick) {
    for (const bool olderFile : {false, true}) {
        SCOPED_TRACE(olderFile ? "a file kept without boards" : "the file as kept now");
        time.advance(60);
        online1();
        standIn->script("POST", dayPath() + "/ticks", shareStandIn::replyWith(500, "{}"));
        tick(101);
        const bool mineDone = done(101);
        ASSERT_TRUE(waitFor([&] { return pushes().size() == 1 && time.waiting() > 0; }));
        const std::int64_t mine = nowMs();
        const QString token = phone()->token;
        ShareWork::servicePool().waitForDone();
        model.reset();
        EXPECT_FALSE(readFile(QStringLiteral("phone-ticks.json")).isEmpty());
        if (olderFile) {
            nlohmann::json kept = nlohmann::json::parse(readFile(QStringLiteral("phone-ticks.json")).toStdString());
            for (nlohmann::json& entry : kept["local"]) entry.erase("board");
            writeFile(QStringLiteral("phone-ticks.json"), QByteArray::fromStdString(kept.dump()));
        }

        standIn = std::make_unique<shareStandIn::StandIn>();  // the script gone, the day kept
        standIn->putShootDayState(board1(), ShareServer::tokenHash(token).toStdString());
        standIn->addPhoneTick(board1(), shotText(101), !mineDone, mine - 1000);  // made on a phone before
        WendleModel::Setup s = setup();
        s.shareServer = [this] { return server(); };
        model = std::make_unique<WendleModel>(openStore(), std::move(s));
        ASSERT_TRUE(waitFor([&] { return pushes().size() == 1 && ticks().tickSenders().empty(); }));
        EXPECT_EQ(pushed(0).at(0)["made"], mine);
        EXPECT_EQ(take(), 0);
        EXPECT_EQ(done(101), mineDone);
        // Another made before it, fetched on its own once this computer's tick was taken.
        standIn->addPhoneTick(board1(), shotText(101), !mineDone, mine - 500);
        EXPECT_EQ(take(), 0);
        EXPECT_EQ(done(101), mineDone);
    }
}

// A ticks file that could not be read (here a link in its place, which the
// store does not follow) is said at start: the ticks made here it held do not
// reach the phones, and an older tick from a phone may undo one made here.
TEST_F(PhoneTickTest, ATicksFileThatCouldNotBeReadIsSaidAtStart) {
    const QString theirs = storeWithALinkFor("phone-ticks.json", "the ticks still to be sent");
    model = std::make_unique<WendleModel>(store, setup());
    EXPECT_EQ(model->problem(), std::optional<QString>(
                                    "Ticks made here couldn't be read, so some may not reach the crew's phones, and "
                                    "an older tick from a phone may undo one made here. Their file is kept as it is, "
                                    "and Veskar Wendle writes nothing over it until it can be read again."));
    EXPECT_EQ(QFileInfo(folder() + "/phone-ticks.json").symLinkTarget(), theirs);
}

}  // namespace
