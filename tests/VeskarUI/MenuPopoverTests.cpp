// The tray popover over a real model, offscreen, clicked and keyed for real:
// its parts by the model's state, the message queue, a form in place of the
// column, the order of the calls its buttons make, Return on the default
// button, the copy's ticks touching only its line and bar, and the window
// closing on Escape and "Close" with `popoverShown` following.
#include "Application.h"
#include "Appearance.h"
#include "DrawnLines.h"
#include "Harness.h"

#include "VeskarModel/Messages.h"
#include "VeskarModel/ModelMessage.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/CardPage/CopyTarget.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/MainWindow/RolePrompt.h"
#include "VeskarUI/MenuBar/MenuPopoverView.h"
#include "VeskarUI/MenuBar/PopoverActions.h"
#include "VeskarUI/MenuBar/PopoverCard.h"
#include "VeskarUI/MenuBar/PopoverFormScroll.h"
#include "VeskarUI/MenuBar/PopoverMessage.h"
#include "VeskarUI/MenuBar/TrayPopover.h"
#include "VeskarUI/MenuBar/PopoverPlacement.h"
#include "VeskarUI/MenuBar/Ring.h"
#include "VeskarUI/MenuBar/TrayPopoverController.h"
#include "VeskarUI/Orb/OrbWidget.h"
#include "VeskarUI/ShootSheets/AddToShootSheet.h"
#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarUI/ShootSheets/SheetParts.h"
#include "RecordingStatusItem.h"
#include "VeskarUI/StdText.h"
#include "Screenshots/LayoutCheck.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QProgressBar>
#include <QTest>
#include <QTextLayout>
#include <cmath>

namespace {

Check1Result::File popoverFile(const QString& path, Status status) {
    Check1Result::File f;
    f.path = path;
    f.size = 1000;
    f.status = status;
    f.day = "2024-05-03";
    return f;
}

bool visible(QWidget* w) { return w && w->isVisibleTo(w->window()); }

class MenuPopover : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }

    DriveRecord plugCard(AppModel& m, const QString& id, const QString& name) {
        DriveRecord d = catalogueDrive(m.catalog(), id, name, DriveRole::card);
        StandInDrives::records(m).push_back(d);
        StandInDrives::mounts(m)[id] = space.volumeRoot() + "/" + name;
        m.standInChanged(AppModel::Field::mounts);
        return d;
    }
    // A checked card all of whose files are safely on the plugged-in working drive.
    static Check1Result safeResult() {
        Check1Result r;
        r.target = "Work";
        r.targetPluggedIn = true;
        r.files = {popoverFile("A.MOV", Status::green)};
        return r;
    }
    static void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }
    // The card "C1" with one file to copy.
    void cardToCopy(AppModel& m) {
        plugCard(m, "C1", "Card A");
        Check1Result r = safeResult();
        r.files = {popoverFile("A.MOV", Status::red)};
        setCheck(m, "C1", r);
    }
    // The card's copy of one file, under way.
    void copyUnderWay(AppModel& m, const QString& id) {
        VerifiedCopy::Progress p;
        p.file = 1;
        p.files = 1;
        p.bytesTotal = 1000;
        m.openCard(id).setCopying(p);
        cardSays(m, id, CardPart::copying);
    }
    // "C1" checked against the working drive `target` (named "T7"): one red
    // clip with no folder to go to yet.
    Check1Result homelessClipFor(AppModel& m, const QString& target) {
        Check1Result r = safeResult();
        r.target = "T7";
        r.targetUUID = target;
        r.files = {popoverFile("A.MOV", Status::red)};
        Check1Result::Group g;
        g.camera = "Sony FX3";
        g.day = "2024-05-03";
        g.kind = MediaKind::video;
        g.total = g.red = 1;
        g.files = {"A.MOV"};
        r.groups = {g};
        setCheck(m, "C1", r);
        EXPECT_TRUE(finished(m.openCard("C1").readFacts()));
        return r;
    }
    // A card with a file to copy, asking which of three plugged-in working drives it goes to.
    void askAmongThreeDrives(AppModel& m) {
        plugCard(m, "C1", "Card A");
        for (const QString& w : {QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3")}) {
            StandInDrives::records(m).push_back(catalogueDrive(m.catalog(), w, "Work " + w, DriveRole::working));
            StandInDrives::mounts(m)[w] = space.volumeRoot() + "/" + w;
        }
        m.standInChanged(AppModel::Field::mounts);
        Check1Result r = safeResult();
        r.files = {popoverFile("A.MOV", Status::red)};
        setCheck(m, "C1", r);
        m.openCard("C1").setAskingTarget(true);
        cardSays(m, "C1", CardPart::askingTarget);
    }
    // A card of two red clips of one day and camera, with a project of that day
    // whose long names the add-to form shows.
    void sameDayCard(AppModel& m, const QString& name) {
        plugCard(m, "C1", name);
        Check1Result r = safeResult();
        r.files = {popoverFile("A.MOV", Status::red), popoverFile("B.MOV", Status::red)};
        Check1Result::Group g;
        g.camera = "Sony FX3";
        g.day = "2024-05-03";
        g.kind = MediaKind::video;
        g.total = g.red = 2;
        g.files = {"A.MOV", "B.MOV"};
        r.groups = {g};
        for (Check1Result::File& f : r.files) f.capture = Date::fromQDateTime(QDateTime(QDate(2024, 5, 3), QTime(12, 0)));
        setCheck(m, "C1", r);
        const QString client = "Harbourside Hospitality and Events Group";
        const QString project = "2026-12-28 Harbour Wedding Reception and Evening Party";
        m.openCard("C1").setSameDayShoots({
            AddToShoot::Shoot{client, project, "Clients/" + client + "/" + project}});
        cardSays(m, "C1", CardPart::sameDayShoots);
    }
};

TEST_F(MenuPopover, PartsByTheModelsState) {
    AppModel& m = start();
    int closes = 0;
    MenuPopoverView view(m, [&] { ++closes; });
    view.show();
    // Nothing plugged in: the no-card row, 340 wide, nothing else.
    EXPECT_TRUE(visible(view.findChild<QWidget*>("noCard")));
    EXPECT_FALSE(visible(view.card()));
    EXPECT_FALSE(visible(view.findChild<QWidget*>("alsoPluggedIn")));
    EXPECT_EQ(view.width(), MenuPopoverView::columnWidth);

    // A role question alone: no no-card row under it.
    AppModel::PendingDrive asked;
    asked.id = "NEW";
    asked.name = "Blank";
    m.roleQuestions().setAsked(asked);
    settle();
    EXPECT_NE(view.findChild<RolePrompt*>(), nullptr);
    EXPECT_FALSE(visible(view.findChild<QWidget*>("noCard")));
    m.roleQuestions().setAsked(std::nullopt);
    settle();
    EXPECT_EQ(view.findChild<RolePrompt*>(), nullptr);

    // A card with its header; the other volumes listed below.
    plugCard(m, "C1", "Tom & Jerry");
    StandInDrives::otherDrives(m)["V1"] = {"Stick", "/m/stick", "Not a card", std::nullopt};
    m.standInChanged(AppModel::Field::otherDrives);
    settle();
    EXPECT_FALSE(visible(view.findChild<QWidget*>("noCard")));
    ASSERT_TRUE(visible(view.card()));
    EXPECT_EQ(view.card()->findChild<QLabel*>("cardName")->text(), "Tom & Jerry");
    EXPECT_EQ(view.card()->findChild<QLabel*>("statusLine")->text(), "Checking…");
    EXPECT_TRUE(visible(view.findChild<QWidget*>("alsoPluggedIn")));
    EXPECT_NE(view.findChild<QLabel*>("other:V1"), nullptr);

    // Two messages: one at a time, "OK" brings the next.
    m.messages().put(ModelMessage::notice("First"));
    m.messages().put(ModelMessage::notice("Second"));
    settle();
    auto* message = view.findChild<PopoverMessage*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "First");
    EXPECT_EQ(message->width(), PopoverMessage::rowWidth);
    QTest::mouseClick(message->findChild<KitButton*>("messageOK"), Qt::LeftButton);
    settle();
    message = view.findChild<PopoverMessage*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Second");
    QTest::mouseClick(message->findChild<KitButton*>("messageOK"), Qt::LeftButton);
    settle();
    EXPECT_EQ(view.findChild<PopoverMessage*>(), nullptr);
    EXPECT_EQ(closes, 0);
}

