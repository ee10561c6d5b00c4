// The first-run intro in the set-up window over a real model and catalog,
// clicked and typed at for real (offscreen): the page for each step, the
// welcome, access and drive pages (drives are real volumes), the page for a
// folder on this computer in the test home, the all-set page, and whole runs
// from the welcome page to the end.
#include "SetupWindowHarness.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarUI/StdText.h"
#include "VeskarModel/IntroExtras.h"
#include "Support/FakeNotifications.h"
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarModel/ShellHooks.h"

#include "VeskarUI/Intro/AccessStep.h"
#include "VeskarUI/Intro/AllSetView.h"
#include "VeskarUI/Intro/ComputerFolderStep.h"
#include "VeskarUI/Intro/DriveStep.h"
#include "VeskarUI/Intro/IntroButtons.h"
#include "VeskarUI/Intro/IntroTexts.h"
#include "VeskarUI/Intro/IntroView.h"
#include "VeskarUI/Intro/IntroPageViews.h"
#include "VeskarUI/Intro/LastPage.h"
#include "VeskarUI/Intro/StepDots.h"
#include "VeskarUI/Intro/VeskarMark.h"
#include "VeskarUI/Intro/WelcomeStep.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/NameField.h"
#include "VeskarUI/Kit/PickRow.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupError.h"
#include "VeskarUI/Kit/SetupHeading.h"
#include "VeskarUI/Kit/ToggleSwitch.h"
#include "VeskarUI/Setup/AllSetStep.h"
#include "VeskarUI/Setup/FolderSetupView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// A namespace of its own: its fixture DrivePage is not the view of that name.
namespace intro_view_tests {

using TourStep = AppModel::IntroStep;
using TourPage = IntroView::Page;
using TourPlace = ComputerFolders::Place;

class IntroPages : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }
    void TearDown() override {
        IntroExtras::news.reset();
        IntroExtras::online.reset();
        AllSetView::orbAvailable = [] { return true; };
        AllSetView::trayAvailable = [] { return true; };
        ModelFixture::TearDown();
    }
    AppModel& started() {
        AppModel& m = start(&june2026);
        m.sortSettings().setHome(homeWithDownloads());
        m.hooks().loginAndUpdates.setOpenAtLogin = [r = record](bool on) { r->calls << (on ? "setOpenAtLogin on" : "setOpenAtLogin off"); };
        return m;
    }
    static IntroView* intro(const SetupWindow& w) { return qobject_cast<IntroView*>(w.view->shownWidget()); }
    template <class T>
    static T* page(const SetupWindow& w) {
        return intro(w) ? qobject_cast<T*>(intro(w)->page()) : nullptr;
    }
    // Settles layouts and deferred deletions.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    static QStringList texts(QWidget* w) {
        QStringList all;
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (l->isVisibleTo(w) && !l->text().isEmpty()) all << l->text();
        }
        return all;
    }
};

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

class DrivePage : public IntroPages {
protected:
    // Volumes whose names start with "CARD" are in a card reader.
    void cardsByName() {
        facts->answerHardware([](const QString& mount) -> std::optional<VolumeHardware> {
            VolumeHardware h;
            if (QFileInfo(mount).fileName().startsWith("FAKE-CARD")) h.deviceProtocol = QString("Secure Digital");
            return h;
        });
    }
    DriveStep* openDrivePage(AppModel& m, SetupWindow& w) {
        m.introFlow().startIntro(false);
        m.introFlow().introNext();
        m.introFlow().introNext();
        // The volumes the page offers, once the model's read of them has landed.
        EXPECT_TRUE(finished(m.introFlow().readIntroDrives()));
        settle();
        (void)w;
        return page<DriveStep>(w);
    }
};

