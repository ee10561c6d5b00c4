// The shot list's phone panel on the board screen, with real clicks over a
// real model and store, against the loopback HTTPS stand-in of the share
// service: the link switched on and off, its states and status lines, the
// link copied, the phones' ticks pulled when the panel shows, and the QR code
// read back from the panel's own picture by a reader of its own (zbarimg).
#include "QRCodeReading.h"
#include "ShareScreenFixture.h"

#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/PhoneViews/PhonePanel.h"
#include "WendleUI/PhoneViews/PhonePanelWords.h"
#include "WendleUI/PhoneViews/QRCode.h"
#include "WendleUI/SettingsView/SettingsMainPage.h"
#include "WendleUI/Share/SendingLine.h"
#include "WendleUI/Share/ShareServerField.h"
#include "WendleUI/Share/ShareWords.h"
#include "WendleUI/Share/SharingNote.h"
#include "WendleUI/Small/MiddleCutField.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/SymbolLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <set>

using namespace wendle;
using namespace PlanningFixture;

namespace {

using PhoneStatus = PhonePanelWords::Status;

// The helpers below all assume the board under test is id(1): it is the board opened, the one in
// the request path and the one whose sends are waited for. A test with other boards in its list
// must still include that one.
class PhonePanelTest : public ShareScreenTest {
protected:
    // Goes to the shots tab before pressing the share button, since it is there that the button
    // brings up the phone panel. Set shareServer, online and the board's links before this call,
    // so the panel's first state is built from them.
    PhonePanel& openPhones(const std::vector<Board>& boards) {
        openBoardScreen(boards, id(1));
        click(boardView().topBar()->shotsTab());
        click(boardView().topBar()->shareButton());
        EXPECT_TRUE(waitFor([&] { return boardView().phonePanel() != nullptr; }));
        return *boardView().phonePanel();
    }
    // The first click closes the open panel and the second shows it again, so this must be called
    // with the panel open. A failed ASSERT returns from this helper alone; the calling test goes
    // on to its next line.
    void reopen() {
        click(boardView().topBar()->shareButton());
        ASSERT_FALSE(boardView().shareOpen());
        click(boardView().topBar()->shareButton());
        ASSERT_TRUE(waitFor([&] { return boardView().phonePanel() != nullptr; }));
    }
    std::string dayPath() const { return "/api/shootdays/" + upperId(id(1)); }
    // Read from the shown board at each call, so a link made by a later click is seen without
    // fetching anything again. Switching off keeps the link in the board, which is why tests can
    // still ask link()->isOn() afterwards; a board never switched on has none.
    const std::optional<PhoneLink>& link() const { return shown().phone; }
    // Asks whether the widget would show if the panel did, so the answer depends on what the panel
    // itself hides and not on the state of the window around it.
    bool visible(QWidget* w) const { return w->isVisibleTo(boardView().phonePanel()); }
    // Fits the statuses whose words hold no time. The current status has more text in brackets
    // after "Live and up to date", so tests compare its beginning instead.
    static QString line(PhoneStatus s) { return PhonePanelWords::statusText(s, std::nullopt); }
    // All three conditions are needed: sent turns true once the shot list is up, while the board's
    // own PUT may still be waiting. Stopping at sent alone would let a test change or script
    // things in the middle of the first send.
    bool online1() {
        return waitFor([&] { return link() && link()->sent && model->phones().sending().empty() &&
                                    model->phones().startingPhone().empty(); });
    }
};

// Each hold stops the link at one stage, so the panel can be read there without racing the answer.
// A hold has to be in place before the request it is meant to catch, and the matching release lets
// the walk go on.
TEST_F(PhonePanelTest, TheSwitchPutsTheShotListOnlineAndTheStatusWalksItsLines) {
    PhonePanel& panel = openPhones({board(1, "Harbour")});
    // Off: the switch, its line and the note, nothing else.
    EXPECT_FALSE(panel.linkSwitch()->isChecked());
    EXPECT_EQ(panel.switchLine()->text(), PhonePanelWords::switchOffLine());
    EXPECT_TRUE(visible(panel.note()));
    EXPECT_FALSE(visible(panel.switchingOff()));
    EXPECT_FALSE(visible(panel.onPart()));
    EXPECT_EQ(boardView().topBar()->shareButton()->toolTip(), PhonePanelWords::shareTip());

    // Starting: the code and the address at once, no "Try again".
    standIn->hold("PUT", dayPath());
    click(panel.linkSwitch());
    ASSERT_TRUE(link() && link()->isOn());
    EXPECT_EQ(panel.switchLine()->text(), PhonePanelWords::switchOnLine());
    const QString address = server().address(*link()).toString();
    EXPECT_EQ(panel.address()->text(), address);
    EXPECT_EQ(panel.code()->text(), address);
    EXPECT_EQ(panel.status()->text(), line(PhoneStatus::starting));
    EXPECT_FALSE(visible(panel.tryAgainButton()));
    // The click returns before the request has reached the service. The address, code and status
    // above must be right by then already; the sending line is looked at once the request is known
    // to be waiting.
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    EXPECT_TRUE(visible(panel.sendingLine()));
    // The shot list is up, the board's put waits: the link works already.
    standIn->release();
    // The same method and path are held again because the send makes two PUTs there, first the
    // shot list and then the board. Without this second hold the state between them would pass
    // unseen.
    standIn->hold("PUT", dayPath());
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1 && link()->sent; }));
    settle();
    EXPECT_EQ(panel.status()->text(), line(PhoneStatus::addingBoard));
    EXPECT_FALSE(visible(panel.tryAgainButton()));
    standIn->release();

    // Current, then out of date after a change, then sending it.
    ASSERT_TRUE(online1());
    ASSERT_TRUE(waitFor([&] { return panel.status()->text().startsWith(QStringLiteral("Live and up to date (")); }));
    EXPECT_TRUE(panel.status()->text().endsWith(QStringLiteral("Ticks made on the phones come back here by themselves.")));
    EXPECT_FALSE(visible(panel.sendingLine()));
    // The edit alone sends nothing here, so the status rests at changed until a send is asked for
    // below.
    model->update(id(1), [](Board& b) { b.scenes.at(0).shots.at(0).summary = QStringLiteral("Boat turns"); });
    settle();
    EXPECT_EQ(panel.status()->text(), line(PhoneStatus::changed));
    standIn->hold("PUT", dayPath());
    // The task is kept so the test can wait for the send itself to end; the panel's text is then
    // waited for separately, as it may follow a little later.
    const Tasks::Task send = model->phones().sendToPhone(id(1), {});
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    EXPECT_EQ(panel.status()->text(), line(PhoneStatus::sending));
    EXPECT_TRUE(visible(panel.sendingLine()));
    standIn->release();
    ASSERT_TRUE(waitFor([&] { return send.isFinished(); }));
    ASSERT_TRUE(waitFor([&] { return panel.status()->text().startsWith(QStringLiteral("Live and up to date (")); }));

    // Off while the service holds the delete: the switching-off line until it answers.
    standIn->hold("DELETE", dayPath());
    click(panel.linkSwitch());
    // The link counts as off at once, before the service has answered the DELETE. A slow or lost
    // answer therefore cannot leave the panel showing a link the user has switched off.
    EXPECT_FALSE(link()->isOn());
    EXPECT_FALSE(visible(panel.onPart()));
    EXPECT_TRUE(visible(panel.switchingOff()));
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    standIn->release();
    ASSERT_TRUE(waitFor([&] { return !visible(panel.switchingOff()); }));
}

