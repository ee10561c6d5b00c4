#include "WendleSync/SwitchOffs.h"
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleCore/Store/Storage.h"
#include "WendleSync/WendleSync.h"

#include "ShareStandIn.h"
#include "Support/LogCatcher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using namespace wendle;
using shareStandIn::Scripted;
using shareStandIn::StandIn;
using K = PendingSwitchOff::Kind;

namespace {

std::string upperId(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper().toStdString(); }

// Runs the event loop until `done` holds (or ten seconds pass).
bool waitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// One work at a time per key, as the model's send chains keep them.
struct SerialChains {
    std::map<QString, std::deque<std::function<void(std::function<void()>)>>> waiting;
    std::map<QString, bool> busy;
    void run(const QString& key, std::function<void(std::function<void()>)> work) {
        waiting[key].push_back(std::move(work));
        next(key);
    }
    void next(const QString& key) {
        if (busy[key] || waiting[key].empty()) return;
        busy[key] = true;
        auto work = std::move(waiting[key].front());
        waiting[key].pop_front();
        work([this, key] {
            busy[key] = false;
            next(key);
        });
    }
};

// The switching-off file of a real store, counting its saves.
struct ListFile {
    QTemporaryDir dir;
    std::shared_ptr<Storage> store = std::make_shared<Storage>(dir.filePath(QStringLiteral("veskar wendle")), dir.path(),
                                                               std::make_shared<PasswordSeal>(QByteArray(32, 'k')));
    int saves = 0;
    bool failing = false;
    void save(const std::vector<PendingSwitchOff>& list) {
        if (failing) throw std::runtime_error("The disk is full.");
        store->saveSwitchOffs(list);
        ++saves;
    }
    std::vector<PendingSwitchOff> load() const { return store->loadSwitchOffs(); }
};

// The switch-offs over the real client and a stand-in service, with a clock
// whose waits the test ends by hand.
struct Rig {
    StandIn service;
    ListFile file;
    SerialChains chains;
    std::vector<double> waits;
    std::function<void()> wake;
    std::vector<QString> problems;
    std::map<QUuid, PhoneLink> phones;
    bool online = true;
    StandIn* configured = &service;  // the share server the settings name
    std::unique_ptr<SwitchOffs> offs;

    void start(std::vector<PendingSwitchOff> saved = {}, bool live = true) {
        offs = std::make_unique<SwitchOffs>(std::move(saved), seams(), live);
    }
    // The list the store holds, saved back to the store itself.
    void startFromStore() { offs = SwitchOffs::fromStore(file.store, seams(), true); }
    SwitchOffs::Seams seams() {
        SwitchOffs::Seams seams;
        seams.shareServer = [this] {
            ShareServer::Network network;
            network.authorities = shareStandIn::authority();
            network.mayReach = [](const QUrl& url) { return WendleSync::isThisComputer(url); };
            return ShareServer(configured->base(), online, network);
        };
        seams.phoneLink = [this](const QUuid& board) -> std::optional<PhoneLink> {
            auto it = phones.find(board);
            return it == phones.end() ? std::nullopt : std::optional(it->second);
        };
        seams.chained = [this](const QString& key, auto work) { chains.run(key, std::move(work)); };
        seams.problem = [this](const QString& p) { problems.push_back(p); };
        seams.save = [this](const auto& list) { file.save(list); };
        seams.after = [this](double seconds, std::function<void()> w) {
            waits.push_back(seconds);
            wake = std::move(w);
        };
        return seams;
    }
    // Runs one pass to its end.
    void pass() {
        bool ended = false;
        offs->retrySwitchOffs([&] { ended = true; });
        ASSERT_TRUE(waitUntil([&] { return ended; }));
    }
    // Ends the waiting timer and lets its pass run to its end.
    void fire() {
        ASSERT_TRUE(wake);
        const std::size_t before = service.requests().size();
        auto w = std::move(wake);
        wake = nullptr;
        w();
        ASSERT_TRUE(waitUntil([&] { return !offs->retryWaiting() || service.requests().size() > before; }));
        ASSERT_TRUE(waitUntil([&] { return wake || offs->switchingOff().empty(); }));
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const auto& r : service.requests()) out.push_back(r.method + " " + r.path);
        return out;
    }
};

