#include "Harness.h"

#include "Support/FakeFileManager.h"
#include "Support/FakeNotifications.h"
#include "Support/LogCatcher.h"
#include "VeskarCore/Copy/Tidy.h"
#include "VeskarModel/Settings/Autostart.h"
#include "VeskarModel/DesktopNotifications.h"
#include "VeskarModel/FileManager.h"
#include "VeskarModel/ShellHooks.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <memory>

namespace {

class Hooks : public ModelFixture {
protected:
    void TearDown() override {
        FileManager::setOpener({});
        ModelFixture::TearDown();
    }
};

// The model's notifications have every call answered.
bool answeredAll(AppModel& m) {
    const auto* notifications = m.findChild<DesktopNotifications*>();
    return notifications && notifications->answeredAll();
}

QString uri(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

bool makeFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

// A notification server that holds its answer to the first post until the
// test opens `answer`; it opens when the server goes, so nothing waits on.
struct FirstAnswerHeld {
    FirstAnswerHeld() {
        server.onNotify = [this] {
            if (++asked == 1) answer.wait(60000);
        };
    }
    ~FirstAnswerHeld() {
        answer.open();
        server.stop();
    }
    FakeNotifications server{true};
    Latch answer;
    std::atomic<int> asked{0};
};

// With no program around the model, the hooks answer no, hold nothing optional,
// and the file manager, web pages and the Bin still go to the desktop.
TEST_F(Hooks, DefaultsWithNoShell) {
    AppModel& m = start();
    AppModel::Hooks& h = m.hooks();
    EXPECT_FALSE(h.loginAndUpdates.checkForUpdates);
    EXPECT_FALSE(h.loginAndUpdates.autoUpdates);
    EXPECT_FALSE(h.windows.sideBySide);
    EXPECT_FALSE(h.loginAndUpdates.openAtLogin());
    EXPECT_EQ(h.loginAndUpdates.appVersion, "?");
    std::optional<bool> granted, allowed = true;
    h.notifications.requestNotifications([&](bool g) { granted = g; });
    h.notifications.notificationsAllowed([&](std::optional<bool> a) { allowed = a; });
    EXPECT_EQ(granted, false);
    EXPECT_EQ(allowed, std::nullopt);
    ASSERT_TRUE(h.desktop.bin);

    // Web pages: only https with a host reaches the opener.
    std::vector<QUrl> opened;
    FileManager::setOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    for (const char* url : {"https://example.org/help", "http://example.org", "file:///etc/passwd", "https://",
                            "javascript:alert(1)"})
        h.desktop.openWebPage(QUrl(url));
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl("https://example.org/help")});
}

// Showing and selecting go to the desktop's file manager over the bus: a folder
// opens as a window, a file is revealed, a selection is shown as one.
TEST_F(Hooks, FileManagerCallsGoOverTheBus) {
    FakeFileManager fm;
    ASSERT_TRUE(fm.start());
    AppModel& m = start();
    const QString folder = space.path() + "/Shoot";
    const QString file = folder + "/A.MOV", other = folder + "/B.MOV";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(makeFile(file) && makeFile(other));

    m.hooks().desktop.openInFileManager(QUrl::fromLocalFile(folder));
    m.hooks().desktop.openInFileManager(QUrl::fromLocalFile(file));
    m.hooks().desktop.selectInFileManager({QUrl::fromLocalFile(file), QUrl::fromLocalFile(other)});
    ASSERT_TRUE(runUntil([&] { return fm.calls().size() >= 3; }));
    fm.stop();

    const std::vector<FakeFileManager::Call> calls = fm.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "ShowFolders");
    EXPECT_EQ(calls[0].uris, QStringList{uri(folder)});
    EXPECT_EQ(calls[1].method, "ShowItems");
    EXPECT_EQ(calls[1].uris, QStringList{uri(file)});
    EXPECT_EQ(calls[2].method, "ShowItems");
    EXPECT_EQ(calls[2].uris, (QStringList{uri(file), uri(other)}));
}

