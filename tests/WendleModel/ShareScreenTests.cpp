// What the share panel and the "Shared with clients" screen ask of the
// sharing, against the loopback stand-in of the share service: putting a
// board online with its failure kept, the page's freshness, the links'
// activity read back four calls at a time, and the service's address kept in
// the settings.
#include "ShareSendFixture.h"

#include "Support/ImmutableFlag.h"
#include "Support/TestVolumes.h"
#include "WendleSync/WendleSync.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>
#include <QSettings>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

using namespace wendle;
using namespace WendleHarness;

namespace {

std::string screenIdText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper().toStdString(); }

TEST_F(ShareSendTest, PuttingABoardOnlineMakesItsLinkAndSaysItIsStartingUntilThePageIsUp) {
    BoardSharing& sharing = model->sharing();
    const std::string page = "/api/boards/" + screenIdText(id(2));
    standIn->hold("PUT", page);
    const Tasks::Task put = sharing.putOnline(id(2), {});
    ASSERT_TRUE(shown(2).share && shown(2).share->isOn());
    const QUuid link = shown(2).share->link->id;
    EXPECT_TRUE(sharing.isStarting(id(2)));
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    EXPECT_TRUE(sharing.isStarting(id(2)));
    EXPECT_FALSE(shown(2).share->published.has_value());
    standIn->release();
    EXPECT_EQ(finish(put), std::nullopt);
    EXPECT_FALSE(sharing.isStarting(id(2)));
    EXPECT_TRUE(shown(2).share->published.has_value());
    EXPECT_EQ(sent("PUT", page).size(), 1u);
    EXPECT_EQ(sent("PUT", "/api/links/" + screenIdText(link)).size(), 1u);
    EXPECT_TRUE(sharing.shareProblems().empty());
    // Put online again, the link stays the same.
    EXPECT_EQ(finish(sharing.putOnline(id(2), {})), std::nullopt);
    EXPECT_EQ(shown(2).share->link->id, link);
}

TEST_F(ShareSendTest, AFailedPutKeepsItsProblemForThePanelUntilTheNextTry) {
    BoardSharing& sharing = model->sharing();
    const std::string page = "/api/boards/" + screenIdText(id(1));
    standIn->script("PUT", page, shareStandIn::replyWith(429, "{}"), 1);
    const std::optional<ShareServer::Problem> problem = finish(sharing.putOnline(id(1), {}));
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(waitFor([&] { return !sharing.isStarting(id(1)); }));
    const QString key = BoardSharing::clientKey(id(1));
    ASSERT_EQ(sharing.shareProblems().count(key), 1u);
    EXPECT_EQ(sharing.shareProblems().at(key), ShareServer::Problem(ShareServer::Problem::Kind::busy).message());
    EXPECT_FALSE(shown().share->published.has_value());

    const Tasks::Task again = sharing.putOnline(id(1), {});
    EXPECT_EQ(sharing.shareProblems().count(key), 0u);
    EXPECT_EQ(finish(again), std::nullopt);
    EXPECT_TRUE(sharing.shareProblems().empty());
    EXPECT_TRUE(shown().share->published.has_value());
}