// With the keyboard on a message's "OK", Return dismisses it and the keyboard
// stays on the "OK" of the next one: a second Return dismisses that one too
// and presses nothing else (not the safe card's "Eject").
TEST_F(MenuPopover, TheKeyboardGoesFromMessageToMessage) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    setCheck(m, "C1", safeResult());
    m.messages().put(ModelMessage::notice("First"));
    m.messages().put(ModelMessage::notice("Second"));
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
    settle();
    auto* eject = popover.findChild<QAbstractButton*>("eject");
    ASSERT_NE(eject, nullptr);
    QSignalSpy ejected(eject, &QAbstractButton::clicked);
    auto* ok = popover.findChild<QAbstractButton*>("messageOK");
    ASSERT_NE(ok, nullptr);
    ok->setFocus(Qt::TabFocusReason);
    popover.setAttribute(Qt::WA_KeyboardFocusChange);
    for (const QString& shown : {QString("First"), QString("Second")}) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(s(focus->objectName()), "messageOK");
        ASSERT_EQ(s(qobject_cast<PopoverMessage*>(focus->parentWidget())->text()), s(shown));
        QTest::keyClick(focus, Qt::Key_Return);
        settle();
        if (shown == "First") {
            ASSERT_NE(popover.findChild<PopoverMessage*>(), nullptr);
        }
    }
    EXPECT_EQ(popover.findChild<PopoverMessage*>(), nullptr);
    EXPECT_EQ(ejected.count(), 0);
    EXPECT_TRUE(popover.isVisible());
}

// Tab walks the popover from top to bottom even when its parts come while it
// shows: a message arriving above the card, then the card's block changing.
TEST_F(MenuPopover, TabFollowsThePartsThatCameWhileItShows) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    setCheck(m, "C1", safeResult());
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
    settle();
    popover.setAttribute(Qt::WA_KeyboardFocusChange);
    // The names Tab reaches from the message's "OK" until it comes back to it.
    const auto walk = [&popover] {
        QStringList names;
        auto* ok = popover.findChild<QAbstractButton*>("messageOK");
        if (!ok) return names;
        ok->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 30; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || (i > 0 && focus == ok)) break;
            if (!focus->objectName().isEmpty()) names << focus->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return names;
    };
    const auto inOrder = [](const QStringList& names, const QStringList& expected) {
        qsizetype at = -1;
        for (const QString& name : expected) {
            const qsizetype next = names.indexOf(name);
            if (next <= at) return false;
            at = next;
        }
        return true;
    };
    m.messages().put(ModelMessage::notice("The drive Work could not be read."));
    settle();
    QStringList names = walk();
    EXPECT_TRUE(inOrder(names, {"messageOK", "eject", "openVeskar", "close"})) << s(names.join(u' '));

    Check1Result r = safeResult();
    r.files = {popoverFile("A.MOV", Status::red)};
    m.openCard("C1").setCheck1(r);
    copyUnderWay(m, "C1");
    settle();
    ASSERT_EQ(popover.view()->card()->actions()->block(), PopoverPresenter::Block::copyProgress);
    names = walk();
    EXPECT_TRUE(inOrder(names, {"messageOK", "openBoth", "stop", "openVeskar", "close"})) << s(names.join(u' '));
}

// A fresh opening: no control holds the keyboard unseen (Space presses
// nothing), the first Tab goes to the top control and the first Backtab to
// the bottom one, where Tab went from a hidden "Open Veskar" to "Close".
TEST_F(MenuPopover, TheFirstTabOfAnOpeningGoesToTheTopControl) {
    AppModel& m = start();
    cardToCopy(m);
    m.messages().put(ModelMessage::notice("The drive Work could not be read."));
    int shown = 0;
    m.hooks().windows.showWindow = [&] { ++shown; };
    TrayPopover popover(m);
    for (const auto& [key, first] : {std::pair{Qt::Key_Tab, "messageOK"}, std::pair{Qt::Key_Backtab, "close"}}) {
        SCOPED_TRACE(first);
        popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, true);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
        settle();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == nullptr || focus == &popover) << "held by " << s(focus->objectName());
        QTest::keyClick(focus ? focus : &popover, Qt::Key_Space);
        settle();
        EXPECT_EQ(shown, 0);
        ASSERT_TRUE(popover.isVisible());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &popover, key);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(s(QApplication::focusWidget()->objectName()), first);
        popover.close();
    }
}

// Return on a fresh opening presses "New project…": the form that takes the
// column's place has the keyboard at its first field, so typing goes into it,
// where it went to no field at all.
TEST_F(MenuPopover, AFormOpenedByReturnTakesTheTyping) {
    AppModel& m = start();
    sameDayCard(m, "Card A");
    m.openCard("C1").setSameDayShoots({});
    cardSays(m, "C1", CardPart::sameDayShoots);
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
    settle();
    ASSERT_NE(popover.view()->defaultButton(), nullptr);
    ASSERT_EQ(s(popover.view()->defaultButton()->objectName()), "newProject");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &popover, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return popover.findChild<NewShootSheet*>() != nullptr; }));
    auto* sheet = popover.findChild<NewShootSheet*>();
    ASSERT_TRUE(runUntil([&] { return sheet->isAncestorOf(QApplication::focusWidget()); }))
        << "the keyboard is on " << s(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "nothing");
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "Acme");
    EXPECT_EQ(s(field->text()), "Acme");
}

// The keyboard stays on "Open both" when the copy's block is made again under
// it: the copy ending on its result, which has that button too.
TEST_F(MenuPopover, TheKeyboardStaysOnOpenBothWhenTheCopyEnds) {
    AppModel& m = start();
    cardToCopy(m);
    copyUnderWay(m, "C1");
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
    settle();
    popover.setAttribute(Qt::WA_KeyboardFocusChange);
    auto* open = popover.findChild<QAbstractButton*>("openBoth");
    ASSERT_NE(open, nullptr);
    open->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), open);

    CopyOutcomes::CopyResult result{"C1", VerifiedCopy::Plan{}, {}};
    m.openCard("C1").dropCopying();
    m.copyOutcomes().setResult(result);
    cardSays(m, "C1", CardPart::copying);
    settle();
    ASSERT_EQ(popover.view()->card()->actions()->block(), PopoverPresenter::Block::copyResult);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget(); }, 1000));
    EXPECT_EQ(s(QApplication::focusWidget()->objectName()), "openBoth");
    EXPECT_TRUE(QApplication::focusWidget()->isVisible());
}

