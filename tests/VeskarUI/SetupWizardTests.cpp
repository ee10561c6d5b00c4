// The set-up window's content and the folder set-up's frame, review, top
// folder and done steps over a real model and catalog, clicked and typed at
// for real (offscreen); the top folder on a real ext4 volume.
#include "SetupWindowHarness.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarUI/StdText.h"
#include "ShownWithin.h"
#include "VeskarModel/SetupTree.h"

#include "VeskarUI/Kit/ButtonKeys.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/NameField.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupError.h"
#include "VeskarUI/Kit/SetupFrame.h"
#include "VeskarUI/Kit/SetupHeading.h"
#include "VeskarUI/Kit/SetupNote.h"
#include "VeskarUI/Setup/CreateTopStep.h"
#include "VeskarUI/Setup/DoneStep.h"
#include "VeskarUI/Setup/FolderSetupView.h"
#include "VeskarUI/Setup/GroupingPage.h"
#include "VeskarUI/Setup/InsideFolderRow.h"
#include "VeskarUI/Setup/InsidePage.h"
#include "VeskarUI/Setup/NamePage.h"
#include "VeskarUI/Setup/PlacePage.h"
#include "VeskarUI/Setup/PageProblems.h"
#include "VeskarUI/Setup/QuestionsStep.h"
#include "VeskarUI/Setup/ReviewCards.h"
#include "VeskarUI/Setup/ReviewPage.h"
#include "VeskarUI/Setup/SetupWindowView.h"
#include "VeskarUI/Setup/StepButton.h"
#include "VeskarUI/Setup/StepsBar.h"
#include "VeskarUI/Setup/SummaryCard.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QProcess>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

using Page = AppModel::FolderSetup::Page;
using Step = AppModel::FolderSetup::Step;
using Content = SetupWindowView::Content;
using Level = FolderTemplate::Level;

class SetupWizard : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }

    // A model whose catalog holds a working drive that is not plugged in.
    AppModel& startWithDrive() {
        {
            Catalog c(space.catalogPath());
            catalogueDrive(c, "W1", "FAKE-SSD", DriveRole::working);
        }
        return start(&june2026);
    }
    const AppModel::FolderSetup& setup() { return *model().setup().folderSetup(); }
};

TEST_F(SetupWizard, TheWindowShowsTheFirstThatHolds) {
    AppModel& m = startWithDrive();
    SetupWindow w(m);
    struct Case {
        bool intro, folderSetup, computer;
        Content content;
        QSize size;
        QString title;
    };
    const Case cases[] = {
        {false, false, false, Content::nothing, {584, 680}, "Veskar"},
        {false, false, true, Content::computerFolder, {584, 680}, "Use a folder on this computer"},
        {false, true, true, Content::folderSetup, {980, 740}, "Set up FAKE-SSD"},
        {true, true, false, Content::intro, {584, 680}, "Welcome to Veskar"},
        {false, true, false, Content::folderSetup, {980, 740}, "Set up FAKE-SSD"},
    };
    for (const Case& c : cases) {
        if (c.folderSetup && !m.setup().folderSetup()) {
            EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
        }
        if (!c.folderSetup && m.setup().folderSetup()) m.setup().dropShown();
        m.introFlow().setIntro(c.intro ? std::optional(AppModel::IntroStep::welcome) : std::nullopt);
        m.computerFolders().setComputerSetup(c.computer);
        m.standInChanged(AppModel::Field::folderSetup);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.view->content(), c.content);
        auto* frame = qobject_cast<SetupFrame*>(w.view->shownWidget());
        ASSERT_TRUE(frame);
        EXPECT_EQ(s(frame->title()), s(c.title));
        EXPECT_EQ(w.window.size(), c.size) << s(c.title);
        // Never blank: every content has something to read.
        EXPECT_FALSE(frame->findChildren<QLabel*>().isEmpty());
    }
    m.setup().dropShown();
    m.introFlow().setIntro(std::nullopt);
    m.computerFolders().setComputerSetup(false);
    m.standInChanged(AppModel::Field::folderSetup);
    auto* line = w.view->shownWidget()->findChild<QLabel*>("frameLine");
    ASSERT_TRUE(line);
    EXPECT_EQ(s(line->text()), "Nothing to set up.");
}

