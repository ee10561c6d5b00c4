// The first-run intro in the set-up window over a real model and catalog,
// clicked and typed at for real (offscreen): the page for each step, the
// welcome, access and all-set pages, and a whole run from the welcome page to
// the end.
#include "IntroPages.h"
#include "ShownWithin.h"
#include "VeskarUI/Intro/Pill.h"
#include "VeskarUI/Kit/KitSwitch.h"
#include "VeskarUI/Kit/Look.h"

#include <functional>
#include "VeskarUI/Settings/SettingsView.h"

namespace intro_view_tests {
namespace {

// The page shown follows the step, the extra page and the number of extra pages.
TEST_F(IntroPages, ThePageFollowsTheStep) {
    struct Case {
        std::optional<TourStep> step;
        int64_t more;
        size_t pages;
        TourPage page;
    };
    const Case cases[] = {
        {std::nullopt, 0, 0, TourPage::welcome},
        {TourStep::welcome, 0, 0, TourPage::welcome},
        {TourStep::access, 0, 0, TourPage::access},
        {TourStep::drive, 0, 0, TourPage::drive},
        {TourStep::computerFolder, 0, 0, TourPage::computerFolder},
        {TourStep::allSet, 0, 2, TourPage::allSet},
        {TourStep::more, 0, 2, TourPage::last},
        {TourStep::more, 1, 2, TourPage::last},
        {TourStep::more, 2, 2, TourPage::allSet},
        {TourStep::more, -1, 2, TourPage::allSet},
        {TourStep::more, 0, 0, TourPage::allSet},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntroView::pageFor(c.step, c.more, c.pages), c.page)
            << (c.step ? static_cast<int>(*c.step) : 0) << " " << c.more << " " << c.pages;
    }
}

// The dots count three steps and the extra pages; the last extra page's action
// runs only once the intro is finished; Back on the first extra page goes back
// to the all-set page.
TEST_F(IntroPages, ExtraPagesDotsAndTheLastAction) {
    QStringList order;
    beforeStart = [this, &order](AppModel::Setup& setup) {
        setup.introLastPages = {{"**One** page", std::nullopt, {}},
                                {"Two", QString("Open & plan"), [this, &order] {
                                     order << (model().introDone() && !model().introFlow().intro() ? "action after finishing"
                                                                                       : "action too early");
                                 }}};
    };
    AppModel& m = started();
    m.hooks().windows.closeSetup = [&] { order << (m.introFlow().intro() ? "closeSetup during the intro" : "closeSetup"); };
    m.introFlow().startIntro(false);
    SetupWindow w(m);
    auto* welcome = page<WelcomeStep>(w);
    ASSERT_TRUE(welcome);
    auto* dots = welcome->findChild<StepDots*>();
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->total(), 5);
    EXPECT_EQ(dots->accessibleName(), "Step 1 of 5");

    m.introFlow().setIntro(TourStep::allSet);
    settle();
    auto* allSet = page<AllSetView>(w);
    ASSERT_TRUE(allSet);
    EXPECT_EQ(allSet->forward()->text(), "Continue");
    EXPECT_TRUE(allSet->forward()->isDefault());
    w.key(Qt::Key_Return);
    settle();
    auto* first = page<LastPage>(w);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->findChild<StepDots*>()->accessibleName(), "Step 4 of 5");
    EXPECT_EQ(first->forward()->text(), "Continue");
    click(first->back());
    settle();
    ASSERT_TRUE(page<AllSetView>(w));
    w.key(Qt::Key_Return);
    settle();
    click(page<LastPage>(w)->forward());
    settle();
    auto* last = page<LastPage>(w);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->findChild<StepDots*>()->accessibleName(), "Step 5 of 5");
    ASSERT_TRUE(last->done());
    EXPECT_EQ(last->forward()->text(), "Open && plan");
    EXPECT_TRUE(last->forward()->isDefault());
    w.key(Qt::Key_Return);
    EXPECT_EQ(order, (QStringList{"closeSetup", "action after finishing"}));
    EXPECT_FALSE(m.introFlow().intro());
}

