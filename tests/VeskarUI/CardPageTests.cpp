// The card page over a real model and catalog (offscreen): its fallbacks before
// any result, the status bar, the notes under the header, the target line and
// the main window showing the page.
#include "CardPageTest.h"
#include "VeskarUI/Backups/CardBackupTick.h"
#include "VeskarUI/CardPage/CopyTarget.h"

namespace {

// ---- The page ----

TEST_F(CardPageTest, FallbacksBeforeAnyResult) {
    // W1 and C1 are catalogued but not plugged in, so the page starts out with nothing but the
    // catalog's record. The same page object is then led through plugged in, busy, checked and
    // unplugged, to show that it follows the model without being rebuilt by the test.
    AppModel& m = startWith();
    const DriveRecord c = card();
    CardView page(m, c);
    EXPECT_EQ(page.findChild<Placeholder*>("cardPlaceholder")->text(),
              "FAKE Card was last checked " + Summary::shortDate(c.lastSeen) + ". Plug it in to check again.");
    plug("C1");
    // The page may put off its redraw to the event loop, so events are run after a change before
    // its widgets are read.
    QApplication::processEvents();
    EXPECT_EQ(page.findChild<Placeholder*>("cardPlaceholder")->text(), "Not checked yet.");
    pluggedSession(m, "C1").showBusy(QString("Reading FAKE Card…"));
    QApplication::processEvents();
    ASSERT_NE(page.findChild<CountingLine*>("busyLine"), nullptr);
    EXPECT_EQ(page.findChild<CountingLine*>("busyLine")->text(), "Reading FAKE Card…");
    // The busy line takes the placeholder's place; the two are not shown together.
    EXPECT_EQ(page.findChild<Placeholder*>("cardPlaceholder"), nullptr);
    pluggedSession(m, "C1").showBusy(std::nullopt);
    check(halfCopied());
    QApplication::processEvents();
    // One red file of the two is enough for the header to offer a copy.
    EXPECT_EQ(page.header()->shown().state, State::toCopy);
    EXPECT_EQ(page.findChild<StatusBar*>("cardStatusBar")->text(),
              Summary::cardStatusBar(CardVerdicts::of(halfCopied()), halfCopied(), 0)) << "the card's catalogued files: none yet";

    // Out, with no check of this run: the page says what its last check told it, with that check's dot.
    unplug("C1");
    m.openCard("C1").previewNoAnswer();
    QApplication::processEvents();
    // The date is now m.now() and no longer c.lastSeen, because `c` was read before the card was
    // plugged in and checked. halfCopied() has one red file, so the count in the sentence is 1.
    EXPECT_EQ(page.findChild<Placeholder*>("cardPlaceholder")->text(),
              "FAKE Card was last checked " + Summary::shortDate(m.now()) + ": " +
                  Summary::counted(halfCopied().redCount(), "file") + " to copy. Plug it in to check again.");
    ASSERT_NE(page.findChild<StatusDot*>("lastCheckDot"), nullptr);
    EXPECT_EQ(page.findChild<StatusDot*>("lastCheckDot")->status(), Status::red);
}

// The status bar counts the card's catalogued files when a check result
// arrives, not on each of a copy's many redraws.
TEST_F(CardPageTest, StatusBarCountsTheCatalogOncePerCheckResult) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    // Writes straight to the catalog and tells the page nothing, so a changed count can only come
    // from the page counting again.
    const auto catalogue = [&](const QString& path) {
        FileRecord f;
        f.drive = "C1";
        f.path = path;
        f.size = 1000;
        m.catalog().upsertFile(f);
    };
    // One file is catalogued before the check, which is why the first text counts 1.
    catalogue("A/1.MOV");
    check(halfCopied());
    CardView page(m, card());
    auto* bar = page.findChild<StatusBar*>("cardStatusBar");
    EXPECT_EQ(bar->text(), Summary::cardStatusBar(CardVerdicts::of(halfCopied()), halfCopied(), 1));
    catalogue("A/2.MOV");
    catalogue("A/3.XML");
    // The catalog holds three files by now, but the ticks at 10, 500 and 900 of 1000 bytes must
    // leave the text at 1.
    for (int64_t done : {10, 500, 900}) m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{1, 1, "A/1.MOV", done, 1000});
    EXPECT_EQ(bar->text(), Summary::cardStatusBar(CardVerdicts::of(halfCopied()), halfCopied(), 1)) << "no recount on a progress tick";
    m.openCard("C1").previewCopyProgress(std::nullopt);
    // The result has the same contents as before, so the step from 1 to 3 comes from the new count
    // alone. The XML file counts too, though the check does not list it.
    check(halfCopied());
    EXPECT_EQ(bar->text(), Summary::cardStatusBar(CardVerdicts::of(halfCopied()), halfCopied(), 3)) << "a new check result is counted";
}