// Showing in the file manager never holds the model's thread: the hook is back
// while the file manager is still in its call, so the call is answered (nothing
// opens a second time through the desktop's opener), and the calls keep their order.
TEST_F(Hooks, FileManagerCallsLeaveTheModelsThreadFree) {
    FakeFileManager fm;
    Latch answer;
    fm.onCall = [&](const FakeFileManager::Call& c) {
        if (c.method == "ShowFolders") answer.wait(60000);
    };
    ASSERT_TRUE(fm.start());
    const std::unique_ptr<Latch, void (*)(Latch*)> opened(&answer, [](Latch* l) { l->open(); });
    AppModel& m = start();
    std::atomic<int> reopened{0};
    FileManager::setOpener([&](const QUrl&) {
        ++reopened;
        return true;
    });
    const QString folder = space.path() + "/Shoot", file = folder + "/A.MOV";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(makeFile(file));

    m.hooks().desktop.openInFileManager(QUrl::fromLocalFile(folder));
    m.hooks().desktop.selectInFileManager({QUrl::fromLocalFile(file)});
    ASSERT_TRUE(runUntil([&] { return !fm.calls().empty(); }));
    EXPECT_FALSE(answer.isOpen());
    EXPECT_EQ(reopened.load(), 0);
    answer.open();
    ASSERT_TRUE(runUntil([&] { return fm.calls().size() >= 2; }));
    fm.stop();
    EXPECT_EQ(reopened.load(), 0);
    const std::vector<FakeFileManager::Call> calls = fm.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "ShowFolders");
    EXPECT_EQ(calls[1].method, "ShowItems");
}

// The Bin is the desktop's trash; a stand-in set before the hooks are made is theirs.
TEST_F(Hooks, BinMovesIntoTheTrash) {
    EnvironmentValue home("HOME", space.path());  // the file lies beside the home: the home trash serves
    const QString file = space.path() + "/DSC_0001.JPG";
    ASSERT_TRUE(makeFile(file));
    const ModelHooks hooks;
    EXPECT_EQ(hooks.desktop.bin(QUrl::fromLocalFile(file)), std::nullopt);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(space.dataHome() + "/Trash/files/DSC_0001.JPG"));

    EXPECT_TRUE(hooks.desktop.bin(QUrl::fromLocalFile(space.path() + "/missing")).has_value());
    EXPECT_TRUE(hooks.desktop.bin(QUrl("https://example.org/a.jpg")).has_value());

    QStringList asked;
    Tidy::setRealBin([&](const QUrl& url) -> std::optional<QString> {
        asked << url.fileName();
        return std::nullopt;
    });
    EXPECT_EQ(ModelHooks().desktop.bin(QUrl::fromLocalFile("/x/y.jpg")), std::nullopt);
    EXPECT_EQ(asked, QStringList{"y.jpg"});
}

// One notification per card: the next one for the card replaces it, withdrawing
// closes it, and a body is escaped for a server that reads markup, so a name can
// never become markup. While the popover shows, notifications are quiet and beep.
TEST_F(Hooks, NotificationsReplaceWithdrawAndEscape) {
    for (const bool markup : {true, false}) {
        SCOPED_TRACE(markup ? "server reads markup" : "plain server");
        FakeNotifications server(markup);
        ASSERT_TRUE(server.start());
        AppModel& m = start();
        int beeps = 0;
        ShellHooks::install(m, {"/usr/bin/veskar", [&] { ++beeps; }});
        AppModel::Hooks& h = m.hooks();

        std::optional<bool> granted;
        h.notifications.requestNotifications([&](bool g) { granted = g; });
        ASSERT_TRUE(runUntil([&] { return granted.has_value(); }));
        EXPECT_EQ(granted, true);

        const QString name = "<b>Ann & Bo</b> <a href='x'>";
        h.notifications.notify("Card copied", name, "CARD1");
        h.notifications.notify("Card copied", "again", "CARD1");
        m.popover().setShown(true);
        h.notifications.notify("Other", "second card", "CARD2");
        h.notifications.withdraw("CARD1");
        h.notifications.withdraw("NEVER");

        ASSERT_TRUE(runUntil([&] { return !server.closed().empty(); }));
        const std::vector<FakeNotifications::Shown> shown = server.shown();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0].body, markup ? "&lt;b&gt;Ann &amp; Bo&lt;/b&gt; &lt;a href='x'&gt;" : name);
        EXPECT_EQ(shown[0].replaces, 0u);
        EXPECT_EQ(shown[1].replaces, shown[0].id);
        EXPECT_EQ(shown[2].replaces, 0u);
        EXPECT_NE(shown[2].id, shown[0].id);
        EXPECT_EQ(shown[0].hints.value("urgency").toInt(), 1);
        EXPECT_EQ(shown[2].hints.value("urgency").toInt(), 0);
        EXPECT_TRUE(shown[2].hints.value("suppress-sound").toBool());
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(server.closed(), std::vector<uint>{shown[0].id});
        release();
        server.stop();
    }
}