PendingSwitchOff client(const QUuid& link, const QUuid& board, double since = 800'000'000) {
    return PendingSwitchOff(K::clientLink, link, board, Date::fromReference(since));
}
PendingSwitchOff phone(const QUuid& board, double since = 800'000'000) {
    return PendingSwitchOff(K::phoneLink, board, board, Date::fromReference(since));
}

}  // namespace

// A client link switched off while online: one DELETE at once, then the entry
// is gone from the list and from the file.
TEST(SwitchOffs, ACallThatEndsAfterTheSwitchOffsAreGoneLandsNowhere) {
    Rig rig;
    rig.start({}, false);
    rig.service.hold("DELETE", "/api/links/");
    rig.offs->queueSwitchOff(client(QUuid::createUuid(), QUuid::createUuid()));
    ASSERT_TRUE(waitUntil([&] { return rig.service.held() == 1; }));
    rig.offs.reset();
    rig.service.release();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.calls().size(), 1u);
}

// Calls still waiting on a service that does not answer are given up once
// the switch-offs go (the model closing, the program quitting), long before
// their own time-outs: nothing of them holds up the end of the program.
TEST(SwitchOffs, CallsUnderWayAreGivenUpWhenTheSwitchOffsGo) {
    for (const PendingSwitchOff& entry : {client(QUuid::createUuid(), QUuid::createUuid()), phone(QUuid::createUuid())}) {
        Rig rig;
        rig.start({}, false);
        rig.service.hold("DELETE", "/api/");
        rig.offs->queueSwitchOff(entry);
        ASSERT_TRUE(waitUntil([&] { return rig.service.held() == 1; }));
        rig.offs.reset();
        // The call's idle time-out alone is a minute.
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(20000)) << SwitchOffs::keyOf(entry).toStdString();
        rig.service.release();
        QThreadPool::globalInstance()->waitForDone();
    }
}

TEST(SwitchOffs, OneDeleteThenTheEntryIsRemovedAndTheFileRewritten) {
    Rig rig;
    const QUuid link = QUuid::createUuid(), board = QUuid::createUuid();
    rig.service.putLinkState(upperId(link), "digest");
    rig.start();
    rig.offs->queueSwitchOff(client(link, board));
    PendingSwitchOff queued = client(link, board);
    queued.server = rig.service.base();  // kept with the server it goes to
    EXPECT_EQ(rig.file.load(), std::vector{queued});
    EXPECT_TRUE(rig.offs->isSwitchingOff(K::clientLink, board));
    ASSERT_TRUE(waitUntil([&] { return rig.offs->switchingOff().empty(); }));
    EXPECT_EQ(rig.calls(), std::vector<std::string>{"DELETE /api/links/" + upperId(link)});
    EXPECT_FALSE(rig.service.linkTokenHash(upperId(link)));
    EXPECT_EQ(rig.file.saves, 2);
    EXPECT_TRUE(rig.file.load().empty());
    EXPECT_TRUE(rig.waits.empty());
}

