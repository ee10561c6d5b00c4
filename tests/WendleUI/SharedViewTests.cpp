// The "Shared with clients" screen over a real model and store, the
// activity read from the loopback stand-in of the share service, and the
// share service's address on the settings' main page.
#include "ShareScreenFixture.h"

#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleUI/Share/ShareServerField.h"
#include "WendleUI/Share/ShareWords.h"
#include "WendleUI/Share/SharedRow.h"
#include "WendleUI/Share/SharedView.h"
#include "WendleUI/SettingsView/SettingsMainPage.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <cmath>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// The link's id is 500 + n, so board 1 has link id(501), the one the activity JSON below must name
// to be matched to it. An empty `published` leaves a board that has a link but was never sent. The
// title goes through UTF-8, and the share date moves by n so that no two boards have the same one.
Board sharedBoard(int n, const char* title, std::optional<double> published) {
    Board b = board(n, QString::fromUtf8(title));
    b.client = QStringLiteral("Nordlys");
    b.share = ShareState(ShareOptions());
    b.share->link = ShareLink(id(500 + n), ShareToken::make(), Date::fromReference(700'000'000 + n));
    if (published) b.share->published = Date::fromReference(*published);
    return b;
}

// Builds the whole root view and switches it to the shared screen, as the app would, instead of
// constructing a SharedView alone. The view is owned by the fixture's `root`, so the references
// returned here last until tear-down resets it.
class SharedScreenTest : public ShareScreenTest {
protected:
    SharedView& showShared(const std::vector<Board>& boards) {
        WendleModel& m = makeModel(boards);
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1200, 760});
        // The root view already exists when the screen changes, so the page comes up through the
        // root's own handling of the model's change.
        m.setScreen({WendleModel::Screen::Kind::shared, {}});
        settle();
        auto* view = qobject_cast<SharedView*>(root->shownPage());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // One spelling of the path serves both to script a reply and to count requests; the id is in
    // upper case without braces, and a different form would match neither.
    std::string activityPath(int n) const { return "/api/boards/" + upperId(id(n)) + "/activity"; }
    // The screen showing board 1 as it is kept, the refresh of its activity failed.
    SharedView& showAfterAFailedRefresh(const Board& one) {
        // Scripted before the screen is shown, because the showing itself sends the request.
        standIn->script("GET", activityPath(1), shareStandIn::replyWith(500, "{}"));
        SharedView& view = showShared({one});
        EXPECT_TRUE(waitFor([&] { return sent("GET", activityPath(1)).size() == 1; }));
        // A recorded request proves only that it was sent. Draining the pool lets the 500 be dealt
        // with, and settling then delivers what was posted to the GUI thread, so the caller sees
        // the state after the failure and not before it.
        ShareWork::servicePool().waitForDone();
        settle();
        return view;
    }
};