// A click on a card's notification names that card, but only when the server
// that showed it sends it: the same signal from another bus client is ignored,
// as is a click on a notification that was withdrawn.
TEST_F(Hooks, NotificationClicksCountOnlyFromTheServer) {
    FakeNotifications server(true);
    ASSERT_TRUE(server.start());
    AppModel& m = start();
    QStringList clicks;
    ShellHooks::install(m, {"/usr/bin/veskar", {}, QDBusConnection::sessionBus(),
                            [&](const QString& card) { clicks << card; }});
    m.hooks().notifications.notify("Card checked", "Safe to format", "CARD1");
    m.hooks().notifications.notify("Card checked", "Not safe", "CARD2");
    m.hooks().notifications.notify("Card checked", "gone", "CARD3");
    m.hooks().notifications.withdraw("CARD3");
    ASSERT_TRUE(runUntil([&] { return !server.closed().empty(); }));
    const std::vector<FakeNotifications::Shown> shown = server.shown();
    ASSERT_EQ(shown.size(), 3u);

    FakeNotifications::clickFromElsewhere(shown[0].id);
    server.click(shown[2].id);
    server.click(shown[1].id);
    // The other two clicks reach the model before CARD2's, on the same bus connection.
    ASSERT_TRUE(runUntil([&] { return !clicks.isEmpty(); }));
    ASSERT_TRUE(drained());
    EXPECT_EQ(clicks, QStringList{"CARD2"});
    EXPECT_EQ(shown[0].hints.value("desktop-entry").toString(), "veskar");
    release();
    server.stop();
}

// Notifications whose next check of a server signal's sender, once `holding`,
// is answered only when the test calls `held`.
class OwnerCheckHeld : public DesktopNotifications {
public:
    bool holding = false;
    int answered = 0;  // checks the bus answered, the held one too
    std::function<void()> held;

protected:
    void askOwner(std::function<void(const QString& owner)> answer) override {
        DesktopNotifications::askOwner([this, answer = std::move(answer)](const QString& owner) {
            ++answered;
            if (holding && !held) {
                held = [answer, owner] { answer(owner); };
                return;
            }
            answer(owner);
        });
    }
};

// An offered notification put away on the server answers its key as
// dismissed; one whose action was chosen is closed by the server after the
// choice, and that close is no second answer. Shown again under its id, it is
// a fresh notification whose putting away counts. The closes reach the
// program in the server's order, whichever check of their sender the bus
// answers first.
TEST_F(Hooks, AChosenOfferClosedByTheServerIsNotDismissed) {
    FakeNotifications server(false);
    ASSERT_TRUE(server.start());
    OwnerCheckHeld notifications;
    QStringList chosen, dismissed;
    QObject::connect(&notifications, &DesktopNotifications::chosen, [&](const QString& key) { chosen << key; });
    QObject::connect(&notifications, &DesktopNotifications::dismissed, [&](const QString& key) { dismissed << key; });
    notifications.offer("New download", "song.wav", "A", "Sort");
    notifications.offer("New download", "take.wav", "B", "Sort");
    notifications.offer("New download", "clip.mov", "C", "Sort");
    ASSERT_TRUE(runUntil([&] { return notifications.answeredAll() && server.shown().size() == 3; }));
    std::vector<FakeNotifications::Shown> shown = server.shown();
    const uint a = shown[0].id, b = shown[1].id, c = shown[2].id;
    ASSERT_EQ(shown[0].actions.size(), 4);

    server.choose(a, shown[0].actions[2]);
    server.choose(c, shown[2].actions[2]);
    ASSERT_TRUE(runUntil([&] { return chosen.size() == 2; }));
    EXPECT_EQ(chosen, (QStringList{"A", "C"}));
    notifications.offer("New download", "clip.mov again", "C", "Sort");
    ASSERT_TRUE(runUntil([&] { return notifications.answeredAll() && server.shown().size() == 4; }));
    ASSERT_EQ(server.shown()[3].id, c) << "the replacement keeps its id";
    // C's check held open: A's and B's, answered, wait behind it.
    const int before = notifications.answered;
    notifications.holding = true;
    server.dismiss(c);
    server.dismiss(a);
    server.dismiss(b);
    ASSERT_TRUE(runUntil([&] { return notifications.answered == before + 3; }));
    ASSERT_TRUE(notifications.held);
    EXPECT_TRUE(dismissed.isEmpty()) << dismissed.join(u',').toStdString();
    notifications.held();
    ASSERT_TRUE(runUntil([&] { return dismissed.contains("B"); }));
    EXPECT_EQ(dismissed, (QStringList{"C", "B"}));
    server.stop();
}

