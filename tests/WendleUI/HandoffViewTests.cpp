#include "PlanningFixture.h"

#include "WendleCore/Share/ShareState.h"
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Handoff/HandoffProblem.h"
#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleSync/HandoffLock.h"
#include "WendleSync/ShareServer.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Handoff/AwayBanner.h"
#include "WendleUI/Handoff/FromOtherMac.h"
#include "WendleUI/Handoff/HandoffViewWords.h"
#include "WendleUI/HomeView/HomeView.h"
#include "WendleUI/HomeView/ProjectGrid.h"
#include "WendleUI/HomeView/ProjectMenu.h"
#include "WendleUI/HomeView/ProjectsPage.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "VeskarUI/Kit/Look.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace wendle;
using namespace PlanningFixture;

namespace {

class HandoffViewTest : public PlanningTest {
protected:
    // A project 1 "Spring" with a sub-board 2, an untitled project 3, a project 4.
    WendleModel& makeBoards(bool away) {
        Board spring = board(1, QStringLiteral("Spring"));
        if (away) spring.away = BoardAway{Date::fromReference(800'000'000)};
        Board sub = board(2, QStringLiteral("Day one"));
        sub.parent = id(1);
        return makeModel({spring, sub, board(3, QString()), board(4, QStringLiteral("Other"))});
    }
    void showRoot() {
        root = std::make_unique<WendleRootView>(*model);
        showAt(*root, {1200, 760});
    }
    QMessageBox* question() const {
        waitFor([&] { return qobject_cast<QMessageBox*>(root->presenter().presented()) != nullptr; });
        return qobject_cast<QMessageBox*>(root->presenter().presented());
    }
    bool asked(const QString& call) const { return calls->names.contains(call); }
    static QString uuid(int n) { return id(n).toString(QUuid::WithoutBraces); }

    std::unique_ptr<WendleRootView> root;
};

TEST_F(HandoffViewTest, TheQuestionsNameTheBoardAndStartOnlyWhenConfirmed) {
    makeBoards(false);
    showRoot();
    BoardHandoff& handoff = model->handoff();
    const struct {
        const char* what;
        std::function<void()> ask;
        QString title;
        std::function<bool()> standing;
    } cases[] = {
        {"move a titled board", [&] { handoff.setAskSendAway(id(1)); }, "Move \u201CSpring\u201D to another computer?",
         [&] { return bool(handoff.askSendAway()); }},
        {"move an untitled board", [&] { handoff.setAskSendAway(id(3)); }, "Move this board to another computer?",
         [&] { return bool(handoff.askSendAway()); }},
        {"take back an unknown board", [&] { handoff.setAskTakeBack(id(99)); }, "Take this board back?",
         [&] { return bool(handoff.askTakeBack()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.ask();
        QMessageBox* box = question();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), c.title);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        QTest::keyClick(box, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !c.standing() && root->presenter().presented() == nullptr; }));
    }
    settle();
    EXPECT_EQ(model->problem(), std::nullopt) << "Escape starts nothing";