// By keyboard only: the panel opens with the keyboard on its switch, Space
// switches the link on, and Tab reaches the address and "Copy link", whose
// Return copies the link.
TEST_F(PhonePanelTest, TheKeyboardAloneSwitchesTheLinkOnAndCopiesIt) {
    PhonePanel& panel = openPhones({board(1, "Harbour")});
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == panel.linkSwitch(); }));
    QTest::keyClick(panel.linkSwitch(), Qt::Key_Space);
    ASSERT_TRUE(online1());
    std::set<QWidget*> reached;
    // Each Tab goes to whichever widget has the keyboard at that moment. The loop stops on
    // reaching "Copy link", so finding the address in the set means it came earlier in the Tab
    // order; the limit of 8 ends the loop if the button is never reached.
    for (int i = 0; i < 8 && !reached.count(panel.copyButton()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget());
    }
    EXPECT_TRUE(reached.count(panel.address()));
    ASSERT_EQ(QApplication::focusWidget(), panel.copyButton());
    // Cleared first, so text left on the clipboard from before cannot pass for a copied link.
    QApplication::clipboard()->clear();
    QTest::keyClick(panel.copyButton(), Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), server().address(*link()).toString());
}

// The pixel of `area` that stands out most from `ground`.
QColor strongest(const QImage& picture, const QRect& area, const QColor& ground) {
    QColor best = ground;
    // Starting below zero lets the first pixel win even when it equals the ground, so an area with
    // nothing drawn gives back the ground colour itself.
    int most = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The distance is the sum of the three channel differences. White against the dark
            // window 0x1e, 0x1f, 0x23 gives 225 + 224 + 220 = 669, while a half-blended edge pixel
            // gives far less, so the result is the symbol's full ink and not its smoothed edge.
            const int apart = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                              std::abs(c.blue() - ground.blue());
            if (apart > most) most = apart, best = c;
        }
    return best;
}