// A last page naming a view the program registered shows that view in place
// of its text; a page naming no registered view shows its text.
TEST_F(IntroPages, ALastPageShowsTheViewRegisteredForIt) {
    IntroPageViews::add("introTestView", [](AppModel&, QWidget* parent) {
        auto* view = new QLabel("the registered view", parent);
        view->setObjectName("registeredView");
        return view;
    });
    beforeStart = [](AppModel::Setup& setup) {
        setup.introLastPages = {{"unused text", std::nullopt, {}, "introTestView"},
                                {"Plain **text**", std::nullopt, {}, "nothing registered under this"}};
    };
    AppModel& m = started();
    m.introFlow().startIntro(false);
    m.introFlow().setIntro(TourStep::allSet);
    SetupWindow w(m);
    settle();
    w.key(Qt::Key_Return);
    settle();
    auto* first = page<LastPage>(w);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->view());
    EXPECT_EQ(first->view()->objectName(), "registeredView");
    EXPECT_TRUE(first->view()->isVisible());
    EXPECT_FALSE(first->content());
    EXPECT_FALSE(first->findChild<QLabel*>("lastPageContent"));
    click(first->forward());
    settle();
    auto* second = page<LastPage>(w);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->view());
    ASSERT_TRUE(second->content());
    EXPECT_EQ(second->content()->text(), "Plain **text**");
}

// The welcome page: the news box only with a news line (its bold read as
// Markdown), an empty mark square without a bitmap, and Return goes on.
TEST_F(IntroPages, WelcomeNewsMarkAndReturn) {
    AppModel& m = started();
    m.introFlow().startIntro(false);
    {
        SetupWindow w(m);
        ASSERT_TRUE(page<WelcomeStep>(w));
        EXPECT_FALSE(page<WelcomeStep>(w)->news());
        EXPECT_FALSE(page<WelcomeStep>(w)->buttons()->back());
        EXPECT_FALSE(VeskarMark::bitmap().isNull());
        w.key(Qt::Key_Return);
        settle();
        EXPECT_EQ(m.introFlow().intro(), TourStep::access);
        EXPECT_TRUE(page<AccessStep>(w));
    }
    m.introFlow().introBack();
    IntroExtras::news = QString("New: **plan your shoots** too");
    VeskarMark::maker = [](int) { return QImage(); };
    VeskarMark::forget();
    SetupWindow w(m);
    QLabel* news = page<WelcomeStep>(w)->news();
    ASSERT_TRUE(news);
    EXPECT_EQ(news->textFormat(), Qt::MarkdownText);
    EXPECT_EQ(news->text(), "New: **plan your shoots** too");
    auto* mark = page<WelcomeStep>(w)->findChild<VeskarMark*>();
    ASSERT_TRUE(mark);
    const QImage drawn = mark->grab().toImage();
    EXPECT_EQ(drawn.width(), drawn.height());
    // One colour all over: nothing is drawn in the square.
    const QColor first = drawn.pixelColor(0, 0);
    bool empty = true;
    for (int y = 0; y < drawn.height(); y += 2) {
        for (int x = 0; x < drawn.width(); x += 2) empty = empty && drawn.pixelColor(x, y) == first;
    }
    EXPECT_TRUE(empty);
    VeskarMark::maker = nullptr;
    VeskarMark::forget();
}

// The welcome page's two pills tell their states apart by their marks: the
// white disc of each has its check or "!" cut in the pill's own green or red,
// not a blank white dot.
TEST_F(IntroPages, TheWelcomePillsShowTheirMarks) {
    AppModel& m = started();
    m.introFlow().startIntro(false);
    SetupWindow w(m);
    ASSERT_TRUE(page<WelcomeStep>(w));
    settle();
    const QList<Pill*> pills = page<WelcomeStep>(w)->findChildren<Pill*>();
    ASSERT_EQ(pills.size(), 2);
    for (Pill* pill : pills) {
        SCOPED_TRACE(s(pill->accessibleName()));
        const QImage drawn = pill->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The symbol's disc, 12 wide, stands 10 in from the pill's leading
        // end; inside its rim it is white but for the mark.
        const QPoint middle(16, drawn.height() / 2);
        int white = 0, mark = 0;
        for (int y = middle.y() - 3; y <= middle.y() + 3; ++y) {
            for (int x = middle.x() - 3; x <= middle.x() + 3; ++x) {
                const QColor c = drawn.pixelColor(x, y);
                const int least = std::min({c.red(), c.green(), c.blue()});
                if (least > 240) ++white;
                if (least < 180) ++mark;
            }
        }
        EXPECT_GT(white, 0);
        EXPECT_GT(mark, 2) << "no mark on the disc";
    }
}