// Closes the old server sent, still waiting behind a check held open when
// another server takes the service, are not the new server's: the ids they
// name are its notifications now.
TEST_F(Hooks, ClosesHeardFromAServerGoneAreNotTheNewServers) {
    auto before = std::make_unique<FakeNotifications>(false);
    ASSERT_TRUE(before->start());
    OwnerCheckHeld notifications;
    QStringList chosen, dismissed;
    QObject::connect(&notifications, &DesktopNotifications::chosen, [&](const QString& key) { chosen << key; });
    QObject::connect(&notifications, &DesktopNotifications::dismissed, [&](const QString& key) { dismissed << key; });
    notifications.offer("New download", "song.wav", "A", "Sort");
    notifications.offer("New download", "take.wav", "B", "Sort");
    ASSERT_TRUE(runUntil([&] { return notifications.answeredAll() && before->shown().size() == 2; }));
    const uint a = before->shown()[0].id, b = before->shown()[1].id;
    // A's check held open: B's, answered as from the owner, waits behind it.
    const int answered = notifications.answered;
    notifications.holding = true;
    before->dismiss(a);
    before->dismiss(b);
    ASSERT_TRUE(runUntil([&] { return notifications.answered == answered + 2; }));
    ASSERT_TRUE(notifications.held);
    before.reset();

    FakeNotifications again(false);
    ASSERT_TRUE(again.start());
    notifications.offer("New download", "clip.mov", "C", "Sort");
    notifications.offer("New download", "reel.mov", "D", "Sort");
    ASSERT_TRUE(runUntil([&] { return notifications.answeredAll() && again.shown().size() == 2; }));
    ASSERT_EQ(again.shown()[0].id, a) << "the server counts from the beginning again";
    ASSERT_EQ(again.shown()[1].id, b);
    notifications.held();
    again.dismiss(b);
    ASSERT_TRUE(runUntil([&] { return !dismissed.isEmpty(); }));
    ASSERT_TRUE(drained());
    EXPECT_EQ(dismissed, QStringList{"D"});
    EXPECT_TRUE(chosen.isEmpty());
    again.stop();
}

// A notification server that starts again counts its notifications from the
// beginning. The id a card's notification had before is another card's now: a
// click on that one names that card, and the first card's next notification
// is a new one rather than a replacement of the other card's.
TEST_F(Hooks, NotificationsAfterTheServerStartedAgainKeepTheirCards) {
    auto before = std::make_unique<FakeNotifications>(true);
    ASSERT_TRUE(before->start());
    AppModel& m = start();
    QStringList clicks;
    ShellHooks::install(m, {"/usr/bin/veskar", {}, QDBusConnection::sessionBus(),
                            [&](const QString& card) { clicks << card; }});
    m.hooks().notifications.notify("Card checked", "Not safe to format", "CARD-A");
    ASSERT_TRUE(runUntil([&] { return answeredAll(m); }));
    ASSERT_EQ(before->shown().size(), 1u);
    const uint first = before->shown()[0].id;
    before.reset();

    FakeNotifications again(true);
    ASSERT_TRUE(again.start());
    m.hooks().notifications.notify("Card checked", "Safe to format", "CARD-B");
    m.hooks().notifications.notify("Card checked", "Still not safe to format", "CARD-A");
    ASSERT_TRUE(runUntil([&] { return answeredAll(m); }));
    const std::vector<FakeNotifications::Shown> shown = again.shown();
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(shown[0].id, first) << "the server counts from the beginning again";
    EXPECT_EQ(shown[1].replaces, 0u) << "card A's notification replaced card B's";
    EXPECT_NE(shown[1].id, shown[0].id);

    again.click(shown[0].id);
    ASSERT_TRUE(runUntil([&] { return !clicks.isEmpty(); }));
    ASSERT_TRUE(drained());
    EXPECT_EQ(clicks, QStringList{"CARD-B"});
    m.hooks().notifications.withdraw("CARD-A");
    ASSERT_TRUE(runUntil([&] { return !again.closed().empty(); }));
    EXPECT_EQ(again.closed(), std::vector<uint>{shown[1].id});
    release();
    again.stop();
}