// Cards alone: the waiting row, the cards dimmed and disabled, the option of a
// folder on this computer, and "Not now"; three cards fold into one row.
TEST_F(DrivePage, CardsAloneAndThreeCards) {
    MountedVolume a(space.volumeRoot(), "FAKE-CARD-A");
    MountedVolume b(space.volumeRoot(), "FAKE-CARD-B");
    REQUIRE_VOLUME(a);
    REQUIRE_VOLUME(b);
    cardsByName();
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle()));
    SetupWindow w(m);
    DriveStep* drives = openDrivePage(m, w);
    ASSERT_TRUE(drives);
    ASSERT_TRUE(drives->waitingRow());
    EXPECT_TRUE(texts(drives->waitingRow()).contains("Waiting for a drive\u2026"));
    ASSERT_EQ(drives->rows().size(), 2u);
    for (const auto& [id, row] : drives->rows()) {
        EXPECT_TRUE(row->dimmed());
        EXPECT_FALSE(row->isEnabled());
        EXPECT_EQ(row->mark(), PickRow::Mark::none);
        click(row);
    }
    EXPECT_FALSE(m.introFlow().introPick());
    EXPECT_FALSE(drives->cardsRow());
    EXPECT_EQ(drives->forward()->text(), "Not now");
    EXPECT_FALSE(drives->forward()->isDefault());

    // The keyboard on the computer option stays on it when the list is built again.
    drives->computerRow()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(w.window.focusWidget(), drives->computerRow());
    MountedVolume c(space.volumeRoot(), "FAKE-CARD-C");
    REQUIRE_VOLUME(c);
    m.volumeJudging().seen(c.mountPoint(), true);
    ASSERT_TRUE(finished(m.idle()));
    settle();
    ASSERT_TRUE(runUntil([&] { return drives->cardsRow() != nullptr; })) << "the volumes, read off the GUI thread";
    settle();
    EXPECT_EQ(w.window.focusWidget(), drives->computerRow());
    EXPECT_TRUE(drives->rows().empty());
    EXPECT_TRUE(texts(drives->cardsRow()).contains("3 cards"));
    EXPECT_TRUE(static_cast<PickRow*>(drives->cardsRow())->dimmed());
    click(drives->forward());
    EXPECT_EQ(m.introFlow().intro(), TourStep::allSet);
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_EQ(m.catalog().setting("intro.done"), "yes");
}

// The working drive is preselected and said to be one; a click picks another
// drive, the computer option picks the computer and a drive click unpicks it;
// the picked drive unplugged leaves "Not now". A name with "&" reads whole in
// the button and as plain text in its row.
TEST_F(DrivePage, PickingUnpluggingAndNames) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    MountedVolume other(space.volumeRoot(), "FAKE-R&D");
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(other);
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle()));
    SetupWindow w(m);
    DriveStep* drives = openDrivePage(m, w);
    ASSERT_TRUE(drives);
    EXPECT_FALSE(drives->waitingRow());
    ASSERT_EQ(drives->rows().size(), 2u);
    EXPECT_EQ(drives->rows()[0].first, work.uuid);
    EXPECT_TRUE(drives->rows()[0].second->picked());
    EXPECT_TRUE(texts(drives->rows()[0].second).contains("Drive \u00B7 your working drive"));
    EXPECT_EQ(drives->forward()->text(), "Use FAKE-WORK");
    EXPECT_TRUE(drives->forward()->isDefault());

    click(drives->rows()[1].second);
    EXPECT_EQ(m.introFlow().introPick(), other.uuid);
    EXPECT_EQ(drives->forward()->text(), "Use FAKE-R&&D");
    EXPECT_TRUE(texts(drives->rows()[1].second).contains("FAKE-R&D"));
    EXPECT_FALSE(drives->rows()[0].second->picked());

    drives->computerRow()->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Space);
    EXPECT_TRUE(m.introFlow().introComputerPicked());
    EXPECT_EQ(m.introFlow().introPick(), other.uuid);
    EXPECT_TRUE(drives->computerRow()->picked());
    EXPECT_FALSE(drives->rows()[1].second->picked());
    EXPECT_EQ(drives->forward()->text(), "Use this computer");
    click(drives->rows()[1].second);
    EXPECT_FALSE(m.introFlow().introComputerPicked());
    EXPECT_EQ(drives->forward()->text(), "Use FAKE-R&&D");

    const QString gone = other.mountPoint();
    other.volume.reset();
    emit events().unmounted(gone);
    ASSERT_TRUE(finished(m.idle()));
    settle();
    ASSERT_TRUE(finished(m.introFlow().readIntroDrives()));
    ASSERT_EQ(m.introFlow().introOffered().value_or(std::vector<AppModel::IntroDrive>{}).size(), 1u);
    ASSERT_TRUE(runUntil([&] {
        settle();
        return drives->rows().size() == 1;
    }));
    EXPECT_EQ(drives->forward()->text(), "Not now");
}