    handoff.setAskSendAway(id(1));
    QMessageBox* box = question();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), HandoffViewWords::moveMessage());
    QTest::mouseClick(box->findChild<QPushButton*>("confirm"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    EXPECT_EQ(handoff.askSendAway(), std::nullopt);
    // The send starts: with sharing off here it refuses, and its alert says why.
    ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
    QMessageBox* alert = question();
    ASSERT_NE(alert, nullptr);
    QTest::keyClick(alert, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr && !model->problem(); }));

    handoff.setAskTakeBack(id(99));
    box = question();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QPushButton*>("confirm")->text(), "Take It Back");
    QTest::mouseClick(box->findChild<QPushButton*>("confirm"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    EXPECT_EQ(handoff.askTakeBack(), std::nullopt);
}

// A board's title is the user's words, or another computer's: markup in it is
// shown as typed, and a picture it names on this computer is never read.
TEST_F(HandoffViewTest, MarkupInABoardsTitleIsShownAsTypedInTheQuestion) {
    const QString markup = markupNamingAPicture(dir.path());
    makeModel({board(1, markup)});
    showRoot();
    model->handoff().setAskSendAway(id(1));
    QMessageBox* box = question();
    ASSERT_NE(box, nullptr);
    // A long word of it may be broken across lines, and is otherwise as typed.
    EXPECT_EQ(QString(box->text()).remove(u'\n'), "Move \u201C" + markup + "\u201D to another computer?");
    auto* title = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(title, nullptr);
    EXPECT_LT(title->sizeHint().height(), 100);
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
}

// The move question's title bar names the board as its title is typed: a
// "[*]" kept rather than dropped as a not-saved mark, a line break read as a
// space rather than breaking the title.
TEST_F(HandoffViewTest, TheQuestionsTitleBarNamesTheBoardAsItIsNamed) {
    struct Case {
        QString title, shown;
    };
    const Case cases[] = {
        {"Spring [*]", "Move \u201CSpring [*]\u201D to another computer?"},
        {"Gala [*][*]", "Move \u201CGala [*][*]\u201D to another computer?"},
        {"Day\none", "Move \u201CDay one\u201D to another computer?"},
    };
    makeModel({board(1, cases[0].title), board(2, cases[1].title), board(3, cases[2].title)});
    showRoot();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].title.toStdString());
        model->handoff().setAskSendAway(id(i + 1));
        QMessageBox* box = question();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(waitFor([&] { return box->isVisible() && box->windowHandle(); }));
        EXPECT_EQ(box->windowHandle()->title().toStdString(), cases[i].shown.toStdString());
        QTest::keyClick(box, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    }
}

// A long title keeps both questions on the screen with their buttons in
// reach: one long word (a pasted address) is asked about whole, broken across
// lines where it must be; a title as long as a pasted page is cut with a mark.
TEST_F(HandoffViewTest, LongTitlesKeepTheQuestionsOnTheScreen) {
    for (const LongName& t : longNames()) {
        SCOPED_TRACE(t.what);
        Board away = board(2, t.text);
        away.away = BoardAway{Date::fromReference(800'000'000)};
        makeModel({board(1, t.text), away});
        showRoot();
        const struct {
            const char* what;
            std::function<void()> ask;
            QString before, after;
        } questions[] = {
            {"move", [&] { model->handoff().setAskSendAway(id(1)); }, QStringLiteral("Move \u201C"),
             QStringLiteral("\u201D to another computer?")},
            {"take back", [&] { model->handoff().setAskTakeBack(id(2)); }, QStringLiteral("Take \u201C"),
             QStringLiteral("\u201D back?")},
        };
        for (const auto& q : questions) {
            SCOPED_TRACE(q.what);
            q.ask();
            QMessageBox* box = question();
            ASSERT_NE(box, nullptr);
            settle();
            EXPECT_TRUE(asksAboutLongName(*box, box->text(), q.before, t, q.after));
            QTest::keyClick(box, Qt::Key_Escape);
            ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
        }
        root.reset();
    }
}

// A send that stops at a file it cannot read names the file in its alert: a
// camera's long file name is shown whole, broken across lines where it must
// be, the alert on the screen.
TEST_F(HandoffViewTest, ALongFileNameInASendsProblemIsShownWhole) {
    makeBoards(false);
    showRoot();
    const QString file = QStringLiteral("A001_C002_harbour_festival_day_one_interview_with_the_harbour_master_take_"
                                        "three_graded_final_export_for_the_client_review_version_two.mov");
    const QString said = HandoffWords::message(HandoffProblem(HandoffProblem::Kind::unreadable, file));
    model->setProblem(said);
    QMessageBox* alert = question();
    ASSERT_NE(alert, nullptr);
    settle();
    EXPECT_TRUE(asksWhole(*alert, said));
    QTest::keyClick(alert, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr && !model->problem(); }));
}

