// Where a card's files go, on the card page over a real model and catalog: the
// copy target block case by case, the folder set-up first, remembered cards, the
// new project line, the picker of working drives, the question and the
// other-folder menu.
#include "CardPageTest.h"
#include "Screenshots/LayoutCheck.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <QAccessible>
#include <QScopeGuard>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// ---- The copy target block ----

TEST_F(CardPageTest, CopyTargetBlockCaseByCaseAndWhatEachButtonDoes) {
    AppModel& m = startWith(2);
    plug("W1");
    plug("C1");
    const FolderTemplate layout = FolderTemplate::forDrive("W1", m.catalog());
    const QString project = layout.base(2024) + "/Acme/2024-05-03 Launch";
    QDir().mkpath(mountOf("W1") + "/" + project);

    // Asking for the target: a caption and nothing to press.
    check(halfCopied());
    m.openCard("C1").setAskingTarget(true);
    cardSays(m, "C1", CardPart::askingTarget);
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"caption:Pick a drive below"});
    clearCardValues(m, &CardSession::dropAskingTarget);

    // No suggestion, a project of that day: the menu and "Add to".
    m.openCard("C1").setSameDayShoots({AddToShoot::Shoot{"Acme", "Launch", project}});
    auto h = header();
    EXPECT_EQ(pieceNames(h.pieces), QStringList({"menu:otherFolders", "primary:Add to Launch…"}));
    EXPECT_EQ(h.content.detail.left(33), "Acme has a project that day: Laun");
    h.pieces[1].act();
    EXPECT_EQ(m.shootForms().addToShootFor(), std::optional<QString>("C1")) << "the add-to form opens";
    m.openCard("C1").setSameDayShoots({});

    // No suggestion: "Choose folder…" asks the folder question; "New project…" opens the form.
    std::optional<QString> asked;
    m.hooks().folderPicking.chooseFolder = [&](const QString&, const QString& button, const QString& message) {
        asked = button + "|" + message;
        return std::optional<QString>();
    };
    h = header();
    EXPECT_EQ(pieceNames(h.pieces), QStringList({"secondary:Choose folder…", "primary:New project…"}));
    h.pieces[0].act();
    ASSERT_TRUE(runUntil([&] { return asked.has_value(); })) << "the panel opens once its folder was looked at";
    EXPECT_EQ(asked, std::optional<QString>("Copy here|Where should FAKE Card's 1 files go on FAKE Work?"));
    h.pieces[1].act();
    EXPECT_EQ(m.shootForms().newShootFor(), std::optional<QString>("C1"));

    // A suggestion whose folders are missing: "Add … to …", off while the card is out.
    const QString missing = project + "/Video";
    Check1Result r = halfCopied();
    r.groups[0].suggest = missing;
    check(r);
    h = header();
    ASSERT_EQ(h.pieces.size(), 1u);
    const AppModel::AddFolders offer = *askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt);
    EXPECT_EQ(h.pieces[0].text, "Add " + offer.missing.label() + " to " + offer.missing.shootName() + "…");
    EXPECT_EQ(h.content.detail.left(offer.missing.label().size() + 10), offer.missing.label() + " isn't in ");
    h.pieces[0].act();
    EXPECT_EQ(m.shootForms().addFolders(), std::optional<AppModel::AddFolders>(offer)) << "the add-folders sheet opens";
    m.shootForms().setAddFolders(std::nullopt);
    // The same as a guess from another group: the menu sets the guesses aside.
    r.groups[0].suggestWhy = Check1::sameProjectWhy + " A001";
    check(r);
    EXPECT_EQ(pieceNames(header().pieces)[0], "menu(setsAside):otherFolders");
    unplug("C1");
    EXPECT_FALSE(header().pieces.back().enabled);
    plug("C1");

    // A suggestion that is there, no plan yet: side by side.
    r = halfCopied();
    r.groups[0].suggest = project;
    check(r);
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"primary:Open both in File Manager"});

    // With a plan: the copy button last but one, side by side with its hot-key tip.
    setPlan();
    h = header();
    const QString copyText = Summary::copyButton(*m.card("C1")->copyPlan());
    EXPECT_EQ(pieceNames(h.pieces), QStringList({"menu(setsAside):otherFolders", "primary:" + copyText,
                                                 "secondary:Open both in File Manager"}));
    EXPECT_EQ(h.pieces[2].tip, "") << "no key named while the program does not hold it";
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::held);
    EXPECT_EQ(header().pieces[2].tip, "Ctrl+Alt+O from any app");
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::otherProgram);
    EXPECT_TRUE(h.pieces[1].enabled);
    unplug("C1");
    EXPECT_EQ(pieceNames(header().pieces), QStringList({"primary:" + copyText, "secondary:Open both in File Manager"}))
        << "no menu for an unplugged card with nothing homeless";
    EXPECT_FALSE(header().pieces[0].enabled);
    plug("C1");
    setPlan({VerifiedCopy::PlanProblem{std::nullopt, {}, "Not enough space on FAKE Work."}});
    h = header();
    EXPECT_FALSE(h.pieces[1].enabled) << "a plan with problems cannot be started";
    EXPECT_EQ(h.content.detail, "Not enough space on FAKE Work.");

    // Homeless files beside a plan: "New project…" in the secondary look.
    r = result({file("A/1.MOV", Status::red), file("B/1.MOV", Status::red, "2024-05-04")},
               {group({file("A/1.MOV", Status::red)}, project),
                group({file("B/1.MOV", Status::red, "2024-05-04")})});
    check(r);
    setPlan();
    EXPECT_EQ(pieceNames(header().pieces), QStringList({"secondary:New project…", "primary:" + copyText,
                                                        "secondary:Open both in File Manager"}));
    EXPECT_TRUE(header().content.detail.endsWith(u' ' + *Summary::leftOver(1))) << header().content.detail.toStdString();
}