TEST_F(SharedScreenTest, RowsShowEachSharedBoardNewestFirstWithWhatItsClientsDidShownLiterally) {
    // Chosen to reach the cases checked below: three `opens` for the count in the row, two phones
    // that must be grouped, a device name the screen does not know, and a reply whose name and
    // note look like markup. The later reply, at 18:05 on the 3rd, stands last in the JSON but
    // must come first on screen.
    const std::string body =
        R"({"links":[{"id":")" + upperId(id(501)) +
        R"(","opens":["2026-03-02T09:00:00Z","2026-03-02T09:30:00Z","2026-03-03T18:00:00Z"],)"
        R"("openings":[{"at":"2026-03-02T09:00:00Z","device":"phone"},{"at":"2026-03-02T09:30:00Z","device":"fridge"},)"
        R"({"at":"2026-03-03T18:00:00Z","device":"phone"}],)"
        R"("replies":[{"kind":"comment","name":"Ann","note":"Nice","at":"2026-03-02T10:00:00Z"},)"
        R"({"kind":"changes","name":"<b>Boss</b>","note":"<a href=\"https://x.example\">warmer</a>","at":"2026-03-03T18:05:00Z"}]}]})";
    standIn->script("GET", activityPath(1), shareStandIn::replyWith(200, body));
    // Published later than the other boards, so it would head the list if its revoked link did not
    // take it out.
    Board off = sharedBoard(3, "Switched off", 800'000'000);
    off.share->link->revoked = Date::fromReference(800'000'100);
    SharedView& view = showShared({sharedBoard(1, "Harbour", 790'000'000), sharedBoard(2, "Never sent", std::nullopt),
                                   off, sharedBoard(4, "Forest", 795'000'000)});
    EXPECT_FALSE(view.emptyLine()->isVisibleTo(&view));
    // Newest first by publishing date: 795'000'000 (4), then 790'000'000 (1), and the board never
    // published last.
    EXPECT_EQ(view.listed(), (std::vector<QUuid>{id(4), id(1), id(2)}));
    ASSERT_EQ(view.rows().size(), 3u);
    // The showing asked for the listed boards' activity.
    ASSERT_TRUE(waitFor([&] { return view.rows()[1]->texts().contains(ShareWords::opened(3)); }));
    EXPECT_EQ(view.rows()[0]->texts(),
              (QStringList{"Forest", "Nordlys", ShareWords::live(), ShareWords::opened(0)}));
    const QStringList harbour = view.rows()[1]->texts();
    EXPECT_EQ(harbour.mid(0, 4), (QStringList{"Harbour", "Nordlys", ShareWords::live(), "Opened 3 times"}));
    ASSERT_EQ(harbour.size(), 5);
    // The fifth text is the newest reply only. Its start is enough here, since the rest says when
    // it came and is covered by the test that drives the clock.
    EXPECT_TRUE(harbour[4].startsWith(QStringLiteral("Asked for changes \u00B7 "))) << harbour[4].toStdString();
    EXPECT_EQ(view.rows()[2]->texts()[2], ShareWords::notOnlineYet());
    // Three listed boards make three requests, the one never published included.
    EXPECT_TRUE(waitFor([&] { return sent("GET", "/api/boards/").size() == 3u; }));

    // Nothing picked at first; a click picks the row and lists its replies and openings.
    EXPECT_FALSE(view.picked().has_value());
    EXPECT_EQ(view.detailTexts(), QStringList{ShareWords::pickARow()});
    click(view.rows()[1]);
    EXPECT_EQ(view.picked(), id(1));
    EXPECT_TRUE(view.rows()[1]->isChecked());
    const QStringList detail = view.detailTexts();
    // Eight lines: the replies' heading, two replies with a line for who and a line for the note
    // (4), the openings' heading, and one line for each of two kinds of device.
    ASSERT_EQ(detail.size(), 8) << detail.join('|').toStdString();
    EXPECT_EQ(detail[0], ShareWords::replies());
    EXPECT_TRUE(detail[1].startsWith(QStringLiteral("Asked for changes \u00B7 <b>Boss</b> \u00B7 ")));
    EXPECT_EQ(detail[2], QStringLiteral("<a href=\"https://x.example\">warmer</a>"));
    EXPECT_TRUE(detail[3].startsWith(QStringLiteral("Commented \u00B7 Ann \u00B7 ")));
    EXPECT_EQ(detail[5], ShareWords::openings());
    EXPECT_EQ(detail[6], QStringLiteral("phone \u00B7 Opened 2 times"));
    EXPECT_EQ(detail[7], QStringLiteral("Screen not known \u00B7 Opened once"));
    // Shown as the characters they are, never as markup.
    for (QLabel* label : view.detail()->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // A QLabel left at its default AutoText guesses from the words whether they are rich text, so
    // a name such as `<b>Boss</b>` would lose its tags. Each label must therefore be set to plain
    // text, in the rows as well as in the detail.
    for (SharedRow* row : view.rows())
        for (QLabel* label : row->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(SharedScreenTest, AFailedRefreshKeepsTheRowsAsTheyWere) {
    Board one = sharedBoard(1, "Harbour", 790'000'000);
    // These two openings come with the board itself, so after the failed request they are all the
    // screen has to count.
    one.share->link->opens = {Date::fromReference(790'000'100), Date::fromReference(790'000'200)};
    SharedView& view = showAfterAFailedRefresh(one);
    ASSERT_EQ(view.rows().size(), 1u);
    EXPECT_EQ(view.rows()[0]->texts()[3], QStringLiteral("Opened 2 times"));
    EXPECT_EQ(shown().share->link->opens.size(), 2u);
    // Shown again, it asks again.
    model->setScreen(WendleModel::Screen::home());
    // Settling on the home screen makes the next change a new showing; the count of 2 below is the
    // first request plus this one.
    settle();
    model->setScreen({WendleModel::Screen::Kind::shared, {}});
    ASSERT_TRUE(waitFor([&] { return sent("GET", activityPath(1)).size() == 2; }));
}

// A reply whose moment no real date can be (a damaged or hostile boards
// file's) is shown without a when, never with a dangling separator.
TEST_F(SharedScreenTest, AReplyAtNoRealMomentIsShownWithoutAWhen) {
    Board one = sharedBoard(1, "Harbour", 790'000'000);
    // The other dates here are near 8e8, so 1e15 lies more than a million times farther out,
    // beyond what can be worded as a date.
    one.share->link->replies = {ShareReply(ShareReply::Kind::comment, QStringLiteral("Ann"), QString(), Date::fromReference(1e15))};
    SharedView& view = showAfterAFailedRefresh(one);
    ASSERT_EQ(view.rows().size(), 1u);
    const QStringList texts = view.rows()[0]->texts();
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[4], QStringLiteral("Commented"));
    click(view.rows()[0]);
    const QStringList detail = view.detailTexts();
    ASSERT_GE(detail.size(), 2);
    EXPECT_EQ(detail[1], QStringLiteral("Commented \u00B7 Ann"));
}

// The replies say when they came against one moment of the model's clock,
// and move on when the clock passes the first of their next steps.
TEST_F(SharedScreenTest, RepliesSayWhenTheyCameByTheModelsClockAndMoveOn) {
    // Hours behind the computer's time, which the screen never reads.
    DrivenClock& clock = driveTheModelsClock(Date::now().addingSeconds(-5 * 3600));
    Board one = sharedBoard(1, "Harbour", 790'000'000);
    // Given oldest first, while the screen lists the newest first. 310 s is 5 minutes and 10 s, so
    // its words next change at 360 s, 50 s on; the two-hour one does not change for another hour.
    one.share->link->replies = {
        ShareReply(ShareReply::Kind::comment, QStringLiteral("Ann"), QString(), clock.now.addingSeconds(-7200)),
        ShareReply(ShareReply::Kind::approved, QStringLiteral("Bo"), QString(), clock.now.addingSeconds(-310))};
    SharedView& view = showAfterAFailedRefresh(one);
    ASSERT_EQ(view.rows().size(), 1u);
    click(view.rows()[0]);
    // Neither reply has a note, so each takes one detail line and `mid(1, 2)` gets both, past the
    // heading. `value` and `mid` accept a list that is too short, so missing words fail the
    // comparison instead of stopping the run.
    const auto said = [&] {
        QStringList out{view.rows()[0]->texts().value(4)};
        out << view.detailTexts().mid(1, 2);
        return out;
    };
    EXPECT_EQ(said(), (QStringList{"Approved \u00B7 5 minutes ago", "Approved \u00B7 Bo \u00B7 5 minutes ago",
                                   "Commented \u00B7 Ann \u00B7 2 hours ago"}));
    // The wake asked last: each look at the boards asks again, the ones before dropped.
    const auto lastWake = [&](double seconds) {
        // Searched from the newest wake back. The delay comes from subtracting doubles, hence the
        // tolerance of a millisecond, and an empty function means that no such wake was asked for.
        for (auto w = clock.wakes.rbegin(); w != clock.wakes.rend(); ++w)
            if (std::abs(w->first - seconds) < 1e-3) return w->second;
        return std::function<void()>();
    };
    // A copy, which stays valid even if running it adds further wakes to the clock's list.
    const std::function<void()> wake = lastWake(50);
    ASSERT_TRUE(wake) << "the first step, 50 s on";
    // 55 s is just past the step at 50 s: the approval is now 365 s old, said as 6 minutes, and
    // its next step at 420 s is again 55 s away. The comment, at 7255 s, still says 2 hours.
    clock.now = clock.now.addingSeconds(55);
    wake();
    settle();
    EXPECT_EQ(said(), (QStringList{"Approved \u00B7 6 minutes ago", "Approved \u00B7 Bo \u00B7 6 minutes ago",
                                   "Commented \u00B7 Ann \u00B7 2 hours ago"}));
    EXPECT_TRUE(lastWake(55)) << "and the one after it";
}

// Words with no place to break (a title typed as one run, a client's pasted
// code) wrap inside their column and the screen, said whole all the same.
TEST_F(SharedScreenTest, WordsTooLongForALineWrapInsideTheScreenAndAreSaidWhole) {
    const QString run = QString(90, QLatin1Char('W'));
    Board one = sharedBoard(1, "", 790'000'000);
    one.title = QStringLiteral("Harbour") + run;
    one.client = QStringLiteral("Nordlys") + run;
    one.share->link->replies = {ShareReply(ShareReply::Kind::changes, QStringLiteral("Ann") + run,
                                           QStringLiteral("Ref") + run + run, Date::fromReference(790'000'500))};
    SharedView& view = showAfterAFailedRefresh(one);
    ASSERT_EQ(view.rows().size(), 1u);
    click(view.rows()[0]);
    settle();
    const QStringList texts = view.rows()[0]->texts();
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], one.title);
    EXPECT_EQ(texts[1], one.client);
    const QStringList detail = view.detailTexts();
    ASSERT_GE(detail.size(), 3);
    // The name stands between two separators, so this also shows that it was not cut short before
    // the time.
    EXPECT_TRUE(detail[1].contains(QStringLiteral(" \u00B7 Ann") + run + QStringLiteral(" \u00B7 "))) << detail[1].toStdString();
    EXPECT_EQ(detail[2], QStringLiteral("Ref") + run + run);
    QList<QLabel*> labels = view.rows()[0]->findChildren<QLabel*>();
    labels += view.detail()->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (!label->isVisibleTo(&view) || label->text().isEmpty()) continue;
        const QRect room = label->contentsRect();
        // TextWordWrap breaks only where the text allows it, so a run without such a place is
        // measured wider than the room and fails the check below.
        const QRect drawn = label->fontMetrics().boundingRect(room, Qt::TextWordWrap, label->text());
        EXPECT_LE(drawn.width(), room.width()) << label->accessibleName().left(20).toStdString();
        // A label may hold its text and still reach past the screen, so its right edge is checked
        // too. `width()` is one past the last pixel, which is why equality is allowed.
        EXPECT_LE(label->mapTo(&view, QPoint(label->width(), 0)).x(), view.width())
            << label->accessibleName().left(20).toStdString();
    }
}