// "New project…" sets the form, then the focus; the form replaces the column;
// "Open Veskar" closes first, then shows the window.
TEST_F(MenuPopover, CallsInOrderAndAFormInPlaceOfTheColumn) {
    AppModel& m = start();
    QStringList calls;
    m.hooks().windows.showWindow = [&] { calls << "showWindow"; };
    MenuPopoverView view(m, [&] { calls << "close"; });
    view.show();
    QTest::mouseClick(view.findChild<LinkButton*>("openVeskar"), Qt::LeftButton);
    EXPECT_EQ(calls, (QStringList{"close", "showWindow"}));
    calls.clear();
    QTest::mouseClick(view.findChild<LinkButton*>("close"), Qt::LeftButton);
    EXPECT_EQ(calls, QStringList{"close"});

    // Checked from memory with files to copy and no home for them: the
    // plug-in line and "New project…" as the default.
    const DriveRecord card = plugCard(m, "C1", "Card A");
    catalogueDrive(m.catalog(), "W1", "Work", DriveRole::working);
    Check1Result r;
    r.target = "Work";
    r.fromMemory = Date::fromQDateTime(QDateTime(QDate(2024, 2, 6), QTime(12, 0)));
    r.files = {popoverFile("A.MOV", Status::red)};
    setCheck(m, "C1", r);
    settle();
    PopoverActions* actions = view.card()->actions();
    EXPECT_EQ(actions->block(), PopoverPresenter::Block::plugIn);
    EXPECT_EQ(actions->findChild<QLabel*>("plugIn")->text(), "Plug in Work to copy.");
    if (auto* newProject = actions->findChild<KitButton*>("newProject")) {
        EXPECT_EQ(view.defaultButton(), newProject);
    }

    // A form in place of the column, and back.
    m.popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::addTo, card.uuid});
    settle();
    EXPECT_NE(view.findChild<AddToShootSheet*>(), nullptr);
    EXPECT_FALSE(visible(view.card()));
    m.popover().setForm(std::nullopt);
    settle();
    EXPECT_EQ(view.findChild<AddToShootSheet*>(), nullptr);
    EXPECT_TRUE(visible(view.card()));
}

// A safe card: "Safe to format" with "Eject" as the default; Return on the
// window closes it first, then ejects. The copy's ticks change just its line.
TEST_F(MenuPopover, SafeEjectsOnReturnAndTicksTouchOnlyTheLine) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    setCheck(m, "C1", safeResult());
    TrayPopoverController::Screens screens;
    screens.all = [] { return QList<TrayPopoverController::Screen>{{"eDP-1", {0, 0, 1920, 1080}, {0, 28, 1920, 1052}}}; };
    screens.primary = [] { return 0; };
    screens.pointer = [] { return QPoint(1800, 10); };
    TrayPopoverController controller(m, nullptr, screens);
    controller.show(false);
    TrayPopover* window = controller.popover();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(m.popover().shown());
    // By the pointer, under the top panel, inside the screen.
    EXPECT_EQ(window->pos().y(), 28);
    EXPECT_LE(window->geometry().right(), 1919);
    // A second show changes nothing.
    const QRect before = window->geometry();
    controller.show(false);
    EXPECT_EQ(window->geometry(), before);

    PopoverActions* actions = window->view()->card()->actions();
    EXPECT_EQ(actions->block(), PopoverPresenter::Block::safe);
    ASSERT_NE(window->view()->defaultButton(), nullptr);
    EXPECT_EQ(window->view()->defaultButton()->objectName(), "eject");
    // Escape closes; popoverShown follows.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(m.popover().shown());

    // The copy of another state: its line and bar are updated in place.
    m.openCard("C1").setCheck1([] {
        Check1Result r = safeResult();
        r.files = {popoverFile("A.MOV", Status::red), popoverFile("B.MOV", Status::red)};
        return r;
    }());
    // Behind another copy on the same drive, then under way.
    VerifiedCopy::Progress p;
    p.files = 2;
    p.bytesTotal = 2'000'000;
    m.openCard("C1").setCopyQueued(true);
    m.openCard("C1").setCopyWaiting("Work");
    m.openCard("C1").setCopying(p);
    cardSays(m, "C1", CardPart::copying);
    settle();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::copyProgress);
    QLabel* line = actions->findChild<QLabel*>("copyLine");
    QProgressBar* bar = actions->findChild<QProgressBar*>("copyBar");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(line->text(), "Waiting for the copy to Work to finish…");
    EXPECT_EQ(bar->value(), 0);
    p.file = 1;
    p.bytesDone = 500'000;
    m.openCard("C1").setCopying(p);
    cardSays(m, "C1", CardPart::copying);
    settle();
    EXPECT_EQ(line->text(), "Copying 1 of 2 · 500 kB of 2 MB");
    EXPECT_EQ(bar->value(), 250);
    p.file = 2;
    p.bytesDone = 1'500'000;
    m.openCard("C1").setCopying(p);
    cardSays(m, "C1", CardPart::copying);
    settle();
    EXPECT_EQ(actions->findChild<QLabel*>("copyLine"), line);
    EXPECT_EQ(line->text(), "Copying 2 of 2 · 1.5 MB of 2 MB");
    EXPECT_EQ(bar->value(), 750);
    // "Stop" stops the waiting copy at once.
    QTest::mouseClick(actions->findChild<KitButton*>("stop"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(m.cards().values(&CardSession::copying).contains("C1"));

    // Back to safe, opened again: Return closes it, then ejects the card.
    setCheck(m, "C1", safeResult());
    settle();
    controller.show(false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(m.popover().shown());

    // With the focus on another button (reached with Tab), Return presses that
    // button, not "Eject".
    int windowsShown = 0;
    m.hooks().windows.showWindow = [&windowsShown] { ++windowsShown; };
    controller.show(false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QAbstractButton* eject = actions->findChild<QAbstractButton*>("eject");
    QAbstractButton* open = window->findChild<QAbstractButton*>("openVeskar");
    ASSERT_NE(eject, nullptr);
    ASSERT_NE(open, nullptr);
    QSignalSpy ejected(eject, &QAbstractButton::clicked);
    eject->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != open; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), open);
    QTest::keyClick(open, Qt::Key_Return);
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(ejected.count(), 0);
    EXPECT_FALSE(window->isVisible());
}

// During a copy the card keeps its orb beside its name, and the note under
// the bar takes the popover's width rather than a narrow column beside the
// two buttons.
TEST_F(MenuPopover, ACopyKeepsTheOrbAndItsNoteAtFullWidth) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    Check1Result r = safeResult();
    r.files = {popoverFile("A.MOV", Status::red), popoverFile("B.MOV", Status::red)};
    setCheck(m, "C1", r);
    VerifiedCopy::Progress p;
    p.file = 1;
    p.files = 2;
    p.bytesDone = 500;
    p.bytesTotal = 2000;
    m.openCard("C1").setCopying(p);
    cardSays(m, "C1", CardPart::copying);
    MenuPopoverView view(m, [] {});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    settle();
    PopoverActions* actions = view.card()->actions();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::copyProgress);
    auto* orb = view.card()->findChild<OrbWidget*>("popoverOrb");
    ASSERT_NE(orb, nullptr);
    EXPECT_TRUE(visible(orb));
    EXPECT_EQ(orb->size(), QSize(54, 54));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !orb->picture().isNull(); }, 1000));
    auto* note = actions->findChild<QLabel*>("copyNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), PopoverPresenter::copyNote);
    EXPECT_EQ(note->width(), actions->width());
    EXPECT_LE(note->height(), 2 * note->fontMetrics().lineSpacing() + 2);
}