TEST_F(SetupWizard, StepsBarItemsAreDisabledExactlyWhereTheModelRefuses) {
    AppModel& m = startWithDrive();
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    SetupWindow w(m);
    QuestionsStep* q = w.questions();
    ASSERT_TRUE(q);
    const std::vector<StepButton*>& items = q->stepsBar()->buttons();
    ASSERT_EQ(items.size(), 5u);

    // "Pick a folder.": nothing after the first page is open.
    m.setup().setupPlace(AppModel::FolderSetup::Place::existing({}));
    ASSERT_EQ(m.setup().setupReachable(), Page::place);
    for (StepButton* item : items) {
        EXPECT_EQ(item->isEnabled(), item->page() == Page::place) << s(item->text());
        QTest::mouseClick(item, Qt::LeftButton);
        EXPECT_EQ(setup().page, Page::place);
    }
    EXPECT_FALSE(q->nextButton()->isEnabled());
    EXPECT_FALSE(q->backButton()->isVisible());
    EXPECT_FALSE(q->cancelButton()->isVisible());
    w.key(Qt::Key_Return);
    EXPECT_EQ(setup().page, Page::place) << "Return never presses a disabled button";

    // With the place settled every step opens, and a click reaches its page.
    m.setup().setupPlace(AppModel::FolderSetup::Place::top());
    for (StepButton* item : items) EXPECT_TRUE(item->isEnabled()) << s(item->text());
    QTest::mouseClick(items[3], Qt::LeftButton);
    EXPECT_EQ(setup().page, Page::inside);
    EXPECT_EQ(items[0]->item().state, WizardTexts::StepItem::State::done);
    EXPECT_EQ(items[3]->item().state, WizardTexts::StepItem::State::current);
    EXPECT_EQ(s(items[3]->accessibleName()), "Step 4 of 5, Inside, current");

    // Arrows move along the bar; Space presses the focused step.
    items[3]->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), items[2]);
    w.key(Qt::Key_Space);
    EXPECT_EQ(setup().page, Page::name);
}

