// The Shots tab's ticks over a real model and store, offscreen: the progress
// strip, the phone's ticks asked for once per showing, and a failed fetch.
#include "ShotListTabTest.h"
#include "WendleUI/Colours/PlanningPalette.h"

#include <cstdlib>

using namespace wendle;
using namespace PlanningFixture;

TEST_F(ShotListTabTest, TheProgressStripFollowsTheTicks) {
    using S = ShotProgressStrip::Segment;
    // Two scenes of six give 12 shots, and the set marks shots 2, 3, 7 and 12 done, hence "4 of
    // 12". Shot numbers start at 1 and segments at 0, so shot 2 is segment 1 and the first shot
    // not done is segment 0.
    Board b = plannedBoard(1, QStringLiteral("Pier"), {6, 6}, {2, 3, 7, 12});
    b.phone = PhoneLink(QStringLiteral("token"), Date::now());
    b.phone->sent = Date::now();
    makeModel({b, plannedBoard(2, QStringLiteral("Empty scenes"), {0, 0})});
    open(1);
    ShotProgressStrip* strip = view->strip();
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->count()->text(), QStringLiteral("4 of 12 done"));
    EXPECT_EQ(strip->segments().size(), 12u);
    EXPECT_EQ(strip->segments().at(0), S::next);
    EXPECT_EQ(std::count(strip->segments().begin(), strip->segments().end(), S::next), 1);
    EXPECT_EQ(strip->segments().at(1), S::done);
    EXPECT_LE(strip->barRect().width(), 520);
    EXPECT_TRUE(strip->shared()->isVisible());
    // A tick in the first row moves the blue to the first shot not done.
    clickAt(row(0, 0)->tick(), {9, 9});
    EXPECT_EQ(strip->segments().at(0), S::done);
    // With shot 1 ticked, segments 0 to 2 are all done, so the blue skips to segment 3, which is
    // shot 4.
    EXPECT_EQ(strip->segments().at(3), S::next);
    // The board is read from the model again on each pass, since every toggle changes it. Shots
    // already done are passed over because a toggle would clear them: five are done here, so seven
    // are toggled.
    for (std::size_t i = 0; i < 12; ++i) {
        const QUuid shot = model->board(id(1))->shots().at(i).id;
        if (!model->board(id(1))->shots().at(i).done) model->shots().toggleDone(shot, id(1));
    }
    EXPECT_EQ(strip->count()->text(), QStringLiteral("12 of 12 done \u00B7 that's a wrap"));
    EXPECT_EQ(std::count(strip->segments().begin(), strip->segments().end(), S::done), 12);

    struct Case {
        const char* name;
        std::function<void(Board&)> link;
        bool shared;
    };
    const Case cases[] = {
        {"no link", [](Board& x) { x.phone.reset(); }, false},
        {"switched off", [](Board& x) { x.phone = PhoneLink(QStringLiteral("t"), Date::now()); x.phone->sent = Date::now(); x.phone->revoked = Date::now(); }, false},
        {"never sent", [](Board& x) { x.phone = PhoneLink(QStringLiteral("t"), Date::now()); }, false},
        {"on and sent", [](Board& x) { x.phone = PhoneLink(QStringLiteral("t"), Date::now()); x.phone->sent = Date::now(); }, true},
    };
    // The cases run in turn on one board, so each sets the whole link. "never sent" builds a new
    // PhoneLink, which drops the sent and revoked dates that "switched off" left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->update(id(1), c.link);
        EXPECT_EQ(strip->shared()->isVisible(), c.shared);
    }
    // No shot: no strip; the first shot brings it back.
    open(2);
    EXPECT_FALSE(view->strip()->isVisible());
    model->shots().addShot(plannedShot(99), 1, id(2));
    EXPECT_TRUE(view->strip()->isVisible());
    EXPECT_EQ(view->strip()->count()->text(), QStringLiteral("0 of 1 done"));
}

TEST_F(ShotListTabTest, ThePhonesTicksAreAskedForOncePerShowing) {
    struct Case {
        const char* name;
        bool online;
        std::function<void(Board&)> link;
        bool asked;
    };
    // The cases that need a sent link share this; "link off" then adds the revoked date, so
    // revoking is all that sets it apart from "on and sent".
    const auto sent = [](Board& x) {
        x.phone = PhoneLink(QStringLiteral("t"), Date::now());
        x.phone->sent = Date::now();
    };
    const Case cases[] = {
        {"offline", false, sent, false},
        {"link off", true, [&](Board& x) { sent(x); x.phone->revoked = Date::now(); }, false},
        {"never sent", true, [](Board& x) { x.phone = PhoneLink(QStringLiteral("t"), Date::now()); }, false},
        {"no link", true, [](Board&) {}, false},
        {"on and sent", true, sent, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without the last round's view, so the fetches counted belong to this
        // round's service alone.
        view.reset();
        const auto service = TickService::make();
        // Copied so that the lambda kept in shareServer holds its own value, not a reference into
        // the local case table.
        const bool online = c.online;
        shareServer = [service, online] { return service->server(online); };
        Board b = plannedBoard(1, QStringLiteral("Pier"), {2});
        c.link(b);
        makeModel({b});
        open(1);
        if (c.asked) {
            // The first fetch must have arrived before the second showing, so that the count of 2
            // stands for two separate showings.
            ASSERT_TRUE(waitFor([&] { return service->fetches() == 1; }));
        }
        open(1);
        if (c.asked) {
            ASSERT_TRUE(waitFor([&] { return service->fetches() == 2; }));
        }
        // Settling before the count gives an unwanted fetch time to turn up; counted at once, the
        // 0 of the cases not asked would prove little.
        settle();
        EXPECT_EQ(service->fetches(), c.asked ? 2 : 0);
    }
}

namespace {
// A Qt message handler is a plain function and can't capture, so the test's list is reached
// through this pointer. While it is null, messages are dropped.
QStringList* shotListTabLog = nullptr;
void keepShotListTabLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (shotListTabLog) *shotListTabLog << message;
}
}  // namespace