// A copy waiting its turn behind another to a working drive of a long name:
// its line wraps inside the popover's column, where it ran on one line past
// the column's edge, and the bar and buttons below stay inside.
TEST_F(MenuPopover, AWaitingCopysLongDriveNameWrapsInsideTheColumn) {
    AppModel& m = start();
    cardToCopy(m);
    VerifiedCopy::Progress p;
    p.files = 1;
    p.bytesTotal = 1000;
    m.openCard("C1").setCopyQueued(true);
    m.openCard("C1").setCopyWaiting("Samsung T7 Shield Harbour Wedding Archive Working Drive");
    m.openCard("C1").setCopying(p);
    cardSays(m, "C1", CardPart::copying);
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    settle();
    PopoverActions* actions = popover.view()->card()->actions();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::copyProgress);
    auto* line = actions->findChild<QLabel*>("copyLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Waiting for the copy to Samsung T7 Shield Harbour Wedding Archive Working Drive to finish…");
    EXPECT_EQ(popover.view()->width(), MenuPopoverView::columnWidth);
    EXPECT_TRUE(actions->rect().contains(QRect(line->mapTo(actions, QPoint(0, 0)), line->size())));
    expectLinesFit(line);
    EXPECT_EQ(LayoutCheck::problems(popover), QStringList());
}

// The open-both buttons of the copy block and of the copy's progress name
// Ctrl+Alt+O in their tips only while the program holds the key, following
// each change with the popover open.
TEST_F(MenuPopover, TheOpenBothTipsNameTheKeyOnlyWhileHeld) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    StandInDrives::records(m).push_back(catalogueDrive(m.catalog(), "A", "Work", DriveRole::working));
    StandInDrives::mounts(m)["A"] = space.volumeRoot() + "/Work";
    m.standInChanged(AppModel::Field::mounts);
    Check1Result r = safeResult();
    r.files = {popoverFile("A.MOV", Status::red)};
    setCheck(m, "C1", r);
    VerifiedCopy::Plan plan;
    plan.target.uuid = "A";
    plan.bytes = 1000;
    setCopyPlan(m, "C1", plan);
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::held);
    MenuPopoverView view(m, [] {});
    view.show();
    settle();
    PopoverActions* actions = view.card()->actions();
    auto tip = [&] {
        auto* open = actions->findChild<QAbstractButton*>("openBoth");
        return open ? open->toolTip() : QString("(no button)");
    };
    const QString sideBySide = "Open the card and the folder side by side in the file manager";
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::copy);
    EXPECT_EQ(s(tip()), s(Look::plainTip(sideBySide + " (Ctrl+Alt+O from any app)")));
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::otherProgram);
    settle();
    EXPECT_EQ(s(tip()), s(Look::plainTip(sideBySide)));

    copyUnderWay(m, "C1");
    settle();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::copyProgress);
    EXPECT_EQ(s(tip()), s(QString()));
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::held);
    settle();
    EXPECT_EQ(s(tip()), s(Look::plainTip("Ctrl+Alt+O from any app")));
}

// Two working drives of one name, both without a folder layout: once the
// card goes to the other one, the button that sets up its folders sets up
// that drive, not the one the card went to before.
TEST_F(MenuPopover, SettingUpFoldersFollowsTheCardsDriveOfTheSameName) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    for (const QString& id : {QString("A"), QString("B")}) {
        StandInDrives::records(m).push_back(catalogueDrive(m.catalog(), id, "T7", DriveRole::working));
        StandInDrives::mounts(m)[id] = space.volumeRoot() + "/T7-" + id;
    }
    m.standInChanged(AppModel::Field::mounts);
    m.copyTargets().choose("A", "C1");
    Check1Result r = homelessClipFor(m, "A");
    MenuPopoverView view(m, [] {});
    view.show();
    settle();
    PopoverActions* actions = view.card()->actions();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::target);
    ASSERT_TRUE(visible(actions->findChild<QAbstractButton*>("setUp")));

    // Picked, the card is checked again against that drive.
    m.copyTargets().choose("B", "C1");
    ASSERT_TRUE(finished(m.idle()));
    r.targetUUID = "B";
    setCheck(m, "C1", r);
    ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
    settle();
    ASSERT_EQ(m.card("C1")->needsFolderSetup()->uuid, "B");
    ASSERT_TRUE(visible(actions));
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::target);
    auto* setUp = actions->findChild<QAbstractButton*>("setUp");
    ASSERT_TRUE(visible(setUp));
    QTest::mouseClick(setUp, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); }));
    EXPECT_EQ(s(m.setup().folderSetup()->drive), "B");
}

// A working drive without a name of its own (a volume without a label) that
// still needs its folder layout: the button that sets it up names it by the
// folder it is mounted at, as the card page does, not "Set up 's folders…".
TEST_F(MenuPopover, SettingUpANamelessDrivesFoldersNamesItByItsFolder) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    DriveRecord work = catalogueDrive(m.catalog(), "W1", "", DriveRole::working);
    work.lastMount = "/media/someone/T7";
    m.catalog().upsertDrive(work);
    StandInDrives::records(m).push_back(work);
    StandInDrives::mounts(m)["W1"] = space.volumeRoot() + "/T7";
    m.standInChanged(AppModel::Field::mounts);
    m.copyTargets().choose("W1", "C1");
    homelessClipFor(m, "W1");
    MenuPopoverView view(m, [] {});
    view.show();
    settle();
    PopoverActions* actions = view.card()->actions();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::target);
    auto* setUp = actions->findChild<QAbstractButton*>("setUp");
    ASSERT_TRUE(visible(setUp));
    EXPECT_EQ(s(setUp->text()), "Set up T7's folders…");
    QTest::mouseClick(setUp, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); }));
    EXPECT_EQ(s(m.setup().folderSetup()->drive), "W1");
}

// A card only on this computer: the long answer wraps beside Eject and the
// note under it gets the height of all its lines, so nothing is cut.
TEST_F(MenuPopover, TheOnlyOnComputerAnswerAndNoteShowWhole) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    Check1Result r = safeResult();
    r.onlyOnComputer = true;
    setCheck(m, "C1", r);
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    settle();
    PopoverActions* actions = popover.view()->card()->actions();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::onlyOnComputer);
    QWidget* answer = actions->findChild<QWidget*>("popUpAnswer");
    QWidget* note = actions->findChild<QWidget*>("onlyOnComputerNote");
    QWidget* eject = actions->findChild<QWidget*>("eject");
    ASSERT_TRUE(answer && note && eject);
    EXPECT_LT(answer->mapTo(&popover, QPoint(answer->width(), 0)).x(), eject->mapTo(&popover, QPoint(0, 0)).x());
    for (QWidget* part : {answer, note}) {
        for (QLabel* label : part->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            SCOPED_TRACE(label->text().toStdString());
            ASSERT_TRUE(label->wordWrap());
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_TRUE(popover.rect().contains(QRect(label->mapTo(&popover, QPoint(0, 0)), label->size())));
        }
    }
}