TEST_F(SetupWizard, ButtonsPerPageAndEditFlag) {
    AppModel& m = startWithDrive();
    struct Case {
        bool edit;
        Page page;
        bool back, cancel;
        QString next;
    };
    const Case cases[] = {
        {false, Page::place, false, false, "Continue"}, {false, Page::grouping, true, false, "Continue"},
        {false, Page::review, true, false, "Save"},     {true, Page::place, false, true, "Continue"},
        {true, Page::inside, true, false, "Continue"},  {true, Page::review, true, false, "Save setup"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(openSetup(m, *m.drive("W1"), c.edit));
        m.setup().setupPlace(AppModel::FolderSetup::Place::top());
        m.setup().setupGo(c.page);
        SetupWindow w(m);
        QuestionsStep* q = w.questions();
        ASSERT_TRUE(q);
        EXPECT_EQ(q->backButton()->isVisible(), c.back);
        EXPECT_EQ(q->cancelButton()->isVisible(), c.cancel);
        EXPECT_EQ(s(q->nextButton()->text()), s(c.next));
        EXPECT_TRUE(q->nextButton()->isEnabled());
        EXPECT_EQ(w.wizard()->keys()->defaultButton(), q->nextButton());
        EXPECT_FALSE(q->findChild<QWidget*>("stepDots") && q->findChild<QWidget*>("stepDots")->isVisible())
            << "the intro's dots only in a set-up opened from it";
        EXPECT_EQ(s(w.wizard()->title()), c.edit ? "FAKE-SSD folder setup" : "Set up FAKE-SSD");
        switch (c.page) {
        case Page::place: EXPECT_TRUE(qobject_cast<PlacePage*>(q->page())); break;
        case Page::grouping: EXPECT_TRUE(qobject_cast<GroupingPage*>(q->page())); break;
        case Page::name: EXPECT_TRUE(qobject_cast<NamePage*>(q->page())); break;
        case Page::inside: EXPECT_TRUE(qobject_cast<InsidePage*>(q->page())); break;
        case Page::review: EXPECT_TRUE(qobject_cast<ReviewPage*>(q->page())); break;
        }
    }

    // Continue and Back move through the model; Escape cancels only an edit's first page.
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    m.setup().setupPlace(AppModel::FolderSetup::Place::top());
    SetupWindow w(m);
    w.key(Qt::Key_Escape);
    ASSERT_TRUE(m.setup().folderSetup()) << "a new set-up has no Cancel";
    w.key(Qt::Key_Return);
    EXPECT_EQ(setup().page, Page::grouping);
    QTest::mouseClick(w.questions()->backButton(), Qt::LeftButton);
    EXPECT_EQ(setup().page, Page::place);

    EXPECT_TRUE(openSetup(m, *m.drive("W1"), true));
    m.setup().setupGo(Page::place);
    QCoreApplication::processEvents();
    record->calls.clear();
    w.key(Qt::Key_Escape);
    EXPECT_FALSE(m.setup().folderSetup());
    EXPECT_EQ(record->of("closeSetup").size(), 1);
}

// Return typed in a name field goes on, as the page's default button would,
// and only while that button is enabled.
TEST_F(SetupWizard, ReturnInANameFieldPressesContinueOnlyWhileItIsEnabled) {
    AppModel& m = startWithDrive();
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    m.setup().setupPlace(AppModel::FolderSetup::Place::newFolder("Clients"));
    SetupWindow w(m);
    auto* place = w.page<PlacePage>();
    ASSERT_TRUE(place);
    QLineEdit* field = place->nameField();
    ASSERT_TRUE(field->isVisible());
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    w.type("   ");
    ASSERT_FALSE(w.questions()->nextButton()->isEnabled());
    w.key(Qt::Key_Return);
    EXPECT_EQ(setup().page, Page::place) << "a disabled Continue stays unpressed";
    EXPECT_EQ(QApplication::focusWidget(), field);

    field->selectAll();
    w.type("Jobs");
    ASSERT_TRUE(w.questions()->nextButton()->isEnabled());
    w.key(Qt::Key_Return);
    EXPECT_EQ(setup().place, AppModel::FolderSetup::Place::newFolder("Jobs"));
    EXPECT_EQ(setup().page, Page::grouping);

    // A folder's name on the Inside page, and the keypad's Enter, the same.
    m.setup().setupGo(Page::inside);
    QCoreApplication::processEvents();
    auto* inside = w.page<InsidePage>();
    ASSERT_TRUE(inside);
    ASSERT_FALSE(inside->rows().empty());
    inside->rows()[0]->nameField()->setFocus(Qt::MouseFocusReason);
    w.key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(setup().page, Page::review);
}

TEST_F(SetupWizard, ReviewShowsProblemsBeforeTheSaveErrorAndUndoes) {
    {
        // Another working drive with a layout of its own to copy.
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W2", "FAKE Archive", DriveRole::working);
        FolderTemplate other = FolderTemplate::classic(NewShoot::DateStyle::iso);
        other.levels = {Level::year(), Level::client()};
        other.save("W2", c);
    }
    AppModel& m = startWithDrive();
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    m.setup().setupPlace(AppModel::FolderSetup::Place::top());
    const FolderTemplate before = setup().draft;
    SetupWindow w(m);
    m.setup().setupStart(SetupStart::Kind::sameAsDrive, "W2");
    ASSERT_EQ(setup().page, Page::review);
    auto* review = qobject_cast<ReviewPage*>(w.questions()->page());
    ASSERT_TRUE(review);
    auto* note = review->findChild<SetupNote*>("filledInNote");
    ASSERT_TRUE(note);
    EXPECT_EQ(s(note->text()), "Filled in from FAKE Archive.");
    const QList<QLabel*> cards = review->findChildren<QLabel*>("cardValue");
    ASSERT_EQ(cards.size(), 4);
    const std::vector<ReviewCards::Card> want = ReviewCards::cards(setup(), m.now());
    for (qsizetype i = 0; i < cards.size(); ++i) EXPECT_EQ(s(cards[i]->text()), s(want[static_cast<size_t>(i)].value));

    // A save error stays hidden while problems show, and shows once they are gone.
    FolderTemplate bad = setup().draft;
    bad.inside.clear();
    bad.downloads = QString("");
    m.setup().setupChange(bad);
    m.setup().editShown([&](AppModel::FolderSetup& f) { f.error = QString("Not saved: the drive said no."); });
    m.standInChanged(AppModel::Field::folderSetup);
    auto* problems = review->findChild<PageProblems*>();
    ASSERT_TRUE(problems);
    EXPECT_EQ(problems->problems(), m.setup().setupProblems(Page::review));
    EXPECT_FALSE(problems->problems().isEmpty());
    EXPECT_FALSE(w.questions()->nextButton()->isEnabled());
    auto* error = review->findChild<SetupError*>();
    EXPECT_FALSE(error->text());
    FolderTemplate good = setup().draft;
    good.inside = FolderTemplate::classic(NewShoot::DateStyle::iso).inside;
    m.setup().setupChange(good);
    m.setup().editShown([&](AppModel::FolderSetup& f) { f.error = QString("Not saved: the drive said no."); });
    m.standInChanged(AppModel::Field::folderSetup);
    EXPECT_TRUE(problems->problems().isEmpty());
    EXPECT_EQ(s(error->text().value_or("")), "Not saved: the drive said no.");

    // "Undo" puts back the page and the layout from before the copy.
    QTest::mouseClick(review->findChild<LinkButton*>("undo"), Qt::LeftButton);
    EXPECT_EQ(setup().page, Page::place);
    EXPECT_EQ(setup().draft, before);
    EXPECT_FALSE(setup().before);

    // "Change" goes to the card's page.
    m.setup().setupGo(Page::review);
    review = qobject_cast<ReviewPage*>(w.questions()->page());
    ASSERT_TRUE(review);
    const auto links = review->findChildren<LinkButton*>();
    const auto change = std::find_if(links.begin(), links.end(), [](LinkButton* b) {
        return b->accessibleName() == "Change: Grouped by";
    });
    ASSERT_NE(change, links.end());
    QTest::mouseClick(*change, Qt::LeftButton);
    EXPECT_EQ(setup().page, Page::grouping);
}

// A working drive on a real volume whose saved layout keeps projects in
// "Clients", which is not on the drive.
// The questions' symbols (the lock, the name page's folder, the preview's
// drive and folders) are drawn in the palette of the appearance in force (its
// ink, or its highlight for folders made), and the camera switch's words in its
// grey, also after the desktop turns dark and back while a page shows.
TEST_F(SetupWizard, SymbolsFollowTheAppearance) {
    const QPalette light = lightAppearance();
    const QPalette dark = darkAppearance();
    AppModel& m = startWithDrive();
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    m.setup().setupPlace(AppModel::FolderSetup::Place::top());
    SetupWindow w(m);
    for (Page page : {Page::place, Page::grouping, Page::name, Page::inside, Page::review}) {
        SCOPED_TRACE(static_cast<int>(page));
        m.setup().setupGo(page);
        QCoreApplication::processEvents();
        QuestionsStep* q = w.questions();
        ASSERT_TRUE(q);
        for (const QPalette* palette : {&light, &dark, &light}) {
            w.window.setPalette(*palette);
            const char* appearance = palette == &dark ? " in dark" : " in light";
            const QRgb ink = palette->color(QPalette::WindowText).rgb();
            int symbols = 0;
            for (QLabel* symbol : q->findChildren<QLabel*>()) {
                if (symbol->pixmap().isNull()) continue;
                ++symbols;
                const QRgb blue = Look::systemBlue(symbol->palette()).rgb();
                const QRgb drawn = symbolInk(symbol).rgb();
                if (qobject_cast<SetupError*>(symbol->parentWidget())) continue;  // a problem's red is the same in both
                EXPECT_TRUE(drawn == ink || drawn == blue)
                    << s(QColor(drawn).name()) << appearance << " in a " << symbol->parentWidget()->metaObject()->className();
            }
            EXPECT_GT(symbols, 0);
            // The preview's notes in its grey or the accent blue, the camera switch in its grey.
            for (QLabel* note : q->findChildren<QLabel*>("previewNote")) {
                const QColor drawn = note->palette().color(QPalette::WindowText);
                EXPECT_TRUE(drawn.rgb() == ink || drawn == Look::accentBlue(*palette)) << s(drawn.name()) << appearance;
            }
            for (QCheckBox* cameras : q->findChildren<QCheckBox*>("cameraSwitch"))
                EXPECT_EQ(cameras->palette().color(QPalette::WindowText).rgb(), ink) << appearance;
        }
    }
}

// A long place name with no space to break it at (as long as a folder name
// may be) wraps within the review's cards: every card's "Change" stays in
// sight and can be clicked, and the whole name stays in its card's text.
TEST_F(SetupWizard, ALongNameWrapsWithinTheReviewCards) {
    AppModel& m = startWithDrive();
    const QString longName = QString("Weddings").repeated(25);
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    m.setup().setupPlace(AppModel::FolderSetup::Place::newFolder(longName));
    m.setup().setupGo(Page::review);
    SetupWindow w(m);
    auto* review = w.page<ReviewPage>();
    ASSERT_TRUE(review);
    QCoreApplication::processEvents();
    auto* scroll = review->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    const QRect seen(scroll->viewport()->mapTo(w.wizard(), QPoint(0, 0)), scroll->viewport()->size());
    const auto within = [&](QWidget* widget) {
        return seen.contains(QRect(widget->mapTo(w.wizard(), QPoint(0, 0)), widget->size()));
    };
    const QList<SummaryCard*> cards = review->findChildren<SummaryCard*>();
    ASSERT_EQ(cards.size(), 4);
    for (SummaryCard* card : cards) {
        auto* change = card->findChild<LinkButton*>();
        ASSERT_TRUE(change);
        EXPECT_TRUE(within(change)) << s(change->accessibleName());
        auto* value = card->findChild<QLabel*>("cardValue");
        EXPECT_LE(value->mapTo(w.wizard(), QPoint(value->width(), 0)).x(), seen.right() + 1) << s(value->text());
        EXPECT_GE(value->height(), value->heightForWidth(value->width())) << "cut short: " << s(value->text());
    }
    auto* where = cards.front()->findChild<QLabel*>("cardValue");
    EXPECT_TRUE(where->text().contains(longName));
    click(cards.back()->findChild<LinkButton*>());
    EXPECT_EQ(setup().page, Page::inside);
}

// A folder on this computer may carry a name of up to 200 letters: the title
// strip over the set-up cuts the name's end with "…" (the whole title its
// tip), where the centred title ran out of both sides of the window and lost
// its start.
TEST_F(SetupWizard, ALongNameInTheTitleStaysWithinTheWindow) {
    const QString longName = "FAKE " + QString("Nordlicht Festival ").repeated(10).trimmed();
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", longName, DriveRole::working);
    }
    AppModel& m = start(&june2026);
    ASSERT_TRUE(m.drive("W1"));
    EXPECT_TRUE(openSetup(m, *m.drive("W1"), false));
    m.setup().editShown([&](AppModel::FolderSetup& f) { f.isComputer = true; });
    SetupWindow w(m);
    QCoreApplication::processEvents();
    auto* title = w.wizard()->findChild<QLabel*>("setupFrameTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Set up " + longName) << "the whole title, as a screen reader reads it";
    const QRect inFrame(title->mapTo(w.wizard(), QPoint(0, 0)), title->size());
    EXPECT_TRUE(w.wizard()->rect().contains(inFrame));
    // The ink stands clear of both ends of the strip.
    const QImage drawn = title->grab().toImage();
    const QRgb ground = drawn.pixel(0, 0);
    int left = drawn.width(), right = -1;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) == ground) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_GT(left, 2) << "cut at the left";
    EXPECT_LT(right, drawn.width() - 3) << "cut at the right";
    EXPECT_TRUE(title->toolTip().contains(longName)) << s(title->toolTip());
}