// While the service is down the passes come after 30, 60, 120, 240, 480 and
// then 600 seconds; once the list is empty the next failure waits 30 again.
// A 404 counts as switched off. Each failure says in the log what the
// service answered.
TEST(SwitchOffs, BackOffWhileTheServiceIsDownAndA404CountsAsDone) {
    LogCatcher log;
    Rig rig;
    const QUuid link = QUuid::createUuid(), board = QUuid::createUuid();
    const std::string path = "/api/links/" + upperId(link);
    rig.service.script("DELETE", path, Scripted{503, "", {}}, 7);
    rig.service.putLinkState(upperId(link), "digest");
    rig.start();
    rig.offs->queueSwitchOff(client(link, board));
    ASSERT_TRUE(waitUntil([&] { return bool(rig.wake); }));
    EXPECT_EQ(log.count(QStringLiteral("wendle.sync"), QtInfoMsg, QStringLiteral("answered oddly (503)")), 1);
    for (int i = 0; i < 6; ++i) rig.fire();
    EXPECT_EQ(rig.waits, (std::vector<double>{30, 60, 120, 240, 480, 600, 600}));
    EXPECT_EQ(rig.offs->switchingOff().size(), 1u);
    EXPECT_TRUE(rig.problems.empty());

    rig.fire();  // the eighth DELETE finds the service back
    EXPECT_TRUE(rig.offs->switchingOff().empty());
    EXPECT_EQ(rig.calls().size(), 8u);
    EXPECT_EQ(rig.offs->switchOffWait(), 30);

    // An unknown link answers 404: done.
    const QUuid gone = QUuid::createUuid();
    rig.offs->queueSwitchOff(client(gone, board));
    ASSERT_TRUE(waitUntil([&] { return rig.offs->switchingOff().empty(); }));
    EXPECT_EQ(rig.waits.size(), 7u);

    // A new failure starts from 30 again.
    const QUuid stuck = QUuid::createUuid();
    rig.service.script("DELETE", "/api/links/" + upperId(stuck), Scripted{429, "", {}});
    rig.offs->queueSwitchOff(client(stuck, board));
    ASSERT_TRUE(waitUntil([&] { return rig.waits.size() == 8; }));
    EXPECT_EQ(rig.waits.back(), 30);
}

// The user names another share server while a switch-off waits: the link is
// still deleted on the server it was on (the new one, never having had it,
// would answer 404 and the old link would stay open). While that server
// cannot be reached the user is told once and the entry stays; an entry
// saved before servers were kept with them goes to the configured server.
TEST(SwitchOffs, ALinkIsSwitchedOffOnTheServerItWasOn) {
    Rig rig;
    StandIn moved;
    const QUuid link = QUuid::createUuid(), board = QUuid::createUuid();
    const std::string path = "/api/links/" + upperId(link);
    rig.service.putLinkState(upperId(link), "digest");
    rig.service.script("DELETE", path, Scripted{503, "", {}}, 3);
    rig.start();
    rig.offs->queueSwitchOff(client(link, board));
    ASSERT_TRUE(waitUntil([&] { return bool(rig.wake); }));
    EXPECT_TRUE(rig.problems.empty());  // the configured server not answering is not told
    ASSERT_EQ(rig.file.load().size(), 1u);
    EXPECT_EQ(rig.file.load().front().server, rig.service.base());

    rig.configured = &moved;
    for (int i = 0; i < 2; ++i) rig.fire();
    EXPECT_EQ(rig.offs->switchingOff().size(), 1u);
    EXPECT_EQ(rig.problems, std::vector{SwitchOffs::stillOpenOn(rig.service.base())});
    rig.fire();
    EXPECT_TRUE(rig.offs->switchingOff().empty());
    EXPECT_EQ(rig.calls(), std::vector<std::string>(4, "DELETE " + path));
    EXPECT_FALSE(rig.service.linkTokenHash(upperId(link)));
    EXPECT_TRUE(moved.requests().empty());
    EXPECT_EQ(rig.problems.size(), 1u);

    const QUuid older = QUuid::createUuid();
    rig.start({client(older, board)});
    rig.pass();
    ASSERT_EQ(moved.requests().size(), 1u);
    EXPECT_EQ(moved.requests().front().path, "/api/links/" + upperId(older));
    EXPECT_EQ(rig.calls().size(), 4u);
}

