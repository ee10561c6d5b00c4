// The Share button and the share panel on the board screen, with real clicks
// and keys over a real model and store, against the loopback HTTPS stand-in of
// the share service: switching the client link on and off, copying it, what
// clients may do, a new link, the status line and the sharing note.
#include "ShareScreenFixture.h"

#include "Support/LogCatcher.h"
#include "Support/OneCorePool.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/PhoneViews/PhonePanelWords.h"
#include "WendleUI/Share/InWindowPanel.h"
#include "WendleUI/Share/SendingLine.h"
#include "WendleUI/Share/ShareWords.h"
#include "WendleUI/Share/SharePanel.h"
#include "WendleUI/Share/SharingNote.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/SymbolLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <nlohmann/json.hpp>
#include <set>

using namespace wendle;
using namespace PlanningFixture;

namespace {

using Status = ShareWords::Status;

// Text for a status without a publish time. The line for Status::current works a time into its
// words, so tests of a live page compare only its start.
QString statusOf(Status s) { return ShareWords::statusText(s, std::nullopt); }

TEST_F(ShareScreenTest, SwitchingOnPutsTheBoardOnlineAndTheStatusWalksItsLines) {
    SharePanel& panel = openPanel({board(1, "Harbour")});
    EXPECT_EQ(panel.switchLine()->text(), ShareWords::switchOffLine());
    EXPECT_FALSE(panel.address()->isVisibleTo(&panel));
    // Set before the click, so the page's put cannot be answered first. The link's own put goes to
    // /api/links/, outside this prefix, and is not held.
    standIn->hold("PUT", "/api/boards/");
    click(panel.linkSwitch());
    // Nothing waits between the click and this check: the link is on in the model before the
    // service has answered. It is an ASSERT because the lines below read through the optional.
    ASSERT_TRUE(shown().share && shown().share->isOn());
    EXPECT_TRUE(panel.linkSwitch()->isChecked());
    EXPECT_EQ(panel.switchLine()->text(), ShareWords::switchOnLine());
    EXPECT_EQ(panel.status()->text(), statusOf(Status::starting));
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    // The page put waits: still starting, the send's line showing.
    EXPECT_EQ(panel.status()->text(), statusOf(Status::starting));
    EXPECT_TRUE(panel.sendingLine()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.tryAgainButton()->isVisibleTo(&panel));
    standIn->release();
    ASSERT_TRUE(waitFor([&] { return shown().share->published.has_value(); }));
    // The model's record and the panel are waited for separately, so the test does not depend on
    // the panel being redrawn in the same turn that sets published.
    ASSERT_TRUE(waitFor([&] { return !panel.sendingLine()->isVisibleTo(&panel); }));
    EXPECT_TRUE(panel.status()->text().startsWith(QStringLiteral("Live and up to date (")));
    // A copy, because the link's id is needed again at the end, after the link has been switched
    // off.
    const ShareLink link = *shown().share->link;
    EXPECT_EQ(sent("PUT", "/api/links/" + upperId(link.id)).size(), 1u);
    EXPECT_EQ(sent("PUT", "/api/boards/" + upperId(id(1))).size(), 1u);

    // Copy link: exactly the address, "Copied" for two seconds.
    const QString address = server().address(link).toString();
    // The client's address is built from the link's token, while the service's own paths above use
    // its id.
    EXPECT_TRUE(address.endsWith(QStringLiteral("/b/") + link.token));
    EXPECT_EQ(panel.address()->text(), address);
    // Emptied first, so the address found afterwards can only have come from this click.
    QApplication::clipboard()->clear();
    click(panel.copyButton());
    EXPECT_EQ(QApplication::clipboard()->text(), address);
    EXPECT_EQ(panel.copyButton()->text(), ShareWords::copied());
    ASSERT_TRUE(waitFor([&] { return panel.copyButton()->text() == ShareWords::copyLink(); }));

    // A change makes the page out of date.
    model->update(id(1), [](Board& b) { b.title = QStringLiteral("Harbour at dawn"); });
    // Lets the panel take in the model's change. No push is asked for here, so the line has to
    // change from the new title alone.
    settle();
    EXPECT_EQ(panel.status()->text(), statusOf(Status::changed));

    // Switched off while the service holds the delete: the switching-off line until it answers,
    // the screen drawn meanwhile, even where the global pool has only one thread.
    const OneCorePool oneCore;
    standIn->hold("DELETE", "/api/links/");
    click(panel.linkSwitch());
    EXPECT_FALSE(shown().share->isOn());
    EXPECT_FALSE(panel.linkSwitch()->isChecked());
    EXPECT_TRUE(panel.switchingOff()->isVisibleTo(&panel));
    EXPECT_EQ(panel.switchingOff()->text(), ShareWords::switchingOff());
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    // repaint() draws at once on this thread instead of queueing a paint, and the delete is still
    // held here. A wait for the answer on this thread would keep the test from getting this far.
    root->repaint();
    EXPECT_TRUE(panel.switchingOff()->isVisibleTo(&panel));
    standIn->release();
    ASSERT_TRUE(waitFor([&] { return !panel.switchingOff()->isVisibleTo(&panel); }));
    EXPECT_FALSE(panel.address()->isVisibleTo(&panel));
    EXPECT_EQ(sent("DELETE", "/api/links/" + upperId(link.id)).size(), 1u);
}

TEST_F(ShareScreenTest, AFailedFirstPutSaysSoWithItsProblemAndTryAgainPutsItOnline) {
    SharePanel& panel = openPanel({board(1, "Harbour")});
    const std::string page = "/api/boards/" + upperId(id(1));
    // The last argument limits the script to one reply: the first put of the page gets 429 and the
    // next one is answered as usual, which is what lets Try again succeed.
    standIn->script("PUT", page, shareStandIn::replyWith(429, "{}"), 1);
    click(panel.linkSwitch());
    ASSERT_TRUE(waitFor([&] { return panel.tryAgainButton()->isVisibleTo(&panel); }));
    EXPECT_EQ(panel.status()->text(), statusOf(Status::notOnline));
    EXPECT_TRUE(panel.problem()->isVisibleTo(&panel));
    // The 429 has to arrive here as the busy problem, in that problem's own words.
    EXPECT_EQ(panel.problem()->text(), ShareServer::Problem(ShareServer::Problem::Kind::busy).message());
    // The address shows, and can be copied: the link is on, only not online yet.
    EXPECT_TRUE(panel.address()->isVisibleTo(&panel));
    click(panel.tryAgainButton());
    ASSERT_TRUE(waitFor([&] { return shown().share->published.has_value(); }));
    ASSERT_TRUE(waitFor([&] { return !panel.problem()->isVisibleTo(&panel); }));
    EXPECT_FALSE(panel.tryAgainButton()->isVisibleTo(&panel));
    // The refused put and the one from Try again. A third would mean that something had also sent
    // the page by itself.
    EXPECT_EQ(sent("PUT", page).size(), 2u);
}

// Changes of a live page that the service would not take: the status line
// no longer promises them to the client, and the problem says why, until a
// push of the page goes.
TEST_F(ShareScreenTest, ChangesThatCouldNotGoAreSaidNotPromised) {
    SharePanel& panel = openPanel({board(1, "Harbour")});
    click(panel.linkSwitch());
    ASSERT_TRUE(waitFor([&] { return shown().share->published.has_value(); }));
    // Scripted only after the page is live, so the first put goes through and the single 413 meets
    // the next push.
    standIn->script("PUT", "/api/boards/" + upperId(id(1)), shareStandIn::replyWith(413, R"({"error":"TooBig"})"), 1);
    // Pushes the page at a known moment and waits until the task is done and the panel has caught
    // up. A failed ASSERT in here leaves only the lambda, and the test goes on after the call.
    const auto push = [&] {
        const Tasks::Task pushed = model->sharing().pushLive(id(1), false);
        ASSERT_TRUE(waitFor([&] { return pushed.isFinished(); }));
        settle();
    };
    // The change matters as much as the refusal: a failed send with nothing left to update still
    // counts as current, as the table of cases further down shows.
    model->update(id(1), [](Board& b) { b.title = QStringLiteral("Harbour at dawn"); });
    push();
    EXPECT_EQ(panel.status()->text(), statusOf(Status::notReached));
    EXPECT_TRUE(panel.problem()->isVisibleTo(&panel));
    EXPECT_EQ(panel.problem()->text(), ShareServer::Problem(ShareServer::Problem::Kind::tooBig).message());
    // Try again is for a page that never got online. This one is live, and its changes go with a
    // later push.
    EXPECT_FALSE(panel.tryAgainButton()->isVisibleTo(&panel));

    // No new change is made before this push, so it has to be the refused title that goes out now
    // that the scripted reply is used up.
    push();
    EXPECT_TRUE(panel.status()->text().startsWith(QStringLiteral("Live and up to date ("))) << panel.status()->text().toStdString();
    EXPECT_FALSE(panel.problem()->isVisibleTo(&panel));
    // The first put, the refused one and the one that went.
    EXPECT_EQ(sent("PUT", "/api/boards/" + upperId(id(1))).size(), 3u);
}

TEST_F(ShareScreenTest, WhileSharingIsOffTheSwitchMakesNoLinkAndTheNoteSaysWhy) {
    // Set before the panel opens, so the panel is off from its first drawing.
    online = false;
    SharePanel& panel = openPanel({board(1, "Harbour")});
    EXPECT_EQ(panel.note()->text(), ShareWords::note(server()));
    EXPECT_FALSE(panel.linkSwitch()->isEnabled());
    // The click is tried although the switch is disabled: it must leave no tick, no share record
    // and no request behind.
    click(panel.linkSwitch());
    EXPECT_FALSE(panel.linkSwitch()->isChecked());
    EXPECT_FALSE(shown().share.has_value());
    EXPECT_FALSE(panel.address()->isVisibleTo(&panel));
    EXPECT_TRUE(standIn->requests().empty());
    // The note's link goes to the settings, the panel closing.
    ASSERT_TRUE(panel.note()->settingsLink()->isVisibleTo(&panel));
    click(panel.note()->settingsLink());
    EXPECT_EQ(model->screen().kind, WendleModel::Screen::Kind::settings);
    // So does Return on the link when it has the keyboard.
    model->setScreen(WendleModel::Screen::board(id(1)));
    settle();
    // The first panel went away with the change of screen, so from here the panel is fetched anew
    // from the board view and the reference above is not used again.
    click(boardView().topBar()->shareButton());
    ASSERT_TRUE(waitFor([&] { return boardView().sharePanel() != nullptr; }));
    QPushButton* link = boardView().sharePanel()->note()->settingsLink();
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(model->screen().kind, WendleModel::Screen::Kind::settings);
}

TEST_F(ShareScreenTest, TheStatusLineAndTheNoteSayTheFirstThingThatHolds) {
    // The five flags are given to ShareWords::status in this order, with the status they must lead
    // to.
    struct Case {
        bool published, busy, sending, needsUpdate, failed;
        Status status;
    };
    // Whether the page was ever published is asked first: if not, busy gives starting and anything
    // else notOnline. For a published page a send under way wins over the rest, so all five flags
    // true gives sending. After that needsUpdate decides, giving changed, or notReached if the
    // last send failed. A failure with nothing left to update, as in {true, false, false, false,
    // true}, is still current.
    const Case cases[] = {
        {false, true, true, false, false, Status::starting},  {false, true, false, false, true, Status::starting},
        {false, false, false, true, true, Status::notOnline}, {true, true, true, true, true, Status::sending},
        {true, false, false, true, false, Status::changed},   {true, false, false, true, true, Status::notReached},
        {true, false, false, false, true, Status::current},   {true, false, false, false, false, Status::current},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareWords::status(c.published, c.busy, c.sending, c.needsUpdate, c.failed), c.status);
    // A fixed moment in the computer's own time zone. The expected text goes through the same
    // QLocale format, so the check holds whatever the locale or zone.
    const Date at = Date::fromQDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::systemTimeZone()));
    EXPECT_EQ(ShareWords::statusText(Status::current, at),
              QStringLiteral("Live and up to date (") +
                  QLocale().toString(at.toQDateTime().toLocalTime(), QLocale::ShortFormat) + QStringLiteral(")."));
    // No time, or one no real date can be (a hostile record's), is left out rather than shown as a wild year.
    for (const std::optional<Date> unreal : {std::optional<Date>(), std::optional<Date>(Date{1e18}),
                                             std::optional<Date>(Date{-1e15})}) {
        EXPECT_EQ(ShareWords::statusText(Status::current, unreal), QStringLiteral("Live and up to date."));
        // The phone panel keeps the same rule, though its line goes on with a second sentence
        // after the place where the time would stand.
        EXPECT_EQ(PhonePanelWords::statusText(PhonePanelWords::Status::current, unreal),
                  QStringLiteral("Live and up to date. Ticks made on the phones come back here by themselves."));
    }

    // The notes depend on the address and the flag beside it, so a transport that gives back an
    // empty reply is enough to build each server.
    const ShareServer::Transport none = [](const ShareServer::Request&) -> ShareServer::Reply { return {}; };
    struct NoteCase {
        ShareServer server;
        const char* note;
    };
    // A service that is on is named by its host, without the scheme. One that is off points to the
    // settings. A loopback address is called the test share server instead of being shown as
    // numbers.
    const NoteCase notes[] = {
        {ShareServer(QUrl(QStringLiteral("https://share.example.com")), true, none),
         "Links go through share.example.com. Only what you share leaves this computer."},
        {ShareServer(QUrl(), false, none),
         "Sharing isn't switched on yet. Add your share service's address in Veskar Wendle Settings."},
        {ShareServer(QUrl(QStringLiteral("https://127.0.0.1:8787")), true, none),
         "Links go through the test share server on this computer."},
    };
    for (const NoteCase& c : notes) EXPECT_EQ(ShareWords::note(c.server), QString::fromUtf8(c.note));
}