// A card withdrawn while a post to a server that started again waits for its
// answer: the server counts from the beginning, so the id the card's old
// notification had may come back as another card's, and closing the card must
// not close that one.
TEST_F(Hooks, AWithdrawnCardDoesNotCloseAnotherCardsNotificationUnderItsOldId) {
    auto before = std::make_unique<FakeNotifications>(true);
    ASSERT_TRUE(before->start());
    AppModel& m = start();
    ShellHooks::install(m, {"/usr/bin/veskar", {}});
    m.hooks().notifications.notify("Card checked", "Not safe to format", "CARD-A");
    ASSERT_TRUE(runUntil([&] { return answeredAll(m); }));
    ASSERT_EQ(before->shown().size(), 1u);
    const uint first = before->shown()[0].id;
    before.reset();

    FirstAnswerHeld held;
    FakeNotifications& again = held.server;
    ASSERT_TRUE(again.start());
    m.hooks().notifications.notify("Card checked", "Safe to format", "CARD-B");
    ASSERT_TRUE(runUntil([&] { return held.asked.load() == 1; }));
    m.hooks().notifications.withdraw("CARD-A");
    held.answer.open();
    ASSERT_TRUE(runUntil([&] { return answeredAll(m); }));
    const std::vector<FakeNotifications::Shown> shown = again.shown();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].id, first) << "the server counts from the beginning again";
    EXPECT_TRUE(again.closed().empty()) << "card B's notification was closed for card A";
    m.hooks().notifications.withdraw("CARD-B");
    ASSERT_TRUE(runUntil([&] { return !again.closed().empty(); }));
    EXPECT_EQ(again.closed(), std::vector<uint>{first});
    release();
    again.stop();
}

// A card's notification posted again while another post waits for its
// answer, then withdrawn: the old id was forgotten at the withdrawal, so the
// post went out as a second notification. Both are the card's, and both close.
TEST_F(Hooks, AWithdrawnCardClosesTheNotificationPostedAheadOfIt) {
    FirstAnswerHeld held;
    held.server.onNotify = [&] {
        if (++held.asked == 2) held.answer.wait(60000);  // the second post: B's
    };
    ASSERT_TRUE(held.server.start());
    DesktopNotifications notifications;
    notifications.notify("Card checked", "Not safe to format", "A");
    ASSERT_TRUE(runUntil([&] { return notifications.answeredAll() && held.server.shown().size() == 1; }));
    const uint first = held.server.shown()[0].id;
    notifications.notify("Card checked", "Safe to format", "B");
    ASSERT_TRUE(runUntil([&] { return held.asked.load() == 2; }));
    notifications.notify("Card checked", "Safe to format", "A");
    notifications.withdraw("A");
    held.answer.open();
    ASSERT_TRUE(runUntil([&] { return notifications.answeredAll() && held.server.shown().size() == 3; }));
    std::vector<uint> closed = held.server.closed();
    std::sort(closed.begin(), closed.end());
    std::vector<uint> expected{first, held.server.shown()[2].id};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(closed, expected) << "one of card A's notifications stays on screen";
}

// A post the server that went answers late, once another took the service's
// name, names nothing of the new server's: the card's next post is a new
// notification there, and withdrawing the card closes nothing there.
TEST_F(Hooks, AnAnswerOfANotificationServerThatWentIsDropped) {
    for (const bool postAgain : {true, false}) {
        SCOPED_TRACE(postAgain ? "posted again" : "withdrawn");
        FirstAnswerHeld held;
        ASSERT_TRUE(held.server.start());
        DesktopNotifications notifications;
        notifications.notify("Card checked", "Not safe to format", "CARD-A");
        ASSERT_TRUE(runUntil([&] { return held.asked.load() == 1; }));

        // The news of the new owner is taken before the old server's answer.
        QString owner;
        QDBusServiceWatcher watcher(DesktopNotifications::service, QDBusConnection::sessionBus(),
                                    QDBusServiceWatcher::WatchForOwnerChange);
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceOwnerChanged,
                         [&](const QString&, const QString&, const QString& now) { owner = now; });
        held.server.giveUpName();
        FakeNotifications again(true, "fake-notifications-again");
        ASSERT_TRUE(again.start());
        ASSERT_TRUE(runUntil([&] { return !owner.isEmpty(); }));
        held.answer.open();
        ASSERT_TRUE(runUntil([&] { return notifications.answeredAll() && held.server.shown().size() == 1; }));

        if (postAgain) {
            notifications.notify("Card checked", "Still not safe to format", "CARD-A");
            ASSERT_TRUE(runUntil([&] { return notifications.answeredAll() && again.shown().size() == 1; }));
            EXPECT_EQ(again.shown()[0].replaces, 0u) << "the new server was asked to replace the old one's notification";
        } else {
            notifications.withdraw("CARD-A");
            ASSERT_TRUE(runUntil([&] { return notifications.answeredAll(); }));
            EXPECT_TRUE(again.closed().empty()) << "the old server's id was closed on the new one";
        }
        again.stop();
    }
}