TEST_F(PhonePanelTest, TheSwitchingOffLineHasItsSymbolBeforeTheWrappedTextInLightAndDark) {
    Board b = board(1, "Harbour");
    // With a link already in the board the switch opens as on, so the single click below turns it
    // off and no first send has to be waited for.
    b.phone = PhoneLink(ShareToken::make(), Date::now());
    PhonePanel& panel = openPhones({b});
    standIn->hold("DELETE", dayPath());
    click(panel.linkSwitch());
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    settle();
    QWidget* line = panel.switchingOff();
    ASSERT_TRUE(visible(line));
    QLabel* symbol = nullptr;
    QLabel* words = nullptr;
    // The two labels are told apart by what they hold, a picture or the expected words, so other
    // labels in the line are passed over and either one missing fails the checks below.
    for (QLabel* label : line->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) symbol = label;
        else if (label->text() == PhonePanelWords::switchingOff()) words = label;
    }
    ASSERT_NE(symbol, nullptr);
    ASSERT_NE(words, nullptr);
    // Before the text, level with its first line; the text wraps beside it, whole, inside the panel.
    const int lineHeight = words->fontMetrics().height();
    EXPECT_LE(symbol->geometry().right(), words->geometry().left());
    EXPECT_LT(symbol->geometry().top(), words->geometry().top() + lineHeight);
    // Two line heights prove that the text did wrap; the next check, against the height its width
    // calls for, proves that no line of it is cut off.
    EXPECT_GE(words->height(), 2 * lineHeight);
    EXPECT_GE(words->height(), words->heightForWidth(words->width()));
    // The right edge is mapped into the panel's coordinates, as the label's own are relative to
    // its parent. It must stay 18 pixels clear: in a panel 320 wide the text may reach 302 at
    // most.
    EXPECT_LE(words->mapTo(&panel, QPoint(words->width(), 0)).x(), panel.width() - 18);

    for (const bool dark : {false, true}) {
        if (dark) {
            QPalette palette = panel.palette();
            palette.setColor(QPalette::Window, QColor(0x1e, 0x1f, 0x23));
            palette.setColor(QPalette::WindowText, Qt::white);
            boardView().window()->setPalette(palette);
            settle();
        }
        const QImage picture = line->grab().toImage();
        // Taken from the bottom row under the symbol. The symbol starts level with the first of at
        // least two lines of text, so this point shows the bare ground, and it is read again in
        // the dark pass.
        const QColor ground = picture.pixelColor(symbol->x(), line->height() - 1);
        const QColor drawn = strongest(picture, symbol->geometry(), ground);
        // The expected ink is worked out for this widget on each pass, so it follows the palette.
        // The limit of 36 is for the three channels together, for instance 12 in each, which
        // leaves room for smoothing.
        const QColor ink = Planning::inkSoft().in(line);
        EXPECT_LE(std::abs(drawn.red() - ink.red()) + std::abs(drawn.green() - ink.green()) +
                      std::abs(drawn.blue() - ink.blue()),
                  36)
            << (dark ? "dark " : "light ") << drawn.name().toStdString() << " for " << ink.name().toStdString();
    }
    standIn->release();
}

