// The planning area is introduced once: a user who finished the intro meets
// it in the what's-new window (that start's release notes held back), a new
// user only on the intro's last pages; the combined program's settings are in
// place before anything shows.
#include "ShellFixture.h"

#include "VeskarApp/Wendle/CombinedApp.h"
#include "VeskarApp/Wendle/CombinedNotes.h"
#include "VeskarApp/Wendle/MeetWendlePage.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarApp/Wendle/Wendle.h"
#include "VeskarApp/Wendle/WendleWhatsNew.h"
#include "VeskarApp/Wendle/WhatsNewView.h"
#include "VeskarCore/Status/AutoUpdate.h"
#include "VeskarModel/IntroExtras.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleSync/ShareServer.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Intro/IntroView.h"
#include "VeskarUI/Intro/LastPage.h"
#include "VeskarUI/Kit/SetupButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QLabel>
#include <QMainWindow>
#include <QAtomicInt>
#include <QScreen>
#include <QSemaphore>
#include <algorithm>
#include <stdexcept>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString shownMark = QStringLiteral("whatsNewWendleShown");

bool shows(const QWidget* w) { return w && w->isVisible(); }

// The program's version for one test.
struct RunningVersion {
    QString before = QCoreApplication::applicationVersion();
    explicit RunningVersion(const QString& version) { QCoreApplication::setApplicationVersion(version); }
    ~RunningVersion() { QCoreApplication::setApplicationVersion(before); }
};

class WhatsNewGate : public Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        QSettings().remove(shownMark);
    }
    // The launch steps and the next turn of the event loop, where the gate runs.
    AppDelegate& start() {
        AppDelegate& d = launch();
        EXPECT_TRUE(runUntil([] { return QSettings().value(shownMark).toBool(); })) << "the gate ran";
        QCoreApplication::processEvents();
        return d;
    }
    static QWidget* window() { return WendleWhatsNew::window(); }
    static WhatsNewView* view() { return window() ? window()->findChild<WhatsNewView*>() : nullptr; }
};

