// The new-project sheet over a real card and working drive, opened while the
// card's media are not known yet: while the card is first read, while the
// sheet's read of its media is held, while the card is read again, and when
// that read fails (the add-to sheet too). Create stays disabled, with nothing planned, until the
// media land; then the project takes what is on the card.
#include "HeldMediaRead.h"
#include "ShootFixture.h"

#include "VeskarModel/Cards/CardSession.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/ShootSheets/AddToShootSheet.h"
#include "VeskarUI/ShootSheets/ClientField.h"
#include "VeskarUI/ShootSheets/FolderTree.h"
#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarUI/ShootSheets/ProjectField.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTest>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

class NewProjectWaitsForMedia : public Cards {
protected:
    void SetUp() override {
        ensureApplication();
        ShootSheets::install();
        card.emplace(space.volumeRoot(), "FAKE-CARD");
        work.emplace(space.volumeRoot(), "FAKE-WORK", QString(), roomy);
    }
    void TearDown() override {
        sheet.reset();
        Cards::TearDown();
    }

    // The card of three clips of one camera beside the working drive, catalogued;
    // the model is started once `hold` (when given) holds the first listing of a card.
    AppModel& started(std::shared_ptr<HeldStep>* hold = nullptr) {
        beside = catalogueCardBeside(*card, *work, 300000);
        if (hold) *hold = holdFirstListing();
        return start();
    }
    // The card's session once the model is idle, its media reads failing at
    // their first file; null when the model never went idle.
    CardSession* failingMediaReads(AppModel& m) {
        if (!finished(m.idle(), 30000)) return nullptr;
        CardSession* session = m.card(beside.card);
        if (session) session->setMediaReadHold([](const QString&) { throw std::runtime_error("the card's file went unreadable"); });
        return session;
    }
    // The sheet for the card, shown, a client and a project typed as a user
    // types them; false unless the camera names and the folder layout it plans
    // with have landed.
    bool opened(AppModel& m) {
        sheet = std::make_unique<NewShootSheet>(m, beside.card);
        sheet->show();
        QTest::keyClicks(sheet->findChild<ClientField*>()->edit(), "Acme");
        QTest::keyClicks(sheet->findChild<ProjectField*>()->edit(), "Party");
        return runUntil([&] { return m.sheetFacts().cameraNames() && m.sheetFacts().driveLayout(beside.work); }, 30000);
    }
    KitButton* create() const { return sheet->findChild<KitButton*>("mainButton"); }
    // What the preview box shows: the spinner, the tree or its message.
    QString preview() const {
        QWidget* now = sheet->findChild<FolderTree*>()->parentWidget()->findChild<QStackedLayout*>()->currentWidget();
        if (qobject_cast<FolderTree*>(now)) return "tree";
        if (auto* l = qobject_cast<QLabel*>(now)) return l->text();
        return "spinner";
    }
    // Nothing is planned and Create is disabled: the sheet waits for the media.
    void expectWaiting(const QString& shown = "spinner") const {
        EXPECT_EQ(sheet->plansAsked(), 0) << "planned without the card's media";
        EXPECT_EQ(sheet->shownPlan(), nullptr);
        EXPECT_FALSE(create()->isEnabled()) << "Create offered before the card's media are known";
        EXPECT_EQ(preview(), shown);
    }
    // Create turns enabled for a plan of the card's media, with its clips.
    void expectCreatesFromTheCard(qsizetype clips) const {
        ASSERT_TRUE(runUntil([&] { return create()->isEnabled(); }, 30000)) << "Create never offered";
        ASSERT_TRUE(sheet->draft().media);
        ASSERT_EQ(sheet->draft().media->cameras.size(), 1u);
        EXPECT_EQ(sheet->draft().media->cameras[0].files.size(), clips) << "the media of the card as it is now";
        EXPECT_EQ(sheet->shownPlan()->request.cameraFolders.size(), 1u) << "the project files the card's camera";
        EXPECT_EQ(sheet->shownPlan()->request.client, "Acme");
    }

    std::optional<MountedVolume> card, work;
    CardBeside beside;
    std::unique_ptr<NewShootSheet> sheet;
};

// Opened while the card's first read has listed it and not yet checked it.
TEST_F(NewProjectWaitsForMedia, WhileTheCardIsFirstReadCreateWaitsForItsMedia) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    std::shared_ptr<HeldStep> listing;
    AppModel& m = started(&listing);
    ASSERT_TRUE(runUntil([&] { return listing->reached.tryAcquire(); }, 30000));
    ASSERT_TRUE(m.card(beside.card));
    ASSERT_FALSE(m.card(beside.card)->mediaReadable()) << "a card not checked yet";

    ASSERT_TRUE(opened(m));
    expectWaiting();
    listing->goOn.release();
    expectCreatesFromTheCard(3);
}