// The welcome page's texts follow the appearance: after the desktop turns dark
// while the page shows, none stays in the light window's ink.
TEST_F(IntroPages, WelcomeTextsFollowTheAppearance) {
    const QPalette light = lightAppearance();
    const QPalette dark = darkAppearance();
    AppModel& m = started();
    m.introFlow().startIntro(false);
    SetupWindow w(m);
    ASSERT_TRUE(page<WelcomeStep>(w));
    const std::pair<const char*, double> cases[] = {
        {"Welcome to Veskar", 1.0},
        {"Know every card is safely on your drive before you format it.", Look::secondary},
        {"Setup takes about a minute.", Look::secondary},
    };
    for (const QPalette* palette : {&light, &dark, &light}) {
        w.window.setPalette(*palette);
        for (const auto& [text, opacity] : cases) {
            QLabel* label = nullptr;
            for (QLabel* l : page<WelcomeStep>(w)->findChildren<QLabel*>()) {
                if (l->text() == text) label = l;
            }
            ASSERT_TRUE(label) << text;
            EXPECT_EQ(s(label->palette().color(label->foregroundRole()).name(QColor::HexArgb)),
                      s(Look::ink(*palette, opacity).name(QColor::HexArgb)))
                << text << (palette == &dark ? " in dark" : " in light");
        }
    }
}

// The symbols of the welcome, access and drive pages are drawn in the
// palette of the appearance in force (its ink, or its highlight for folders),
// also after the desktop turns dark and back while the page shows: a symbol
// tinted once stays black on a dark window.
TEST_F(IntroPages, SymbolsFollowTheAppearance) {
    const QPalette light = lightAppearance();
    const QPalette dark = darkAppearance();
    AppModel& m = started();
    m.introFlow().startIntro(false);
    SetupWindow w(m);
    const auto symbolsOn = [](QWidget* page) {
        QList<QLabel*> out;
        for (QLabel* l : page->findChildren<QLabel*>())
            if (!l->pixmap().isNull()) out << l;
        return out;
    };
    const std::pair<const char*, std::function<QWidget*()>> pages[] = {
        {"welcome", [&] { return page<WelcomeStep>(w); }},
        {"access", [&] { return page<AccessStep>(w); }},
        {"drive", [&] { return page<DriveStep>(w); }},
    };
    for (const auto& [name, shown] : pages) {
        SCOPED_TRACE(name);
        QWidget* step = shown();
        ASSERT_TRUE(step);
        settle();
        ASSERT_FALSE(symbolsOn(step).isEmpty());
        for (const QPalette* palette : {&light, &dark, &light}) {
            w.window.setPalette(*palette);
            const QRgb ink = palette->color(QPalette::WindowText).rgb();
            const QRgb blue = Look::systemBlue(*palette).rgb();
            for (QLabel* symbol : symbolsOn(step)) {
                const QRgb drawn = symbolInk(symbol).rgb();
                if (drawn == Look::statusGreen().rgb()) continue;  // the green of "Allowed" is the same in both
                EXPECT_TRUE(drawn == ink || drawn == blue)
                    << s(QColor(drawn).name()) << (palette == &dark ? " in dark" : " in light");
            }
        }
        m.introFlow().introNext();
        settle();
    }
}

// With the keyboard moved onto "Back" (by Tab), Return presses "Back", not
// the forward button; on the page made next, Return goes forward again.
TEST_F(IntroPages, ReturnPressesTheButtonTabbedTo) {
    AppModel& m = atAccess();
    SetupWindow w(m);
    auto* access = page<AccessStep>(w);
    ASSERT_TRUE(access);
    QAbstractButton* back = access->buttons()->back();
    ASSERT_TRUE(back);
    access->buttons()->next()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != back; ++i) w.key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), back);
    w.key(Qt::Key_Return);
    settle();
    EXPECT_EQ(m.introFlow().intro(), TourStep::welcome);
    ASSERT_TRUE(page<WelcomeStep>(w));
    w.key(Qt::Key_Return);
    settle();
    EXPECT_EQ(m.introFlow().intro(), TourStep::access);
}