TEST_F(CardPageTest, NotesStandUnderTheHeaderOnlyWhenTheirConditionsHold) {
    // Two working drives are plugged in, so that asking which one the card goes to is a real
    // choice.
    AppModel& m = startWith(2);
    plug("W1");
    plug("W2");
    plug("C1");
    // The only file is green, and the flag is set by hand. Each condition below is switched on and
    // off again by itself, so a note that goes missing has one possible cause.
    Check1Result computer = result({file("A/1.MOV", Status::green)});
    computer.onlyOnComputer = true;
    check(computer);
    EXPECT_TRUE(CardPage::notes(m, "C1", computer).onlyOnComputer);
    // A copy with no bytes done yet already counts as copying.
    m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{1, 1, "A/1.MOV", 0, 1});
    EXPECT_FALSE(CardPage::notes(m, "C1", computer).onlyOnComputer) << "not while copying";
    m.openCard("C1").previewCopyProgress(std::nullopt);
    pluggedSession(m, "C1").showBusy(QString("Reading…"));
    EXPECT_FALSE(CardPage::notes(m, "C1", computer).onlyOnComputer) << "not while busy";
    pluggedSession(m, "C1").showBusy(std::nullopt);

    check(halfCopied());
    m.openCard("C1").setAskingTarget(true);
    cardSays(m, "C1", CardPart::askingTarget);
    // The page is made after the question was raised, so it shows it from the start and no events
    // need to run first.
    CardView page(m, card());
    EXPECT_NE(page.findChild<TargetQuestion*>(), nullptr);
    // Differs from the checked result in fromMemory alone, while the session is still asking; the
    // refusal can thus only come from the result being a remembered one.
    Check1Result remembered = halfCopied();
    remembered.fromMemory = Date::fromReference(700000000);
    EXPECT_FALSE(CardPage::notes(m, "C1", remembered).targetQuestion) << "never for a remembered result";
    m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{0, 1, {}, 0, 1});
    QApplication::processEvents();
    EXPECT_EQ(page.findChild<TargetQuestion*>(), nullptr) << "not while copying";
    m.openCard("C1").previewCopyProgress(std::nullopt);

    // A camera clock a year off: the clock note.
    Check1Result clock = halfCopied();
    // Moves the captures to 100 on a scale where the fixture's drives lie near 700000000. The
    // `day` strings stay as they were.
    for (Check1Result::File& f : clock.files) f.capture = Date::fromReference(100);
    check(clock);
    QApplication::processEvents();
    // Asks the session first, so that a failure shows whether the judgement or the page's note is
    // at fault.
    ASSERT_TRUE(m.card("C1")->clockLooksWrong(std::nullopt));
    EXPECT_NE(page.findChild<ClockNote*>("clockNote"), nullptr);
}

TEST_F(CardPageTest, TargetLineFollowsTheGroupInFocus) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    Check1Result::File copied = file("B/1.MOV", Status::green, "2024-05-04");
    // A match is the path of the copy with its file name. The line expected below drops the name
    // and keeps "Clients/Acme/Launch/Video".
    copied.matches = {"Clients/Acme/Launch/Video/1.MOV"};
    Check1Result::File unmatched = file("D/1.MOV", Status::green, "2024-05-05");
    // The groups are given by hand because the three files lie on three days, and result() alone
    // would put them into one red group.
    const Check1Result r = result({file("A/1.MOV", Status::red), copied, unmatched},
                                  {group({file("A/1.MOV", Status::red)}, QString("Clients/Acme/Launch/Video")),
                                   group({copied}), group({unmatched})});
    check(r);
    // The shoot's second name, "Launch", is what the hint "Add to Launch" below is made from.
    m.openCard("C1").setSameDayShoots({AddToShoot::Shoot{"Acme", "Launch", "Clients/Acme/Launch"}});
    // `line` is the whole target line expected for the group in `focus`; nullopt means that no
    // line is shown.
    struct Case {
        const char* what;
        std::optional<Check1Result::Group> focus;
        std::optional<CardPage::TargetLine> line;
    };
    const Case cases[] = {
        {"a red group: where it goes, with the picker", r.groups[0],
         CardPage::TargetLine{CardPage::TargetLine::Kind::copyTo, "Copy to", "FAKE Work", "W1",
                              QString("Clients/Acme/Launch/Video"), "No folder yet. Add to Launch, or choose a folder.",
                              true}},
        {"a copied group: where its first file is", r.groups[1],
         CardPage::TargetLine{CardPage::TargetLine::Kind::on, "On", "FAKE Work", "W1",
                              QString("Clients/Acme/Launch/Video"), "", false}},
        {"a green group whose first file has no match: no line", r.groups[2], std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CardPage::targetLine(m, "C1", r, c.focus), c.line);
    }
    // With no shoot of the same day, the hint offers a new project instead. It is filled in even
    // though this group has a suggested folder, so the same red group serves for both wordings.
    m.openCard("C1").setSameDayShoots({});
    EXPECT_EQ(CardPage::targetLine(m, "C1", r, r.groups[0])->emptyText,
              "No match yet. Create a new project or choose a folder.");

    // On the page: selecting the copied group's row moves the line.
    CardView page(m, card());
    page.resize(900, 600);
    page.show();
    QApplication::processEvents();
    auto* bar = page.findChild<PathBar*>("targetLine");
    ASSERT_NE(bar, nullptr);
    // Nothing has been selected yet, and the picker shows that the line begins with the red group.
    EXPECT_NE(page.findChild<CopyTargetPicker*>(), nullptr);
    // Rows are selected by an id made from the group, so the test does not depend on the order of
    // the table.
    page.table()->setSelected(CardRows::groupId(r.groups[1]));
    QApplication::processEvents();
    EXPECT_EQ(page.findChild<CopyTargetPicker*>(), nullptr);
    // The path bar is looked up again, not read through `bar`, because the page may have replaced
    // it when the selection moved.
    bool onLine = false;
    for (QLabel* l : page.findChild<PathBar*>("targetLine")->findChildren<QLabel*>()) onLine |= l->text() == "On";
    EXPECT_TRUE(onLine);
}