// The sheet's own read of the card's media held at its first file. A date
// picked meanwhile is the user's: the card's day, landing after it, does not
// replace it unseen.
TEST_F(NewProjectWaitsForMedia, WhileTheMediaReadIsHeldCreateWaits) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle(), 30000));
    HeldMediaRead held(m, beside.card);

    ASSERT_TRUE(opened(m));
    ASSERT_TRUE(held.reached()) << "the sheet's read never reached the card's first file";
    expectWaiting();
    auto* date = sheet->findChild<QDateEdit*>("date");
    const QDate picked(2020, 2, 2);
    date->setDate(picked);  // as a pick from its calendar
    held.release();
    expectCreatesFromTheCard(3);
    EXPECT_EQ(date->date(), picked);
    EXPECT_EQ(NewShootDraft::localDay(sheet->shownPlan()->request.date), picked);
}

// Opened while the card is read again (a clip shot since): its read has
// listed the card and not yet checked it, so the check held is of before.
// The sheet reads nothing from that check, and takes the card as it is now.
TEST_F(NewProjectWaitsForMedia, WhileTheCardIsReadAgainCreateWaitsForItsNewMedia) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle(), 30000));
    CardSession* session = m.card(beside.card);
    ASSERT_TRUE(session && session->mediaReadable());

    write(card->mountPoint() + "/DCIM/100TEST/CLIP4.MOV", bytes(300000, 4u));
    const auto listing = holdFirstListing();
    session->readAskedFor();
    EXPECT_FALSE(session->mediaReadable()) << "a card being read again";
    session->recheck();
    ASSERT_TRUE(runUntil([&] { return listing->reached.tryAcquire(); }, 30000));
    ASSERT_TRUE(session->check1()) << "the check of before is held while the card is read again";
    EXPECT_FALSE(session->mediaReadable()) << "listed again, not checked again yet";

    ASSERT_TRUE(opened(m));
    expectWaiting();
    listing->goOn.release();
    expectCreatesFromTheCard(4);
}

// The sheet's read of the card's media fails: the sheet says so and offers no
// Create; once the card has been read again, the media land and Create is offered.
TEST_F(NewProjectWaitsForMedia, AMediaReadThatFailsOffersNoCreateUntilTheCardIsReadAgain) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    AppModel& m = started();
    CardSession* session = failingMediaReads(m);
    ASSERT_TRUE(session);

    ASSERT_TRUE(opened(m));
    ASSERT_TRUE(runUntil([&] { return preview() == ShootTexts::cardUnread; }, 30000))
        << "the failed read is never told: " << preview().toStdString();
    expectWaiting(ShootTexts::cardUnread);

    session->setMediaReadHold({});
    session->readAskedFor();
    session->recheck();
    expectCreatesFromTheCard(3);
}

// Opened after the media landed, then the card is read again (a clip shot
// since): the sheet goes back to waiting, and Create takes the card as it is now.
TEST_F(NewProjectWaitsForMedia, ReadAgainOnceItsMediaLandedCreateWaitsForTheNewMedia) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle(), 30000));
    CardSession* session = m.card(beside.card);
    ASSERT_TRUE(session);
    ASSERT_TRUE(opened(m));
    expectCreatesFromTheCard(3);

    write(card->mountPoint() + "/DCIM/100TEST/CLIP4.MOV", bytes(300000, 4u));
    const auto listing = holdFirstListing();
    session->readAskedFor();
    session->recheck();
    ASSERT_TRUE(runUntil([&] { return listing->reached.tryAcquire(); }, 30000));
    EXPECT_FALSE(create()->isEnabled()) << "Create offered with the media of before";
    EXPECT_EQ(sheet->shownPlan(), nullptr) << "the plan of before still shown";
    EXPECT_EQ(preview(), "spinner");
    listing->goOn.release();
    expectCreatesFromTheCard(4);
}

// The card's read fails while the sheet waits for it: the sheet says so and
// offers no Create; once the card is read again, the media land.
TEST_F(NewProjectWaitsForMedia, AReadOfTheCardThatFailsIsToldUntilTheCardIsReadAgain) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle(), 30000));
    CardSession* session = m.card(beside.card);
    ASSERT_TRUE(session);
    cardWalked = [](const QString&) { throw std::runtime_error("the card went unreadable"); };
    session->readAskedFor();
    ASSERT_TRUE(opened(m));
    expectWaiting();

    session->recheck();
    ASSERT_TRUE(runUntil([&] { return preview() == ShootTexts::cardUnread; }, 30000))
        << "the failed read is never told: " << preview().toStdString();
    expectWaiting(ShootTexts::cardUnread);

    cardWalked = {};
    session->readAskedFor();
    session->recheck();
    expectCreatesFromTheCard(3);
}

// The add-to sheet's read of the card's media fails: it says the card could not
// be read, never that the card holds nothing for the day, and offers no Add.
TEST_F(NewProjectWaitsForMedia, TheAddToSheetTellsACardItCouldNotRead) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    AppModel& m = started();
    CardSession* session = failingMediaReads(m);
    ASSERT_TRUE(session);

    AddToShootSheet addTo(m, beside.card, std::nullopt);
    addTo.show();
    auto* message = addTo.findChild<QLabel*>("folderMessage");
    ASSERT_TRUE(runUntil([&] { return message->text() == ShootTexts::cardUnread; }, 30000))
        << "the failed read is never told: " << message->text().toStdString();
    EXPECT_TRUE(message->isVisible());
    EXPECT_FALSE(addTo.findChild<KitButton*>("mainButton")->isEnabled());
}

}  // namespace