// The gate: a new user is only marked (no window, none later once the intro
// is done either); a user who finished the intro gets the window once; a
// marked user gets nothing.
TEST_F(WhatsNewGate, TheWindowShowsOncePerUser) {
    struct Case {
        const char* name;
        bool introDone;
        bool marked;
        bool window;
    };
    const Case cases[] = {
        {"a new user", false, false, false},
        {"the intro done, not yet introduced", true, false, true},
        {"already introduced", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.reset();
        introDone(c.introDone);
        if (c.marked) QSettings().setValue(shownMark, true); else QSettings().remove(shownMark);
        AppDelegate& d = launch();
        // The window, when it comes, comes on the turn after the launch steps.
        EXPECT_FALSE(shows(window()));
        ASSERT_TRUE(drainGuiQueue());
        EXPECT_TRUE(QSettings().value(shownMark).toBool());
        EXPECT_EQ(shows(window()), c.window);
        if (c.window) {
            EXPECT_EQ(window()->windowTitle(), "What's new in Veskar");
            // 500 × 620, taller only where the font wraps the rows to more lines.
            EXPECT_EQ(window()->width(), 500);
            EXPECT_GE(window()->height(), 620);
            const QWidget* board = view()->findChild<QWidget*>("sampleBoard");
            const QWidget* rows = view()->findChild<QWidget*>("featureRows");
            ASSERT_TRUE(board && rows);
            EXPECT_LE(board->geometry().bottom(), rows->geometry().top()) << "nothing laid over the board";
            const QRect screen = window()->screen()->availableGeometry();
            EXPECT_LE((window()->frameGeometry().center() - screen.center()).manhattanLength(), 2) << "centred";
            EXPECT_EQ(window()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
                      Qt::WindowFlags());
            EXPECT_TRUE(shows(d.mainWindow())) << "the main window opened as always";
        }
        // The next start, the intro done by now: nothing more.
        delegate.reset();
        EXPECT_FALSE(window()) << "the window goes with the program";
        introDone(true);
        launch();
        ASSERT_TRUE(drainGuiQueue());
        EXPECT_FALSE(shows(window()));
    }
}

// A start at login with the checks off quits again at once: the planning
// area is not marked introduced in it, and the next start shows the window.
TEST_F(WhatsNewGate, AStartThatQuitsAtOnceLeavesTheWindowForTheNext) {
    introDone(true);
    Catalog(space.catalogPath()).setSetting("checks.asleep", QString("on"));
    launch({"veskar", "--login"});
    ASSERT_TRUE(drainGuiQueue());
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(shows(window()));
    EXPECT_FALSE(QSettings().value(shownMark).toBool());
    delegate.reset();
    launch();
    ASSERT_TRUE(drainGuiQueue());
    EXPECT_TRUE(QSettings().value(shownMark).toBool());
    EXPECT_TRUE(shows(window()));
}

// In a start in which the window shows, the release notes that were due stay
// held; without the window they show.
TEST_F(WhatsNewGate, TheReleaseNotesWaitInTheRunTheWindowShows) {
    const RunningVersion version("1.24");
    for (const bool introduced : {false, true}) {
        SCOPED_TRACE(introduced);
        delegate.reset();
        introDone(true);
        Catalog(space.catalogPath()).setSetting("notes.seen", QString("1.23"));
        if (introduced) QSettings().setValue(shownMark, true); else QSettings().remove(shownMark);
        AppDelegate::Options o = options();
        AppDelegate& d = launch(std::move(o));
        ASSERT_TRUE(runUntil([] { return QSettings().value(shownMark).toBool(); }));
        QCoreApplication::processEvents();
        // The check the delegate makes a second after the start, as the tests' drives make it.
        EXPECT_TRUE(finished(d.model().releaseNotes().checkUpdateNotes(true)));
        ASSERT_TRUE(drainGuiQueue());
        EXPECT_EQ(shows(window()), !introduced);
        EXPECT_EQ(shows(d.notesWindow()), introduced);
    }
}

TEST_F(WhatsNewGate, TheEyebrowNamesTheVersion) {
    EXPECT_EQ(WhatsNewView::eyebrow("1.24"), "NEW IN VESKAR 1.24");
    EXPECT_EQ(WhatsNewView::eyebrow(""), "NEW IN VESKAR");
    for (const char* version : {"1.24", ""}) {
        SCOPED_TRACE(version);
        const RunningVersion running(version);
        WhatsNewView shown([] {}, [] {});
        EXPECT_EQ(shown.findChild<QLabel*>("eyebrow")->text(), WhatsNewView::eyebrow(version));
        EXPECT_EQ(shown.findChild<QLabel*>("title")->accessibleName(), "Meet Veskar wendle.");
    }
}

// The desktop turning dark while the window shows: the symbols of the rows,
// the blue eyebrow and the grey "wendle" of the title are drawn again from
// the dark palette, not left in the light one's dark ink on a dark window.
TEST_F(WhatsNewGate, TheWindowFollowsTheDesktopTurningDark) {
    const QPalette before = QApplication::palette();
    struct Back {
        QPalette palette;
        ~Back() { QApplication::setPalette(palette); }
    } back{before};
    const auto scheme = [&](bool dark) {
        QPalette p = before;
        for (const auto role : {QPalette::Window, QPalette::Button}) p.setColor(role, dark ? QColor(30, 30, 30) : QColor(236, 236, 236));
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(role, dark ? QColor(235, 235, 235) : QColor(20, 20, 20));
        p.setColor(QPalette::Highlight, dark ? QColor(10, 132, 255) : QColor(0, 100, 220));
        return p;
    };
    // The lightest pixel of a drawn widget (or of a part of it) on the dark window.
    const auto lightest = [](QWidget* w, const QRect& part) {
        QImage image(w->size(), QImage::Format_ARGB32);
        image.fill(QColor(30, 30, 30));
        w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int most = 0;
        const QRect in = part.intersected(image.rect());
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x) most = std::max(most, image.pixelColor(x, y).lightness());
        return most;
    };
    QApplication::setPalette(scheme(false));
    WhatsNewView shown([] {}, [] {});
    shown.show();
    QApplication::setPalette(scheme(true));
    // The dark palette has reached every part of the view.
    ASSERT_TRUE(runUntil([&] {
        const QList<QWidget*> parts = shown.findChildren<QWidget*>();
        return std::all_of(parts.begin(), parts.end(), [](const QWidget* w) {
            return w->palette().color(QPalette::Window) == QColor(30, 30, 30);
        });
    }));

    const QList<QLabel*> symbols = shown.findChildren<QLabel*>("featureSymbol");
    ASSERT_EQ(symbols.size(), 3);
    for (QLabel* symbol : symbols) {
        SCOPED_TRACE(symbol->parentWidget()->property("symbol").toString().toStdString());
        EXPECT_GT(lightest(symbol, symbol->rect()), 150) << "a dark symbol on the dark window";
    }
    auto* eyebrow = shown.findChild<QLabel*>("eyebrow");
    EXPECT_EQ(eyebrow->palette().color(QPalette::WindowText), QColor(10, 132, 255));
    // "wendle", after "Meet Veskar ": grey on the dark window, not near-black.
    auto* title = shown.findChild<QLabel*>("title");
    const QFontMetrics metrics(title->font());
    const int from = metrics.horizontalAdvance(QStringLiteral("Meet Veskar "));
    const QRect wendle(from, 0, metrics.horizontalAdvance(QStringLiteral("wendle")), title->height());
    EXPECT_GT(lightest(title, wendle), 100) << "the title's grey word vanishes on the dark window";
}