// A project whose board has a client link with a password this computer
// cannot read stays here, and the alert that says so names the board: a long
// title keeps the alert on the screen, one long word broken across its lines,
// a title as long as a pasted page cut with a mark.
TEST_F(HandoffViewTest, TheUnreadLinkPasswordsAlertKeepsALongTitleOnTheScreen) {
    handoffLock = [] { return HandoffLock(QStringLiteral("the key both test computers share")); };
    shareServer = [] { return ShareServer(QUrl(QStringLiteral("http://127.0.0.1:9")), true); };
    for (const LongName& t : longNames()) {
        SCOPED_TRACE(t.what);
        Board shared = board(1, t.text);
        shared.share = ShareState(ShareOptions(true, true, false, QStringLiteral("only-the-client-knows")));
        shared.share->link = ShareLink(id(500), ShareToken::make(), Date::fromReference(700'000'000));
        shared.share->published = Date::fromReference(700'000'100);
        // Sealed with a key this computer does not hold.
        std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path(),
                                  std::make_shared<PasswordSeal>(QByteArray(32, 'k')))
            ->saveBoards({shared});
        makeModel();
        showRoot();
        model->handoff().setAskSendAway(id(1));
        QMessageBox* box = question();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->findChild<QPushButton*>("confirm"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] {
            auto* shown = qobject_cast<QMessageBox*>(root->presenter().presented());
            return shown && shown != box && shown->isVisible();
        }));
        QMessageBox* alert = qobject_cast<QMessageBox*>(root->presenter().presented());
        settle();
        EXPECT_TRUE(asksAboutLongName(
            *alert, alert->informativeText(), QStringLiteral("The client link of \u201c"), t,
            QStringLiteral("\u201d has a password this computer can't read, so the board stayed here: your other "
                           "computer would open the link to anyone. Type the password again under Require a "
                           "password, then move the board.")));
        EXPECT_FALSE(model->isAway(id(1)));
        QTest::keyClick(alert, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
        root.reset();
        model.reset();
    }
}

TEST_F(HandoffViewTest, TheBannerSpeaksForTheWholeProject) {
    makeBoards(true);
    showRoot();
    model->setScreen(WendleModel::Screen::board(id(2)));
    settle();
    BoardView* view = root->boardView();
    ASSERT_NE(view, nullptr);
    AwayBanner& banner = *view->awayBanner();
    BoardHandoff& handoff = model->handoff();
    EXPECT_EQ(banner.form(), AwayBanner::Form::away);
    EXPECT_TRUE(banner.isVisible());
    EXPECT_EQ(banner.height(), AwayBanner::kHeight);
    EXPECT_TRUE(banner.text().startsWith("On your other computer since ")) << banner.text().toStdString();
    EXPECT_TRUE(banner.text().endsWith(". View only here, so nothing clashes."));
    EXPECT_EQ(banner.button()->text(), "Take It Back\u2026");
    EXPECT_FALSE(banner.button()->isDefault());
    QTest::mouseClick(banner.button(), Qt::LeftButton);
    EXPECT_EQ(handoff.askTakeBack(), id(1)) << "the question is for the project";
    handoff.setAskTakeBack(std::nullopt);
    settle();
    // Return on the button that has the keyboard presses it too.
    banner.button()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(banner.button(), Qt::Key_Return);
    EXPECT_EQ(handoff.askTakeBack(), id(1));
    handoff.setAskTakeBack(std::nullopt);
    settle();

    handoff.setWaitingBoards({{id(1), "Spring", 10, Date::fromReference(800'000'100)}});
    EXPECT_EQ(banner.form(), AwayBanner::Form::back);
    EXPECT_EQ(banner.text(), "It's back from your other computer.");
    EXPECT_EQ(banner.button()->text(), "Bring It Here");
    EXPECT_TRUE(banner.button()->isDefault());
    // The listing gone again: the way back is the plain button once more.
    handoff.setWaitingBoards({});
    EXPECT_EQ(banner.form(), AwayBanner::Form::away);
    EXPECT_FALSE(banner.button()->isDefault());
    handoff.setWaitingBoards({{id(1), "Spring", 10, Date::fromReference(800'000'100)}});

    const struct {
        qint64 done, total;
        int bar;
    } progress[] = {{5, 0, 0}, {5, 10, 500}, {20, 10, 1000}};
    for (const auto& p : progress) {
        handoff.setHandoffProgress(id(1), SendProgress{"Bringing it here", p.done, p.total});
        EXPECT_EQ(banner.form(), AwayBanner::Form::progress);
        EXPECT_EQ(banner.bar()->value(), p.bar);
        EXPECT_FALSE(banner.button()->isVisible());
    }
    handoff.setHandoffProgress(id(1), std::nullopt);
    EXPECT_EQ(banner.form(), AwayBanner::Form::back);
    // The button starts the bringing: it shows as progress at once.
    QTest::mouseClick(banner.button(), Qt::LeftButton);
    EXPECT_EQ(banner.form(), AwayBanner::Form::progress);
    ASSERT_TRUE(waitFor([&] { return handoff.handoffProgress().empty(); }));  // no key here

    model->setScreen(WendleModel::Screen::board(id(4)));
    settle();
    EXPECT_EQ(view->awayBanner()->form(), AwayBanner::Form::none);
    EXPECT_FALSE(view->awayBanner()->isVisible());
}