TEST_F(CardPageTest, FolderSetUpComesFirstWhileTheDriveHasNoLayout) {
    AppModel& m = startWith(1, false);
    plug("W1");
    plug("C1");
    check(halfCopied());
    const CardHeader::Header h = header();
    EXPECT_EQ(pieceNames(h.pieces), QStringList{"primary:Set up FAKE Work's folders…"});
    h.pieces[0].act();
    ASSERT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); })) << "the folder set-up opens for the drive";
}

TEST_F(CardPageTest, RememberedCardsOfferTheWaitingProjectOrThePlugIn) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    Check1Result r = halfCopied();
    r.fromMemory = Date::fromReference(700000000);
    r.groups[0].suggest = QString("Somewhere/Else");
    check(r);
    setWaitingShoot(m, "C1", AppModel::WaitingShoot{"Acme", "Launch", {}, "2024-05-03", {}, false});
    auto h = header();
    EXPECT_EQ(h.content.detail, Summary::cardDetail(CardVerdicts::of(r), r, FolderTemplate::forDrive("W1", m.catalog())))
        << "a remembered result shows the card detail alone";
    EXPECT_EQ(pieceNames(h.pieces), QStringList({"caption:New project Acme is ready for FAKE Work",
                                                 "secondary:Cancel new project"}));
    h.pieces[1].act();
    EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).empty()) << "the waiting project is cancelled";
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"caption:Plug in FAKE Work to copy"});
    r.groups[0].suggest.reset();
    check(r);
    EXPECT_EQ(pieceNames(header().pieces), QStringList({"caption:Plug in FAKE Work to copy", "primary:New project…"}));
    unplug("C1");
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"caption:Plug in FAKE Work to copy"});
}

// ---- The waiting header's new-project line ----