// A link switched off and on again is a new one the service has never had:
// while no send of it has gone, the board does not read as online, so the
// panel keeps the failure and its "Try again" instead of an address that
// cannot open.
TEST_F(ShareSendTest, ALinkSwitchedOnAgainIsNotOnlineUntilASendOfItHasGone) {
    BoardSharing& sharing = model->sharing();
    ASSERT_EQ(finish(sharing.putOnline(id(1), {})), std::nullopt);
    sharing.shareLinkOff(id(1));
    standIn->script("PUT", "/api/boards/" + screenIdText(id(1)), shareStandIn::replyWith(429, "{}"), 1);
    ASSERT_TRUE(finish(sharing.putOnline(id(1), {})).has_value());
    EXPECT_TRUE(waitFor([&] { return !sharing.isStarting(id(1)); }));
    const QUuid link = shown().share->link->id;
    EXPECT_NE(link, id(500));
    EXPECT_FALSE(standIn->linkTokenHash(screenIdText(link)).has_value());
    EXPECT_FALSE(shown().share->published.has_value());
    EXPECT_EQ(sharing.shareProblems().count(BoardSharing::clientKey(id(1))), 1u);

    EXPECT_EQ(finish(sharing.putOnline(id(1), {})), std::nullopt);
    EXPECT_TRUE(standIn->linkTokenHash(screenIdText(link)).has_value());
    EXPECT_TRUE(shown().share->published.has_value());

    // Nor when it was switched off and on while a send of the old one went.
    standIn->hold("PUT", "/api/links/");
    const Tasks::Task sending = sharing.shareNow(id(1), {}, false);
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    sharing.shareLinkOff(id(1));
    sharing.shareLinkOn(id(1));
    standIn->release();
    EXPECT_EQ(finish(sending), std::nullopt);
    EXPECT_NE(shown().share->link->id, link);
    EXPECT_FALSE(shown().share->published.has_value());
}

// The switch turned while the board's first upload still runs, as the panel
// turns it (off: the link off; on: the board put online), held in the media
// uploads or in the link's put, its turns each in a turn of the event loop of
// their own or all in one: what the user turned it to last is what the
// service ends with and what the board shows.
TEST_F(ShareSendTest, TheSwitchTurnedDuringTheFirstUploadEndsAsItWasTurnedLast) {
    BoardSharing& sharing = model->sharing();
    int n = 0;
    for (const char* holdAt : {"/api/media/", "/api/links/"})
        for (const bool turnEach : {true, false})
            for (const SwitchTurns& c : turnsDuringAnUpload()) {
                SCOPED_TRACE(c.name);
                SCOPED_TRACE(holdAt);
                SCOPED_TRACE(turnEach ? "a turn each" : "one turn");
                // A picture the service has not had, so the upload has one to hold.
                const QString photo = storedPicture(400, 300, qRgb(20 + 37 * n++, 90, 200));
                model->update(id(1), [&](Board& b) {
                    b.share.reset();
                    FreeCard picture(id(11), FreeKind::image, 100, 100, 200);
                    picture.media = MediaItem(id(21), photo, 4.0 / 3, std::nullopt, false);
                    b.free = {picture};
                });
                standIn->hold("PUT", holdAt);
                std::vector<Tasks::Task> puts{sharing.putOnline(id(1), {})};
                std::set<QUuid> links{shown().share->link->id};
                ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
                for (const bool on : c.turns) {
                    if (on) puts.push_back(sharing.putOnline(id(1), {}));
                    else sharing.shareLinkOff(id(1));
                    links.insert(shown().share->link->id);
                    if (turnEach) loopGoneRound(model.get());
                }
                standIn->release();
                for (const Tasks::Task& put : puts) EXPECT_EQ(finish(put), std::nullopt);
                ASSERT_TRUE(waitFor([&] { return sharing.switchOffs().switchingOff().empty(); }));
                const bool on = c.turns.back();
                EXPECT_EQ(shown().share->isOn(), on);
                EXPECT_EQ(shown().share->published.has_value(), on);
                EXPECT_FALSE(sharing.isStarting(id(1)));
                EXPECT_TRUE(sharing.sending().empty());
                for (const QUuid& link : links)
                    EXPECT_EQ(standIn->linkTokenHash(screenIdText(link)).has_value(),
                              on && link == shown().share->link->id);
            }
}

TEST_F(ShareSendTest, WhileSharingIsOffPuttingOnlineMakesNoLink) {
    online = false;
    const std::optional<ShareServer::Problem> problem = finish(model->sharing().putOnline(id(2), {}));
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind(), ShareServer::Problem::Kind::switchedOff);
    EXPECT_FALSE(shown(2).share.has_value());
    EXPECT_FALSE(model->sharing().isStarting(id(2)));
    EXPECT_TRUE(standIn->requests().empty());
}