// Without the home disk's space the option's second line is the sentence alone;
// with it the free bytes follow. A long list scrolls past 400 px.
TEST_F(DrivePage, ComputerOptionSpaceAndScrolling) {
    EXPECT_EQ(IntroTexts::computerOptionDetail(std::nullopt), "Keep your footage in a folder on this computer");
    EXPECT_EQ(IntroTexts::computerOptionDetail(int64_t(120'000'000'000)),
              "Keep your footage in a folder on this computer \u00B7 120 GB free");
    std::vector<std::unique_ptr<MountedVolume>> many;
    for (int i = 0; i < 6; ++i) {
        many.push_back(std::make_unique<MountedVolume>(space.volumeRoot(), QString("FAKE-D%1").arg(i)));
        REQUIRE_VOLUME(*many.back());
    }
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle()));
    SetupWindow w(m);
    DriveStep* drives = openDrivePage(m, w);
    ASSERT_TRUE(drives);
    EXPECT_EQ(drives->rows().size(), 6u);
    EXPECT_LE(drives->list()->height(), 400);
    EXPECT_GT(drives->list()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(w.window.size(), QSize(584, 680));
}

// A drive and a card fit the page at its size: no scroll bar once the room on
// this computer has landed (its line grows) and the computer is picked.
TEST_F(DrivePage, ADriveAndACardFitWithoutAScrollBar) {
    MountedVolume drive(space.volumeRoot(), "FAKE-Studio");
    MountedVolume card(space.volumeRoot(), "FAKE-CARD-A001");
    REQUIRE_VOLUME(drive);
    REQUIRE_VOLUME(card);
    cardsByName();
    AppStorage::ensureTestHome();
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle()));
    SetupWindow w(m);
    DriveStep* drives = openDrivePage(m, w);
    ASSERT_TRUE(drives);
    ASSERT_TRUE(runUntil([&] { return m.computerFolders().computerSpace().has_value(); }));
    settle();
    EXPECT_TRUE(drives->computerDetail()->text().endsWith(" free"));
    click(drives->computerRow());
    settle();
    ASSERT_TRUE(m.introFlow().introComputerPicked());
    EXPECT_FALSE(drives->list()->verticalScrollBar()->isVisible()) << "the list scrolls";
    // Every row shows whole.
    QWidget* viewport = drives->list()->viewport();
    std::vector<QWidget*> shown{drives->computerRow()};
    for (const auto& [id, row] : drives->rows()) shown.push_back(row);
    ASSERT_EQ(shown.size(), 3u);
    for (QWidget* row : shown)
        EXPECT_TRUE(viewport->rect().contains(QRect(row->mapTo(viewport, QPoint(0, 0)), row->size())))
            << row->accessibleName().toStdString() << " is cut off";
    EXPECT_EQ(w.window.size(), QSize(584, 680));
}

class FolderPage : public IntroPages {
protected:
    ComputerFolderStep* openInIntro(AppModel& m, SetupWindow& w) {
        m.introFlow().startIntro(false);
        m.introFlow().introNext();
        m.introFlow().introNext();
        m.introFlow().setIntroComputerPicked(true);
        settle();
        click(page<DriveStep>(w)->forward());
        settle();
        return page<ComputerFolderStep>(w);
    }
};