// The access page: "Allowed" when a notification server owns the name on the
// bus, else "Allow", which asks again, and why it gets nothing; the switch stores "off" and removes the
// row again; the lock line changes once the planning area goes online.
TEST_F(IntroPages, AccessNotificationsSwitchAndLockLine) {
    AppModel& m = started();
    ShellHooks::install(m, {"/usr/bin/veskar", {}});
    m.introFlow().startIntro(false);
    m.introFlow().introNext();
    {
        SetupWindow w(m);
        auto* access = page<AccessStep>(w);
        ASSERT_TRUE(access);
        ASSERT_TRUE(runUntil([&] { return m.introFlow().notificationsOK().has_value(); }));
        settle();
        EXPECT_EQ(m.introFlow().notificationsOK(), false);
        EXPECT_TRUE(access->allow()->isVisibleTo(access));
        EXPECT_FALSE(access->allowed()->isVisibleTo(access));
        EXPECT_TRUE(access->noServerLine()->isVisibleTo(access));
        EXPECT_EQ(access->noServerLine()->text(), IntroTexts::noNotificationServer);

        FakeNotifications server(false);
        ASSERT_TRUE(server.start());
        click(access->allow());
        ASSERT_TRUE(runUntil([&] { return m.introFlow().notificationsOK() == true; }));
        settle();
        EXPECT_TRUE(access->allowed()->isVisibleTo(access));
        EXPECT_FALSE(access->allow()->isVisibleTo(access));
        EXPECT_FALSE(access->noServerLine()->isVisibleTo(access));
        server.stop();

        EXPECT_TRUE(access->sortSwitch()->isChecked());
        click(access->sortSwitch());
        EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
        EXPECT_EQ(m.catalog().setting("sort.popup"), "off");
        EXPECT_FALSE(access->sortSwitch()->isChecked());
        access->sortSwitch()->setFocus(Qt::TabFocusReason);
        w.key(Qt::Key_Space);
        EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
        EXPECT_FALSE(m.catalog().setting("sort.popup"));
        EXPECT_TRUE(access->sortSwitch()->isChecked());
        EXPECT_EQ(access->lockLine()->text(), "Cards are only ever read. Nothing leaves your computer.");
        w.key(Qt::Key_Return);
        EXPECT_EQ(m.introFlow().intro(), TourStep::drive);
        m.introFlow().introBack();
    }
    IntroExtras::online = QString("Planning goes online in June.");
    SetupWindow w(m);
    ASSERT_TRUE(page<AccessStep>(w));
    EXPECT_EQ(page<AccessStep>(w)->lockLine()->text(), "Cards are only ever read. Your footage never leaves this computer.");
    click(page<AccessStep>(w)->buttons()->back());
    EXPECT_EQ(m.introFlow().intro(), TourStep::welcome);
}

// The line under the sort switch names Ctrl+Alt+B only while the program
// holds it, following each change with the page open.
TEST_F(IntroPages, TheSortLineNamesItsKeyOnlyWhileHeld) {
    AppModel& m = atAccess();
    SetupWindow w(m);
    auto* access = page<AccessStep>(w);
    ASSERT_TRUE(access);
    const QString plain = "Music, LUTs and fonts you download, copied into the project's Assets folder.";
    EXPECT_EQ(access->sortLine()->text(), plain);
    m.globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::held);
    EXPECT_EQ(access->sortLine()->text(), plain + " Press Ctrl+Alt+B any time.");
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::held);  // not the sort's key
    EXPECT_EQ(access->sortLine()->text(), plain + " Press Ctrl+Alt+B any time.");
    m.globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::otherProgram);
    EXPECT_EQ(access->sortLine()->text(), plain);
}