TEST_F(SharedScreenTest, WithNoBoardSharedTheScreenSaysHowToShareOne) {
    // One board whose link was revoked and one that was given no share: neither may be listed, and
    // with no rows there is no activity to ask for.
    Board off = sharedBoard(1, "Switched off", 800'000'000);
    off.share->link->revoked = Date::fromReference(800'000'100);
    SharedView& view = showShared({off, board(2, "Plain")});
    EXPECT_TRUE(view.rows().empty());
    EXPECT_TRUE(view.emptyLine()->isVisibleTo(&view));
    EXPECT_EQ(view.emptyLine()->text(), ShareWords::sharedEmpty());
    EXPECT_FALSE(view.detail()->isVisibleTo(&view));
    EXPECT_TRUE(sent("GET", "/api/boards/").empty());
}

TEST_F(ShareScreenTest, TheSettingsKeepAShareServiceAddressOnlyWhenItIsAnHttpsHostAlone) {
    WendleModel& m = makeModel({});
    const QString file = dir.path() + QStringLiteral("/share.ini");
    // Set before the page is built, so that page and model work with a file in the test's own
    // folder.
    m.sharing().setSettingsFile(file);
    SettingsMainPage page(m, [](SettingsView::Page) {});
    showAt(page, {700, 900});
    QLineEdit* field = page.shareServer()->field();
    struct Case {
        const char* typed;
        bool refused;
        const char* kept;
    };
    // The cases share one page and one file and depend on their order: a refused address must
    // leave the first one kept, and the empty one, which counts as accepted and clears the
    // address, has to come last.
    const Case cases[] = {
        {"https://share.example.com", false, "https://share.example.com"},
        {"http://share.example.com", true, "https://share.example.com"},
        {"https://share.example.com:8443", true, "https://share.example.com"},
        {"https://share.example.com/boards", true, "https://share.example.com"},
        {"https://ann@share.example.com", true, "https://share.example.com"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A marker put back before each case, so that the last check can tell whether this case
        // replaced the host.
        m.sharing().keepServerHost(QStringLiteral("elsewhere"));
        field->setFocus();
        field->selectAll();
        // Typing alone would not empty the field in the last case, where `keyClicks` has nothing
        // to type; the Backspace over the selection does that, and Return hands the text in.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromUtf8(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return !m.sharing().keepingServer(); }));  // written off the GUI thread
        settle();
        EXPECT_EQ(page.shareServer()->problem()->isVisibleTo(&page), c.refused);
        if (c.refused) {
            EXPECT_EQ(page.shareServer()->problem()->text(), ShareWords::notAnAddress());
        }
        EXPECT_EQ(m.sharing().serverAddress(), QString::fromUtf8(c.kept));
        // Each address taken has the shares checked against the service's host,
        // which keeps that host over the one kept.
        EXPECT_EQ(m.sharing().keptServerHost() == QStringLiteral("elsewhere"), c.refused);
    }
}

// A good address the settings file cannot take is said not kept, and only
// what was typed wrong is called no address.
TEST_F(ShareScreenTest, AnAddressTheSettingsFileCannotKeepIsSaidNotKeptNotWrong) {
    WendleModel& m = makeModel({});
    // The settings' folder cannot be made: a file has its name.
    QFile taken(dir.path() + QStringLiteral("/taken"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    // The path leads through a plain file as if it were a folder, so the write fails even for a
    // user whom file permissions would not stop.
    m.sharing().setSettingsFile(taken.fileName() + QStringLiteral("/share.ini"));
    SettingsMainPage page(m, [](SettingsView::Page) {});
    showAt(page, {700, 900});
    QLineEdit* field = page.shareServer()->field();
    PlanningLabel* problem = page.shareServer()->problem();
    // The good address comes both before and after the bad one, so the message has to change each
    // way and cannot be left over from the case before.
    const struct {
        const char* typed;
        QString said;
    } cases[] = {
        {"https://share.example.com", ShareWords::addressNotKept()},
        {"http://share.example.com", ShareWords::notAnAddress()},
        {"https://share.example.com", ShareWords::addressNotKept()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromUtf8(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return !m.sharing().keepingServer(); }));
        settle();
        EXPECT_TRUE(problem->isVisibleTo(&page));
        EXPECT_EQ(problem->text(), c.said);
        // The address stays empty for the good one too: what could not be written must not be
        // reported as the address in use.
        EXPECT_EQ(m.sharing().serverAddress(), QString());
    }
}

}  // namespace