class TopFolder : public SetupWizard {
protected:
    DriveRecord workingDrive(MountedVolume& v) {
        EXPECT_TRUE(makeTree(v.mountPoint(), {"Projects/2026-05-01 Launch/clip.MOV"}));
        Catalog c(space.catalogPath());
        const DriveRecord d = catalogueVolume(c, v.mountPoint(), DriveRole::working);
        FolderTemplate t = FolderTemplate::classic(NewShoot::DateStyle::iso);
        t.levels = {Level::fixed("Clients"), Level::client()};
        t.save(d.uuid, c);
        saved = t;
        return d;
    }
    std::optional<FolderTemplate> savedNow(const QString& uuid) {
        Catalog c(space.catalogPath());
        return FolderTemplate::saved(uuid, c);
    }
    // Create on a drive that `refuse` makes refuse writes, then again once `allow` lets it.
    void refusedThenMade(const std::function<bool(const QString&)>& refuse,
                         const std::function<bool(const QString&)>& allow, const std::string& reason);
    FolderTemplate saved;
};

// The question's drive and folder symbols are drawn in the palette of the
// appearance in force, also after the desktop turns dark and back.
TEST_F(TopFolder, TheSymbolsFollowTheAppearance) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord d = workingDrive(work);
    AppModel& m = start(&june2026);
    EXPECT_TRUE(openSetup(m, d, true));
    SetupWindow w(m);
    QTest::mouseClick(w.questions()->nextButton(), Qt::LeftButton);
    auto* ask = w.step<CreateTopStep>();
    ASSERT_TRUE(ask);
    const QPalette light = lightAppearance();
    const QPalette dark = darkAppearance();
    for (const QPalette* palette : {&light, &dark, &light}) {
        w.window.setPalette(*palette);
        int symbols = 0;
        for (QLabel* symbol : ask->findChildren<QLabel*>()) {
            if (symbol->pixmap().isNull() || qobject_cast<SetupError*>(symbol->parentWidget())) continue;
            ++symbols;
            // The folder in the highlight, the drive on the ink's side of grey.
            const QColor drawn = symbolInk(symbol);
            const bool inked = (drawn.lightness() > 128) == (palette == &dark);
            const QColor blue = Look::systemBlue(symbol->palette());
            const bool blued = std::abs(drawn.red() - blue.red()) + std::abs(drawn.green() - blue.green()) +
                                   std::abs(drawn.blue() - blue.blue()) <= 3;
            EXPECT_TRUE(blued || inked)
                << s(drawn.name()) << (palette == &dark ? " in dark" : " in light");
        }
        EXPECT_GE(symbols, 2) << "the drive and the folder";
    }
}