TEST_F(ShareSendTest, APublishedPageNeedsAnUpdateOnlyOnceTheBoardChanged) {
    BoardSharing& sharing = model->sharing();
    EXPECT_FALSE(sharing.shareNeedsUpdate(id(1), {}));  // never published
    ASSERT_EQ(finish(sharing.putOnline(id(1), {})), std::nullopt);
    EXPECT_FALSE(sharing.shareNeedsUpdate(id(1), {}));
    model->update(id(1), [](Board& b) { b.title = QStringLiteral("Harbour, second day"); });
    EXPECT_TRUE(sharing.shareNeedsUpdate(id(1), {}));
    sharing.shareLinkOff(id(1));
    EXPECT_FALSE(sharing.shareNeedsUpdate(id(1), {}));
}

TEST_F(ShareSendTest, ActivityIsReadBackIntoTheBoardsLinkAndAFailedReadKeepsWhatWasThere) {
    const std::string path = "/api/boards/" + screenIdText(id(1)) + "/activity";
    const std::string other = screenIdText(id(501));
    const std::string mine = screenIdText(id(500));
    const std::string body =
        R"({"links":[{"id":")" + other + R"(","opens":["2026-03-01T10:00:00Z"],"replies":[]},)"
        R"({"id":")" + mine + R"(","opens":["2026-03-02T09:00:00Z","2026-03-02T09:30:00Z","2026-03-03T18:00:00Z"],)"
        R"("openings":[{"at":"2026-03-02T09:00:00Z","device":"phone"},{"at":"2026-03-02T09:30:00Z","device":"fridge"},)"
        R"({"at":"2026-03-03T18:00:00Z"}],)"
        R"("replies":[{"kind":"changes","name":"<b>Boss</b>","note":"Warmer light","at":"2026-03-03T18:05:00Z"}]}]})";
    standIn->script("GET", path, shareStandIn::replyWith(200, body), 1);
    ASSERT_EQ(finish(model->sharing().refreshShareActivity({id(1), id(2)})), std::nullopt);
    const ShareLink& link = *shown().share->link;
    EXPECT_EQ(link.opens.size(), 3u);
    ASSERT_TRUE(link.openings.has_value());
    ASSERT_EQ(link.openings->size(), 3u);
    EXPECT_EQ((*link.openings)[1].device, QStringLiteral("fridge"));
    ASSERT_EQ(link.replies.size(), 1u);
    EXPECT_EQ(link.replies[0].name, QStringLiteral("<b>Boss</b>"));
    EXPECT_EQ(link.replies[0].kind, ShareReply::Kind::changes);
    // Board 2 has no link: it was not asked about.
    EXPECT_EQ(sent("GET", "/api/boards/" + screenIdText(id(2))).size(), 0u);

    // A later answer without openings keeps the openings; a failed one keeps everything.
    standIn->script("GET", path,
                    shareStandIn::replyWith(200, R"({"links":[{"id":")" + mine + R"(","opens":[],"replies":[]}]})"), 1);
    ASSERT_EQ(finish(model->sharing().refreshShareActivity({id(1)})), std::nullopt);
    EXPECT_TRUE(shown().share->link->opens.empty());
    EXPECT_EQ(shown().share->link->openings->size(), 3u);
    standIn->script("GET", path, shareStandIn::replyWith(500, "{}"), 1);
    ASSERT_EQ(finish(model->sharing().refreshShareActivity({id(1)})), std::nullopt);
    EXPECT_EQ(shown().share->link->openings->size(), 3u);
}