TEST(CardNewProjectLine, LabelsJoinClientAndNameOrDay) {
    struct Case {
        QString client, name, day, label;
    };
    const Case cases[] = {
        {"Acme", "Launch", "2024-05-03", "Acme › Launch"},
        {"Acme", "", "2024-05-03", "Acme › " + Texts::shortDayText("2024-05-03")},
        {"", "Launch", "2024-05-03", "Launch"},
        {"", "", "2024-05-03", Texts::shortDayText("2024-05-03")},
        {"Acme", "", "soon", "Acme › soon"},
    };
    for (const Case& c : cases) {
        const AppModel::WaitingShoot shoot{c.client, c.name, {}, c.day, {}, false};
        EXPECT_EQ(CardTargets::waitingLabel(shoot), c.label);
    }
    Check1Result r = CardPageTest::result({CardPageTest::file("A/1.MOV", Status::red)});
    r.waiting = Check1Result::Waiting::workingDrive;
    EXPECT_EQ(CardTargets::newProjectDetail({"Acme", "Launch", {}, "2024-05-03", {}, false}, r),
              "New project Acme › Launch is ready: it's made, and Copy offered, as soon as FAKE Work is plugged in. " +
                  Summary::cardLines(r, 3).join('\n'));
}

TEST_F(CardPageTest, NewProjectIsOfferedOnlyForAPluggedInCardWithFilesAndAKnownDrive) {
    AppModel& m = startWith();
    plug("C1");
    Check1Result r = halfCopied();
    r.waiting = Check1Result::Waiting::workingDrive;
    check(r);
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"primary:New project…"});
    setWaitingShoot(m, "C1", AppModel::WaitingShoot{"Acme", "Launch", {}, "2024-05-03", {}, false});
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"secondary:Cancel new project"});
    EXPECT_TRUE(header().content.detail.startsWith("New project Acme › Launch is ready"));
    setWaitingShoot(m, "C1", std::nullopt);
    r.waiting = Check1Result::Waiting::reading;
    check(r);
    EXPECT_TRUE(header().pieces.empty()) << "not while the card is read";
    r.waiting = Check1Result::Waiting::workingDrive;
    Check1Result none = result({});
    none.waiting = Check1Result::Waiting::workingDrive;
    check(none);
    EXPECT_TRUE(header().pieces.empty()) << "not for an empty card";
    check(r);
    unplug("C1");
    EXPECT_TRUE(header().pieces.empty()) << "not for an unplugged card";
}

TEST_F(CardPageTest, NoNewProjectWithoutAnyWorkingDrive) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "C1", "FAKE Card", DriveRole::card);
    }
    start();
    plug("C1");
    Check1Result r = halfCopied();
    r.waiting = Check1Result::Waiting::noWorkingDrive;
    r.target.clear();
    r.targetUUID.clear();
    check(r);
    EXPECT_TRUE(header().pieces.empty());
    // The target line says so, and clicking it does nothing.
    const auto line = CardPage::targetLine(model(), "C1", r, r.groups[0]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->label, "Copy to");
    EXPECT_EQ(line->drive, "a working drive");
    EXPECT_EQ(line->emptyText, "Plug in a working drive to check this card.");
    EXPECT_TRUE(line->driveId.isEmpty());
    EXPECT_FALSE(line->path);
}

// ---- Picker, question, room elsewhere, other folders ----