TEST_F(TopFolder, CancelTouchesNothingAndAFailureStays) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord d = workingDrive(work);
    AppModel& m = start(&june2026);
    EXPECT_TRUE(openSetup(m, d, true));
    FolderTemplate changed = setup().draft;
    changed.clientLabel = QString("Brand");
    m.setup().setupChange(changed);
    SetupWindow w(m);
    const QStringList top = topNames(work.mountPoint());

    QTest::mouseClick(w.questions()->nextButton(), Qt::LeftButton);
    auto* ask = w.step<CreateTopStep>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(s(ask->findChild<SetupHeading*>()->title()), "Create a \u201CClients\u201D folder on FAKE-WORK?");
    EXPECT_EQ(w.wizard()->keys()->cancelButton(), ask->cancelButton());
    w.key(Qt::Key_Escape);
    EXPECT_EQ(setup().step, Step::build);
    EXPECT_EQ(setup().page, Page::review);
    EXPECT_EQ(topNames(work.mountPoint()), top);
    EXPECT_EQ(savedNow(d.uuid), saved);

    // Made behind the wizard's back: Create fails, and its text stays.
    QTest::mouseClick(w.questions()->nextButton(), Qt::LeftButton);
    ask = w.step<CreateTopStep>();
    ASSERT_TRUE(ask);
    ASSERT_TRUE(QDir().mkdir(work.mountPoint() + "/Clients"));
    QTest::mouseClick(ask->createButton(), Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle()));  // tried off the GUI thread
    auto* error = ask->findChild<SetupError*>();
    EXPECT_EQ(s(error->text().value_or("")), "\u201CClients\u201D is already on the drive.");
    m.standInChanged(AppModel::Field::folderSetup);
    EXPECT_EQ(w.step<CreateTopStep>(), ask);
    EXPECT_EQ(s(error->text().value_or("")), "\u201CClients\u201D is already on the drive.");
    EXPECT_EQ(savedNow(d.uuid), saved);

    // Unplugged meanwhile: Create waits, off, and the step says the drive must
    // be plugged in (neither a click nor Return makes anything); plugged in
    // again, Create is back; Cancel works either way.
    ASSERT_TRUE(QDir().rmdir(work.mountPoint() + "/Clients"));
    const QString mount = StandInDrives::mounts(m).at(d.uuid);
    const auto plugInLine = [&] {
        auto* line = ask->findChild<QLabel*>("plugInLine");
        return line && line->isVisibleTo(ask) ? s(line->text()) : std::string("<none>");
    };
    EXPECT_EQ(plugInLine(), "<none>");
    StandInDrives::mounts(m).erase(d.uuid);
    m.standInChanged(AppModel::Field::mounts);
    ASSERT_EQ(w.step<CreateTopStep>(), ask);
    EXPECT_FALSE(ask->createButton()->isEnabled());
    EXPECT_EQ(plugInLine(), "Plug in FAKE-WORK to create the folder.");
    QTest::mouseClick(ask->createButton(), Qt::LeftButton);
    w.key(Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(setup().step, Step::createTop);
    EXPECT_EQ(topNames(work.mountPoint()), top);
    StandInDrives::mounts(m)[d.uuid] = mount;
    m.standInChanged(AppModel::Field::mounts);
    EXPECT_TRUE(ask->createButton()->isEnabled());
    EXPECT_EQ(plugInLine(), "<none>");
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(setup().step, Step::build);
    EXPECT_FALSE(setup().error);
}