// On a narrow window the banner's sentence is never cut without a mark: what
// does not fit ends in "…" and the tip is the whole sentence; widened, the
// whole sentence shows again and the tip goes.
TEST_F(HandoffViewTest, ANarrowBannerCutsItsSentenceWithAMarkAndTipsItWhole) {
    makeBoards(true);
    AwayBanner banner(*model);
    banner.setBoard(id(2));
    const QString whole = banner.text();
    ASSERT_TRUE(whole.endsWith(". View only here, so nothing clashes.")) << whole.toStdString();
    const QList<PlanningLabel*> words = banner.findChildren<PlanningLabel*>();
    ASSERT_EQ(words.size(), 2);  // the lead and the rest
    PlanningLabel* rest = words[1];
    const auto fits = [](QLabel* l) { return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(); };
    for (const int width : {420, 1200}) {
        SCOPED_TRACE(width);
        showAt(banner, {width, AwayBanner::kHeight});
        settle();
        EXPECT_EQ(banner.text(), whole) << "the banner still says it whole";
        EXPECT_TRUE(fits(rest)) << rest->text().toStdString();
        const QString shown = words[0]->text() + rest->text();
        if (width < 1000) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_EQ(rest->toolTip(), Look::plainTip(whole));
            EXPECT_EQ(words[0]->toolTip(), Look::plainTip(whole));
        } else {
            EXPECT_EQ(shown, whole);
            EXPECT_TRUE(rest->toolTip().isEmpty()) << rest->toolTip().toStdString();
        }
    }
}

