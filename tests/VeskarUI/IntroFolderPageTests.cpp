// The intro's page for a folder on this computer, in the test home, over a
// real model and catalog (offscreen): names, the room on this computer,
// making the folder, outside the intro, and a run through it to the end.
#include "IntroPages.h"
#include "VeskarUI/Kit/Look.h"

#include <QTextDocument>
#include <cstdlib>

namespace intro_view_tests {
namespace {

class FolderPage : public IntroPages {
protected:
    // The words a rich-text label draws, once seen to fit its width.
    static QString fittingText(const QLabel* label) {
        QTextDocument drawn;
        drawn.setDefaultFont(label->font());
        drawn.setDocumentMargin(0);
        drawn.setHtml(label->text());
        EXPECT_LE(drawn.idealWidth(), label->contentsRect().width() + 1) << s(drawn.toPlainText());
        return drawn.toPlainText();
    }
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
    // The names in the place are read, off the window's thread, as the form opens.
    ASSERT_TRUE(QDir().mkpath(AppStorage::testHome() + "/Pictures/Taken"));
    ComputerFolderStep* folder = openInIntro(m, w);
    ASSERT_TRUE(folder);
    EXPECT_EQ(QApplication::focusWidget(), folder->nameField());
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
        if (!c.canCreate) {
            EXPECT_TRUE(runUntil([&] { return !folder->create()->isEnabled(); })) << s(c.typed);
        }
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

// The longest names a folder may take, with and without spaces: the line under
// the field stays within the page, the path ending in "…" with the whole line
// as its tip, and the name is still the one made.
TEST_F(FolderPage, ALongNameStaysWithinTheLineUnderTheField) {
    AppModel& m = started();
    SetupWindow w(m);
    const QString taken = QString("X").repeated(100);
    ASSERT_TRUE(QDir().mkpath(AppStorage::testHome() + "/Pictures/" + taken));
    ComputerFolderStep* folder = openInIntro(m, w);
    ASSERT_TRUE(folder);
    const QString spaced = QString("Wedding of Ann and Bo ").repeated(5).left(100).trimmed();
    const QString unbroken = QString("W").repeated(100);
    for (const QString& name : {spaced, unbroken}) {
        folder->nameField()->selectAll();
        w.type(name);
        settle();
        ASSERT_TRUE(folder->create()->isEnabled()) << s(m.computerFolders().computerNameProblem());
        QLabel* under = folder->underLine();
        const QString drawn = fittingText(under);
        EXPECT_TRUE(drawn.endsWith(u'\u2026')) << s(drawn);
        EXPECT_LE(under->geometry().right(), folder->rect().right());
        EXPECT_LE(folder->mapTo(&w.window, folder->rect().topRight()).x(), w.window.width());
        const QString whole = IntroTexts::willBeMadeAt("Pictures \u203A " + name);
        EXPECT_EQ(under->toolTip(), whole);
        EXPECT_EQ(under->accessibleName(), whole);
    }
    // A problem naming the name keeps its start and its end, the whole in the tip.
    folder->nameField()->selectAll();
    w.type(taken);
    ASSERT_TRUE(runUntil([&] { return !folder->create()->isEnabled(); }));
    const QString drawn = fittingText(folder->underLine());
    EXPECT_TRUE(drawn.startsWith("There's already a folder called")) << s(drawn);
    EXPECT_TRUE(drawn.endsWith("Pick another name.")) << s(drawn);
    EXPECT_EQ(folder->underLine()->toolTip(), m.computerFolders().computerNameProblem());
    // A short name again is drawn whole, without a tip.
    folder->nameField()->selectAll();
    w.type("Footage");
    settle();
    EXPECT_EQ(folder->underLine()->toolTip(), QString());
}

// The words before the path under the name are drawn in the secondary ink of
// the appearance in force, also after the desktop turns dark and back while
// the page shows (a grey fixed when the line was written is dark on dark).
TEST_F(FolderPage, TheLineUnderTheNameFollowsTheAppearance) {
    const QPalette light = lightAppearance();
    const QPalette dark = darkAppearance();
    AppModel& m = started();
    SetupWindow w(m);
    ComputerFolderStep* folder = openInIntro(m, w);
    ASSERT_TRUE(folder);
    for (const QPalette* palette : {&light, &dark, &light}) {
        w.window.setPalette(*palette);
        const QColor grey = Look::ink(*palette, Look::secondary);
        const QString css = QString("color:rgba(%1, %2, %3, %4)").arg(grey.red()).arg(grey.green()).arg(grey.blue()).arg(grey.alphaF());
        EXPECT_TRUE(folder->underLine()->text().contains(css))
            << s(folder->underLine()->text()) << (palette == &dark ? " in dark" : " in light");
    }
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

// A folder made while the catalog does not give its drive back (a read of the
// drives that failed): the form stays, in the intro and outside it, saying so,
// never a blank window; the intro counts as done and its Back still goes on.
class NotReadBack : public FolderPage, public ::testing::WithParamInterface<bool> {};

TEST_P(NotReadBack, AFolderWhoseDriveIsNotReadBackSaysSoAndTheFormStays) {
    const bool inIntro = GetParam();
    AppModel& m = started();
    // In the test home, its Pictures empty (the home outlives a test).
    ComputerFolders::setHome(AppStorage::testHome());
    const QString pictures = AppStorage::testHome() + "/Pictures";
    QDir(pictures).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(pictures));
    SetupWindow w(m);
    ComputerFolderStep* folder = nullptr;
    if (inIntro) {
        m.catalog().setSetting("intro.done", QString("no"));
        folder = openInIntro(m, w);
    } else {
        m.computerFolders().startComputerFolderSetup();
        settle();
        folder = w.view->findChild<ComputerFolderStep*>();
    }
    ASSERT_TRUE(folder);
    m.catalog().exec(QStringLiteral(
        "CREATE TRIGGER unkept AFTER INSERT ON drives BEGIN DELETE FROM drives WHERE uuid = NEW.uuid; END"));
    ASSERT_TRUE(runUntil([&] { return folder->create()->isEnabled(); }))  // once the names there are read
        << s(m.computerFolders().computerNameProblem());
    click(folder->create());
    ASSERT_TRUE(finished(m.idle()));  // made, and the drives read again, off the GUI thread
    settle();
    ASSERT_TRUE(QDir(pictures + "/Footage").exists()) << s(m.computerFolders().computerError());
    EXPECT_EQ(w.view->content(), inIntro ? SetupWindowView::Content::intro : SetupWindowView::Content::computerFolder);
    folder = w.view->findChild<ComputerFolderStep*>();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isVisible());
    EXPECT_EQ(folder->errorLine()->text(),
              "Veskar couldn't read \u201CFootage\u201D back from its catalog, so its folders can't be set up yet. "
              "Set them up later in Settings.");
    EXPECT_FALSE(m.setup().folderSetup());
    EXPECT_EQ(m.catalog().setting("intro.done"), inIntro ? std::optional<QString>("yes") : std::nullopt);
    if (inIntro) {
        click(folder->leave());
        settle();
        EXPECT_TRUE(page<DriveStep>(w)) << "Back goes on to the drive page";
    }
}

INSTANTIATE_TEST_SUITE_P(InTheIntroAndOutside, NotReadBack, ::testing::Bool());

// Outside the intro: no dots, "Cancel", which Escape presses.
// The place cards' badge is drawn in the system blue, not in the card's
// button text colour.
TEST_F(FolderPage, TheBadgeIsBlue) {
    AppModel& m = started();
    SetupWindow w(m);
    ComputerFolderStep* folder = openInIntro(m, w);
    ASSERT_TRUE(folder);
    QLabel* badge = nullptr;
    for (QLabel* l : folder->placeCard(TourPlace::pictures)->findChildren<QLabel*>())
        if (l->text() == "Recommended") badge = l;
    ASSERT_TRUE(badge);
    const QImage drawn = badge->grab().toImage();
    const QColor blue = Look::systemBlue(badge->palette());
    bool anyBlue = false;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            anyBlue = anyBlue || (std::abs(c.red() - blue.red()) < 40 && std::abs(c.green() - blue.green()) < 40 &&
                                  std::abs(c.blue() - blue.blue()) < 40);
        }
    EXPECT_TRUE(anyBlue);
}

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

// A run through the folder on this computer ends in its folder set-up, and the
// set-up from the intro ends on the all-set page, whose Done closes the set-up.
TEST_F(FolderPage, ARunThroughTheComputerFolder) {
    AppModel& m = started();
    SetupWindow w(m);
    // Through the intro onto a folder on this computer, to the all-set page at the end of its set-up.
    const auto allSet = [&](const QString& name) -> AllSetStep* {
        m.introFlow().startIntro(true);
        settle();
        click(page<WelcomeStep>(w)->buttons()->next());
        settle();
        click(page<AccessStep>(w)->buttons()->next());
        settle();
        click(page<DriveStep>(w)->computerRow());
        click(page<DriveStep>(w)->forward());
        settle();
        EXPECT_TRUE(page<ComputerFolderStep>(w));
        if (!page<ComputerFolderStep>(w)) return nullptr;
        m.computerFolders().setComputerName(name);
        settle();
        click(page<ComputerFolderStep>(w)->create());
        settle();
        EXPECT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); }));  // once the drives are read again
        settle();
        if (!m.setup().folderSetup() || !w.wizard()) return nullptr;
        // The set-up is the intro's third step, and its dots say so.
        auto* dots = w.questions() ? w.questions()->findChild<StepDots*>("stepDots") : nullptr;
        EXPECT_TRUE(dots && dots->isVisible());
        if (dots) {
            EXPECT_EQ(s(dots->accessibleName()), "Step 3 of 3");
        }
        m.setup().setupPlace(AppModel::FolderSetup::Place::top());
        m.setup().setupUse();
        settle();
        return w.step<AllSetStep>();
    };
    auto* end = allSet(QStringLiteral("Footage"));
    ASSERT_TRUE(end);
    ASSERT_TRUE(end->page());
    ASSERT_TRUE(end->page()->drivePanel());
    EXPECT_TRUE(texts(end->page()->drivePanel()).contains("New projects on Footage"));
    click(end->page()->forward());
    EXPECT_FALSE(m.setup().folderSetup());

    // "Change…" opens the layout just saved again, to be changed, in the same window.
    end = allSet(QStringLiteral("Footage 2"));
    ASSERT_TRUE(end && end->page() && end->page()->change());
    const QString drive = m.setup().folderSetup()->drive;
    click(end->page()->change());
    settle();
    ASSERT_TRUE(m.setup().folderSetup());
    EXPECT_EQ(m.setup().folderSetup()->drive, drive);
    EXPECT_TRUE(m.setup().folderSetup()->fromSettings);
    ASSERT_TRUE(w.questions());
    EXPECT_EQ(w.questions()->nextButton()->text(), "Save setup");
}

}  // namespace
}  // namespace intro_view_tests