// The note names the service's host: a long one, which has no space to wrap
// at, still stays inside the panel.
TEST_F(ShareScreenTest, ALongServiceHostStaysInsideThePanelsNote) {
    QString host;
    // Captures host by reference, so each call builds a server with the name host has at that
    // moment. That is how the loop below changes the service without putting in a new function.
    shareServer = [&host] {
        return ShareServer(QUrl(QStringLiteral("https://") + host), true,
                           [](const ShareServer::Request&) -> ShareServer::Reply { return {503, {}}; });
    };
    host = QStringLiteral("share.example.com");
    SharePanel& panel = openPanel({board(1, "Harbour")});
    // The first name has dots between its parts. The second starts with an unbroken run of 63
    // letters, the longest single label DNS allows, so breaking at dots alone would not be enough.
    for (const char* name : {"share.northwindoutdoorclothingcompanylimited.studiofilms.example.com",
                             "northwindoutdoorclothingcompanylimitedstudiofilmsandphotography.com"}) {
        SCOPED_TRACE(name);
        host = QString::fromUtf8(name);
        // The panel shows the service anew with the next change of the boards.
        model->update(id(1), [&](Board& b) { b.title = host; });
        settle();
        // Shows that the note already holds the long name. Otherwise the width check below could
        // pass on the short text from before.
        ASSERT_EQ(panel.note()->text(), ShareWords::note(shareServer()));
        const auto* words = panel.note()->findChild<PlanningLabel*>();
        ASSERT_NE(words, nullptr);
        ASSERT_TRUE(words->isVisible());
        // Whatever is done to make a long host wrap must not get into the words a screen reader is
        // given.
        EXPECT_EQ(words->accessibleName(), panel.note()->text());
        EXPECT_TRUE(wrapsWithin(*words, panel));
    }
}