// The sort switch shows the setting as the settings window changes it while
// the page is open, both ways, and a click on it then starts from there.
TEST_F(IntroPages, TheSortSwitchFollowsTheSettingsWindow) {
    AppModel& m = atAccess();
    SetupWindow w(m);
    auto* access = page<AccessStep>(w);
    ASSERT_TRUE(access);
    SettingsView settings(m);
    settings.show();
    auto* other = settings.findChild<KitSwitch*>("sortSwitch");
    ASSERT_TRUE(other);
    ASSERT_TRUE(access->sortSwitch()->isChecked());
    click(other);
    EXPECT_TRUE(finished(m.idle()));
    ASSERT_EQ(m.catalog().setting("sort.popup"), "off");
    EXPECT_FALSE(access->sortSwitch()->isChecked());
    click(access->sortSwitch());
    EXPECT_TRUE(finished(m.idle()));
    EXPECT_FALSE(m.catalog().setting("sort.popup"));
    EXPECT_TRUE(access->sortSwitch()->isChecked());
    m.sortSettings().setPopsUp(false);
    EXPECT_FALSE(access->sortSwitch()->isChecked());
}

// The all-set page with and without a drive, with no tray, with a backup drive,
// without the orb; the year in the layout words; Done is the default.
TEST_F(IntroPages, AllSetPage) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE-Studio", DriveRole::working);
    }
    AppModel& m = started();
    FolderTemplate::classic(NewShoot::DateStyle::iso).save("W1", m.catalog());
    const std::optional<DriveRecord> studio = m.drive("W1");
    ASSERT_TRUE(studio);
    struct Case {
        bool drive, tray, orb, backup;
    };
    const Case cases[] = {
        {false, true, true, false},
        {true, true, true, false},
        {true, false, false, true},
    };
    for (const Case& c : cases) {
        AllSetView::trayAvailable = [&] { return c.tray; };
        AllSetView::orbAvailable = [&] { return c.orb; };
        if (c.backup) {
            StandInDrives::records(m).push_back(catalogueDrive(m.catalog(), "B1", "FAKE-Backup", DriveRole::backup));
        }
        bool done = false;
        AllSetView view(m, c.drive ? studio : std::nullopt, [&] { done = true; });
        view.resize(520, 600);
        EXPECT_EQ(view.heading()->subtitle(),
                  QString(c.drive ? "Plug in a card and Veskar shows straight away whether it's all on FAKE-Studio."
                                  : "Plug in your working drive any time. Veskar asks what it's for, then sets up its "
                                    "folders."));
        EXPECT_EQ(view.drivePanel() != nullptr, c.drive);
        if (c.drive && view.layoutWords()) {
            EXPECT_TRUE(runUntil([&] { return !view.layoutWords()->text().isEmpty(); }));
            EXPECT_TRUE(view.layoutWords()->text().startsWith("2026")) << s(view.layoutWords()->text());
        }
        EXPECT_EQ(view.backupHint() != nullptr, !c.backup);
        EXPECT_EQ(texts(view.trayPanel()).contains("Veskar lives in your system tray"), c.tray);
        EXPECT_EQ(view.badge()->objectName(), c.orb ? "orb" : "check");
        EXPECT_EQ(view.forward()->text(), "Done");
        EXPECT_TRUE(view.forward()->isDefault());
        click(view.forward());
        EXPECT_TRUE(done);
    }
}

// A drive whose layout's top folder is named as long as a folder name may be,
// with no space to break it at: the all-set page's layout words stay inside
// the page, showing the name or cut with "…", never at the window's edge.
TEST_F(IntroPages, AllSetPageKeepsALongFolderNameInside) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE-Studio", DriveRole::working);
    }
    AppModel& m = started();
    const QString longName = QString("Weddings").repeated(25);
    FolderTemplate t = FolderTemplate::classic(NewShoot::DateStyle::iso);
    t.levels = {FolderTemplate::Level::fixed(longName), FolderTemplate::Level::client()};
    t.save("W1", m.catalog());
    m.introFlow().startIntro(false);
    m.introFlow().setIntro(TourStep::allSet);
    SetupWindow w(m);
    settle();
    auto* allSet = page<AllSetView>(w);
    ASSERT_TRUE(allSet && allSet->layoutWords());
    ASSERT_TRUE(runUntil([&] { return allSet->layoutWords()->text().contains(longName); }));
    settle();
    EXPECT_EQ(w.window.width(), 584) << "the window grew to the name";
    EXPECT_TRUE(shownWithin(allSet->layoutWords(), w.view));
}