// A phone link's entry is moot once a newer link that is on has been sent (the
// service replaced the day and its digest), but only on the server it was sent
// to: an entry for the server the link was on before the settings moved still
// deletes the old shoot day there. In every other case the old day is deleted.
TEST(SwitchOffs, APhoneEntryIsDroppedOnlyWhenANewerLinkWasSentToItsServer) {
    struct Row {
        const char* what;
        std::optional<PhoneLink> link;
        bool onAnEarlierServer;
        bool deletes;
    };
    PhoneLink sent(QStringLiteral("t"), Date{});
    sent.sent = Date::fromReference(1);
    PhoneLink unsent(QStringLiteral("t"), Date{});
    PhoneLink offAndSent = sent;
    offAndSent.revoked = Date::fromReference(2);
    for (const Row& row : {Row{"on and sent", sent, false, false}, Row{"on, never sent", unsent, false, true},
                           Row{"off", offAndSent, false, true}, Row{"no board", std::nullopt, false, true},
                           Row{"on and sent, the entry for an earlier server", sent, true, true}}) {
        SCOPED_TRACE(row.what);
        Rig rig;
        StandIn earlier;
        StandIn& held = row.onAnEarlierServer ? earlier : rig.service;
        const QUuid board = QUuid::createUuid();
        held.putShootDayState(upperId(board), "old digest");
        if (row.link) rig.phones[board] = *row.link;
        rig.start();
        PendingSwitchOff entry = phone(board);
        if (row.onAnEarlierServer) entry.server = earlier.base();
        rig.offs->queueSwitchOff(entry);
        ASSERT_TRUE(waitUntil([&] { return rig.offs->switchingOff().empty(); }));
        std::vector<std::string> calls;
        for (const auto& r : held.requests()) calls.push_back(r.method + " " + r.path);
        EXPECT_EQ(calls, row.deletes ? std::vector<std::string>{"DELETE /api/shootdays/" + upperId(board)}
                                     : std::vector<std::string>{});
        EXPECT_EQ(held.shootDayTokenHash(upperId(board)).has_value(), !row.deletes);
        if (row.onAnEarlierServer) {
            EXPECT_TRUE(rig.service.requests().empty());
        }
    }
}

// A link put on two servers: one entry for each, each deleted where it is;
// queued again, the same link and server leave one entry.
TEST(SwitchOffs, ALinkOnTwoServersIsSwitchedOffOnBoth) {
    Rig rig;
    StandIn earlier;
    const QUuid link = QUuid::createUuid(), board = QUuid::createUuid();
    for (StandIn* service : {&earlier, &rig.service}) service->putLinkState(upperId(link), "digest");
    rig.online = false;
    rig.start();
    const std::vector<QUrl> both{earlier.base(), rig.service.base()};
    rig.offs->queueSwitchOff(client(link, board, 1), both);
    rig.offs->queueSwitchOff(client(link, board, 2), both);
    QCoreApplication::processEvents();
    ASSERT_EQ(rig.file.load().size(), 2u);
    EXPECT_EQ(rig.file.load()[0].server, earlier.base());
    EXPECT_EQ(rig.file.load()[1].server, rig.service.base());
    EXPECT_EQ(rig.file.load()[1].since, Date::fromReference(2));

    rig.online = true;
    rig.pass();
    EXPECT_TRUE(rig.offs->switchingOff().empty());
    for (StandIn* service : {&earlier, &rig.service}) {
        ASSERT_EQ(service->requests().size(), 1u);
        EXPECT_EQ(service->requests().front().method + " " + service->requests().front().path,
                  "DELETE /api/links/" + upperId(link));
        EXPECT_FALSE(service->linkTokenHash(upperId(link)));
    }
    EXPECT_TRUE(rig.problems.empty());
}

// Two links switched off one after the other (as deleting a board switches
// off its client link and its phone link) start two passes; an entry the
// first pass switched off is not sent again by the second.
TEST(SwitchOffs, TwoSwitchOffsQueuedTogetherEachGoOnce) {
    Rig rig;
    const QUuid link = QUuid::createUuid(), board = QUuid::createUuid();
    rig.service.putLinkState(upperId(link), "digest");
    rig.start();
    rig.offs->queueSwitchOff(client(link, board));
    rig.offs->queueSwitchOff(phone(board));
    const auto idle = [&] {
        for (const auto& [key, busy] : rig.chains.busy)
            if (busy || !rig.chains.waiting[key].empty()) return false;
        return rig.offs->switchingOff().empty();
    };
    ASSERT_TRUE(waitUntil(idle));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil(idle));
    std::vector<std::string> calls = rig.calls();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"DELETE /api/links/" + upperId(link),
                                               "DELETE /api/shootdays/" + upperId(board)}));
    EXPECT_TRUE(rig.waits.empty());
}