// The question which working drive a card goes to offers the drives plugged
// in now: one pulled out while the question shows is no longer a choice, and
// one plugged in becomes one.
TEST_F(MenuPopover, TheDriveQuestionOffersTheDrivesPluggedInNow) {
    AppModel& m = start();
    askAmongThreeDrives(m);
    MenuPopoverView view(m, [] {});
    view.show();
    settle();
    PopoverActions* actions = view.card()->actions();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::targetQuestion);
    const auto choices = [&] {
        QStringList out;
        for (QAbstractButton* b : actions->findChildren<QAbstractButton*>())
            if (b->objectName().startsWith("choice:") && visible(b)) out << b->objectName().mid(7);
        out.sort();
        return out;
    };
    EXPECT_EQ(choices(), (QStringList{"W1", "W2", "W3"}));

    StandInDrives::mounts(m).erase("W3");
    m.standInChanged(AppModel::Field::mounts);
    settle();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::targetQuestion);
    EXPECT_EQ(choices(), (QStringList{"W1", "W2"}));
    EXPECT_EQ(actions->findChild<QLabel*>("questionText")->text(), CardTargets::questionText(2));

    StandInDrives::mounts(m)["W3"] = space.volumeRoot() + "/W3";
    m.standInChanged(AppModel::Field::mounts);
    settle();
    EXPECT_EQ(choices(), (QStringList{"W1", "W2", "W3"}));
}

// The keyboard on one drive of the question stays on it while another drive
// is pulled out and the choices are built again: Return then picks that drive.
TEST_F(MenuPopover, TheKeyboardStaysOnItsChoiceWhenTheChoicesChange) {
    AppModel& m = start();
    askAmongThreeDrives(m);
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
    settle();
    PopoverActions* actions = popover.view()->card()->actions();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::targetQuestion);
    QWidget* first = actions->findChild<QAbstractButton*>("choice:W1");
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(s(QApplication::focusWidget()->objectName()), "choice:W2");

    StandInDrives::mounts(m).erase("W3");
    m.standInChanged(AppModel::Field::mounts);
    settle();
    ASSERT_EQ(actions->findChild<QAbstractButton*>("choice:W3"), nullptr);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(s(focus->objectName()), "choice:W2");
    EXPECT_TRUE(actions->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_Return);
    const std::optional<DriveRecord> target = m.copyTargets().target(QString("C1"));
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(s(target->uuid), "W2");
}

// A plan short of room on its drive offers another working drive that has
// the room; once that drive is pulled out, the offer goes with it.
TEST_F(MenuPopover, TheOfferOfAnotherDriveGoesWithTheDrive) {
    MountedVolume roomy(space.volumeRoot(), "FAKE-ROOMY", {}, 160);
    REQUIRE_VOLUME(roomy);
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    StandInDrives::records(m).push_back(catalogueDrive(m.catalog(), "A", "Small", DriveRole::working));
    StandInDrives::records(m).push_back(catalogueDrive(m.catalog(), "R", "Roomy", DriveRole::working));
    StandInDrives::mounts(m)["A"] = space.volumeRoot() + "/Small";
    StandInDrives::mounts(m)["R"] = roomy.mountPoint();
    m.standInChanged(AppModel::Field::mounts);
    Check1Result r = safeResult();
    r.files = {popoverFile("A.MOV", Status::red)};
    setCheck(m, "C1", r);
    // The room of the plugged-in drives is read with the card's facts, off the GUI thread.
    ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
    VerifiedCopy::Plan plan;
    plan.target.uuid = "A";
    plan.bytes = 1000;
    VerifiedCopy::PlanProblem noRoom;
    noRoom.kind = VerifiedCopy::PlanProblem::Kind::notEnoughSpace;
    noRoom.sentence = "Not enough room on Small.";
    plan.problems = {noRoom};
    setCopyPlan(m, "C1", plan);
    MenuPopoverView view(m, [] {});
    view.show();
    settle();
    PopoverActions* actions = view.card()->actions();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::copy);
    ASSERT_TRUE(visible(actions->findChild<QAbstractButton*>("roomElsewhere")));
    EXPECT_FALSE(actions->findChild<QAbstractButton*>("copy")->isEnabled());

    StandInDrives::mounts(m).erase("R");
    m.standInChanged(AppModel::Field::mounts);
    settle();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::copy);
    EXPECT_FALSE(visible(actions->findChild<QAbstractButton*>("roomElsewhere"))) << "no offer of a drive that has gone";
}

// The longest names a user gives, a camera clock that is off and a planned
// copy: every text in the popover reads whole or is cut with "…" and given
// whole as its tip, nothing overlaps, and the clock note's lines are not
// squeezed. An "Add to …" form opened in the popover keeps on the screen.
TEST_F(MenuPopover, LongNamesAndTheClockNoteFitAndAFormKeepsOnTheScreen) {
    AppModel& m = start();
    const QString name = "CANON_EOS_R5_CARD_A_WEDDING_DAY_ONE_OF_THREE";
    sameDayCard(m, name);
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    settle();
    ASSERT_NE(popover.findChild<QWidget*>("clockMessage"), nullptr);
    EXPECT_EQ(LayoutCheck::problems(popover), QStringList());
    auto* shownName = popover.findChild<QLabel*>("cardName");
    EXPECT_EQ(shownName->text(), name);
    EXPECT_EQ(shownName->toolTip(), Look::plainTip(name)) << "the cut name is read whole from its tip";
    auto* addTo = popover.findChild<KitButton*>("addTo");
    ASSERT_NE(addTo, nullptr);
    EXPECT_TRUE(popover.rect().contains(QRect(addTo->mapTo(&popover, QPoint(0, 0)), addTo->size())));

    // The form, on a screen too short for it: it scrolls, and its buttons stay reachable.
    m.popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::addTo, "C1"});
    settle();
    auto* sheet = popover.findChild<AddToShootSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popover.height() > 100; }));
    EXPECT_LE(popover.height(), popover.screen()->availableGeometry().height());
    auto* main = sheet->findChild<QWidget*>("mainButton");
    ASSERT_NE(main, nullptr);
    auto* scroll = popover.findChild<QScrollArea*>("popoverFormScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_LE(sheet->width(), scroll->viewport()->width()) << "the form shows its whole width";
    scroll->ensureWidgetVisible(main);
    settle();
    const QRect shown(main->mapTo(&popover, QPoint(0, 0)), main->size());
    EXPECT_TRUE(popover.rect().contains(shown));
}

// A camera whose model is a long name (a camera of the built-in table, and one
// whose metadata writes a long model without spaces) with its clock off: the
// clock note's title is broken within the popover's column, in light and dark,
// where it ran past the column's edge on one line.
TEST_F(MenuPopover, TheClockNoteOfALongCameraNameWrapsInsideTheColumn) {
    AppModel& m = start();
    sameDayCard(m, "Card A");
    for (const QString& camera : {QString("Blackmagic Pocket Cinema Camera 6K"),
                                 QString("HASSELBLAD_X2D_100C_MEDIUM_FORMAT_FIRMWARE_BUILD_4711")}) {
        SCOPED_TRACE(camera.toStdString());
        editCheck(m, "C1", [&](Check1Result& r) {
            for (Check1Result::File& f : r.files) f.camera = camera;
        });
        cardSays(m, "C1", CardPart::check);
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(dark ? "dark" : "light");
            TrayPopover popover(m);
            popover.setPalette(Appearance::scheme(dark));
            popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, false);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
            settle();
            auto* title = popover.findChild<QLabel*>("clockTitle");
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), Texts::clockNoteText(camera));
            popover.grab();  // drawn, as on the screen
            expectLinesFit(title);
            EXPECT_LE(title->mapTo(&popover, QPoint(title->width(), 0)).x(), popover.width()) << "past the edge";
            EXPECT_GE(title->height(), title->heightForWidth(title->width())) << "its last lines cut off";
            EXPECT_EQ(LayoutCheck::problems(popover), QStringList());
        }
    }
}