// A notification server that went and started again knows none of the ids
// given before: another program's notification may hold one now, and neither
// withdrawing a card nor its next notification may close or replace it.
TEST_F(Hooks, IdsFromANotificationServerThatWentAreForgotten) {
    auto before = std::make_unique<FakeNotifications>(true);
    ASSERT_TRUE(before->start());
    DesktopNotifications notifications;
    notifications.notify("Card checked", "Not safe to format", "CARD-A");
    notifications.offer("New download", "song.wav", "MARK", "Sort");
    ASSERT_TRUE(runUntil([&] { return notifications.answeredAll() && before->shown().size() == 2; }));
    before.reset();

    FakeNotifications again(true);
    ASSERT_TRUE(again.start());
    // Another program's notifications take the ids from the beginning. Asked
    // on the model's own bus connection, their answers come after the news of
    // the service's new owner.
    int foreign = 0;
    for (int i = 0; i < 2; ++i) {
        QDBusMessage post = QDBusMessage::createMethodCall(DesktopNotifications::service, DesktopNotifications::path,
                                                           DesktopNotifications::service, "Notify");
        post << QString("Other") << 0u << QString() << QString("Other") << QString("theirs") << QStringList()
             << QVariantMap() << int32_t(-1);
        auto* answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(post), &notifications);
        QObject::connect(answer, &QDBusPendingCallWatcher::finished, [&](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            ++foreign;
        });
    }
    ASSERT_TRUE(runUntil([&] { return foreign == 2; }));
    notifications.withdraw("CARD-A");
    notifications.withdraw("MARK");
    notifications.notify("Card checked", "Still not safe to format", "CARD-A");
    ASSERT_TRUE(runUntil([&] { return notifications.answeredAll() && again.shown().size() == 3; }));
    EXPECT_TRUE(again.closed().empty()) << "another program's notification was closed";
    EXPECT_EQ(again.shown()[2].replaces, 0u) << "another program's notification was replaced";
    again.stop();
}

// A card's notification the user put away in the server's list is gone: the
// card's next notification is a new one rather than a replacement of the
// closed one, and withdrawing the card then closes only that new one.
TEST_F(Hooks, ACardsNotificationPutAwayIsNotReplacedLater) {
    FakeNotifications server(true);
    ASSERT_TRUE(server.start());
    AppModel& m = start();
    ShellHooks::install(m, {"/usr/bin/veskar", {}});
    auto* notifications = m.findChild<DesktopNotifications*>();
    ASSERT_NE(notifications, nullptr);
    m.hooks().notifications.notify("Card checked", "Not safe to format", "CARD1");
    notifications->offer("Sort downloads?", "marker", "MARK", "Sort");
    ASSERT_TRUE(runUntil([&] { return answeredAll(m) && server.shown().size() == 2; }));
    const uint first = server.shown()[0].id;
    // The closes are taken in the order the server sent them: once the
    // offered one is known gone, so is the card's.
    QStringList putAway;
    QObject probe;
    QObject::connect(notifications, &DesktopNotifications::dismissed, &probe, [&](const QString& key) { putAway << key; });
    server.dismiss(first);
    server.dismiss(server.shown()[1].id);
    ASSERT_TRUE(runUntil([&] { return !putAway.isEmpty(); }));
    EXPECT_EQ(putAway, QStringList{"MARK"}) << "a card's notification is no offered one";

    m.hooks().notifications.notify("Card checked", "Safe to format", "CARD1");
    m.hooks().notifications.withdraw("CARD1");
    ASSERT_TRUE(runUntil([&] { return answeredAll(m) && !server.closed().empty(); }));
    const std::vector<FakeNotifications::Shown> shown = server.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].replaces, 0u) << "the next notification replaced the one put away";
    EXPECT_NE(shown[2].id, first);
    EXPECT_EQ(server.closed(), std::vector<uint>{shown[2].id});
    release();
    server.stop();
}