// Switched off, on and off again before the service heard: one entry, the
// later. With sharing off nothing is tried or scheduled.
TEST(SwitchOffs, QueueingALinkAgainLeavesOneEntry) {
    Rig rig;
    rig.online = false;
    const QUuid board = QUuid::createUuid(), other = QUuid::createUuid();
    rig.start();
    rig.offs->queueSwitchOff(phone(board, 1));
    rig.offs->queueSwitchOff(client(QUuid::createUuid(), other, 2));
    rig.offs->queueSwitchOff(phone(board, 3));
    QCoreApplication::processEvents();
    ASSERT_EQ(rig.offs->switchingOff().size(), 2u);
    EXPECT_EQ(rig.offs->switchingOff()[1], phone(board, 3));
    EXPECT_EQ(rig.file.load(), rig.offs->switchingOff());
    EXPECT_TRUE(rig.service.requests().empty());
    EXPECT_TRUE(rig.waits.empty());
}

// Entries saved by an earlier run are worked off by the first pass; one that
// fails does not stop the other, and stays for the next pass.
TEST(SwitchOffs, TheListIsWorkedOffAfterARestart) {
    Rig rig;
    const QUuid failing = QUuid::createUuid(), fine = QUuid::createUuid(), board = QUuid::createUuid();
    rig.file.save({client(failing, board), phone(fine)});
    rig.service.script("DELETE", "/api/links/" + upperId(failing), Scripted{500, "", {}});
    rig.service.putShootDayState(upperId(fine), "digest");
    rig.start(rig.file.load());
    rig.pass();
    EXPECT_EQ(rig.calls(), (std::vector<std::string>{"DELETE /api/links/" + upperId(failing),
                                                      "DELETE /api/shootdays/" + upperId(fine)}));
    EXPECT_EQ(rig.offs->switchingOff(), std::vector{client(failing, board)});
    EXPECT_EQ(rig.file.load(), std::vector{client(failing, board)});
    EXPECT_EQ(rig.waits, std::vector<double>{30});
}

// A model that is not the live one retries only when something is queued; a
// failing save is shown and the entry is still tried.
TEST(SwitchOffs, NoTimerOffTheLiveModelAndAFailedSaveIsShown) {
    Rig rig;
    rig.file.failing = true;
    const QUuid link = QUuid::createUuid(), board = QUuid::createUuid();
    rig.service.script("DELETE", "/api/links/" + upperId(link), Scripted{503, "", {}});
    rig.start({}, false);
    rig.offs->queueSwitchOff(client(link, board));
    ASSERT_TRUE(waitUntil([&] { return rig.service.requests().size() == 1; }));
    rig.pass();
    EXPECT_TRUE(rig.waits.empty());
    EXPECT_EQ(rig.offs->switchingOff().size(), 1u);
    ASSERT_FALSE(rig.problems.empty());
    EXPECT_EQ(rig.problems.front(), QStringLiteral("Couldn't save: The disk is full."));
}

// Wired to the store: the list its file holds is worked off, and the file is
// rewritten by the store; a save the store refuses is shown.
TEST(SwitchOffs, TheStoresFileIsReadAndRewritten) {
    Rig rig;
    const QUuid done = QUuid::createUuid(), down = QUuid::createUuid(), board = QUuid::createUuid();
    rig.file.store->saveSwitchOffs({client(done, board), client(down, board)});
    rig.service.putLinkState(upperId(done), "digest");
    rig.service.script("DELETE", "/api/links/" + upperId(down), Scripted{503, "", {}});
    rig.startFromStore();
    EXPECT_EQ(rig.offs->switchingOff().size(), 2u);
    rig.pass();
    EXPECT_EQ(rig.file.store->loadSwitchOffs(), std::vector{client(down, board)});

    // A folder where the file should be: the store cannot replace it.
    QDir(rig.file.store->root()).rename(QStringLiteral("switching-off.json"), QStringLiteral("moved.json"));
    ASSERT_TRUE(QDir(rig.file.store->root()).mkpath(QStringLiteral("switching-off.json/in-the-way")));
    rig.offs->queueSwitchOff(client(QUuid::createUuid(), board));
    ASSERT_FALSE(rig.problems.empty());
    EXPECT_TRUE(rig.problems.front().startsWith(QStringLiteral("Couldn't save: "))) << rig.problems.front().toStdString();
    EXPECT_EQ(rig.offs->switchingOff().size(), 2u);
}