TEST_F(CardPageTest, PickerShowsWithTwoWorkingDrivesAndRetargetsTheCard) {
    AppModel& m = startWith(3);
    plug("C1");
    plug("W1");
    check(halfCopied());
    CopyTargetPicker picker(m, QString("C1"));
    EXPECT_FALSE(picker.isVisibleTo(nullptr) && picker.findChild<QToolButton*>("targetMenu"))
        << "one working drive: nothing to pick";
    EXPECT_EQ(picker.findChild<QToolButton*>("targetMenu"), nullptr);
    plug("W2");
    QApplication::processEvents();
    auto* menu = picker.findChild<QToolButton*>("targetMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->text(), m.target(QString("C1"))->name);
    QStringList entries;
    for (QAction* a : menu->menu()->actions()) entries << a->text() + (a->icon().isNull() ? "" : " ✓");
    const QString current = m.target(QString("C1"))->uuid;
    EXPECT_EQ(entries, QStringList({current == "W1" ? "FAKE Work ✓" : "FAKE Work",
                                    current == "W2" ? "FAKE Work 2 ✓" : "FAKE Work 2"}));
    for (QAction* a : menu->menu()->actions()) {
        if (a->objectName() == "W2") a->trigger();
    }
    EXPECT_EQ(m.target(QString("C1"))->uuid, "W2");
    if (const auto why = askCard(m.card("C1"), &CardSession::targetBecause)) {
        QApplication::processEvents();
        ASSERT_NE(picker.findChild<QLabel*>("targetReason"), nullptr);
        EXPECT_EQ(picker.findChild<QLabel*>("targetReason")->text(), Summary::upperFirst(*why));
    }
    EXPECT_EQ(CardTargets::pickerReason(m, std::nullopt), std::nullopt) << "no card, no reason";
}

// The desktop turns dark and back while the picker shows: the checkmark on the
// target's entry is drawn in the ink of each appearance. Tinted once when the
// picker was made, it stayed black on the dark menu.
TEST_F(CardPageTest, ThePickersCheckmarkFollowsTheAppearance) {
    AppModel& m = startWith(2);
    plug("C1");
    plug("W1");
    plug("W2");
    check(halfCopied());
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QPalette light(QColor(236, 236, 236));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark(QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(light);
    CopyTargetPicker picker(m, QString("C1"));
    picker.show();
    // The lightness of the checkmark's most opaque pixel.
    const auto checkmark = [&]() -> std::optional<int> {
        auto* menu = picker.findChild<QToolButton*>("targetMenu");
        if (!menu) return std::nullopt;
        for (QAction* a : menu->menu()->actions()) {
            if (a->icon().isNull()) continue;
            const QImage drawn = a->icon().pixmap(16).toImage();
            QColor ink(Qt::transparent);
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (drawn.pixelColor(x, y).alpha() > ink.alpha()) ink = drawn.pixelColor(x, y);
            return ink.lightness();
        }
        return std::nullopt;
    };
    for (const QPalette* palette : {&light, &dark, &light}) {
        QApplication::setPalette(*palette);
        QApplication::processEvents();
        const std::optional<int> lightness = checkmark();
        ASSERT_TRUE(lightness) << "no checkmark on the target's entry";
        EXPECT_EQ(*lightness > 127, palette == &dark) << *lightness << (palette == &dark ? " in dark" : " in light");
    }
}

// A drive picked from the "Copy to" menu by the keyboard: the picker shows the
// new target, and the keyboard stays on its menu rather than losing its place.
TEST_F(CardPageTest, TheKeyboardStaysOnThePickerWhenItPicksADrive) {
    AppModel& m = startWith(3);
    for (const char* id : {"C1", "W1", "W2"}) plug(id);
    check(halfCopied());
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // As on the card page: other controls before and after it.
    column->addWidget(new QPushButton("Before", &window));
    auto* picker = new CopyTargetPicker(m, QString("C1"), &window);
    column->addWidget(picker);
    column->addWidget(new QPushButton("After", &window));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* menu = picker->findChild<QToolButton*>("targetMenu");
    ASSERT_NE(menu, nullptr);
    menu->setFocus(Qt::TabFocusReason);
    const QString other = m.target(QString("C1"))->uuid == "W1" ? "W2" : "W1";
    // Space opens the menu; in it, the other drive is gone to and Return chooses it.
    QTimer::singleShot(0, menu->menu(), [list = menu->menu(), other] {
        for (QAction* a : list->actions()) {
            if (a->objectName() == other) list->setActiveAction(a);
        }
        QTest::keyClick(list, Qt::Key_Return);
    });
    QTest::keyClick(menu, Qt::Key_Space);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window takes the keys back from the closed menu.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(m.target(QString("C1"))->uuid, other);
    auto* focused = qobject_cast<QToolButton*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr) << "the keyboard lost its place";
    EXPECT_EQ(focused->objectName(), "targetMenu");
    EXPECT_EQ(focused->text(), m.target(QString("C1"))->name);
}

TEST_F(CardPageTest, QuestionCountsTheDrivesAndEachAnswerPicksOne) {
    AppModel& m = startWith(3);
    plug("C1");
    plug("W1");
    plug("W2");
    check(halfCopied());
    EXPECT_TRUE(CardTargets::questionText(2).startsWith("Both working drives are plugged in"));
    EXPECT_TRUE(CardTargets::questionText(3).startsWith("All 3 working drives are plugged in"));
    plug("W3");
    const int64_t forbidden = CatalogThreadGuard::forbiddenUses();
    std::optional<CatalogThreadGuard::Forbid> noCatalog;
    noCatalog.emplace();
    TargetQuestion question(m, "C1");
    noCatalog.reset();
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), forbidden) << "the question read the catalog on the GUI thread";
    EXPECT_TRUE(question.findChild<QLabel*>("questionText")->text().startsWith("All 3 "));
    auto* third = question.findChild<TargetChoice*>("choice:W3");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->findChild<QLabel*>("choiceLine")->text(), "") << "W3 was plugged in after the card's facts were read";
    ASSERT_TRUE(finished(m.openCard("C1").readFacts())) << "the layouts are read with the card's facts";
    EXPECT_EQ(third->findChild<QLabel*>("choiceLine")->text(), FolderTemplate::forDrive("W3", m.catalog()).summary());
    EXPECT_NE(third->findChild<QLabel*>("symbol:externaldrive"), nullptr);
    question.resize(420, 300);
    question.show();
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(m.target(QString("C1"))->uuid, "W3");
}