// The page is the main window's page for a card.
TEST_F(CardPageTest, MainWindowShowsTheCardPageForACard) {
    AppModel& m = startWith();
    plug("C1");
    // The page is installed before the window is built, and the cast below gives null if the
    // window shows a page of another type.
    CardPage::install(m);
    m.setSelection(QString("C1"));
    MainView view(m);
    auto* page = qobject_cast<CardView*>(view.page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->drive().uuid, "C1");
}

// The page shown for another card speaks of that card throughout: the
// header's "Another folder" menu, the back-up tick and the which-drive
// question act on the card shown, not on the one the page was made for.
TEST_F(CardPageTest, AnotherCardInThePageIsTheOneItsMenuTickAndQuestionActOn) {
    AppModel& m = startWithTwoCards();
    // Goes to C2's session directly, since check() hands its result to C1.
    ASSERT_TRUE(finished(m.openCard("C2").previewCheck(secondCardsCheck())));
    for (const char* id : {"C1", "C2"}) m.openCard(id).setSameDayShoots({AddToShoot::Shoot{"Acme", "Launch", "Clients/Acme/Launch"}});
    cardSays(m, "C2", CardPart::sameDayShoots);

    CardView page(m, card());
    // The menu has to be there for C1 first; otherwise finding it after setCard() would not show
    // that it changed cards.
    ASSERT_NE(page.findChild<OtherFolderMenu*>(), nullptr);
    page.setCard(*m.drive(QString("C2")));
    QApplication::processEvents();
    auto* menu = page.findChild<OtherFolderMenu*>();
    ASSERT_NE(menu, nullptr);
    // Stands in for opening the menu, so that actions filled in on this signal are there to search
    // without a popup.
    emit menu->menu()->aboutToShow();
    QAction* newProject = nullptr;
    for (QAction* a : menu->menu()->actions()) {
        if (a->text() == "New project…") newProject = a;
    }
    ASSERT_NE(newProject, nullptr);
    newProject->trigger();
    // The form remembers the card it was opened for, which shows whose menu was used.
    EXPECT_EQ(m.shootForms().newShootFor(), std::optional<QString>("C2"));

    auto* tick = page.findChild<CardBackupTick*>();
    ASSERT_NE(tick, nullptr);
    tick->box()->setChecked(true);
    // Both cards are looked at: a tick that reached C1 as well would pass a test of C2 alone.
    EXPECT_TRUE(m.backupRunner().ticked("C2"));
    EXPECT_FALSE(m.backupRunner().ticked("C1"));

    // Both cards asked which drive they go to.
    for (const char* id : {"C1", "C2"}) m.openCard(id).setAskingTarget(true);
    // A fresh page picks up both questions as it is built. It is made for C1 and switched to C2
    // before it is shown.
    CardView asked(m, card());
    asked.setCard(*m.drive(QString("C2")));
    // The page is sized and shown so that the choice has a place on screen for the mouse click to
    // land on.
    asked.resize(900, 700);
    asked.show();
    QApplication::processEvents();
    // Choices are named after their drive, so "choice:W1" is the button for the one working drive
    // here.
    auto* drive = asked.findChild<TargetChoice*>("choice:W1");
    ASSERT_NE(drive, nullptr);
    QTest::mouseClick(drive, Qt::LeftButton);
    EXPECT_FALSE(m.card("C2")->askingTarget()) << "the card shown has its drive";
    EXPECT_TRUE(m.card("C1")->askingTarget()) << "the card the page was made for is still asked";
}

}  // namespace