TEST_F(ShareScreenTest, EachTickSendsTheLinkWithItsNewOptionsAndThePasswordNeverReachesTheLog) {
    SharePanel& panel = openPanel({board(1, "Harbour")});
    click(panel.linkSwitch());
    ASSERT_TRUE(waitFor([&] { return shown().share->published.has_value(); }));
    const std::string linkPath = "/api/links/" + upperId(shown().share->link->id);
    // box is the place of the tick box in panel.options() and key the name of its option in the
    // JSON body. Box 3, the password, works differently and is tested on its own below.
    struct Tick {
        int box;
        const char* key;
    };
    const Tick ticks[] = {{0, "approve"}, {1, "comments"}, {2, "download"}};
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.key);
        // Switching on has already sent this link once, so the puts are counted from here. Waiting
        // for exactly one more ties the body read below to this click.
        const std::size_t before = sent("PUT", linkPath).size();
        // The test expects the opposite of what the box showed, so it does not depend on which
        // options a new link starts with.
        const bool was = panel.options()[std::size_t(t.box)]->isChecked();
        click(panel.options()[std::size_t(t.box)]);
        ASSERT_TRUE(waitFor([&] { return sent("PUT", linkPath).size() == before + 1; }));
        const auto body = nlohmann::json::parse(sent("PUT", linkPath).back().body);
        EXPECT_EQ(body["options"][t.key].get<bool>(), !was);
        // The key has to be there with a null value: body is const, and operator[] on a const json
        // needs the key to exist.
        EXPECT_TRUE(body["password"].is_null());
    }

    // Starts before the password is typed and is read at the very end, so it covers typing,
    // sending, showing and removing it.
    LogCatcher log;
    const QString secret = QStringLiteral("gull-harbour-417");
    EXPECT_FALSE(panel.password()->isVisibleTo(&panel));
    click(panel.options()[3]);
    ASSERT_TRUE(panel.password()->isVisibleTo(&panel));
    EXPECT_EQ(panel.password()->echoMode(), QLineEdit::Password);
    // Counted after the box is ticked. From here one put is expected for the typed password and
    // one more for taking it away, hence before + 1 and then before + 2.
    const std::size_t before = sent("PUT", linkPath).size();
    QTest::keyClicks(panel.password(), secret);
    QTest::keyClick(panel.password(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return sent("PUT", linkPath).size() == before + 1; }));
    EXPECT_EQ(nlohmann::json::parse(sent("PUT", linkPath).back().body)["password"].get<std::string>(),
              secret.toStdString());
    EXPECT_EQ(shown().share->options.password, secret);
    click(panel.showPassword());
    EXPECT_EQ(panel.password()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(panel.showPassword()->text(), ShareWords::hidePassword());
    // Unticked: the link needs none any more.
    click(panel.options()[3]);
    ASSERT_TRUE(waitFor([&] { return sent("PUT", linkPath).size() == before + 2; }));
    EXPECT_TRUE(nlohmann::json::parse(sent("PUT", linkPath).back().body)["password"].is_null());
    EXPECT_FALSE(shown().share->options.password.has_value());
    for (const LogCatcher::Message& m : log.messages()) EXPECT_FALSE(m.text.contains(secret)) << m.text.toStdString();
}