// A working drive unplugged while the question shows leaves it (no answer
// picks a drive that went) and the count follows; one plugged in joins it.
TEST_F(CardPageTest, TheQuestionFollowsTheWorkingDrivesPluggedIn) {
    AppModel& m = startWith(3);
    plug("C1");
    for (const char* id : {"W1", "W2", "W3"}) plug(id);
    check(halfCopied());
    TargetQuestion question(m, "C1");
    ASSERT_NE(question.findChild<TargetChoice*>("choice:W3"), nullptr);
    unplug("W3");
    QApplication::processEvents();
    EXPECT_EQ(question.findChild<TargetChoice*>("choice:W3"), nullptr);
    EXPECT_NE(question.findChild<TargetChoice*>("choice:W2"), nullptr);
    EXPECT_TRUE(question.findChild<QLabel*>("questionText")->text().startsWith("Both ")) << question.findChild<QLabel*>("questionText")->text().toStdString();
    plug("W3");
    QApplication::processEvents();
    EXPECT_NE(question.findChild<TargetChoice*>("choice:W3"), nullptr);
    EXPECT_TRUE(question.findChild<QLabel*>("questionText")->text().startsWith("All 3 "));
}

// A drive with a project worked on lately reads "Last used for " and that
// project's client, once the sort has read it (also when that lands while the
// question shows); a drive without one keeps its layout's summary.
TEST_F(CardPageTest, TheQuestionNamesWhatADriveWasLastUsedFor) {
    AppModel& m = startWith(2);
    ShootHistory::touch("Clients/Acme/2024-05-03 Launch", m.catalog(), "W1", m.now());
    plug("C1");
    plug("W1");
    plug("W2");
    check(halfCopied());
    ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
    TargetQuestion question(m, "C1");
    const auto line = [&](const char* drive) {
        return question.findChild<TargetChoice*>(QString("choice:") + drive)->findChild<QLabel*>("choiceLine")->text();
    };
    EXPECT_EQ(line("W1"), FolderTemplate::forDrive("W1", m.catalog()).summary()) << "nothing read yet";
    m.openSort();
    ASSERT_TRUE(runUntil([&] { return m.sorting().lastUsed("W1").has_value(); }));
    QApplication::processEvents();
    EXPECT_EQ(line("W1"), "Last used for " + *m.sorting().lastUsed("W1"));
    EXPECT_EQ(line("W2"), FolderTemplate::forDrive("W2", m.catalog()).summary());
}