TEST_F(HandoffViewTest, HomeListsWhatWaitsFromTheOtherComputer) {
    makeBoards(true);
    HomeView home(*model, host);
    showAt(home, {1000, 700});
    ASSERT_TRUE(waitFor([&] { return !model->handoff().checkingOtherMac(); }));  // the look on showing
    FromOtherMac& block = *home.projectsPage()->fromOtherMac();
    EXPECT_FALSE(block.isVisible()) << "nothing waits";
    const Date now = Date::now();
    model->handoff().setWaitingBoards({{id(1), "Spring", 10, now.addingSeconds(-3600)},
                                       {id(9), "From there", 1'500'000'000, now.addingSeconds(-120)}});
    settle();
    EXPECT_TRUE(block.isVisible());
    ASSERT_EQ(block.rows().size(), 2u);
    EXPECT_EQ(block.rows()[0].subtitle, "Back from your other computer \u00B7 sent 1 hour ago");
    EXPECT_EQ(block.rows()[1].title, "From there");
    EXPECT_EQ(block.rows()[1].subtitle, "Sent 2 minutes ago \u00B7 1.5 GB");
    ASSERT_NE(block.rows()[1].button, nullptr);
    // Checked before the bringing (with no key here) can land and end.
    QTest::mouseClick(qobject_cast<QPushButton*>(block.rows()[1].button), Qt::LeftButton);
    ASSERT_EQ(block.rows().size(), 2u);
    EXPECT_EQ(block.rows()[1].button, nullptr) << "the row turns into progress";
    const auto shownButtons = [&] {
        int n = 0;
        for (QPushButton* b : block.findChildren<QPushButton*>("bringHere")) n += b->isVisible();
        return n;
    };
    EXPECT_EQ(shownButtons(), 1) << "the rows before it are gone from sight";
    EXPECT_EQ(block.rows()[1].progress, SendProgress({"Bringing it here", 0, 0}).text());
    ASSERT_TRUE(waitFor([&] { return model->handoff().handoffProgress().empty(); }));
    settle();
    EXPECT_NE(block.rows()[1].button, nullptr);
}

// A long title from the other computer is cut to its row, never widening the
// home screen past its window; its tooltip and spoken name stay whole.
TEST_F(HandoffViewTest, ALongTitleWaitingIsCutToItsRow) {
    makeBoards(true);
    HomeView home(*model, host);
    showAt(home, {850, 680});
    ASSERT_TRUE(waitFor([&] { return !model->handoff().checkingOtherMac(); }));  // the look on showing lands first
    const QString title = QStringLiteral("Spring campaign for the harbour ").repeated(12);
    model->handoff().setWaitingBoards({{id(9), title, 10, Date::now()}});
    settle();
    FromOtherMac& block = *home.projectsPage()->fromOtherMac();
    ASSERT_EQ(block.rows().size(), 1u);
    QLabel* shown = block.rows()[0].titleLabel;
    EXPECT_LE(home.minimumSizeHint().width(), 850);
    EXPECT_EQ(home.width(), 850);
    const QRect inHome(shown->mapTo(&home, QPoint()), shown->size());
    EXPECT_TRUE(home.rect().contains(inHome));
    EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << shown->text().toStdString();
    EXPECT_EQ(shown->accessibleName(), title);
    EXPECT_EQ(tipAsShown(shown->toolTip()), title);
}

// Tab goes from "New Project" through the rows' buttons as they are drawn and
// only then to the project cards below, also once a row is made again.
TEST_F(HandoffViewTest, TabReachesTheWaitingRowsBeforeTheCards) {
    makeBoards(false);
    HomeView home(*model, host);
    showAt(home, {1000, 700});
    ASSERT_TRUE(waitFor([&] { return !model->handoff().checkingOtherMac(); }));
    FromOtherMac& block = *home.projectsPage()->fromOtherMac();
    auto* newProject = home.projectsPage()->findChild<QPushButton*>("newProject");
    ASSERT_NE(newProject, nullptr);
    const Date now = Date::now();
    model->handoff().setWaitingBoards({{id(8), "First", 10, now.addingSeconds(-600)},
                                       {id(9), "Second", 10, now.addingSeconds(-60)}});
    settle();
    const auto tabs = [&] {
        newProject->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> reached;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.push_back(QApplication::focusWidget());
        }
        return reached;
    };
    for (const char* when : {"made after the cards", "the second row made again"}) {
        SCOPED_TRACE(when);
        ASSERT_EQ(block.rows().size(), 2u);
        ASSERT_NE(block.rows()[0].button, nullptr);
        ASSERT_NE(block.rows()[1].button, nullptr);
        const std::vector<QWidget*> reached = tabs();
        EXPECT_EQ(reached[0], block.rows()[0].button);
        EXPECT_EQ(reached[1], block.rows()[1].button);
        EXPECT_EQ(reached[2], home.projectsPage()->findChild<ProjectGrid*>()) << "then the cards below";
        // The second row is brought here and waits again: a new row.
        model->handoff().setHandoffProgress(id(9), SendProgress{"Bringing it here", 1, 4});
        settle();
        model->handoff().setHandoffProgress(id(9), std::nullopt);
        settle();
    }
}

// The rows say when their boards were sent against one moment of the model's
// clock, and move on when the clock passes the first of their next steps,
// which the block waits for; the rows themselves stay (a button keeps the keyboard).
TEST_F(HandoffViewTest, WhatWaitsSaysWhenItWasSentByTheModelsClock) {
    // Hours behind the computer's time, which the rows never read.
    DrivenClock& clock = driveTheModelsClock(Date::now().addingSeconds(-5 * 3600));
    makeBoards(false);
    HomeView home(*model, host);
    showAt(home, {1000, 700});
    ASSERT_TRUE(waitFor([&] { return !model->handoff().checkingOtherMac(); }));
    FromOtherMac& block = *home.projectsPage()->fromOtherMac();
    model->handoff().setWaitingBoards({{id(8), "Earlier", 10, clock.now.addingSeconds(-7200)},
                                       {id(9), "From there", 10, clock.now.addingSeconds(-310)}});
    settle();
    const auto subtitles = [&] {
        QStringList out;
        for (const FromOtherMac::Row& row : block.rows()) out << row.subtitle + u'|' + row.subtitleLabel->text();
        return out;
    };
    ASSERT_EQ(subtitles(), (QStringList{"Sent 2 hours ago \u00B7 under 1 MB|Sent 2 hours ago \u00B7 under 1 MB",
                                        "Sent 5 minutes ago \u00B7 under 1 MB|Sent 5 minutes ago \u00B7 under 1 MB"}));
    QWidget* button = block.rows()[1].button;
    ASSERT_NE(button, nullptr);

    const std::function<void()> wake = clock.wakeAfter(50);
    ASSERT_TRUE(wake) << "the first step, 50 s on";
    clock.now = clock.now.addingSeconds(55);
    wake();
    settle();
    EXPECT_EQ(subtitles(), (QStringList{"Sent 2 hours ago \u00B7 under 1 MB|Sent 2 hours ago \u00B7 under 1 MB",
                                        "Sent 6 minutes ago \u00B7 under 1 MB|Sent 6 minutes ago \u00B7 under 1 MB"}));
    EXPECT_EQ(block.rows()[1].button, button) << "the row is the one shown before";
    EXPECT_TRUE(clock.wakeAfter(55)) << "and the one after it";
}

// A row stays the widget it was while its board waits and its bringing
// neither starts nor ends: a change elsewhere leaves the keyboard where it is.
TEST_F(HandoffViewTest, WhatWaitsKeepsItsRowsAndTheKeyboardThroughOtherChanges) {
    makeBoards(false);
    HomeView home(*model, host);
    showAt(home, {1000, 700});
    ASSERT_TRUE(waitFor([&] { return !model->handoff().checkingOtherMac(); }));
    FromOtherMac& block = *home.projectsPage()->fromOtherMac();
    BoardHandoff& handoff = model->handoff();
    const Date now = Date::now();
    handoff.setWaitingBoards({{id(8), "First", 10, now.addingSeconds(-600)}, {id(9), "Second", 10, now.addingSeconds(-60)}});
    settle();
    ASSERT_EQ(block.rows().size(), 2u);
    QWidget* second = block.rows()[1].button;
    ASSERT_NE(second, nullptr);
    second->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), second);
    const struct {
        const char* what;
        std::function<void()> change;
        int firstBar;  // the first row's bar; -1: none
    } changes[] = {
        {"a board changes", [&] { model->update(id(4), [](Board& b) { b.title = QStringLiteral("Other, renamed"); }); }, -1},
        {"the first is being brought here",
         [&] { handoff.setHandoffProgress(id(8), SendProgress{"Bringing it here", 1, 4}); }, 250},
        {"its progress moves", [&] { handoff.setHandoffProgress(id(8), SendProgress{"Bringing it here", 3, 4}); }, 750},
        {"the first has come", [&] { handoff.setWaitingBoards({{id(9), "Second", 10, now.addingSeconds(-60)}}); }, -1},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        settle();
        const auto row = std::find_if(block.rows().begin(), block.rows().end(), [](const auto& r) { return r.id == id(9); });
        ASSERT_NE(row, block.rows().end());
        EXPECT_EQ(row->button, second);
        EXPECT_EQ(QApplication::focusWidget(), second);
        if (c.firstBar >= 0) {
            ASSERT_NE(block.rows()[0].bar, nullptr);
            EXPECT_EQ(block.rows()[0].bar->value(), c.firstBar);
            EXPECT_EQ(block.rows()[0].progress, SendProgress({"Bringing it here", 0, 4}).text());
        }
    }
    EXPECT_EQ(block.rows().size(), 1u);
}