TEST_F(ShareScreenTest, ANewLinkIsMadeOnlyOnceTheUserSaysSoAndTheOldOneIsSwitchedOff) {
    SharePanel& panel = openPanel({board(1, "Harbour")});
    click(panel.linkSwitch());
    ASSERT_TRUE(waitFor([&] { return shown().share->published.has_value(); }));
    // A copy, since the model's link is replaced below and the old id is still needed for both the
    // comparison and the delete.
    const ShareLink old = *shown().share->link;
    // The question has to open without a loop of its own: if the click waited for an answer, the
    // test would never reach the line that gives one.
    click(panel.newLinkButton());
    ASSERT_TRUE(waitFor([&] { return panel.newLinkQuestion() != nullptr; }));
    EXPECT_EQ(panel.newLinkQuestion()->text(), ShareWords::newLinkQuestion());
    // Cancel keeps the link.
    panel.newLinkQuestion()->buttons().last()->click();
    settle();
    EXPECT_EQ(shown().share->link->id, old.id);
    click(panel.newLinkButton());
    ASSERT_TRUE(waitFor([&] { return panel.newLinkQuestion() != nullptr; }));
    // The buttons are picked by their place in the list, so the text is checked before the click
    // to be sure this is the one that agrees.
    QAbstractButton* yes = panel.newLinkQuestion()->buttons().first();
    EXPECT_EQ(yes->text(), ShareWords::newLinkConfirm());
    yes->click();
    // Both conditions are needed: published already held for the old link, and a new id alone does
    // not say that the page is online under it.
    ASSERT_TRUE(waitFor([&] { return shown().share->link->id != old.id && shown().share->published.has_value(); }));
    // Waited for separately, because the old link's delete may reach the service after the new
    // link is online.
    ASSERT_TRUE(waitFor([&] { return !sent("DELETE", "/api/links/" + upperId(old.id)).empty(); }));
    EXPECT_EQ(panel.address()->text(), server().address(*shown().share->link).toString());
}