// A whole first run by clicks onto a working drive with a saved layout, then
// by keys alone through "Not now": the intro is done, the program opens at
// login, Downloads is watched, the window closes and a held pop-up goes ahead.
TEST_F(IntroPages, AFirstRunByClicksAndByKeys) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(card);
    ASSERT_TRUE(QDir().mkpath(card.mountPoint() + "/DCIM/100CANON"));
    {
        QFile clip(card.mountPoint() + "/DCIM/100CANON/IMG_0001.JPG");
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        clip.write("jpeg");
    }
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
        catalogueVolume(c, card.mountPoint(), DriveRole::card);
    }
    AppModel& m = started();
    FolderTemplate::classic(NewShoot::DateStyle::iso).save(work.uuid, m.catalog());
    ASSERT_TRUE(finished(m.idle()));
    setCheck(m, card.uuid, Check1Result{});
    m.introFlow().startIntro(false);
    EXPECT_EQ(record->of("showSetup").size(), 1);
    SetupWindow w(m);
    ASSERT_TRUE(page<WelcomeStep>(w));
    m.popover().popUpOrHold(card.uuid);
    EXPECT_TRUE(record->of("needsAttention").isEmpty());

    click(page<WelcomeStep>(w)->buttons()->next());
    settle();
    click(page<AccessStep>(w)->buttons()->next());
    settle();
    DriveStep* drives = page<DriveStep>(w);
    ASSERT_TRUE(drives);
    ASSERT_TRUE(runUntil([&] { return !drives->rows().empty(); })) << "the volumes, read off the GUI thread";
    EXPECT_EQ(drives->forward()->text(), "Use FAKE-WORK");
    click(drives->forward());
    ASSERT_TRUE(runUntil([&] { return page<AllSetView>(w) != nullptr; })) << "once its layout is read off the GUI thread";
    settle();
    auto* allSet = page<AllSetView>(w);
    ASSERT_TRUE(allSet);
    ASSERT_TRUE(allSet->drivePanel());
    click(allSet->forward());
    EXPECT_FALSE(m.introFlow().intro());
    EXPECT_TRUE(finished(m.idle()) && drained());  // stored and switched on off the GUI thread
    EXPECT_EQ(m.catalog().setting("intro.done"), "yes");
    EXPECT_EQ(record->of("setOpenAtLogin"), QStringList{"setOpenAtLogin on"});
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    EXPECT_TRUE(m.downloadsWatch().watching());
    EXPECT_EQ(record->of("closeSetup").size(), 1);
    EXPECT_EQ(record->of("needsAttention"), QStringList{"needsAttention " + card.uuid});

    // Again by keys alone, onto no drive.
    record->calls.clear();
    m.introFlow().startIntro(true);
    settle();
    ASSERT_TRUE(page<WelcomeStep>(w));
    w.key(Qt::Key_Return);
    settle();
    w.key(Qt::Key_Return);
    settle();
    ASSERT_TRUE(page<DriveStep>(w));
    ASSERT_TRUE(runUntil([&] { return !page<DriveStep>(w)->rows().empty(); }));
    // Tab to the computer option and back off it: Space picks, then the drive row.
    page<DriveStep>(w)->rows()[0].second->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Tab);
    w.key(Qt::Key_Space);
    EXPECT_TRUE(m.introFlow().introComputerPicked());
    w.key(Qt::Key_Backtab);
    w.key(Qt::Key_Space);
    EXPECT_FALSE(m.introFlow().introComputerPicked());
    w.key(Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return page<AllSetView>(w) != nullptr; })) << "once its layout is read off the GUI thread";
    settle();
    w.key(Qt::Key_Return);
    EXPECT_FALSE(m.introFlow().intro());
    EXPECT_EQ(record->of("closeSetup").size(), 1);
}

}  // namespace
}  // namespace intro_view_tests