TEST_F(ShotListTabTest, AFailedTickFetchChangesNothingAndIsLoggedWithItsKind) {
    const auto service = TickService::make();
    // Holding the reply leaves time to copy the board and install the handler before the failure
    // comes in.
    service->hold();
    shareServer = [service] { return service->server(); };
    Board b = plannedBoard(1, QStringLiteral("Pier"), {2});
    b.phone = PhoneLink(QStringLiteral("t"), Date::now());
    b.phone->sent = Date::now();
    makeModel({b});
    open(1);
    ASSERT_TRUE(waitFor([&] { return service->fetches() == 1; }));
    const Board before = *model->board(id(1));
    QStringList log;
    shotListTabLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(keepShotListTabLog);
    service->letGoFailing();
    // The result is kept and asserted only after the handler is put back: ASSERT_TRUE returns from
    // the test on failure, which would leave the handler installed and the pointer aimed at a dead
    // local list.
    const bool logged = waitFor([&] { return !log.filter(QStringLiteral("phone ticks not taken")).isEmpty(); });
    qInstallMessageHandler(previous);
    shotListTabLog = nullptr;
    ASSERT_TRUE(logged);
    EXPECT_TRUE(log.filter(QStringLiteral("phone ticks not taken")).first().contains(QStringLiteral("kind")));
    EXPECT_EQ(*model->board(id(1)), before);
    EXPECT_TRUE(view->isVisible());
}

// A long shoot's strip still reads: with more shots than the bar has room for
// 2-point gaps, the done shots show green and the next one blue, in their share
// of the bar, where the gaps had eaten every segment.
TEST_F(ShotListTabTest, AStripOfManyShotsStillShowsWhatIsDone) {
    // 300 shots would need 299 gaps of 2 points, 598 in all, more than the 520 the strip's first
    // test allows the whole bar. Shots 1 to 150 are done, exactly half.
    std::set<int> done;
    for (int n = 1; n <= 150; ++n) done.insert(n);
    makeModel({plannedBoard(1, QStringLiteral("Feature"), {300}, done)});
    open(1, {1000, 700});
    ShotProgressStrip* strip = view->strip();
    ASSERT_TRUE(strip->isVisible());
    const QRect bar = strip->barRect().toAlignedRect();
    ASSERT_GT(bar.width(), 0);
    const QImage drawn = strip->grab().toImage();
    const QColor green = Planning::systemGreen(strip->palette());
    const QColor blue = Planning::systemBlue(strip->palette());
    // The three channel differences are added up, so a slightly blended pixel still counts: 9 off
    // in each gives 27 and passes, 10 in each gives 30 and doesn't.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
    };
    // lastGreen starts at -1, so a bar with no green at all also fails the check on where the
    // green ends.
    int greens = 0, blues = 0, lastGreen = -1;
    for (int x = bar.left(); x <= bar.right(); ++x) {
        const QColor c = drawn.pixelColor(x, bar.center().y());
        if (near(c, green)) {
            ++greens;
            lastGreen = x - bar.left();
        }
        if (near(c, blue)) ++blues;
    }
    EXPECT_GT(greens, bar.width() / 3) << "half the shots are done";
    EXPECT_GT(blues, 0) << "the next shot is marked";
    // On a 520-point bar the last green must lie between 256 and 264 from the left edge. The
    // single blue shot has under 2 points there, so one blue pixel is enough above.
    EXPECT_NEAR(lastGreen, bar.width() / 2, 4) << "the done shots take their share of the bar";
}

// Ticks made in the tab, by a click and by the keyboard, undone and done
// again, are in the boards file: the list opened again from it shows them.
TEST_F(ShotListTabTest, TicksMadeAndRedoneAreThereWhenTheListIsOpenedAgain) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {2, 1}, {1})});
    open(1);
    clickAt(row(0, 1)->tick(), {9, 9});
    ShotTick* third = row(1, 0)->tick();
    third->setFocus(Qt::TabFocusReason);
    QTest::keyClick(third, Qt::Key_Space);
    EXPECT_EQ(view->strip()->count()->text(), QStringLiteral("3 of 3 done \u00B7 that's a wrap"));
    // Undo takes back only the latest tick, the keyboard's on the third shot; the redo must
    // restore it before the save.
    model->undo();
    EXPECT_FALSE(row(1, 0)->tick()->done());
    model->redo();
    EXPECT_TRUE(row(1, 0)->tick()->done());
    // Saved while the redone tick is in place, then the view is let go before the model it shows.
    model->saveNow();
    view.reset();
    model.reset();

    // No boards are passed this time, so the ticks checked below have to come from what was saved.
    makeModel();
    open(1);
    for (const Shot& s : model->board(id(1))->shots()) EXPECT_TRUE(s.done) << s.number.toStdString();
    EXPECT_TRUE(row(0, 1)->tick()->done());
    EXPECT_TRUE(row(1, 0)->tick()->done());
    EXPECT_EQ(view->strip()->count()->text(), QStringLiteral("3 of 3 done \u00B7 that's a wrap"));
}