// Names as typed: the line under the field and whether "Create folder" can be
// pressed; Return with a problem makes nothing.
TEST_F(FolderPage, NamesDecideTheLineAndTheButton) {
    AppModel& m = started();
    SetupWindow w(m);
    ComputerFolderStep* folder = openInIntro(m, w);
    ASSERT_TRUE(folder);
    EXPECT_EQ(QApplication::focusWidget(), folder->nameField());
    ASSERT_TRUE(QDir().mkpath(AppStorage::testHome() + "/Pictures/Taken"));
    struct Case {
        QString typed;
        QString line;
        bool canCreate;
    };
    const Case cases[] = {
        {"Footage", "Will be made at: Pictures \u203A Footage", true},
        {"  Big Jobs  ", "Will be made at: Pictures \u203A Big Jobs", true},
        {"   ", "Give your folder a name.", false},
        {"a/b", "", false},
        {".hidden", "", false},
        {"Taken", "", false},
    };
    for (const Case& c : cases) {
        folder->nameField()->selectAll();
        w.type(c.typed);
        EXPECT_EQ(m.computerFolders().computerName(), c.typed);
        EXPECT_EQ(folder->create()->isEnabled(), c.canCreate) << s(c.typed);
        if (!c.line.isEmpty()) {
            EXPECT_EQ(folder->underLine()->accessibleName(), c.line) << s(c.typed);
        }
        if (!c.canCreate) {
            EXPECT_NE(folder->underLine()->accessibleName(), m.computerFolders().computerPathWords()) << s(c.typed);
            w.key(Qt::Key_Return);
            EXPECT_EQ(QDir(AppStorage::testHome() + "/Pictures").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                      QStringList{"Taken"})
                << s(c.typed);
            EXPECT_EQ(m.introFlow().intro(), TourStep::computerFolder);
        }
    }
    click(folder->placeCard(TourPlace::desktop));
    EXPECT_EQ(m.computerFolders().computerPlace(), TourPlace::desktop);
    EXPECT_TRUE(folder->placeCard(TourPlace::desktop)->picked());
    EXPECT_FALSE(folder->placeCard(TourPlace::pictures)->picked());
    click(folder->leave());
    EXPECT_EQ(m.introFlow().intro(), TourStep::drive);
}

// The room on this computer is read off the GUI thread: the drive page's
// computer option and the folder page show it once the read has landed.
TEST_F(FolderPage, TheRoomOnThisComputerShowsOnceRead) {
    AppStorage::ensureTestHome();
    AppModel& m = started();
    SetupWindow w(m);
    m.introFlow().startIntro(false);
    m.introFlow().introNext();
    m.introFlow().introNext();
    settle();
    DriveStep* drives = page<DriveStep>(w);
    ASSERT_TRUE(drives);
    ASSERT_TRUE(runUntil([&] { return m.computerFolders().computerSpace().has_value(); }));
    settle();
    EXPECT_EQ(drives->computerDetail()->text(), IntroTexts::computerOptionDetail(m.computerFolders().computerSpace()->first));
    m.introFlow().setIntroComputerPicked(true);
    settle();
    click(drives->forward());
    settle();
    ComputerFolderStep* folder = page<ComputerFolderStep>(w);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->spaceLine()->text(), IntroTexts::freeOf(m.computerFolders().computerSpace()->first, m.computerFolders().computerSpace()->second));
    EXPECT_TRUE(folder->spaceBar()->isVisibleTo(folder));
}

