// The tray popover and the tray item over a real model and real volumes: a
// card copied to its working drive reads "Safe to format" with a green dot,
// and neither stays once that is no longer true; a form opened in the
// popover answers Return and Escape as its sheet does.
#include "Application.h"
#include "RecordingStatusItem.h"
#include "VeskarModel/CardFaults.h"

#include "VeskarCore/Status/CardStatus.h"
#include "VeskarUI/Kit/DesktopLook.h"
#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarUI/MenuBar/MenuPopoverView.h"
#include "VeskarUI/MenuBar/PopoverActions.h"
#include "VeskarUI/MenuBar/PopoverCard.h"
#include "VeskarUI/MenuBar/TrayPopover.h"
#include "VeskarUI/ShootSheets/ClientField.h"
#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarUI/ShootSheets/ProjectField.h"

#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

namespace {

// The texts of the labels the widget shows now.
QStringList shownTexts(QWidget* top) {
    QStringList out;
    for (QLabel* l : top->findChildren<QLabel*>())
        if (l->isVisibleTo(top)) out << l->text();
    return out;
}

class PopoverVerdict : public CardFaults {
protected:
    void SetUp() override { ensureApplication(); }
    void TearDown() override {
        popover.reset();
        view.reset();
        tray.reset();
        CardFaults::TearDown();
    }

    // The card copied in full to the working drive, safe to format; the
    // popover's content and the tray item shown over the model.
    void copiedAndShown() {
        // A changed working drive is read again at once, not 30 s after its last read.
        beforeStart = [](AppModel::Setup& setup) { setup.watchMinInterval = 0; };
        s = ready(card, work);
        ASSERT_FALSE(HasFailure());
        AppModel& m = model();
        view = std::make_unique<MenuPopoverView>(m, [] {});
        view->show();
        tray = std::make_unique<MenuBarController>(m, std::make_unique<RecordingStatusItem>(record), NudgePrompt{},
                                                   &light);
        m.card(s.card)->copy(false);
        ASSERT_TRUE(runUntil([&] { return showsSafe(); }, 60000));
        ASSERT_TRUE(finished(m.idle(), 30000));
        ASSERT_TRUE(runUntil([&] { return trayState() == MenuBarState::backed(); }));
    }

    bool showsSafe() const {
        PopoverCard* card = view->card();
        return card && card->isVisibleTo(view.get()) && card->actions()->isVisibleTo(view.get()) &&
               card->actions()->block() == PopoverPresenter::Block::safe &&
               shownTexts(view.get()).contains(PopoverPresenter::safeText);
    }
    std::optional<MenuBarState> trayState() const { return tray->shown(); }

    // The card's second clip taken in its project by other bytes, the card
    // checked, and the popover open; "Copy" pressed there asks about the clash.
    // The popover's action block once it does, or null.
    PopoverActions* clashAsked() {
        s = catalogueCardBeside(card, work, clipSize);
        write(work.mountPoint() + u'/' + s.dest + "/CLIP2.MOV", theirs);
        {
            Catalog c(space.catalogPath());
            catalogueVolume(c, work.mountPoint(), DriveRole::working);
        }
        AppModel& m = start();
        if (!finished(m.idle(), 30000)) return nullptr;
        rememberFolder(m, s.card, s.work, s.dest);
        m.openCard(s.card).recheck();
        if (!finished(m.idle(), 30000)) return nullptr;
        popover = std::make_unique<TrayPopover>(m);
        popover->open(QPoint(0, 0), popover->screen()->availableGeometry(), false, true);
        PopoverActions* actions = popover->view()->card()->actions();
        if (!runUntil([&] { return actions->block() == PopoverPresenter::Block::copy; }, 30000)) return nullptr;
        QTest::mouseClick(actions->findChild<QAbstractButton*>("copy"), Qt::LeftButton);
        if (!runUntil([&] { return actions->block() == PopoverPresenter::Block::clashes; }, 30000)) return nullptr;
        return actions;
    }