// "Open boards" (clicked, or Return) closes the window and brings the main
// window forward on the planning area, kept for the next start and at least
// 1100 × 700; "Later" (clicked, or Escape) only closes it.
TEST_F(WhatsNewGate, OpenBoardsShowsThePlanningAreaLaterLeavesTheArea) {
    enum class Answer { click, returnKey, later, escape };
    for (const Answer answer : {Answer::click, Answer::returnKey, Answer::later, Answer::escape}) {
        SCOPED_TRACE(static_cast<int>(answer));
        delegate.reset();
        QSettings().remove(shownMark);
        QSettings().setValue(Wendle::kSetting, "veskar");
        introDone(true);
        AppDelegate& d = start();
        ASSERT_TRUE(shows(window()));
        ASSERT_TRUE(view());
        EXPECT_TRUE(view()->openBoards()->isDefault());
        if (answer == Answer::returnKey || answer == Answer::escape) {
            QApplication::setActiveWindow(window());
            QTest::keyClick(window(), answer == Answer::escape ? Qt::Key_Escape : Qt::Key_Return);
        } else {
            QTest::mouseClick(answer == Answer::later ? view()->later() : view()->openBoards(), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(shows(window()));
        if (answer == Answer::later || answer == Answer::escape) {
            EXPECT_EQ(d.wendle().area(), Wendle::Area::veskar);
            EXPECT_EQ(QSettings().value(Wendle::kSetting).toString(), "veskar");
            continue;
        }
        EXPECT_EQ(d.wendle().area(), Wendle::Area::wendle);
        EXPECT_EQ(QSettings().value(Wendle::kSetting).toString(), "wendle");
        ASSERT_TRUE(shows(d.mainWindow()));
        EXPECT_GE(d.mainWindow()->width(), 1100);
        EXPECT_GE(d.mainWindow()->height(), 700);
    }
}

// "Open boards" on the intro's last page finishes the intro and brings the
// main window up on the planning area, which the next start shows too.
TEST_F(WhatsNewGate, TheIntrosOpenBoardsShowsThePlanningArea) {
    QSettings().setValue(Wendle::kSetting, "veskar");
    introDone(false);
    AppDelegate& d = start();
    ASSERT_TRUE(shows(d.setupWindow()));
    EXPECT_FALSE(shows(window())) << "a new user meets the planning area in the intro";
    d.model().introFlow().introShowLastPage();
    d.model().introFlow().introNextPage();
    ASSERT_TRUE(runUntil([&] {
        auto* intro = d.setupWindow()->findChild<IntroView*>();
        auto* last = intro ? qobject_cast<LastPage*>(intro->page()) : nullptr;
        return last && last->done() && last->forward()->isVisible();
    }));
    auto* last = qobject_cast<LastPage*>(d.setupWindow()->findChild<IntroView*>()->page());
    EXPECT_EQ(last->forward()->text(), "Open boards");
    QTest::mouseClick(last->forward(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return shows(d.mainWindow()); }));
    EXPECT_FALSE(d.model().introFlow().intro().has_value());
    EXPECT_EQ(d.wendle().area(), Wendle::Area::wendle);
    EXPECT_GE(d.mainWindow()->width(), 1100);
    EXPECT_GE(d.mainWindow()->height(), 700);
    delegate.reset();
    launch();
    EXPECT_EQ(delegate->wendle().area(), Wendle::Area::wendle);
}

// The offload area's switches as the combined program sets them, before the
// model or any view exists.
TEST_F(WhatsNewGate, TheCombinedProgramsSettingsBeforeAnythingShows) {
    IntroExtras::news.reset();
    IntroExtras::online.reset();
    Look::sidebarWordmark = false;
    Look::settingsInSidebar = false;
    AppDelegate::Options o = options();
    AppDelegate d(std::move(o));
    EXPECT_TRUE(d.model().canSleep());
    EXPECT_TRUE(Look::sidebarWordmark);
    EXPECT_TRUE(Look::settingsInSidebar);
    EXPECT_EQ(IntroExtras::news,
              std::optional<QString>("Also included: **Veskar Wendle**, to plan the shoot before it. More on that at the end."));
    EXPECT_EQ(IntroExtras::online, std::optional<QString>("Boards go online only when you share one or paste a web link."));
    EXPECT_FALSE(QApplication::activeWindow());
}

// The planning area's notes join the built-in ones, three at most in all.
TEST_F(WhatsNewGate, ExtraNotesByVersion) {
    const UpdateNotes::Table& extra = combinedUpdateNotes();
    ASSERT_EQ(extra.at("1.24").size(), 2u);
    // "1.24"'s two rows under a version with no built-in notes, and under one with two.
    ASSERT_TRUE(UpdateNotes::veskar().find("9.24") == UpdateNotes::veskar().end());
    ASSERT_EQ(UpdateNotes::veskar().at("1.13").size(), 2u);
    UpdateNotes::Table moved{{"9.24", extra.at("1.24")}, {"1.13", extra.at("1.24")}};
    EXPECT_EQ(UpdateNotes::notes("9.24", moved), extra.at("1.24"));
    std::vector<UpdateNote> twoAndOne = UpdateNotes::veskar().at("1.13");
    twoAndOne.push_back(extra.at("1.24").front());
    EXPECT_EQ(UpdateNotes::notes("1.13", moved), twoAndOne);
    // A version the planning area adds nothing to shows only its own.
    EXPECT_EQ(UpdateNotes::notes("1.14", extra), UpdateNotes::veskar().at("1.14"));
    EXPECT_EQ(extra.at("1.25").at(1).title, "Move a board to another computer");
    EXPECT_EQ(extra.at("1.15").at(1), (UpdateNote{"eye", "See who's looked", "Click a board in Shared with clients to see its views and replies."}));
    // Every symbol the notes name has a drawing.
    for (const auto& [version, notes] : extra) {
        for (const UpdateNote& note : notes) {
            SCOPED_TRACE(note.symbol.toStdString());
            const QImage drawn = Look::tinted(note.symbol, Qt::black, 16).toImage();
            bool inked = false;
            for (int y = 0; y < drawn.height() && !inked; ++y)
                for (int x = 0; x < drawn.width() && !inked; ++x) inked = qAlpha(drawn.pixel(x, y)) > 128;
            EXPECT_TRUE(inked);
        }
    }
}

// Before the program has its planning side, the update policy's question
// answers no and makes none.
TEST_F(WhatsNewGate, NoPlanningWorkBeforeThePlanningSide) {
    delegate.reset();
    ASSERT_FALSE(Wendle::made());
    EXPECT_FALSE(planningWorkRunning());
    EXPECT_FALSE(Wendle::made());
    AppDelegate& d = launch();
    EXPECT_FALSE(planningWorkRunning());
    EXPECT_FALSE(d.model().quietUpdates().autoUpdateNow(600, false).otherWork);
}

// "See how wendle works" opens the vendor's page about the planning area over
// https on the vendor's site, a plain host only; without one there is no link.
TEST_F(WhatsNewGate, TheLinkToTheVendorsPage) {
    struct Case {
        QString site;
        std::optional<QUrl> page;
    };
    const Case cases[] = {
        {"veskar.test", QUrl("https://veskar.test/wendle")},
        {"", std::nullopt},
        {"veskar.test/other?page=1", std::nullopt},
        {"user@veskar.test", std::nullopt},
    };
    AppDelegate& d = launch();
    std::vector<QUrl> opened;
    d.model().hooks().desktop.openWebPage = [&](const QUrl& url) { opened.push_back(url); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site.toStdString());
        const EnvironmentValue site("VeskarWebSite", c.site);
        EXPECT_EQ(MeetWendlePage::aboutPage(), c.page);
        MeetWendlePage page(d.model());
        EXPECT_EQ(page.link() != nullptr, c.page.has_value());
        if (!page.link()) continue;
        EXPECT_EQ(page.link()->text(), "See how wendle works \u2197");
        opened.clear();
        page.show();
        QTest::mouseClick(page.link(), Qt::LeftButton);
        EXPECT_EQ(opened, std::vector<QUrl>{*c.page});
    }
}