// Drives and volumes plugged in beside the card whose long names differ only
// at their ends: each reads whole or is cut with "…" and given whole as its
// tip, beside its status, within the popover's width.
TEST_F(MenuPopover, LongNamesOfTheOtherDrivesReadApart) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    const QString stem = "Samsung T7 Shield Wedding Archive Working Drive Number ";
    for (const QString& end : {QString("One"), QString("Two")}) {
        const QString id = "W" + end;
        StandInDrives::records(m).push_back(catalogueDrive(m.catalog(), id, stem + end, DriveRole::working));
        StandInDrives::mounts(m)[id] = space.volumeRoot() + "/" + id;
    }
    m.standInChanged(AppModel::Field::mounts);
    StandInDrives::otherDrives(m)["V1"] = {"SanDisk Extreme Portable SSD Holiday Pictures From Last Summer Volume",
                                           "/m/v1", "Not a card", std::nullopt};
    m.standInChanged(AppModel::Field::otherDrives);
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    settle();
    auto* list = popover.findChild<QWidget*>("alsoPluggedIn");
    ASSERT_TRUE(visible(list));
    EXPECT_EQ(popover.view()->width(), MenuPopoverView::columnWidth);
    EXPECT_EQ(LayoutCheck::problems(popover), QStringList());
    for (const QString& id : {QString("slot:WOne"), QString("slot:WTwo")}) {
        auto* slot = list->findChild<QWidget*>(id);
        ASSERT_NE(slot, nullptr) << id.toStdString();
        EXPECT_TRUE(list->rect().contains(QRect(slot->mapTo(list, QPoint(0, 0)), slot->size())))
            << id.toStdString() << " shows inside the list";
    }
}

// A waiting project whose names the user typed without spaces: the sentence
// breaks inside them rather than running past the popover's edge cut mid-letter.
TEST_F(MenuPopover, AWaitingProjectsUnbrokenNamesWrapInsideTheColumn) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    Check1Result r = safeResult();
    r.fromMemory = Date::fromReference(700000000);
    r.files = {popoverFile("A.MOV", Status::red)};
    setCheck(m, "C1", r);
    setWaitingShoot(m, "C1",
                    AppModel::WaitingShoot{"Harbourside_Hospitality_and_Events_Group",
                                           "2026-12-28_Harbour_Wedding_Reception_and_Evening_Party", {}, "2026-12-28", {}, false});
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    settle();
    PopoverActions* actions = popover.view()->card()->actions();
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::waitingProject);
    QLabel* sentence = nullptr;
    for (QLabel* l : actions->findChildren<QLabel*>()) {
        if (l->text().startsWith("New project ")) sentence = l;
    }
    ASSERT_NE(sentence, nullptr);
    EXPECT_EQ(popover.view()->width(), MenuPopoverView::columnWidth);
    EXPECT_TRUE(actions->rect().contains(QRect(sentence->mapTo(actions, QPoint(0, 0)), sentence->size())));
    expectLinesFit(sentence);
}

// A card safe on a working drive whose name has no spaces: the card's status
// line breaks inside the name rather than running past the popover's edge.
TEST_F(MenuPopover, TheStatusLineBreaksAnUnbrokenDriveName) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    Check1Result r = safeResult();
    r.target = "Harbour_Wedding_Offload_Archive_2026_Second_Copy";
    setCheck(m, "C1", r);
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    settle();
    auto* line = popover.findChild<QLabel*>("statusLine");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->text().contains(r.target)) << s(line->text());
    EXPECT_EQ(popover.view()->width(), MenuPopoverView::columnWidth);
    expectLinesFit(line);
}

// A message naming a file whose name has no spaces to break at: it wraps
// inside its row, where it ran past the row's edge cut mid-letter.
TEST_F(MenuPopover, AMessageWithALongNameWrapsInsideItsRow) {
    AppModel& m = start();
    m.messages().put(ModelMessage::notice(
        "Couldn't copy Harbour_Wedding_Reception_Evening_Party_Camera_A.MP4: the drive is full."));
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    settle();
    auto* message = popover.findChild<PopoverMessage*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->width(), PopoverMessage::rowWidth);
    QLabel* text = nullptr;
    for (QLabel* l : message->findChildren<QLabel*>()) {
        if (l->text() == message->text()) text = l;
    }
    ASSERT_NE(text, nullptr);
    auto* ok = message->findChild<QWidget*>("messageOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_LE(text->geometry().right(), ok->geometry().left()) << "the text stands clear of OK";
    expectLinesFit(text);
}

// More drives and volumes plugged in than the screen is tall: the popover
// stays on the screen and its column scrolls, so the last volume and the
// footer's "Close" can still be reached; with few, the column scrolls not
// and keeps its width.
TEST_F(MenuPopover, ManyDrivesScrollInsideTheScreen) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    setCheck(m, "C1", safeResult());
    TrayPopover popover(m);
    const QRect screen = popover.screen()->availableGeometry();
    popover.open(screen.topLeft(), screen, false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    settle();
    EXPECT_EQ(popover.view()->width(), MenuPopoverView::columnWidth);

    const int volumes = screen.height() / 20 + 10;
    for (int i = 0; i < volumes; ++i) {
        const QString n = QString::number(i).rightJustified(3, u'0');
        StandInDrives::otherDrives(m)["V" + n] = {"Volume " + n, "/m/v" + n, "Not a card",
                                                  QString("Holds nothing Veskar looks after")};
    }
    m.standInChanged(AppModel::Field::otherDrives);
    QLabel* last = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        last = popover.findChild<QLabel*>("other:V" + QString::number(volumes - 1).rightJustified(3, u'0'));
        return last != nullptr;
    }));
    settle();
    EXPECT_LE(popover.frameGeometry().height(), screen.height());
    EXPECT_TRUE(screen.contains(popover.frameGeometry()));
    for (QWidget* w : {static_cast<QWidget*>(last), popover.findChild<QWidget*>("close")}) {
        ASSERT_NE(w, nullptr);
        QScrollArea* scroll = nullptr;
        for (QWidget* up = w; up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
        ASSERT_NE(scroll, nullptr) << w->objectName().toStdString() << " lies in a frame that scrolls";
        scroll->ensureWidgetVisible(w);
        settle();
        EXPECT_TRUE(popover.rect().contains(QRect(w->mapTo(&popover, QPoint(0, 0)), w->size())))
            << w->objectName().toStdString() << " shows in the popover once scrolled to";
        EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size())));
    }
}