TEST_F(HandoffViewTest, SizesAreWrittenInDecimalUnits) {
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {{-5, "under 1 MB"},          {999'999, "under 1 MB"},        {1'000'000, "1 MB"},
                 {999'999'999, "999 MB"},     {1'000'000'000, "1.0 GB"},      {1'500'000'000, "1.5 GB"}};
    for (const auto& c : cases) EXPECT_EQ(HandoffViewWords::sizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(HandoffViewTest, TheExportMenuEndsWithTheProjectsMove) {
    makeBoards(false);
    showRoot();
    const auto pick = [&](const QString& item) {
        QToolButton* button = root->boardView()->topBar()->exportButton();
        QString last;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            last = menu->actions().last()->text();
            menu->close();
            if (last == item) menu->actions().last()->trigger();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        return last;
    };
    model->setScreen(WendleModel::Screen::board(id(2)));
    settle();
    EXPECT_EQ(pick("Move to Another Computer\u2026"), "Move to Another Computer\u2026");
    EXPECT_EQ(model->handoff().askSendAway(), id(1)) << "the sub-board's project moves";
    model->handoff().setAskSendAway(std::nullopt);
    settle();
    model->handoff().setAway(id(1), BoardAway{Date::now()});
    settle();
    EXPECT_EQ(pick("Take It Back\u2026"), "Take It Back\u2026");
    EXPECT_EQ(model->handoff().askTakeBack(), id(1));
}

}  // namespace

// While a project is being sent or brought here, its move can neither be
// taken back nor started again (the move runs to its end): the menus that
// offer it hold those items greyed, where a confirmed question did nothing.
TEST_F(HandoffViewTest, WhileAProjectMovesItsMenusOfferNoOtherMove) {
    makeBoards(true);
    BoardHandoff& handoff = model->handoff();
    showRoot();
    ASSERT_TRUE(waitFor([&] { return !handoff.checkingOtherMac(); }));  // the look on showing home lands first
    handoff.setWaitingBoards({{id(1), "Spring", 10, Date::now()}});
    model->setScreen(WendleModel::Screen::board(id(2)));
    settle();
    const auto exportsLast = [&] {
        QToolButton* button = root->boardView()->topBar()->exportButton();
        std::pair<QString, bool> last;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            last = {menu->actions().last()->text(), menu->actions().last()->isEnabled()};
            menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        return last;
    };
    const auto cardItems = [&](int board) {
        QWidget parent;
        std::unique_ptr<QMenu> menu(projectMenu(*model, *model->boardHandle(id(board)), [] {}, &parent));
        QStringList items;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->text() != "Open" && a->text() != "Open shot list" && a->text() != "Delete board\u2026")
                items << a->text() + (a->isEnabled() ? "" : " (greyed)");
        return items;
    };
    const struct {
        const char* what;
        std::optional<SendProgress> moving;
        bool enabled;
    } states[] = {
        {"the project being brought here", SendProgress{"Bringing it here", 1, 4}, false},
        {"its move over", std::nullopt, true},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.what);
        handoff.setHandoffProgress(id(1), s.moving);
        handoff.setHandoffProgress(id(4), s.moving);  // a project here, its return on its way as a copy
        settle();
        const QString greyed = s.enabled ? "" : " (greyed)";
        EXPECT_EQ(exportsLast(), std::make_pair(QString("Take It Back\u2026"), s.enabled));
        EXPECT_EQ(cardItems(1), QStringList({"Bring It Here" + greyed, "Take It Back\u2026" + greyed}));
        EXPECT_EQ(cardItems(4), QStringList({"Move to Another Computer\u2026" + greyed}));
    }
}