// While a board's upload is held at the share service (its transport waits
// until the test lets it go), planning work runs: a quiet update install
// waits with "other work"; once the upload ends, it no longer does.
TEST_F(WhatsNewGate, AnUploadUnderWayHoldsAQuietInstall) {
    auto gate = std::make_shared<QSemaphore>();
    auto asked = std::make_shared<QAtomicInt>(0);
    AppDelegate::Options o = options();
    o.planning.shareServer = [gate, asked] {
        return wendle::ShareServer(QUrl("https://share.test"), true,
                                   [gate, asked](const wendle::ShareServer::Request&) -> wendle::ShareServer::Reply {
                                       asked->fetchAndAddOrdered(1);
                                       gate->tryAcquire(1, 20000);
                                       throw std::runtime_error("no connection");
                                   });
    };
    introDone(true);
    AppDelegate& d = launch(std::move(o));
    wendle::WendleModel& planning = d.planning();
    const QUuid board = planning.createBoard("Launch", "Acme", wendle::LayoutKind::blank);
    planning.updateQuietly(board, [](wendle::Board& b) {
        b.share = wendle::ShareState(wendle::ShareOptions(true, true, false, std::nullopt));
        b.share->link = wendle::ShareLink(QUuid::createUuid(), wendle::ShareToken::make(), Date::fromUnix(1'700'000'000));
    });
    planning.saveAndWait();  // the board in its file: only the upload is left to hold an install
    EXPECT_FALSE(planningWorkRunning());
    const Tasks::Task send = planning.sharing().shareNow(board, {}, false);
    ASSERT_TRUE(runUntil([&] { return asked->loadAcquire() > 0; }, 10000)) << "the upload reached the service";
    EXPECT_TRUE(planningWorkRunning());
    const AutoUpdate::Now now = d.model().quietUpdates().autoUpdateNow(600, false);
    EXPECT_TRUE(now.otherWork);
    EXPECT_EQ(AutoUpdate::wait(now), std::optional<AutoUpdate::Wait>(AutoUpdate::Wait::otherWork));
    gate->release(100);
    ASSERT_TRUE(runUntil([&] { return send.isFinished(); }, 20000));
    EXPECT_TRUE(runUntil([] { return !planningWorkRunning(); }));
    EXPECT_FALSE(d.model().quietUpdates().autoUpdateNow(600, false).otherWork);
}

}  // namespace