TEST_F(PhonePanelTest, AClientLinkSwitchingOffShowsNothingHere) {
    Board b = board(1, "Harbour");
    b.share = ShareState(ShareOptions());
    b.share->link = ShareLink(id(500), ShareToken::make(), Date::now());
    PhonePanel& panel = openPhones({b});
    standIn->hold("DELETE", "/api/links/");
    model->sharing().shareLinkOff(id(1));
    // A hidden line proves something only while a DELETE is really under way, so the client link's
    // request must be waiting at the service before the panel is looked at.
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    settle();
    EXPECT_FALSE(visible(panel.switchingOff()));
    standIn->release();
}

TEST_F(PhonePanelTest, ALongAddressShowsItsStartAndItsEndAndCopiesWhole) {
    const QUrl base(QStringLiteral("https://crew-links.northwind-harbour-productions-and-film-studio.example.com"));
    // The second argument is whether sharing is online. False keeps the test from sending anything
    // to this made-up host, whose length is there to make the address too wide for the field.
    shareServer = [base] { return ShareServer(base, false, ShareServer::Network()); };
    Board b = board(1, "Harbour");
    b.phone = PhoneLink(ShareToken::make(), Date::now());
    PhonePanel& panel = openPhones({b});
    MiddleCutField* field = panel.address();
    const QString address = model->shareServer().address(*link()).toString();
    ASSERT_EQ(field->text(), address);
    EXPECT_EQ(field->accessibleName(), address);
    const QString shown = field->shownText();
    // Exactly one ellipsis means the text was cut in one place, so the two sections below are its
    // whole start and its whole end.
    ASSERT_EQ(shown.count(QChar(0x2026)), 1) << shown.toStdString();
    const QString start = shown.section(QChar(0x2026), 0, 0);
    const QString end = shown.section(QChar(0x2026), 1);
    EXPECT_GE(start.size(), 12);
    EXPECT_TRUE(address.startsWith(start)) << shown.toStdString();
    EXPECT_GE(end.size(), 8);
    EXPECT_TRUE(address.endsWith(end)) << shown.toStdString();
    EXPECT_LE(field->fontMetrics().horizontalAdvance(shown), field->width() - 16);

    // With the keyboard in it the whole address shows, and what is selected and copied is whole.
    field->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(field->shownText(), address);
    QApplication::clipboard()->clear();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), address);
}

TEST_F(PhonePanelTest, AFailedFirstSendSaysSoWithItsProblemAndTryAgainPutsItOnline) {
    PhonePanel& panel = openPhones({board(1, "Harbour")});
    standIn->script("PUT", dayPath(), shareStandIn::replyWith(429, "{}"), 1);
    click(panel.linkSwitch());
    ASSERT_TRUE(waitFor([&] { return visible(panel.tryAgainButton()); }));
    EXPECT_EQ(panel.status()->text(), line(PhoneStatus::notOnline));
    EXPECT_TRUE(visible(panel.problem()));
    EXPECT_EQ(panel.problem()->text(), ShareServer::Problem(ShareServer::Problem::Kind::busy).message());
    EXPECT_TRUE(visible(panel.code()));
    click(panel.tryAgainButton());
    ASSERT_TRUE(online1());
    ASSERT_TRUE(waitFor([&] { return !visible(panel.tryAgainButton()) && !visible(panel.problem()); }));
}