// "Bring It Here" pressed from the keyboard: while the board comes, its row
// shows the progress and the keyboard is on no other row's button (a second
// Space would bring that board too); once the bringing ends without the
// board, the keyboard is back on the row's button.
TEST_F(HandoffViewTest, TheKeyboardStaysWithARowWhoseBoardIsBeingBroughtHere) {
    makeBoards(false);
    HomeView home(*model, host);
    showAt(home, {1000, 700});
    ASSERT_TRUE(waitFor([&] { return !model->handoff().checkingOtherMac(); }));
    FromOtherMac& block = *home.projectsPage()->fromOtherMac();
    const Date now = Date::now();
    model->handoff().setWaitingBoards({{id(8), "First", 10, now.addingSeconds(-600)},
                                       {id(9), "Second", 10, now.addingSeconds(-60)}});
    settle();
    ASSERT_EQ(block.rows().size(), 2u);
    QWidget* first = block.rows()[0].button;
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Space);
    ASSERT_EQ(block.rows()[0].button, nullptr) << "the row turns into progress";
    QWidget* during = QApplication::focusWidget();
    EXPECT_NE(during, block.rows()[1].button) << "the keyboard went on to the next board's button";
    EXPECT_EQ(during, block.rows()[0].row);
    // With no key here the bringing ends at once, the board still waiting.
    ASSERT_TRUE(waitFor([&] { return model->handoff().handoffProgress().empty(); }));
    settle();
    ASSERT_NE(block.rows()[0].button, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), block.rows()[0].button);

    // Tab goes on from a row being brought here as the rows read.
    model->handoff().setHandoffProgress(id(8), SendProgress{"Bringing it here", 1, 4});
    settle();
    ASSERT_EQ(QApplication::focusWidget(), block.rows()[0].row);
    QTest::keyClick(block.rows()[0].row, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), block.rows()[1].button);
}