// A drive that refuses the folder, read-only or full, keeps the step with the
// system's reason in sight: nothing is made, the layout kept is the old one;
// once the drive takes writes again, Create makes the folder and saves.
void TopFolder::refusedThenMade(const std::function<bool(const QString&)>& refuse,
                                const std::function<bool(const QString&)>& allow, const std::string& reason) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord d = workingDrive(work);
    AppModel& m = start(&june2026);
    EXPECT_TRUE(openSetup(m, d, true));
    SetupWindow w(m);
    QTest::mouseClick(w.questions()->nextButton(), Qt::LeftButton);
    auto* ask = w.step<CreateTopStep>();
    ASSERT_TRUE(ask);
    ASSERT_TRUE(refuse(work.mountPoint()));
    QTest::mouseClick(ask->createButton(), Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(setup().step, Step::createTop);
    auto* error = ask->findChild<SetupError*>();
    const std::string said = s(error->text().value_or(""));
    EXPECT_NE(said.find(reason), std::string::npos) << said;
    EXPECT_TRUE(error->isVisibleTo(ask));
    EXPECT_FALSE(topNames(work.mountPoint()).contains("Clients"));
    EXPECT_EQ(savedNow(d.uuid), saved);

    ASSERT_TRUE(allow(work.mountPoint()));
    QTest::mouseClick(ask->createButton(), Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_TRUE(w.step<DoneStep>());
    EXPECT_TRUE(QDir(work.mountPoint() + "/Clients").exists());
    EXPECT_EQ(savedNow(d.uuid), setup().draft);
}

TEST_F(TopFolder, AReadOnlyDriveSaysWhyAndSavesNothing) {
    const auto mount = [](const QString& how, const QString& at) {
        return QProcess::execute("mount", {"-o", how, at}) == 0;
    };
    refusedThenMade([&](const QString& at) { return mount("remount,ro", at); },
                    [&](const QString& at) { return mount("remount,rw", at); },
                    "Veskar can't write to FAKE-WORK: it's mounted read-only");
}

TEST_F(TopFolder, AFullDriveSaysWhyAndSavesNothing) {
    refusedThenMade(
        [](const QString& at) {
            QFile filler(at + "/filler");
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
            for (const int size : {1 << 16, 1 << 12, 1 << 10}) {
                const QByteArray block(size, 'x');
                while (filler.write(block) == block.size()) {}
            }
            filler.close();
            return !QDir().mkdir(at + "/probe");
        },
        [](const QString& at) { return QFile::remove(at + "/filler"); }, "No space left on device");
}

// The folder to be made, named as long as a folder name may be and with no
// space to break it at, is shown whole (wrapped) with its "new · empty" in
// sight; Create makes exactly that folder. The grouping question's title and
// example paths, the create step's heading and the done step's lines that
// name it stay inside the wizard, showing it whole or cut with "…", never at
// the window's edge.
TEST_F(TopFolder, ALongNameIsShownWithinEveryStepAndMadeAsShown) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord d = workingDrive(work);
    AppModel& m = start(&june2026);
    EXPECT_TRUE(openSetup(m, d, true));
    const QString longName = QString("Weddings").repeated(25);
    m.setup().setupPlace(AppModel::FolderSetup::Place::newFolder(longName));
    ASSERT_TRUE(m.setup().setupProblems(Page::review).isEmpty());
    m.setup().setupGo(Page::grouping);
    SetupWindow w(m);
    const auto title = [](QWidget* in) {
        auto* heading = in ? in->findChild<SetupHeading*>() : nullptr;
        return heading ? heading->findChild<QLabel*>("headingTitle") : nullptr;
    };
    auto* grouping = w.page<GroupingPage>();
    ASSERT_TRUE(grouping);
    QCoreApplication::processEvents();
    ASSERT_TRUE(title(grouping)->text().contains(longName));
    int naming = 0;  // the title and each grouping's example path
    for (QLabel* label : grouping->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(w.wizard()) || !label->text().contains(longName)) continue;
        ++naming;
        EXPECT_TRUE(shownWithin(label, w.wizard())) << s(label->objectName());
    }
    EXPECT_GT(naming, 1);

    m.setup().setupGo(Page::review);
    QTest::mouseClick(w.questions()->nextButton(), Qt::LeftButton);
    auto* ask = w.step<CreateTopStep>();
    ASSERT_TRUE(ask);
    QCoreApplication::processEvents();
    ASSERT_TRUE(title(ask)->text().contains(longName));
    EXPECT_TRUE(shownWithin(title(ask), w.wizard()));
    const QRect seen(QPoint(0, 0), w.wizard()->size());
    const auto where = [&](QWidget* widget) { return QRect(widget->mapTo(w.wizard(), QPoint(0, 0)), widget->size()); };
    auto* folder = ask->findChild<QLabel*>("folderName");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(seen.contains(where(folder)));
    EXPECT_GE(folder->width(), folder->sizeHint().width()) << "the name is cut at the panel's edge";
    QLabel* note = nullptr;
    for (QLabel* label : ask->findChildren<QLabel*>())
        if (label->text() == "new \u00B7 empty") note = label;
    ASSERT_TRUE(note);
    EXPECT_TRUE(seen.contains(where(note)));
    EXPECT_TRUE(seen.contains(where(ask->createButton())));
    auto* wrapped = qobject_cast<LineLimitedLabel*>(folder);
    ASSERT_TRUE(wrapped) << "a one-line label cuts the name";
    EXPECT_EQ(wrapped->shownLines(wrapped->contentsRect().width()).join(""), longName) << "shown whole";
    EXPECT_GE(wrapped->height(), wrapped->heightForWidth(wrapped->width()));

    QTest::mouseClick(ask->createButton(), Qt::LeftButton);
    ASSERT_TRUE(finished(m.idle()));
    auto* done = w.step<DoneStep>();
    ASSERT_TRUE(done);
    EXPECT_TRUE(topNames(work.mountPoint()).contains(longName));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownWithin(title(done), w.wizard()));
    auto* projects = done->findChild<QLabel*>("projects");
    ASSERT_TRUE(projects && projects->text().contains(longName));
    EXPECT_TRUE(shownWithin(projects, w.wizard()));
    EXPECT_TRUE(shownWithin(done->findChild<QLabel*>("changeIt"), w.wizard()));
}