// Changes of a shot list online that the service would not take: the status
// line no longer promises them to the phones, and the problem says why, until
// a push of the page goes.
TEST_F(PhonePanelTest, ChangesThatCouldNotGoAreSaidNotPromised) {
    PhonePanel& panel = openPhones({board(1, "Harbour")});
    click(panel.linkSwitch());
    ASSERT_TRUE(online1());
    standIn->script("PUT", dayPath(), shareStandIn::replyWith(413, R"({"error":"StorageFull"})"), 1);
    const auto push = [&] {
        const Tasks::Task pushed = model->sharing().pushLive(id(1), false);
        ASSERT_TRUE(waitFor([&] { return pushed.isFinished(); }));
        settle();
    };
    model->update(id(1), [](Board& b) { b.scenes.at(0).shots.at(0).summary = QStringLiteral("Boat turns"); });
    push();
    EXPECT_EQ(panel.status()->text(), line(PhoneStatus::notReached));
    EXPECT_TRUE(visible(panel.problem()));
    EXPECT_EQ(panel.problem()->text(), ShareServer::Problem(ShareServer::Problem::Kind::storageFull).message());
    // The link itself is already online, so there is nothing to start again; the unsent change
    // goes with the next push.
    EXPECT_FALSE(visible(panel.tryAgainButton()));

    // No new edit is made before this push. The refused change must still count as waiting, and
    // since the scripted 413 is used up, this time it goes through and the problem is cleared.
    push();
    EXPECT_TRUE(panel.status()->text().startsWith(QStringLiteral("Live and up to date ("))) << panel.status()->text().toStdString();
    EXPECT_FALSE(visible(panel.problem()));
}

// A problem is said of the link whose send met it: a new link, never tried
// (sharing off), shows none of the link before.
TEST_F(PhonePanelTest, ANewLinkShowsNoProblemOfTheLinkBefore) {
    const QString busy = ShareServer::Problem(ShareServer::Problem::Kind::busy).message();
    PhonePanel& panel = openPhones({board(1, "Harbour")});

    // The first send failed; sharing goes off; the switch off and on again.
    standIn->script("PUT", dayPath(), shareStandIn::replyWith(429, "{}"), 1);
    click(panel.linkSwitch());
    ASSERT_TRUE(waitFor([&] { return visible(panel.problem()); }));
    EXPECT_EQ(panel.problem()->text(), busy);
    online = false;
    click(panel.linkSwitch());
    click(panel.linkSwitch());
    ASSERT_TRUE(link() && link()->isOn());
    EXPECT_EQ(panel.status()->text(), line(PhoneStatus::notOnline));
    EXPECT_FALSE(visible(panel.problem())) << panel.problem()->text().toStdString();

    // The old link's send fails once the switch was turned off and on again.
    online = true;
    click(panel.linkSwitch());
    standIn->forget();
    standIn->hold("POST", "/api/media/missing");
    click(panel.linkSwitch());
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    // Set while the request is still held, so the failure comes only at the release below, when
    // the link that sent it has been replaced by a newer one.
    standIn->loseAnswer("POST", "/api/media/missing");
    click(panel.linkSwitch());
    click(panel.linkSwitch());
    // Sharing goes off before the release, so the new link is not sent. A problem showing at the
    // end would then have come from the old link's late failure.
    online = false;
    standIn->release();
    ASSERT_TRUE(waitFor([&] { return model->phones().startingPhone().empty(); }));
    settle();
    ASSERT_TRUE(link() && link()->isOn() && !link()->sent);
    EXPECT_FALSE(visible(panel.problem())) << panel.problem()->text().toStdString();
    // Checked in the model as well, so a problem that was stored but merely not shown would also
    // fail.
    EXPECT_EQ(model->phones().shareProblems().count(BoardPhones::phoneKey(id(1))), 0u);
}

TEST_F(PhonePanelTest, OfflineTheCodeAndAddressShowButCopyAndTryAgainAreOff) {
    // Set before the panel opens. The address and its code are made from the link's token without
    // asking the service, which is why they can show while no request at all is made.
    online = false;
    Board b = board(1, "Harbour");
    b.phone = PhoneLink(ShareToken::make(), Date::now());
    PhonePanel& panel = openPhones({b});
    EXPECT_TRUE(visible(panel.code()));
    EXPECT_EQ(panel.address()->text(), server().address(*link()).toString());
    EXPECT_FALSE(panel.copyButton()->isEnabled());
    EXPECT_TRUE(visible(panel.tryAgainButton()));
    EXPECT_FALSE(panel.tryAgainButton()->isEnabled());
    EXPECT_EQ(panel.status()->text(), line(PhoneStatus::notOnline));
    EXPECT_FALSE(visible(panel.problem()));
    EXPECT_TRUE(standIn->requests().empty());
}