// The banner's "Bring It Here" pressed from the keyboard: the keyboard stays
// on the banner while the project comes, and is on the button again when the
// bringing ends without it.
TEST_F(HandoffViewTest, TheKeyboardStaysOnTheBannerWhileItsProjectIsBroughtHere) {
    makeBoards(true);
    showRoot();
    BoardHandoff& handoff = model->handoff();
    ASSERT_TRUE(waitFor([&] { return !handoff.checkingOtherMac(); }));
    handoff.setWaitingBoards({{id(1), "Spring", 10, Date::now()}});
    model->setScreen(WendleModel::Screen::board(id(2)));
    settle();
    AwayBanner& banner = *root->boardView()->awayBanner();
    ASSERT_EQ(banner.form(), AwayBanner::Form::back);
    banner.button()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(banner.button(), Qt::Key_Space);
    ASSERT_EQ(banner.form(), AwayBanner::Form::progress);
    EXPECT_EQ(QApplication::focusWidget(), &banner)
        << "the keyboard is on a " << QApplication::focusWidget()->metaObject()->className();
    // No key here: the bringing ends at once, and its alert says why.
    ASSERT_TRUE(waitFor([&] { return handoff.handoffProgress().empty() && model->problem(); }));
    QMessageBox* alert = question();
    ASSERT_NE(alert, nullptr);
    QTest::keyClick(alert, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    settle();
    ASSERT_EQ(banner.form(), AwayBanner::Form::back);
    EXPECT_EQ(root->window()->focusWidget(), banner.button()) << "the window gives the keyboard back to it";
}