// The server is asked without waiting: while it holds its answer the GUI
// thread keeps turning, and the calls asked for meanwhile go out after it in
// their order, the replacement naming the id the server gave, the closing too.
TEST_F(Hooks, NotificationsNeverHoldTheGuiThread) {
    FirstAnswerHeld held;
    FakeNotifications& server = held.server;
    Latch& answer = held.answer;
    ASSERT_TRUE(server.start());
    AppModel& m = start();
    ShellHooks::install(m, {"/usr/bin/veskar", {}});
    AppModel::Hooks& h = m.hooks();
    h.notifications.notify("Card copied", "first", "CARD1");
    h.notifications.notify("Card copied", "again", "CARD1");
    h.notifications.withdraw("CARD1");
    ASSERT_TRUE(runUntil([&] { return held.asked.load() == 1; }));
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(runUntil([&] { return turned; }));
    EXPECT_FALSE(answer.isOpen()) << "the first post is still waiting for its answer";
    answer.open();
    ASSERT_TRUE(runUntil([&] { return !server.closed().empty(); }));
    const std::vector<FakeNotifications::Shown> shown = server.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].body, "first");
    EXPECT_EQ(shown[1].replaces, shown[0].id);
    EXPECT_EQ(server.closed(), std::vector<uint>{shown[1].id});
    release();
    server.stop();
}

// A server slow to answer a post (one the bus is starting on that call, on a
// busy desktop) has still shown it: the card's next notification replaces
// that one rather than standing beside it, and withdrawing the card closes it.
// The post's answer is held until a call to the server with the limit of a
// plain bus call (2 s), asked after the post, has been given up on.
TEST_F(Hooks, ASlowlyAnsweredNotificationIsStillTheCards) {
    FirstAnswerHeld held;
    FakeNotifications& server = held.server;
    ASSERT_TRUE(server.start());
    AppModel& m = start();
    ShellHooks::install(m, {"/usr/bin/veskar", {}});
    AppModel::Hooks& h = m.hooks();
    h.notifications.notify("Card A", "1 file isn't on Work yet. Don't format.", "CARD1");
    h.notifications.notify("Card A", "Card A is all on Work · Safe to format", "CARD1");
    h.notifications.withdraw("CARD1");
    ASSERT_TRUE(runUntil([&] { return held.asked.load() == 1; }));
    const QDBusMessage plain =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities"));
    QDBusPendingCallWatcher given(QDBusConnection::sessionBus().asyncCall(plain, 2000));
    ASSERT_TRUE(runUntil([&] { return given.isFinished(); }));
    ASSERT_TRUE(given.isError()) << "the server answered while its first post was held";
    held.answer.open();
    ASSERT_TRUE(runUntil([&] { return answeredAll(m) && server.shown().size() == 2; }));
    const std::vector<FakeNotifications::Shown> shown = server.shown();
    EXPECT_EQ(shown[1].replaces, shown[0].id) << "two notifications of one card side by side";
    EXPECT_EQ(server.closed(), std::vector<uint>{shown[0].id});
    release();
    server.stop();
}

// The autostart entry starts the program found at an awkward path, and nothing
// else: quotes, "$", "`", "%", backslashes and line breaks are escaped.
TEST_F(Hooks, AutostartEntryQuotesAnAwkwardPath) {
    EnvironmentValue config("XDG_CONFIG_HOME", space.path() + "/config");
    const struct {
        QString program;
        QString exec;
    } cases[] = {
        {"/usr/bin/veskar", R"("/usr/bin/veskar" --login)"},
        {R"(/opt/My "Apps"/$HOME/100%/ve\skar)", R"("/opt/My \\"Apps\\"/\\$HOME/100%%/ve\\\\skar" --login)"},
        {"/tmp/a`rm -rf ~`\nExec=evil", R"("/tmp/a\\`rm -rf ~\\`\nExec=evil" --login)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        EXPECT_EQ(Autostart::execValue(c.program), c.exec);
        ASSERT_TRUE(Autostart::set(true, c.program));
        QFile f(space.path() + "/config/autostart/veskar.desktop");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.filter(QRegularExpression("^Exec=")), QStringList{"Exec=" + c.exec});
        EXPECT_TRUE(Autostart::isOn(c.program));
        EXPECT_FALSE(Autostart::isOn("/usr/bin/other"));
        ASSERT_TRUE(Autostart::set(false, c.program));
        EXPECT_FALSE(f.exists());
    }
}