TEST_F(PhonePanelTest, CopyLinkCopiesTheAddressAndSwitchingOnResetsItsTitle) {
    PhonePanel& panel = openPhones({board(1, "Harbour")});
    click(panel.linkSwitch());
    ASSERT_TRUE(online1());
    QApplication::clipboard()->clear();
    click(panel.copyButton());
    EXPECT_EQ(QApplication::clipboard()->text(), server().address(*link()).toString());
    EXPECT_EQ(panel.copyButton()->text(), PhonePanelWords::copied());
    // Off and on again: a new link, and the button's title back at once.
    click(panel.linkSwitch());
    click(panel.linkSwitch());
    EXPECT_EQ(panel.copyButton()->text(), PhonePanelWords::copyLink());
    ASSERT_TRUE(online1());
    // Return on the button that has the keyboard copies, as a click does.
    QApplication::clipboard()->clear();
    panel.copyButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel.copyButton(), Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), server().address(*link()).toString());
    ASSERT_TRUE(waitFor([&] { return panel.copyButton()->text() == PhonePanelWords::copyLink(); }));

    // A link gone before the panel heard of it: nothing copied, the title kept.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    {
        // With the model's signals blocked the panel keeps its old view of the link while the
        // board already has it revoked. The block ends with this scope, before the click, so the
        // copy has to check the link as it is at that moment.
        const QSignalBlocker quiet(model.get());
        model->updateQuietly(id(1), [](Board& b) { b.phone->revoked = Date::now(); });
    }
    panel.copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(panel.copyButton()->text(), PhonePanelWords::copyLink());
}

TEST_F(PhonePanelTest, ThePanelPullsThePhonesTicksEachTimeItShows) {
    PhonePanel& panel = openPhones({board(1, "Harbour")});
    click(panel.linkSwitch());
    ASSERT_TRUE(online1());
    const QUuid shot = shown().scenes.at(0).shots.at(0).id;
    ASSERT_FALSE(shown().scenes.at(0).shots.at(0).done);
    standIn->addPhoneTick(upperId(id(1)), upperId(shot), true, std::nullopt);
    // Counted before reopening, because the panel's first showing may already have pulled. The
    // ticked shot shows that the answer was used, and the higher count that a new request was made
    // for it.
    const std::size_t before = sent("GET", dayPath() + "/ticks").size();
    reopen();
    ASSERT_TRUE(waitFor([&] { return shown().scenes.at(0).shots.at(0).done; }));
    EXPECT_GT(sent("GET", dayPath() + "/ticks").size(), before);
}

// The share service's address typed in the settings window beside the
// board's, and taken out again: the open panel follows both.
TEST_F(PhonePanelTest, ThePanelFollowsTheShareServiceAddressKeptMeanwhile) {
    shareServer = [this] {
        ShareServer::Network network;
        network.authorities = shareStandIn::authority();
        network.mayReach = [](const QUrl&) { return true; };
        return ShareServer(standIn->base(), model && !model->sharing().serverAddress().isEmpty(), network);
    };
    Board b = board(1, "Harbour");
    b.phone = PhoneLink(ShareToken::make(), Date::now());
    // The steps of openPhones are written out here because the settings file must be moved into
    // the test folder after the model exists and before the panel opens.
    openBoardScreen({b}, id(1));
    model->sharing().setSettingsFile(dir.path() + QStringLiteral("/share.ini"));
    click(boardView().topBar()->shotsTab());
    click(boardView().topBar()->shareButton());
    ASSERT_TRUE(waitFor([&] { return boardView().phonePanel() != nullptr; }));
    PhonePanel& panel = *boardView().phonePanel();
    ASSERT_FALSE(panel.copyButton()->isEnabled());
    ASSERT_FALSE(panel.tryAgainButton()->isEnabled());
    ASSERT_TRUE(visible(panel.note()->settingsLink()));

    SettingsMainPage settings(*model, [](SettingsView::Page) {});
    showAt(settings, {700, 900});
    QLineEdit* field = settings.shareServer()->field();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("https://share.example.com"));
    QTest::keyClick(field, Qt::Key_Return);
    // Return only starts the keeping of the address. Until it has ended the model may still answer
    // with the old one, so the panel is read after this wait.
    ASSERT_TRUE(waitFor([&] { return !model->sharing().keepingServer(); }));
    settle();
    ASSERT_TRUE(model->shareServer().online());
    EXPECT_TRUE(panel.copyButton()->isEnabled());
    ASSERT_TRUE(panel.tryAgainButton()->isEnabled());
    EXPECT_FALSE(visible(panel.note()->settingsLink()));
    EXPECT_EQ(panel.note()->text().toStdString(), ShareWords::note(model->shareServer()).toStdString());
    click(panel.tryAgainButton());
    ASSERT_TRUE(online1());

    // And back: no address, no sharing.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !model->sharing().keepingServer(); }));
    settle();
    EXPECT_FALSE(panel.copyButton()->isEnabled());
    EXPECT_TRUE(visible(panel.note()->settingsLink()));
}