TEST_F(ShareScreenTest, TheKeyboardReachesEveryControlAndEscapeGivesTheFocusBack) {
    SharePanel& panel = openPanel({board(1, "Harbour")});
    BarButton* share = boardView().topBar()->shareButton();
    EXPECT_EQ(share->toolTip(), ShareWords::shareTip());
    EXPECT_EQ(boardView().shareFrame()->width(), InWindowPanel::kWidth);
    // The panel opens with the keyboard already on the switch, so it can be worked without the
    // mouse from the start.
    EXPECT_EQ(QApplication::focusWidget(), panel.linkSwitch());
    QTest::keyClick(panel.linkSwitch(), Qt::Key_Space);
    settle();
    ASSERT_TRUE(waitFor([&] { return shown().share && shown().share->published.has_value(); }));
    click(panel.options()[3]);  // the password field shows
    panel.linkSwitch()->setFocus();
    // The panel's controls follow each other in the focus chain.
    std::set<QWidget*> reached;
    // Tabs until the focus leaves the panel's frame. The limit of 30, well above the ten controls
    // wanted, ends the loop if the focus only goes round inside the panel.
    for (int i = 0; i < 30 && boardView().shareFrame()->isAncestorOf(QApplication::focusWidget()); ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const std::vector<QWidget*> wanted{panel.linkSwitch(), panel.address(), panel.copyButton(), panel.options()[0],
                                       panel.options()[1], panel.options()[2], panel.options()[3], panel.password(),
                                       panel.showPassword(), panel.newLinkButton()};
    // Checks that each control is reached, not in which order, and allows other stops on the way.
    for (QWidget* control : wanted) EXPECT_TRUE(reached.count(control)) << control->objectName().toStdString();
    // Return on a button that has the keyboard presses it, as Space does.
    QApplication::clipboard()->clear();
    // Each button is paired with a test of its effect, which must be false before the key and true
    // after it. The new link button comes last because its question stays open.
    const std::pair<QAbstractButton*, std::function<bool()>> presses[] = {
        {panel.copyButton(), [&] { return QApplication::clipboard()->text() == panel.address()->text(); }},
        {panel.showPassword(), [&] { return panel.password()->echoMode() == QLineEdit::Normal; }},
        {panel.newLinkButton(), [&] { return panel.newLinkQuestion() != nullptr; }},
    };
    for (const auto& [button, pressed] : presses) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_FALSE(pressed());
        button->setFocus(Qt::TabFocusReason);
        // Outside a dialog Qt lets Space press a plain QPushButton, but Return only if the button
        // is made auto-default, so Return needs its own check.
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_TRUE(pressed());
    }
    ASSERT_TRUE(panel.newLinkQuestion());
    panel.newLinkQuestion()->reject();
    // This platform gives the keyboard back to no window: the window takes it.
    QWidget* window = boardView().window();
    window->activateWindow();
    // Becoming active takes a while, and QApplication::focusWidget() gives null while no window of
    // the program has the keyboard, so the focus checks below need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    settle();

    // Escape is pressed on a tick box in the middle of the panel, so it has to work from a control
    // inside and not just from the panel itself.
    panel.options()[1]->setFocus();
    QTest::keyClick(panel.options()[1], Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !boardView().shareOpen(); }));
    EXPECT_EQ(QApplication::focusWidget(), share);
}