// The entry counts as on while it starts this program and is neither hidden
// nor switched off, also once a desktop's settings for programs started at
// login have written it again in their own way.
TEST_F(Hooks, AutostartEntryIsReadAsTheDesktopReadsIt) {
    EnvironmentValue config("XDG_CONFIG_HOME", space.path() + "/config");
    const QString program = "/opt/My Apps/veskar";
    const QString exec = "Exec=" + Autostart::execValue(program) + "\n";
    const struct {
        const char* what;
        QString entry;
        bool on;
    } cases[] = {
        {"as written", Autostart::entry(program), true},
        {"written again by the desktop",
         "# edited\n[Desktop Entry]\nName=Veskar\nType=Application\nHidden=false\n" + exec +
             "X-GNOME-Autostart-enabled=true\nComment=\n",
         true},
        {"switched off", "[Desktop Entry]\nType=Application\n" + exec + "X-GNOME-Autostart-enabled=false\n", false},
        {"hidden", "[Desktop Entry]\nType=Application\n" + exec + "Hidden=true\n", false},
        {"another program", Autostart::entry("/usr/bin/other"), false},
        {"in another group", "[Desktop Entry]\nType=Application\n[Desktop Action x]\n" + exec, false},
    };
    ASSERT_TRUE(QDir().mkpath(Autostart::folder()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(Autostart::filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.entry.toUtf8()), c.entry.toUtf8().size());
        f.close();
        EXPECT_EQ(Autostart::isOn(program), c.on);
        // Switching on leaves an entry that is on as it is, and writes one that is not.
        ASSERT_TRUE(Autostart::set(true, program));
        EXPECT_TRUE(Autostart::isOn(program));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), c.on ? c.entry : Autostart::entry(program));
    }
}

// Open at login reaches the autostart entry, except in the fake scope, where it
// stays off and writes nothing.
TEST_F(Hooks, OpenAtLoginIsOffInTheFakeScope) {
    EnvironmentValue config("XDG_CONFIG_HOME", space.path() + "/config");
    const QString entry = space.path() + "/config/autostart/veskar.desktop";
    for (const char* scope : {"fake", "all"}) {
        SCOPED_TRACE(scope);
        EnvironmentValue drives("VeskarDriveScope", QString(scope));
        AppModel& m = start();
        ShellHooks::install(m, {"/usr/bin/veskar", {}});
        m.hooks().loginAndUpdates.setOpenAtLogin(true);
        const bool fake = QString(scope) == "fake";
        EXPECT_EQ(QFile::exists(entry), !fake);
        EXPECT_EQ(m.hooks().loginAndUpdates.openAtLogin(), !fake);
        m.hooks().loginAndUpdates.setOpenAtLogin(false);
        EXPECT_FALSE(QFile::exists(entry));
        release();
    }
}

// An autostart entry that cannot be written or removed (here a file stands
// where its folder belongs) is logged, never passed over in silence.
TEST_F(Hooks, OpenAtLoginThatCannotBeWrittenIsLogged) {
    EnvironmentValue config("XDG_CONFIG_HOME", space.path() + "/config");
    ASSERT_TRUE(QDir().mkpath(space.path() + "/config"));
    ASSERT_TRUE(makeFile(space.path() + "/config/autostart"));
    EnvironmentValue drives("VeskarDriveScope", QString("all"));
    AppModel& m = start();
    ShellHooks::install(m, {"/usr/bin/veskar", {}});
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        if (!on) {
            // An entry that is a folder cannot be removed as a file.
            ASSERT_TRUE(QFile::remove(space.path() + "/config/autostart"));
            ASSERT_TRUE(QDir().mkpath(space.path() + "/config/autostart/veskar.desktop/inside"));
        }
        const LogCatcher log;
        m.hooks().loginAndUpdates.setOpenAtLogin(on);
        EXPECT_EQ(log.count("veskar.model", QtWarningMsg, Autostart::filePath()), 1);
    }
    EXPECT_FALSE(m.hooks().loginAndUpdates.openAtLogin());
    release();
}

}  // namespace