// Whether the link was sent comes first, then whether a send is running, then whether changes
// wait, and a failure counts last. Sent, idle and failed gives notReached with changes waiting,
// but current without any, as nothing is then owed to the phones.
TEST(PhonePanelWordsTest, TheStatusLineIsTheFirstRuleThatApplies) {
    struct Case {
        bool sent, busy;
        std::optional<QString> step;
        bool needsUpdate, failed;
        PhoneStatus status;
    };
    // A running send hides an earlier failure, as the first row shows. Among running sends of a
    // link already up, the step's exact words decide: "Adding the board" gives addingBoard, and
    // "Getting the board ready" gives sending.
    const Case cases[] = {
        {false, true, QStringLiteral("Uploading"), false, true, PhoneStatus::starting},
        {false, false, std::nullopt, true, true, PhoneStatus::notOnline},
        {true, true, QStringLiteral("Adding the board"), true, true, PhoneStatus::addingBoard},
        {true, true, QStringLiteral("Getting the board ready"), true, true, PhoneStatus::sending},
        {true, false, std::nullopt, true, false, PhoneStatus::changed},
        {true, false, std::nullopt, true, true, PhoneStatus::notReached},
        {true, false, std::nullopt, false, true, PhoneStatus::current},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhonePanelWords::status(c.sent, c.busy, c.step, c.needsUpdate, c.failed), c.status);
    EXPECT_EQ(PhonePanelWords::statusText(PhoneStatus::addingBoard, std::nullopt),
              QStringLiteral("The link works now. The board is on its way and shows on the phones when it's up."));
}

// The code as the panel draws it, with the panel around it, at a pixel ratio.
QImage drawnCode(QRCode& code, qreal ratio) {
    // The parent is drawn rather than the code alone, so the reader gets the code with its real
    // surroundings, as a phone's camera would.
    QWidget* around = code.parentWidget();
    QPixmap picture(around->size() * ratio);
    // The pixmap is made larger first and then given the ratio, so the widgets draw at their usual
    // size with finer pixels: a parent of 200 by 200 at ratio 2 gives a picture of 400 by 400.
    picture.setDevicePixelRatio(ratio);
    around->render(&picture);
    return picture.toImage();
}

TEST_F(PhonePanelTest, ThePanelsCodeReadsBackAsTheAddressInLightAndDark) {
    PhonePanel& panel = openPhones({board(1, "Harbour")});
    click(panel.linkSwitch());
    ASSERT_TRUE(online1());
    const QString address = server().address(*link()).toString();
    for (const qreal ratio : {1.0, 2.0}) EXPECT_EQ(readCode(drawnCode(*panel.code(), ratio)), address) << ratio;
    QPalette dark = panel.palette();
    dark.setColor(QPalette::Window, QColor(0x1e, 0x1f, 0x23));
    dark.setColor(QPalette::WindowText, Qt::white);
    boardView().window()->setPalette(dark);
    settle();
    const QImage inDark = drawnCode(*panel.code(), 1.0);
    EXPECT_EQ(readCode(inDark), address);
    // Black on white whatever the appearance.
    const QImage own = panel.code()->grab().toImage();
    // The dark palette is still set here, and this corner pixel lies in the code's own margin, so
    // white shows that the code paints its ground itself instead of taking the window's.
    EXPECT_EQ(own.pixelColor(2, 2), QColor(Qt::white));
}

}  // namespace