// A form that grows after it opened (its plan landed, problem lines came)
// in a popover rising from a bottom panel: the window follows it upwards,
// its bottom edge stays on the panel and the form's main button stays on the
// screen.
TEST_F(MenuPopover, AFormGrowingAfterItOpenedKeepsItsButtonsOnTheScreen) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    setCheck(m, "C1", safeResult());
    TrayPopover popover(m);
    const QRect screen = popover.screen()->availableGeometry();
    popover.adjustSize();
    popover.open(QPoint(screen.left(), screen.bottom() + 1 - popover.height()), screen, true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    m.popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::addTo, "C1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return popover.findChild<AddToShootSheet*>() != nullptr; }));
    auto* sheet = popover.findChild<AddToShootSheet*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->findChild<QWidget*>("mainButton")->isVisible() && popover.height() > 100; }));
    settle();
    ASSERT_EQ(popover.geometry().bottom(), screen.bottom());
    const int before = popover.height();
    // Lines the form gains by itself, with no change of the model.
    auto* lines = new QWidget(sheet);
    lines->setFixedHeight(60);
    qobject_cast<QBoxLayout*>(sheet->layout())->insertWidget(1, lines);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popover.height() >= before + 60; }));
    settle();
    EXPECT_EQ(popover.geometry().bottom(), screen.bottom()) << "the edge on the panel stays put";
    auto* main = sheet->findChild<QWidget*>("mainButton");
    ASSERT_NE(main, nullptr);
    const QRect shown(main->mapToGlobal(QPoint(0, 0)), main->size());
    EXPECT_TRUE(screen.contains(shown)) << "the button lies on the screen, not below it";
    EXPECT_TRUE(popover.geometry().contains(shown));
    auto* scroll = popover.findChild<QScrollArea*>("popoverFormScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(main->mapTo(scroll->viewport(), QPoint(0, 0)), main->size())))
        << "the button shows without scrolling";
}

// A form wider than the popover's column, opened in a popover that opened at
// the screen's right edge (on a top or a bottom panel): the window widens to
// the left, its right part on the screen, and goes back where it opened when
// the form closes.
TEST_F(MenuPopover, AWideFormOpenedAtTheScreensRightEdgeStaysOnTheScreen) {
    AppModel& m = start();
    plugCard(m, "C1", "Card A");
    setCheck(m, "C1", safeResult());
    for (const bool fromBottom : {false, true}) {
        SCOPED_TRACE(fromBottom ? "bottom panel" : "top panel");
        TrayPopover popover(m);
        const QRect screen = popover.screen()->availableGeometry();
        popover.adjustSize();
        const QPoint corner(screen.right() + 1 - popover.width(),
                            fromBottom ? screen.bottom() + 1 - popover.height() : screen.top());
        popover.open(corner, screen, fromBottom, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
        const QRect opened = popover.geometry();
        m.popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::addTo, "C1"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return popover.findChild<AddToShootSheet*>() != nullptr; }));
        auto* sheet = popover.findChild<AddToShootSheet*>();
        auto* main = sheet->findChild<QWidget*>("mainButton");
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->isVisible() && popover.width() > sheet->width(); }));
        settle();
        EXPECT_TRUE(screen.contains(popover.frameGeometry()))
            << "window " << popover.frameGeometry().x() << "+" << popover.width() << ", screen to " << screen.right();
        EXPECT_TRUE(screen.contains(QRect(main->mapToGlobal(QPoint(0, 0)), main->size())));
        if (fromBottom) EXPECT_EQ(popover.geometry().bottom(), screen.bottom());
        else EXPECT_EQ(popover.y(), screen.top());
        m.popover().setForm(std::nullopt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popover.findChild<AddToShootSheet*>() == nullptr; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return popover.geometry() == opened; }));
    }
}

// The same from a top panel, the form gaining wrapped problem lines as its
// plan lands: the window grows downwards until the form's buttons show
// without scrolling, while the form fits the screen.
TEST_F(MenuPopover, AFormGainingWrappedLinesFromATopPanelShowsItsButtonsWithoutScrolling) {
    AppModel& m = start();
    sameDayCard(m, "Card A");
    TrayPopover popover(m);
    popover.open(popover.screen()->availableGeometry().topLeft(), popover.screen()->availableGeometry(), false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    m.popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::addTo, "C1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return popover.findChild<AddToShootSheet*>() != nullptr; }));
    auto* sheet = popover.findChild<AddToShootSheet*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->planning(); }));
    settle();
    const QString line = "There isn't enough room on Work for these clips: free some space on the drive or choose "
                         "another working drive before adding them to the project.";
    auto* column = qobject_cast<QBoxLayout*>(sheet->layout());
    for (int i = 0; i < 2; ++i) column->insertWidget(1, SheetParts::problemRow(line, sheet));
    auto* main = sheet->findChild<QWidget*>("mainButton");
    auto* scroll = popover.findChild<PopoverFormScroll*>("popoverFormScroll");
    ASSERT_NE(scroll, nullptr);
    const auto unscrolled = [&] {
        return scroll->viewport()->rect().contains(QRect(main->mapTo(scroll->viewport(), QPoint(0, 0)), main->size()));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->findChild<QWidget*>("problem")->isVisible(); }));
    ASSERT_LE(std::max(sheet->heightForWidth(sheet->width()), sheet->minimumSizeHint().height()), scroll->tallest())
        << "the form fits the screen";
    EXPECT_TRUE(QTest::qWaitFor(unscrolled)) << "the button shows without scrolling: window " << popover.height()
                                             << ", form " << sheet->heightForWidth(sheet->width()) << ", laid out " << sheet->height();
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
}