// The whole way by keyboard: the edit opens on its last page, Tab reaches
// "Save setup", Space presses it, Return creates the folder and Return ends.
TEST_F(TopFolder, ByKeyboardAloneTheDriveGetsOneFolderAndTheCatalogTheLayout) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord d = workingDrive(work);
    AppModel& m = start(&june2026);
    EXPECT_TRUE(openSetup(m, d, true));
    m.popover().popUpOrHold("CARD-1");
    ASSERT_EQ(m.popover().held(), std::optional<QString>("CARD-1")) << "held while the folder set-up shows";
    SetupWindow w(m);
    const QStringList before = topNames(work.mountPoint());
    ASSERT_TRUE(w.questions());
    EXPECT_EQ(s(w.questions()->nextButton()->text()), "Save setup");

    // Tab from the top of the window until "Save setup" has the focus.
    w.window.setFocus();
    for (int i = 0; i < 40 && QApplication::focusWidget() != w.questions()->nextButton(); ++i) w.key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.questions()->nextButton());
    w.key(Qt::Key_Space);
    ASSERT_TRUE(w.step<CreateTopStep>());
    w.key(Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle()));  // made and saved off the GUI thread
    auto* done = w.step<DoneStep>();
    ASSERT_TRUE(done);
    EXPECT_EQ(s(done->findChild<SetupHeading*>()->title()), "FAKE-WORK is set up");
    EXPECT_EQ(s(done->findChild<QLabel*>("projects")->text()), "Clients \u203A Client name \u203A YYYY-MM-DD Project");
    EXPECT_EQ(s(done->findChild<QLabel*>("changeIt")->text()), "Settings \u203A Drives \u203A FAKE-WORK");

    QStringList expected = before;
    expected << "Clients";
    expected.sort();
    EXPECT_EQ(topNames(work.mountPoint()), expected);
    EXPECT_TRUE(QDir(work.mountPoint() + "/Clients").isEmpty());
    EXPECT_EQ(savedNow(d.uuid), setup().draft);

    record->calls.clear();
    w.key(Qt::Key_Return);
    EXPECT_FALSE(m.setup().folderSetup());
    EXPECT_EQ(record->of("closeSetup").size(), 1);
    EXPECT_FALSE(m.popover().held()) << "the held pop-up is let through";
    EXPECT_EQ(w.view->content(), Content::nothing);
}

}  // namespace