// A service that sends too much fills no board: of each list only the newest
// kKeptActivity are kept, oldest first, and an answer past the size any
// link's activity comes to is not read at all.
TEST_F(ShareSendTest, ActivityKeepsOnlyTheNewestAndAnAnswerTooBigIsNotRead) {
    const std::string path = "/api/boards/" + screenIdText(id(1)) + "/activity";
    const std::size_t kept = BoardSharing::kKeptActivity;
    const std::size_t many = kept + 500;
    const qint64 start = 1'772'000'000;
    const auto at = [&](std::size_t i) { return start + qint64(i) * 60; };
    const auto text = [](qint64 unix) {
        return QDateTime::fromSecsSinceEpoch(unix, Qt::UTC).toString(Qt::ISODate).toStdString();
    };
    // Newest first, as a service may send them.
    std::string opens, openings, replies;
    for (std::size_t i = many; i-- > 0;) {
        const std::string when = "\"" + text(at(i)) + "\"";
        const std::string comma = i + 1 < many ? "," : "";
        opens += comma + when;
        openings += comma + R"({"device":"phone","at":)" + when + "}";
        replies += comma + R"({"kind":"comment","name":"Ana","note":"More","at":)" + when + "}";
    }
    const std::string link = R"({"links":[{"id":")" + screenIdText(id(500)) + R"(","opens":[)" + opens +
                             R"(],"openings":[)" + openings + R"(],"replies":[)" + replies + "]}]}";
    standIn->script("GET", path, shareStandIn::replyWith(200, link), 1);
    ASSERT_EQ(finish(model->sharing().refreshShareActivity({id(1)})), std::nullopt);
    const ShareLink& read = *shown().share->link;
    const Date oldestKept = Date::fromUnix(double(at(many - kept)));
    const Date newest = Date::fromUnix(double(at(many - 1)));
    ASSERT_EQ(read.opens.size(), kept);
    EXPECT_EQ(read.opens.front(), oldestKept);
    EXPECT_EQ(read.opens.back(), newest);
    ASSERT_TRUE(read.openings.has_value());
    ASSERT_EQ(read.openings->size(), kept);
    EXPECT_EQ(read.openings->front().at, oldestKept);
    EXPECT_EQ(read.openings->back().at, newest);
    ASSERT_EQ(read.replies.size(), kept);
    EXPECT_EQ(read.replies.front().at, oldestKept);
    EXPECT_EQ(read.replies.back().at, newest);

    // 250,000 opens: an answer that big is refused, and the link keeps what it had.
    std::string flood = "\"" + text(start) + "\"";
    for (int i = 1; i < 250'000; ++i) flood += ",\"" + text(start) + "\"";
    standIn->script("GET", path,
                    shareStandIn::replyWith(200, R"({"links":[{"id":")" + screenIdText(id(500)) + R"(","opens":[)" +
                                                     flood + R"(],"replies":[]}]})"),
                    1);
    ASSERT_EQ(finish(model->sharing().refreshShareActivity({id(1)})), std::nullopt);
    EXPECT_EQ(sent("GET", path).size(), 2u);
    EXPECT_EQ(shown().share->link->opens.size(), kept);
    EXPECT_EQ(shown().share->link->opens.front(), oldestKept);
    EXPECT_EQ(shown().share->link->replies.size(), kept);
}

TEST_F(ShareSendTest, ActivityIsAskedAtMostFourBoardsAtATime) {
    std::vector<Board> many;
    std::vector<QUuid> ids;
    for (int n = 1; n <= 7; ++n) {
        Board b = board(n);
        b.share = ShareState(ShareOptions());
        b.share->link = ShareLink(id(600 + n), ShareToken::make(), Date::fromReference(700'000'000));
        many.push_back(b);
        ids.push_back(id(n));
    }
    model.reset();
    storeBoards(many);
    store = openStore();
    WendleModel::Setup s = setup();
    s.shareServer = [this] { return server(); };
    model = std::make_unique<WendleModel>(store, std::move(s));

    standIn->hold("GET", "/api/boards/");
    const Tasks::Task refreshed = model->sharing().refreshShareActivity(ids);
    ASSERT_TRUE(waitFor([&] { return standIn->held() == BoardSharing::kActivityCalls; }));
    EXPECT_FALSE(refreshed.isFinished());
    standIn->release();
    EXPECT_EQ(finish(refreshed), std::nullopt);
    EXPECT_EQ(standIn->mostHeld(), BoardSharing::kActivityCalls);
    EXPECT_EQ(sent("GET", "/api/boards/").size(), 7u);
}

TEST_F(ShareSendTest, TheServiceAddressIsKeptOnlyWhenItIsAnHttpsHostAlone) {
    const QString file = dir.path() + QStringLiteral("/share.ini");
    BoardSharing& sharing = model->sharing();
    sharing.setSettingsFile(file);
    struct Case {
        const char* typed;
        bool taken;
        const char* kept;  // what the settings hold after it
    };
    const Case cases[] = {
        {"https://share.example.com", true, "https://share.example.com"},
        {"http://share.example.com", false, "https://share.example.com"},
        {"https://share.example.com:8443", false, "https://share.example.com"},
        {"https://share.example.com/boards", false, "https://share.example.com"},
        {"https://ann@share.example.com", false, "https://share.example.com"},
        {"  https://other.example.org/  ", true, "https://other.example.org"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(sharing.setServerAddress(QString::fromUtf8(c.typed)), c.taken);
        ASSERT_TRUE(waitFor([&] { return !sharing.keepingServer(); }));
        EXPECT_FALSE(sharing.serverNotKept());
        EXPECT_EQ(sharing.serverAddress(), QString::fromUtf8(c.kept));
        const QSettings settings(file, QSettings::IniFormat);
        EXPECT_EQ(WendleSync::shareServer(settings).online(), *c.kept != '\0');
    }
}

// A link switched off while sharing was off is kept to be switched off; once
// an address is kept it goes to the service at once, not only at the next
// launch.
TEST_F(ShareSendTest, ALinkSwitchedOffWhileSharingWasOffGoesOnceAnAddressIsKept) {
    const QString file = dir.path() + QStringLiteral("/share.ini");
    BoardSharing& sharing = model->sharing();
    sharing.setSettingsFile(file);
    online = false;
    sharing.shareLinkOff(id(1));
    // The pass the switch-off starts finds sharing off.
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(waitFor([&] { return turned; }));
    EXPECT_EQ(sharing.switchOffs().switchingOff().size(), 1u);
    EXPECT_TRUE(standIn->requests().empty());

    online = true;
    ASSERT_TRUE(sharing.setServerAddress(QStringLiteral("https://share.example.com")));
    EXPECT_TRUE(waitFor([&] { return sharing.switchOffs().switchingOff().empty(); }));
    EXPECT_EQ(sent("DELETE", "/api/links/" + screenIdText(id(500))).size(), 1u);
}

// The list of links being switched off is written off the GUI thread: while
// the store's folder is held by another (a sweep, a slow disk) switching a
// link off returns at once, and the list reaches its file once the folder is
// free.
TEST_F(ShareSendTest, TheSwitchOffsAreWrittenOffTheGuiThread) {
    const int folder = ::open(QFile::encodeName(store->root()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    // Let go of once switching off has returned (the fail-safe: 30 s, so that
    // a write on this thread ends too): it must return while the folder is held.
    std::promise<void> returned;
    std::atomic<bool> backWhileHeld{false};
    std::thread letGo([&, back = returned.get_future()] {
        backWhileHeld = back.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        ::flock(folder, LOCK_UN);
    });
    model->sharing().switchOffs().queueSwitchOff(
        PendingSwitchOff(PendingSwitchOff::Kind::clientLink, id(77), id(1), Date::fromReference(700'000'000)));
    returned.set_value();
    letGo.join();
    ::close(folder);
    EXPECT_TRUE(backWhileHeld) << "the GUI thread waited for the store's folder";
    WendleModel::waitForSaveQueue();
    ASSERT_EQ(store->loadSwitchOffs().size(), 1u);
    EXPECT_EQ(store->loadSwitchOffs().front().id, id(77));
}

// A switch-off queued just before quitting is on disk when quitting ends,
// though its write was still held up by the store's folder when quitting
// began to wait for the save queue: the folder is let go of only then.
TEST_F(ShareSendTest, ASwitchOffQueuedJustBeforeQuittingIsOnDiskWhenQuittingEnds) {
    const int folder = ::open(QFile::encodeName(store->root()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    model->sharing().switchOffs().queueSwitchOff(
        PendingSwitchOff(PendingSwitchOff::Kind::clientLink, id(78), id(1), Date::fromReference(700'000'000)));
    std::optional<bool> heldWhenQuittingWaited;
    model->setSaveWait([&] {
        if (heldWhenQuittingWaited) return;
        heldWhenQuittingWaited = store->loadSwitchOffs().empty();
        ::flock(folder, LOCK_UN);
    });
    struct LetGo {  // also when quitting never waited, so that the write ends
        WendleModel& model;
        int folder;
        ~LetGo() {
            model.setSaveWait({});
            ::flock(folder, LOCK_UN);
            ::close(folder);
        }
    } letGo{*model, folder};
    model->appWillTerminate();
    const std::vector<PendingSwitchOff> onDisk = store->loadSwitchOffs();
    ASSERT_TRUE(heldWhenQuittingWaited.has_value()) << "quitting never waited for the save queue";
    EXPECT_TRUE(*heldWhenQuittingWaited) << "the write had ended before quitting waited for it";
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(onDisk.front().id, id(78));
}

// A list of switch-offs the store could not write is said, as any failed save.
TEST_F(ShareSendTest, ASwitchOffListThatCouldNotBeWrittenIsSaid) {
    ASSERT_TRUE(ImmutableFlag::set(store->root(), true));
    struct Unlock {
        QString path;
        ~Unlock() { ImmutableFlag::set(path, false); }
    } unlock{store->root()};
    model->sharing().switchOffs().queueSwitchOff(
        PendingSwitchOff(PendingSwitchOff::Kind::clientLink, id(79), id(1), Date::fromReference(700'000'000)));
    ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
    EXPECT_TRUE(model->problem()->startsWith(QStringLiteral("Couldn't save: "))) << model->problem()->toStdString();
}

// A list of switch-offs that could not be read (here a link in its place,
// which the store does not follow) is said at start, since the links waiting
// in it stay open on the service; it is not written over by the next
// switch-off: the failed save is said with its reason, and the link is still
// switched off this run.
TEST_F(ShareSendTest, ASwitchOffListThatCouldNotBeReadIsNotWrittenOver) {
    const QString theirs = storeWithALinkFor("switching-off.json", "the links still to be switched off");
    WendleModel::Setup s = setup();
    s.shareServer = [this] { return server(); };
    model = std::make_unique<WendleModel>(store, std::move(s));
    online = false;
    const std::optional<QString> atStart("Links you switched off couldn't be read, so some may still be open on the "
                                         "share service. Their file is kept as it is, and Veskar Wendle writes "
                                         "nothing over it until it can be read again.");
    EXPECT_EQ(model->problem(), atStart);

    model->sharing().switchOffs().queueSwitchOff(
        PendingSwitchOff(PendingSwitchOff::Kind::clientLink, id(80), id(1), Date::fromReference(700'000'000)));
    ASSERT_TRUE(waitFor([&] { return model->problem() != atStart; }));
    EXPECT_EQ(model->problem(), std::optional<QString>("Couldn't save: the file of the links you switched off "
                                                       "couldn't be read, so it isn't written over."));
    EXPECT_EQ(model->sharing().switchOffs().switchingOff().size(), 1u);
    EXPECT_EQ(QFileInfo(folder() + "/switching-off.json").symLinkTarget(), theirs);
}

// The address and the host of the links are written off the GUI thread:
// while another writer holds the settings file the GUI thread keeps turning
// and the address before is used; once the file took the new one it is used,
// and what went to the service before counts as not online.
TEST_F(ShareSendTest, TheServiceSettingsAreWrittenOffTheGuiThread) {
    const QString file = dir.path() + QStringLiteral("/share.ini");
    BoardSharing& sharing = model->sharing();
    sharing.setSettingsFile(file);
    changeShare([](ShareState& share) { share.published = Date::fromReference(700'000'100); });
    const auto turned = [] {
        bool turned = false;
        QTimer::singleShot(0, [&] { turned = true; });
        return waitFor([&] { return turned; });
    };
    EXPECT_EQ(sharing.serverAddress(), QString()) << "read once, as at start-up";
    QLockFile other(file + QStringLiteral(".lock"));
    ASSERT_TRUE(other.lock());
    ASSERT_TRUE(sharing.setServerAddress(QStringLiteral(" https://share.example.com/ ")));
    ASSERT_TRUE(turned());
    EXPECT_TRUE(sharing.keepingServer()) << "still waiting for the settings file";
    EXPECT_EQ(sharing.serverAddress(), QString());
    EXPECT_TRUE(shown().share->published);
    other.unlock();
    ASSERT_TRUE(waitFor([&] { return !sharing.keepingServer(); }));
    EXPECT_FALSE(sharing.serverNotKept());
    EXPECT_EQ(sharing.serverAddress(), QStringLiteral("https://share.example.com"));
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(WendleSync::kServerKey), QStringLiteral("https://share.example.com"));
    EXPECT_FALSE(shown().share->published) << "made on the service before";
    EXPECT_EQ(sharing.keptServerHost(), QStringLiteral("127.0.0.1"));

    // The model's own look at the host, with a host kept elsewhere.
    sharing.finishSettingWrites();
    ASSERT_TRUE(other.lock());
    sharing.keepServerHost(QStringLiteral("elsewhere.example"));
    changeShare([](ShareState& share) { share.published = Date::fromReference(700'000'200); });
    model->forgetSharesIfServerChanged();
    ASSERT_TRUE(turned());
    EXPECT_FALSE(shown().share->published);
    EXPECT_EQ(sharing.keptServerHost(), QStringLiteral("127.0.0.1"));
    other.unlock();
    sharing.finishSettingWrites();
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(ShareSetting::kHostKey), QStringLiteral("127.0.0.1"));
}

// The settings' volume turns read-only: a change that cannot be kept for the
// next launch is said not kept, removing the address too, and the one kept stays.
TEST_F(ShareSendTest, AnAddressTheSettingsFileCannotKeepIsNotKept) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    ASSERT_TRUE(volume.ok()) << volume.skipReason().toStdString();
    BoardSharing& sharing = model->sharing();
    const QString file = volume.mountPoint() + QStringLiteral("/share.ini");
    sharing.setSettingsFile(file);
    ASSERT_TRUE(sharing.setServerAddress(QStringLiteral("https://share.example.com")));
    ASSERT_TRUE(waitFor([&] { return !sharing.keepingServer(); }));
    // The address kept, the model keeps the links' host in the same file: a
    // volume with that write still open cannot turn read-only.
    sharing.finishSettingWrites();
    ASSERT_EQ(::mount(nullptr, volume.mountPoint().toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    int taken = 0;
    QObject::connect(&sharing, &BoardSharing::serverKept, [&] { ++taken; });
    for (const char* typed : {"https://other.example.org", ""}) {
        SCOPED_TRACE(typed);
        EXPECT_TRUE(sharing.setServerAddress(QString::fromUtf8(typed)));
        ASSERT_TRUE(waitFor([&] { return !sharing.keepingServer(); }));
        EXPECT_TRUE(sharing.serverNotKept());
        EXPECT_EQ(sharing.serverAddress(), QStringLiteral("https://share.example.com"));
    }
    EXPECT_EQ(taken, 0);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("https://share.example.com")) << "what the next launch reads";
}

}  // namespace