// "Create folder" makes one empty folder in Pictures and opens its folder
// set-up, which ends on the all-set page; a failure stays in the error line.
TEST_F(FolderPage, CreatingAndFailing) {
    AppModel& m = started();
    SetupWindow w(m);
    ComputerFolderStep* folder = openInIntro(m, w);
    ASSERT_TRUE(folder);
    // Pictures is a file, not a folder: making the folder fails, the page
    // stays and says why.
    const QString pictures = AppStorage::testHome() + "/Pictures";
    QDir(pictures).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(AppStorage::testHome()));
    {
        QFile file(pictures);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(folder->create()->isEnabled());
    click(folder->create());
    ASSERT_TRUE(finished(m.idle()));  // tried off the GUI thread
    settle();
    ASSERT_EQ(page<ComputerFolderStep>(w), folder);
    EXPECT_TRUE(m.computerFolders().computerError());
    EXPECT_EQ(folder->errorLine()->text(), m.computerFolders().computerError());
    EXPECT_EQ(m.introFlow().intro(), TourStep::computerFolder);
    EXPECT_FALSE(m.setup().folderSetup());
    ASSERT_TRUE(QFile::remove(pictures));
    ASSERT_TRUE(QDir().mkpath(pictures));
    folder->nameField()->setFocus();
    w.key(Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle()));  // made off the GUI thread
    settle();
    const QString made = pictures + "/Footage";
    ASSERT_TRUE(QDir(made).exists());
    EXPECT_TRUE(QDir(made).isEmpty());
    EXPECT_EQ(QDir(AppStorage::testHome() + "/Pictures").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"Footage"});
    ASSERT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); }));  // once the drives are read again
    ASSERT_TRUE(m.setup().folderSetup());
    EXPECT_TRUE(m.setup().folderSetup()->fromIntro);
    EXPECT_FALSE(m.introFlow().intro());
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_EQ(m.catalog().setting("intro.done"), "yes");
    EXPECT_TRUE(w.wizard());
}

// Outside the intro: no dots, "Cancel", which Escape presses.
TEST_F(FolderPage, OutsideTheIntroCancelAndEscape) {
    AppModel& m = started();
    m.computerFolders().startComputerFolderSetup();
    SetupWindow w(m);
    auto* frame = qobject_cast<SetupFrame*>(w.view->shownWidget());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->title(), "Use a folder on this computer");
    auto* folder = frame->findChild<ComputerFolderStep*>();
    ASSERT_TRUE(folder);
    EXPECT_FALSE(folder->findChild<StepDots*>());
    EXPECT_EQ(folder->leave()->text(), "Cancel");
    EXPECT_TRUE(folder->leave()->isCancel());
    w.key(Qt::Key_Escape);
    EXPECT_FALSE(m.computerFolders().computerSetup());
    EXPECT_EQ(record->of("closeSetup").size(), 1);

    m.introFlow().startIntro(false);
    m.introFlow().introNext();
    m.introFlow().introNext();
    m.introFlow().introUseComputer();
    settle();
    ASSERT_TRUE(page<ComputerFolderStep>(w));
    EXPECT_FALSE(page<ComputerFolderStep>(w)->leave()->isCancel());
    w.key(Qt::Key_Escape);
    EXPECT_EQ(m.introFlow().intro(), TourStep::computerFolder);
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
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_EQ(m.catalog().setting("intro.done"), "yes");
    EXPECT_EQ(record->of("setOpenAtLogin"), QStringList{"setOpenAtLogin on"});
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

// A run through the folder on this computer ends in its folder set-up, and the
// set-up from the intro ends on the all-set page, whose Done closes the set-up.
TEST_F(FolderPage, ARunThroughTheComputerFolder) {
    AppModel& m = started();
    SetupWindow w(m);
    m.introFlow().startIntro(false);
    settle();
    click(page<WelcomeStep>(w)->buttons()->next());
    settle();
    click(page<AccessStep>(w)->buttons()->next());
    settle();
    click(page<DriveStep>(w)->computerRow());
    click(page<DriveStep>(w)->forward());
    settle();
    ASSERT_TRUE(page<ComputerFolderStep>(w));
    click(page<ComputerFolderStep>(w)->create());
    settle();
    ASSERT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); }));  // once the drives are read again
    settle();
    ASSERT_TRUE(m.setup().folderSetup());
    ASSERT_TRUE(w.wizard());
    m.introFlow().finishIntro();
    m.setup().editShown([&](AppModel::FolderSetup& f) { f.step = AppModel::FolderSetup::Step::done; });
    m.standInChanged(AppModel::Field::folderSetup);
    settle();
    auto* end = w.step<AllSetStep>();
    ASSERT_TRUE(end);
    ASSERT_TRUE(end->page());
    ASSERT_TRUE(end->page()->drivePanel());
    EXPECT_TRUE(texts(end->page()->drivePanel()).contains("New projects on Footage"));
    click(end->page()->forward());
    EXPECT_FALSE(m.setup().folderSetup());
}

}  // namespace intro_view_tests
}  // namespace