// Shown so that the window manager neither activates nor focuses it (the
// offscreen platform activates every window it shows, so the window's own
// marks are what is checked here).
bool unasked(QWidget* w) {
    return w->testAttribute(Qt::WA_ShowWithoutActivating) && w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// A tray item on the external screen's top panel.
class PlacedItem : public RecordingStatusItem {
public:
    QRect geometry() const override { return {3900, 2, 24, 24}; }
};

// Opened by the user it hangs under the icon, activated; opened by the
// program it goes to the built-in display at the icon's distance from the
// right edge, never to be activated, and a second show changes nothing.
TEST_F(MenuPopover, PlacedByTheIconOrOnTheBuiltInDisplay) {
    AppModel& m = start();
    m.hooks().windows.builtInScreen = [] { return QString("eDP-1"); };
    TrayPopoverController::Screens screens;
    screens.all = [] {
        return QList<TrayPopoverController::Screen>{{"HDMI-1", {1440, 0, 2560, 1440}, {1440, 28, 2560, 1412}},
                                                    {"eDP-1", {0, 0, 1440, 900}, {0, 28, 1440, 872}}};
    };
    screens.primary = [] { return 0; };
    screens.pointer = [] { return QPoint(0, 0); };
    PlacedItem item;
    TrayPopoverController controller(m, &item, screens);
    TrayPopover* window = controller.popover();

    // Before any opening by the user: the top right of the built-in display.
    controller.show(true);
    ASSERT_TRUE(controller.isShown());
    EXPECT_TRUE(m.popover().shown());
    EXPECT_EQ(window->geometry().right(), 1440 - 1 - PopoverPlacement::gap);
    EXPECT_EQ(window->y(), 28 + PopoverPlacement::gap);
    EXPECT_TRUE(unasked(window));
    controller.toggle();
    EXPECT_FALSE(controller.isShown());
    EXPECT_FALSE(m.popover().shown());

    controller.toggle();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_FALSE(unasked(window));
    const int width = window->width();
    EXPECT_EQ(window->x(), std::min(3912 - width / 2, 4000 - width));  // centred under it, inside the screen
    EXPECT_EQ(window->y(), 26 + PopoverPlacement::gap);
    controller.closePopover();

    // 100 from the right edge of its screen: 100 from the laptop's right edge.
    controller.show(true);
    EXPECT_EQ(window->x(), std::min(1352 - width / 2, 1440 - width));
    EXPECT_EQ(window->y(), 24 + PopoverPlacement::gap);  // under a strip as high as the icon
    const QRect first = window->geometry();
    controller.show(false);
    EXPECT_EQ(window->geometry(), first);
    EXPECT_TRUE(unasked(window));
}

// The ring where no orb can be drawn: the arc from twelve o'clock clockwise
// in red only for a red card, the spinner while busy, and its spoken label.
TEST_F(MenuPopover, TheRingsArcColourSpinnerAndLabel) {
    // A point of the stroke at `degrees` clockwise from twelve o'clock.
    auto strokeAt = [](const QImage& image, double degrees) {
        const double r = (Ring::side - 5) / 2.0, a = degrees * M_PI / 180;
        return image.pixelColor(int(Ring::side / 2.0 + r * std::sin(a)), int(Ring::side / 2.0 - r * std::cos(a)));
    };
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
    };
    struct Case {
        Ring::Value value;
        std::optional<QColor> at45, at200;  // none: neither red nor green there
        QString label;
    };
    const QColor red = Look::statusRed(), green = Look::statusGreen();
    const std::vector<Case> cases = {
        {{42, Status::red, false, false}, red, std::nullopt, "42 percent on the working drive"},
        {{42, Status::green, false, false}, green, std::nullopt, "42 percent on the working drive"},
        {{42, Status::grey, false, false}, green, std::nullopt, "42 percent on the working drive"},
        {{42, std::nullopt, false, false}, green, std::nullopt, "42 percent on the working drive"},
        {{100, Status::red, false, false}, red, red, "100 percent on the working drive"},
        {{0, Status::red, false, false}, std::nullopt, std::nullopt, "0 percent on the working drive"},
        {{70, Status::red, true, false}, std::nullopt, std::nullopt, "70 percent on the working drive"},
        {{70, Status::red, true, true}, std::nullopt, std::nullopt, "Not checked yet"},
        {{70, Status::red, false, true}, std::nullopt, std::nullopt, "Not checked yet"},
    };
    for (const Case& c : cases) {
        Ring ring(c.value);
        ring.show();
        const QImage image = ring.grab().toImage();
        const QString what = QString("%1%% busy %2 waiting %3").arg(c.value.percent).arg(c.value.busy).arg(c.value.waiting);
        for (const auto& [degrees, want] : {std::pair{45.0, c.at45}, std::pair{200.0, c.at200}}) {
            const QColor got = strokeAt(image, degrees);
            if (want) {
                EXPECT_TRUE(near(got, *want)) << what.toStdString() << " at " << degrees << ": " << got.name().toStdString();
            } else {
                EXPECT_FALSE(near(got, red) || near(got, green)) << what.toStdString() << " at " << degrees;
            }
        }
        EXPECT_EQ(ring.accessibleName(), c.label) << what.toStdString();
        EXPECT_EQ(visible(ring.findChild<Spinner*>()), c.value.busy) << what.toStdString();
    }
    // A new value is drawn: a red card turning green.
    Ring ring({42, Status::red, false, false});
    ring.show();
    ring.setValue({42, Status::green, false, false});
    EXPECT_TRUE(near(strokeAt(ring.grab().toImage(), 45), green));
}

// The popover lives as long as the program: its symbols (the no-card row's
// card, the card header's card, the drives and volumes plugged in beside it)
// follow the desktop turning dark and back while it lives, drawn in the ink of
// the palette in force, where a symbol tinted once when made kept the old one.
TEST_F(MenuPopover, ItsSymbolsFollowTheAppearance) {
    struct Case {
        const char* shows;
        std::function<void(AppModel&)> plug;
        const char* holder;
        int symbols;
    };
    const std::vector<Case> cases = {
        {"no card plugged in", [](AppModel&) {}, "noCard", 1},
        {"a card's header", [&](AppModel& m) { plugCard(m, "C1", "Card A"); }, "popoverCard", 1},
        {"a drive and a volume beside the card",
         [&](AppModel& m) {
             plugCard(m, "C1", "Card A");
             StandInDrives::records(m).push_back(catalogueDrive(m.catalog(), "W1", "Work", DriveRole::working));
             StandInDrives::mounts(m)["W1"] = space.volumeRoot() + "/W1";
             m.standInChanged(AppModel::Field::mounts);
             StandInDrives::otherDrives(m)["V1"] = {"Stick", "/m/stick", "Not a card", std::nullopt};
             m.standInChanged(AppModel::Field::otherDrives);
         },
         "alsoPluggedIn", 2},
    };
    QPalette light(QColor(236, 236, 236));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark(QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    // Whether each symbol of the holder is drawn light (its most opaque pixel).
    const auto drawnLight = [](QWidget* holder) {
        std::vector<bool> out;
        for (QLabel* l : holder->findChildren<QLabel*>()) {
            if (l->pixmap().isNull()) continue;
            const QImage image = l->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            QColor most(Qt::transparent);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).alpha() > most.alpha()) most = image.pixelColor(x, y);
            out.push_back(most.lightness() > 127);
        }
        return out;
    };
    struct Restore {
        QPalette before = QApplication::palette();
        ~Restore() { QApplication::setPalette(before); }
    } restore;
    QApplication::setPalette(light);
    AppModel& m = start();
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    // One popover through the cases in turn, as the program keeps it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        c.plug(m);
        QWidget* holder = nullptr;
        runUntil([&] { return visible(holder = popover.findChild<QWidget*>(c.holder)); }, 5000);
        ASSERT_TRUE(visible(holder));
        for (const QPalette* p : {&dark, &light}) {
            QApplication::setPalette(*p);
            const std::vector<bool> want(c.symbols, p == &dark);
            runUntil([&] { return drawnLight(holder) == want; }, 5000);
            EXPECT_EQ(drawnLight(holder), want) << (p == &dark ? "in dark" : "back in light");
        }
    }
}

// A form open in the popover: Tab goes from control to control of the form
// and round again, never to the frame the form scrolls in, where nothing
// shows the focus (and Space or an arrow would scroll the form away).
TEST_F(MenuPopover, TabInAnOpenFormGoesOnlyFromControlToControl) {
    AppModel& m = start();
    sameDayCard(m, "Card A");
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
    m.popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::addTo, "C1"});
    settle();
    auto* sheet = popover.findChild<AddToShootSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(runUntil([&] { return !sheet->planning(); }));
    settle();
    popover.setAttribute(Qt::WA_KeyboardFocusChange);
    auto* cancel = sheet->findChild<QWidget*>("cancelButton");
    ASSERT_NE(cancel, nullptr);
    cancel->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    QStringList walked;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        walked << (focus->objectName().isEmpty() ? QString(focus->metaObject()->className()) : focus->objectName());
        EXPECT_TRUE(sheet->isAncestorOf(focus)) << "Tab went to " << s(walked.back()) << " after " << s(walked.join(u' '));
        if (focus == cancel) break;
    }
    EXPECT_EQ(QApplication::focusWidget(), cancel) << "Tab comes round to Cancel: " << s(walked.join(u' '));
}

}  // namespace