    const QByteArray theirs = bytes(1000, 99);
    MountedVolume card{space.volumeRoot(), "FAKE-CARD"};
    MountedVolume work{space.volumeRoot(), "FAKE-WORK", {}, roomy};
    Setup s;
    std::shared_ptr<StatusRecord> record = std::make_shared<StatusRecord>();
    DesktopLook light{QDBusConnection(QStringLiteral("no bus")), QString()};
    std::unique_ptr<MenuPopoverView> view;
    std::unique_ptr<MenuBarController> tray;
    std::unique_ptr<TrayPopover> popover;
};

}  // namespace

// A copy deleted from the working drive: the card is no longer safe, so the
// popover stops saying so and the tray item's green dot goes.
TEST_F(PopoverVerdict, ACopyDeletedFromTheWorkingDriveTakesSafeAway) {
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    ASSERT_NO_FATAL_FAILURE(copiedAndShown());
    AppModel& m = model();
    ASSERT_TRUE(QFile::remove(work.mountPoint() + u'/' + s.dest + "/CLIP2.MOV"));
    ASSERT_TRUE(runUntil([&] { return askCard(m.card(s.card), &CardSession::verdict) != CardVerdict::safe; }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(showsSafe()) << shownTexts(view.get()).join(" / ").toStdString();
    EXPECT_NE(trayState(), MenuBarState::backed());
    EXPECT_NE(record->toolTip, "Backed up");
}

// The working drive pulled out: nothing the card was called safe on can be
// seen any more. The popover asks for the drive rather than saying "Safe to
// format".
TEST_F(PopoverVerdict, TheWorkingDrivePulledOutTakesSafeAway) {
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    ASSERT_NO_FATAL_FAILURE(copiedAndShown());
    AppModel& m = model();
    ASSERT_TRUE(pullOut(work.mountPoint()));
    emit events().unmounted(work.mountPoint());
    ASSERT_TRUE(runUntil([&] { return !m.driveList().isMounted(*m.drive(s.work)); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(showsSafe()) << shownTexts(view.get()).join(" / ").toStdString();
    EXPECT_EQ(view->card()->actions()->block(), PopoverPresenter::Block::plugIn);
}

// "New project…" opens its form in place of the card block. Escape there is
// the form's Cancel: the form goes and the popover stays. Return, typed in
// the project's name, is the form's Create: the project is made on the
// working drive.
TEST_F(PopoverVerdict, AFormInThePopoverAnswersEscapeAndReturn) {
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    s = catalogueCardBeside(card, work, clipSize);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    TrayPopover popover(m);
    popover.open(QPoint(0, 0), popover.screen()->availableGeometry(), false, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
    PopoverActions* actions = popover.view()->card()->actions();
    const auto opensTheForm = [&] {
        ASSERT_TRUE(runUntil([&] { return actions->block() == PopoverPresenter::Block::target; }, 30000));
        ASSERT_NE(popover.view()->defaultButton(), nullptr);
        ASSERT_EQ(popover.view()->defaultButton()->objectName(), "newProject");
        QTest::keyClick(&popover, Qt::Key_Return);
        ASSERT_TRUE(runUntil([&] { return popover.findChild<NewShootSheet*>() != nullptr; }));
    };

    ASSERT_NO_FATAL_FAILURE(opensTheForm());
    // A suggestion list open in a field takes the first Escape.
    for (int i = 0; i < 2 && m.popover().form() && popover.isVisible(); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &popover, Qt::Key_Escape);
    EXPECT_FALSE(m.popover().form());
    EXPECT_TRUE(popover.isVisible()) << "Escape cancels the form, not the popover";
    ASSERT_TRUE(drained());
    EXPECT_EQ(popover.findChild<NewShootSheet*>(), nullptr);

    ASSERT_NO_FATAL_FAILURE(opensTheForm());
    auto* sheet = popover.findChild<NewShootSheet*>();
    ASSERT_TRUE(runUntil([&] { return sheet->draft().media.has_value() && sheet->shownPlan(); }, 30000));
    QLineEdit* client = sheet->findChild<ClientField*>()->edit();
    client->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(client, "Acme");
    QLineEdit* name = sheet->findChild<ProjectField*>()->edit();
    name->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(name, "Party");
    auto* create = sheet->findChild<QAbstractButton*>("mainButton");
    ASSERT_TRUE(runUntil([&] { return create->isEnabled() && sheet->shownPlan() &&
                                      sheet->shownPlan()->request.client == "Acme" &&
                                      sheet->shownPlan()->request.shootName == "Party"; }, 30000));
    const QStringList before = QDir(work.mountPoint() + "/Clients/Acme").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_FALSE(m.popover().form()) << "Return created the project, which closes the form";
    const QStringList after = QDir(work.mountPoint() + "/Clients/Acme").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(after.size(), before.size() + 1) << after.join(", ").toStdString();
    EXPECT_TRUE(after.filter("Party").size() == 1) << after.join(", ").toStdString();
}

// "Copy the other 2" pressed, then "Cancel" while that copy's plan is still
// being looked at (held there): the user said Cancel, so nothing is copied
// and the popover offers the card's copy again.
TEST_F(PopoverVerdict, CancelOfTheClashQuestionWithdrawsTheCopyOfTheOthersBeingPlanned) {
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    PopoverActions* actions = clashAsked();
    ASSERT_NE(actions, nullptr) << "the clash asks first";
    AppModel& m = model();
    const std::shared_ptr<HeldStep> plan = holdFirstPlan();
    QTest::mouseClick(actions->findChild<QAbstractButton*>("copyOthers"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return plan->reached.tryAcquire(); }, 30000)) << "the copy of the others was never planned";
    const auto held = qScopeGuard([&] { plan->goOn.release(); });
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::clashes);
    QTest::mouseClick(actions->findChild<QAbstractButton*>("cancel"), Qt::LeftButton);
    plan->goOn.release();
    ASSERT_TRUE(runUntil([&] { return !askCard(m.card(s.card), &CardSession::copyPlanning); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    cardPlanned = {};
    ASSERT_TRUE(drained());

    EXPECT_FALSE(m.cards().values(&CardSession::copying).contains(s.card)) << "the copy started after Cancel";
    EXPECT_FALSE(m.copyOutcomes().clashes());
    EXPECT_FALSE(m.copyOutcomes().result()) << "a copy ran";
    EXPECT_EQ(filesUnder(work.mountPoint() + u'/' + s.dest).join(", ").toStdString(), "CLIP2.MOV") << "nothing copied";
    EXPECT_EQ(read(work.mountPoint() + u'/' + s.dest + "/CLIP2.MOV"), theirs);
    EXPECT_EQ(actions->block(), PopoverPresenter::Block::copy) << "the card is shown as not copied";
    EXPECT_TRUE(actions->findChild<QAbstractButton*>("copy")->isEnabled()) << "Copy is offered again";
}

// "Copy the other 2" pressed, and that copy's plan held while it is looked at:
// a second press would do nothing, so the button no longer looks pressable.
// Let go, the other two are copied and the taken name is left alone.
TEST_F(PopoverVerdict, CopyTheOthersIsDisabledWhileItsPlanIsMade) {
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    PopoverActions* actions = clashAsked();
    ASSERT_NE(actions, nullptr) << "the clash asks first";
    AppModel& m = model();
    auto* others = actions->findChild<QAbstractButton*>("copyOthers");
    ASSERT_TRUE(others->isEnabled());
    const std::shared_ptr<HeldStep> plan = holdFirstPlan();
    QTest::mouseClick(others, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return plan->reached.tryAcquire(); }, 30000)) << "the copy of the others was never planned";
    const auto held = qScopeGuard([&] { plan->goOn.release(); });
    ASSERT_TRUE(drained());
    ASSERT_TRUE(askCard(m.card(s.card), &CardSession::copyPlanning));
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::clashes);
    others = actions->findChild<QAbstractButton*>("copyOthers");
    EXPECT_FALSE(others->isEnabled()) << "Copy the other 2 looks pressable while a press does nothing";
    EXPECT_EQ(popover->view()->defaultButton(), others);

    plan->goOn.release();
    ASSERT_TRUE(runUntil([&] { return !askCard(m.card(s.card), &CardSession::copyPlanning); }, 30000));
    ASSERT_TRUE(copyEnds());
    cardPlanned = {};
    EXPECT_EQ(read(work.mountPoint() + u'/' + s.dest + "/CLIP2.MOV"), theirs) << "the taken name was written over";
    EXPECT_EQ(filesUnder(work.mountPoint() + u'/' + s.dest).size(), 3) << "the other two were not copied";
}

// "Copy" pressed, and its plan held while it is looked at off the GUI thread:
// a second press would do nothing, so the button no longer looks pressable
// (nor does Return press it). Let go, the copy runs to the end.
TEST_F(PopoverVerdict, CopyIsDisabledWhileItsPlanIsMade) {
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    s = ready(card, work);
    ASSERT_FALSE(HasFailure());
    AppModel& m = model();
    popover = std::make_unique<TrayPopover>(m);
    popover->open(QPoint(0, 0), popover->screen()->availableGeometry(), false, true);
    PopoverActions* actions = popover->view()->card()->actions();
    ASSERT_TRUE(runUntil([&] { return actions->block() == PopoverPresenter::Block::copy; }, 30000));
    auto* copy = actions->findChild<QAbstractButton*>("copy");
    ASSERT_TRUE(copy->isEnabled());
    const std::shared_ptr<HeldStep> plan = holdFirstPlan();
    QTest::mouseClick(copy, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return plan->reached.tryAcquire(); }, 30000)) << "the copy was never planned";
    const auto held = qScopeGuard([&] { plan->goOn.release(); });
    ASSERT_TRUE(drained());
    ASSERT_TRUE(askCard(m.card(s.card), &CardSession::copyPlanning));
    ASSERT_EQ(actions->block(), PopoverPresenter::Block::copy);
    copy = actions->findChild<QAbstractButton*>("copy");
    EXPECT_FALSE(copy->isEnabled()) << "Copy looks pressable while a press does nothing";
    EXPECT_EQ(popover->view()->defaultButton(), copy);

    plan->goOn.release();
    ASSERT_TRUE(runUntil([&] { return !askCard(m.card(s.card), &CardSession::copyPlanning); }, 30000));
    ASSERT_TRUE(copyEnds());
    cardPlanned = {};
    EXPECT_EQ(askCard(m.card(s.card), &CardSession::verdict), CardVerdict::safe) << "the copy asked for ran";
}

// The card given a new name (its label changed, and read into the catalog)
// while the popover shows it, safe as before: the header names it anew.
TEST_F(PopoverVerdict, TheCardsHeaderFollowsItsNewName) {
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    ASSERT_NO_FATAL_FAILURE(copiedAndShown());
    AppModel& m = model();
    auto* name = view->card()->findChild<QLabel*>("cardName");
    ASSERT_EQ(name->text().toStdString(), "FAKE-CARD");
    ASSERT_EQ(QProcess::execute("e2label", {card.volume->device(), "FAKE-RENAMED"}), 0);
    {
        Catalog c(space.catalogPath());
        ASSERT_EQ(catalogueVolume(c, card.mountPoint(), DriveRole::card).name, "FAKE-RENAMED");
    }
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(runUntil([&] { return m.drive(s.card)->name == "FAKE-RENAMED"; }, 30000));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(showsSafe());
    EXPECT_EQ(name->text().toStdString(), "FAKE-RENAMED");
}