// A working drive named with one long word, and a project of a long name it
// was last used for: the picker's menu and the question's row give way (the
// name ends in "…" and is read whole from its tip) at the widths the card
// page gives them, rather than running off the page's edge.
TEST_F(CardPageTest, LongDriveAndProjectNamesGiveWayInThePickerAndTheQuestion) {
    const QString drive = "FAKE_STUDIO_WORKING_DRIVE_FOR_THE_WEDDING_SEASON_2026_SECOND_SHOOTER_ARCHIVE_A&B";
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W2", drive, DriveRole::working, Date::fromReference(700000100));
    }
    AppModel& m = startWith(1);
    ShootHistory::touch("Clients/Harbour_Weddings_And_Portraits_Limited/2024-05-03 Second_Shooter_Archive_Day",
                        m.catalog(), "W2", m.now());
    plug("C1");
    plug("W1");
    plug("W2");
    check(halfCopied());
    m.openSort();
    ASSERT_TRUE(runUntil([&] { return m.sorting().lastUsed("W2").has_value(); }));
    m.copyTargets().choose("W2", QString("C1"));
    ASSERT_EQ(m.target(QString("C1"))->uuid, "W2");
    struct Case {
        const char* what;
        int width;
        std::function<QWidget*(QWidget*)> make;
    };
    const Case cases[] = {
        {"picker", 300, [&](QWidget* in) { return new CopyTargetPicker(m, QString("C1"), in); }},
        {"question", 420, [&](QWidget* in) { return new TargetQuestion(m, "C1", in); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget holder;
        auto* column = new QVBoxLayout(&holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(c.make(&holder));
        EXPECT_LE(holder.minimumSizeHint().width(), c.width);
        holder.resize(c.width, holder.heightForWidth(c.width) > 0 ? holder.heightForWidth(c.width) : 300);
        holder.show();
        QApplication::processEvents();
        EXPECT_EQ(LayoutCheck::problems(holder), QStringList());
    }
    // The "&" in the drive's name is read as written, not as a key's underline.
    CopyTargetPicker picker(m, QString("C1"));
    auto* menu = picker.findChild<QToolButton*>("targetMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name), drive);
}

// The header's buttons that name a drive of a long name ("Set up …'s
// folders…", "Copy to … instead") end in "…", read whole from their tips,
// rather than holding the card page wider than the smallest window.
TEST_F(CardPageTest, HeaderButtonsNamingALongDriveGiveWay) {
    const QString drive = "FAKE_STUDIO_WORKING_DRIVE_FOR_THE_WEDDING_SEASON_2026_SECOND_SHOOTER_ARCHIVE";
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W2", drive, DriveRole::working, Date::fromReference(700000100));
    }
    AppModel& m = startWith(1);
    plug("C1");
    plug("W1");
    plug("W2");
    Check1Result r = halfCopied();
    r.target = drive;
    r.targetUUID = "W2";
    r.workingNames = {"FAKE Work", drive};
    check(r);
    m.copyTargets().choose("W2", QString("C1"));
    ASSERT_TRUE(finished(m.openCard("C1").readFacts())) << "whether the drive's folders are set up is read with the card's facts";
    const CardHeader::Header h = header();
    ASSERT_EQ(pieceNames(h.pieces), QStringList{"primary:Set up " + drive + "'s folders…"});
    const std::unique_ptr<MainView> window = windowOnCard();
    MainView& view = *window;
    QApplication::processEvents();
    auto* page = qobject_cast<CardView*>(view.page());
    ASSERT_NE(page, nullptr);
    EXPECT_LE(view.minimumSizeHint().width(), 900);
    auto* headerView = page->findChild<CardHeaderView*>();
    ASSERT_NE(headerView, nullptr);
    EXPECT_EQ(LayoutCheck::problems(*headerView), QStringList());
}

// A remembered card's captions name the working drive to plug in and the
// client of the project waiting for it, of any length: they go on to further
// lines, read whole, rather than holding the window wider than its smallest
// size (they held it at some 1,000 and 1,230 px).
TEST_F(CardPageTest, RememberedCaptionsNamingALongDriveAndClientWrapInTheSmallestWindow) {
    const QString drive = "FAKE_STUDIO_WORKING_DRIVE_FOR_THE_WEDDING_SEASON_2026_SECOND_SHOOTER_ARCHIVE";
    const QString client = "Northwind Productions International Limited";
    AppModel& m = startWith();
    plug("C1");
    Check1Result r = halfCopied();
    r.target = drive;
    r.fromMemory = Date::fromReference(700000000);
    r.groups[0].suggest = QString("Somewhere/Else");
    check(r);
    const std::unique_ptr<MainView> window = windowOnCard();
    MainView& view = *window;
    struct Case {
        const char* name;
        std::optional<AppModel::WaitingShoot> waiting;
        QString caption;
    };
    const Case cases[] = {
        {"readyCaption", AppModel::WaitingShoot{client, "Launch", {}, "2024-05-03", {}, false},
         "New project " + client + " is ready for " + drive},
        {"plugInCaption", std::nullopt, "Plug in " + drive + " to copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWaitingShoot(m, "C1", c.waiting);
        view.resize(900, 540);
        QApplication::processEvents();
        EXPECT_LE(view.minimumSizeHint().width(), 900);
        auto* headerView = view.findChild<CardHeaderView*>();
        ASSERT_NE(headerView, nullptr);
        auto* caption = headerView->findChild<LineLimitedLabel*>(c.name);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), c.caption);
        const QStringList lines = caption->shownLines(caption->contentsRect().width());
        EXPECT_GT(lines.size(), 1);
        EXPECT_EQ(lines.join("").remove(' '), QString(c.caption).remove(' ')) << "cut: " << lines.join(" / ").toStdString();
        EXPECT_EQ(LayoutCheck::problems(*headerView), QStringList());
    }
}

// C1 beside W1, checked with two days of red files, each day's group suggested
// into one project on W1 (made there); the project.
class TwoDaysToOneProject : public CardPageTest {
protected:
    QString showTwoDays() {
        plug("W1");
        plug("C1");
        const QString project = FolderTemplate::forDrive("W1", model().catalog()).base(2024) + "/Acme/2024-05-03 Launch";
        QDir().mkpath(mountOf("W1") + "/" + project);
        check(result({file("A/1.MOV", Status::red), file("B/1.MOV", Status::red, "2024-05-04"),
                      file("B/2.MOV", Status::red, "2024-05-04")},
                     {group({file("A/1.MOV", Status::red)}, project),
                      group({file("B/1.MOV", Status::red, "2024-05-04"), file("B/2.MOV", Status::red, "2024-05-04")},
                            project)}));
        return project;
    }
};

TEST_F(TwoDaysToOneProject, OtherFolderMenuByDaysAndWhatEachEntryDoes) {
    AppModel& m = startWith();
    showTwoDays();
    using E = CardTargets::MenuEntry;
    const std::vector<E> plain{{E::Kind::newProject, "New project…", std::nullopt},
                               {E::Kind::existingFolder, "A folder already on the drive…", std::nullopt}};
    EXPECT_EQ(CardTargets::otherFolderEntries(m, "C1", false), plain) << "no days unless suggestions are set aside";
    const std::vector<E> byDay = CardTargets::otherFolderEntries(m, "C1", true);
    ASSERT_EQ(byDay.size(), 6u);
    EXPECT_EQ(byDay[0].text, CardTargets::menuDayText("2024-05-03") + " · 1 file");
    EXPECT_EQ(byDay[3].text, CardTargets::menuDayText("2024-05-04") + " · 2 files");
    EXPECT_EQ(byDay[4], (E{E::Kind::newProject, "New project…", QString("2024-05-04")}));
    EXPECT_EQ(CardTargets::menuDayText("2024-05-03"), Summary::dayAndDate(Date::fromQDateTime(QDateTime(QDate(2024, 5, 3), QTime(12, 0)))));
    EXPECT_EQ(CardTargets::menuDayText("someday"), "someday");

    // The widget: the day's header cannot be chosen; "New project…" of a day sets that day's guess aside.
    OtherFolderMenu menu(m, card(), false, true, [] {});
    menu.menu()->aboutToShow();
    const QList<QAction*> actions = menu.menu()->actions();
    ASSERT_EQ(actions.size(), 6);
    EXPECT_FALSE(actions[3]->isEnabled());
    actions[4]->trigger();
    EXPECT_EQ(m.shootForms().newShootFor(), std::optional<QString>("C1"));
    // The guess is set aside in the catalog off the GUI thread, then published.
    ASSERT_TRUE(finished(m.idle()));
    const std::vector<std::pair<QString, int64_t>> left = m.card("C1")->headedDays();
    EXPECT_EQ(left, (std::vector<std::pair<QString, int64_t>>{{"2024-05-03", 1}})) << "only that day's guess went";

    // "A folder already on the drive…" closes first, then asks.
    QStringList order;
    m.hooks().folderPicking.chooseFolder = [&](const QString&, const QString&, const QString&) {
        order << "ask";
        return std::optional<QString>();
    };
    CardTargets::chooseOtherFolder(m, card(), plain[1], false, false, [&] { order << "close"; });
    ASSERT_TRUE(runUntil([&] { return order.contains("ask"); })) << "the panel opens once its folder was looked at";
    EXPECT_EQ(order, QStringList({"close", "ask"}));
    // In the popover, "New project…" switches the popover's form, without closing.
    m.popover().setShown(true);
    order.clear();
    CardTargets::chooseOtherFolder(m, card(), plain[0], true, false, [&] { order << "close"; });
    EXPECT_TRUE(order.isEmpty());
    ASSERT_TRUE(m.popover().form());
    EXPECT_EQ(m.popover().form()->kind, AppModel::PopoverForm::Kind::newShoot);
    EXPECT_EQ(m.popover().focus(), std::optional<QString>("C1"));
}

// "A folder already on the drive…" of a day whose files all have a suggested
// folder sets that day's suggestions aside and asks about that day's files:
// the folder picked is where they go, and the other day keeps its own.
TEST_F(TwoDaysToOneProject, AnotherFolderOfADayAsksAboutThatDaysFilesAndKeepsTheFolderPicked) {
    AppModel& m = startWith();
    const QString project = showTwoDays();
    const QString picked = FolderTemplate::forDrive("W1", m.catalog()).base(2024) + "/Acme/2024-05-04 Party";
    ASSERT_TRUE(QDir().mkpath(mountOf("W1") + "/" + picked));
    QStringList asked;
    m.hooks().folderPicking.chooseFolder = [&](const QString&, const QString&, const QString& message) {
        asked << message;
        return std::optional<QString>(mountOf("W1") + "/" + picked);
    };

    OtherFolderMenu menu(m, card(), false, true, [] {});
    menu.menu()->aboutToShow();
    const QList<QAction*> actions = menu.menu()->actions();
    ASSERT_EQ(actions.size(), 6);
    ASSERT_EQ(actions[5]->text(), "A folder already on the drive…");
    actions[5]->trigger();
    ASSERT_TRUE(runUntil([&] { return !asked.isEmpty(); })) << "the panel opens";
    ASSERT_TRUE(finished(m.idle()));

    EXPECT_EQ(asked, QStringList{"Where should FAKE Card's 2 files go on FAKE Work?"});
    const std::vector<Check1Result::Group>& groups = m.card("C1")->check1()->groups;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].suggest, picked) << "the day's files go where the user picked";
    EXPECT_EQ(groups[1].suggestWhy, "the folder you chose");
    EXPECT_EQ(groups[0].suggest, project) << "the other day keeps its folder";
}

}  // namespace