TEST_F(ShareScreenTest, TheButtonAClickOutsideAndATabChangeCloseThePanel) {
    // The returned panel is not kept, because this test closes and reopens it several times. Each
    // step asks the board view instead.
    openPanel({board(1, "Harbour")});
    BarButton* share = boardView().topBar()->shareButton();
    click(share);
    EXPECT_FALSE(boardView().shareOpen());
    click(share);
    ASSERT_TRUE(boardView().shareOpen());
    // The point is in the canvas viewport's own coordinates and has to lie clear of the panel for
    // this to be a click outside.
    QTest::mouseClick(boardView().canvas()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 300));
    ASSERT_TRUE(waitFor([&] { return !boardView().shareOpen(); }));
    click(share);
    // Makes sure the panel is open again, so that its closing below can only come from the change
    // of tab.
    ASSERT_TRUE(boardView().shareOpen());
    click(boardView().topBar()->shotsTab());
    EXPECT_FALSE(boardView().shareOpen());
    // On the shot list the same button opens the phone panel.
    EXPECT_TRUE(share->isVisibleTo(boardView().topBar()));
    EXPECT_EQ(share->toolTip(), PhonePanelWords::shareTip());
    click(boardView().topBar()->boardTab());
    EXPECT_TRUE(share->isEnabled());
    // A board on the other computer is not shared from here.
    // Nor does a panel left open stay: its board moving away closes it.
    click(share);
    ASSERT_TRUE(boardView().shareOpen());
    // The board is marked as away in the model while its panel is open. No click closes the panel
    // here, so the view has to react to the change itself.
    model->updateQuietly(id(1), [](Board& b) { b.away = BoardAway{Date::now()}; });
    settle();
    EXPECT_FALSE(share->isEnabled());
    EXPECT_FALSE(boardView().shareOpen());
    // The panel has to be gone from the board view, not just hidden, so nothing can go on sharing
    // a board that is away through it.
    EXPECT_EQ(boardView().sharePanel(), nullptr);
}

}  // namespace
