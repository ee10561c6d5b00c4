// The new-project sheet over a real card and working drive, opened while the
// card's media are not known yet: while the card is first read, while the
// sheet's read of its media is held, while the card is read again, and when
// that read fails. Create stays disabled, with nothing planned, until the
// media land; then the project takes what is on the card.
#include "HeldMediaRead.h"
#include "ShootFixture.h"

#include "VeskarModel/Cards/CardSession.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/ShootSheets/ClientField.h"
#include "VeskarUI/ShootSheets/FolderTree.h"
#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarUI/ShootSheets/ProjectField.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTest>
#include <stdexcept>

namespace {

class NewProjectWaitsForMedia : public Cards {
protected:
    void SetUp() override {
        ensureApplication();
        ShootSheets::install();
    }

    // The folder layout and the camera names the sheet plans with have landed.
    static bool namesAndLayout(AppModel& m, const QString& work) {
        return runUntil([&] { return m.sheetFacts().cameraNames() && m.sheetFacts().driveLayout(work); }, 30000);
    }
    static KitButton* create(NewShootSheet& sheet) { return sheet.findChild<KitButton*>("mainButton"); }
    // What the preview box shows: the spinner, the tree or its message.
    static QString preview(NewShootSheet& sheet) {
        QWidget* now = sheet.findChild<FolderTree*>()->parentWidget()->findChild<QStackedLayout*>()->currentWidget();
        if (qobject_cast<FolderTree*>(now)) return "tree";
        if (auto* l = qobject_cast<QLabel*>(now)) return l->text();
        return "spinner";
    }
    // Typed as a user types them: what Create waits for besides the media.
    static void typeNames(NewShootSheet& sheet) {
        QTest::keyClicks(sheet.findChild<ClientField*>()->edit(), "Acme");
        QTest::keyClicks(sheet.findChild<ProjectField*>()->edit(), "Party");
    }
    // Nothing is planned and Create is disabled: the sheet waits for the media.
    static void expectWaiting(NewShootSheet& sheet, const QString& shown = "spinner") {
        EXPECT_EQ(sheet.plansAsked(), 0) << "planned without the card's media";
        EXPECT_EQ(sheet.shownPlan(), nullptr);
        EXPECT_FALSE(create(sheet)->isEnabled()) << "Create offered before the card's media are known";
        EXPECT_EQ(preview(sheet), shown);
    }
    // Create turns enabled for a plan of the card's media, with its clips.
    static void expectCreatesFromTheCard(NewShootSheet& sheet, qsizetype clips) {
        ASSERT_TRUE(runUntil([&] { return create(sheet)->isEnabled(); }, 30000)) << "Create never offered";
        ASSERT_TRUE(sheet.draft().media);
        ASSERT_EQ(sheet.draft().media->cameras.size(), 1u);
        EXPECT_EQ(sheet.draft().media->cameras[0].files.size(), clips) << "the media of the card as it is now";
        EXPECT_EQ(sheet.shownPlan()->request.cameraFolders.size(), 1u) << "the project files the card's camera";
        EXPECT_EQ(sheet.shownPlan()->request.client, "Acme");
    }
};

// Opened while the card's first read has listed it and not yet checked it.
TEST_F(NewProjectWaitsForMedia, WhileTheCardIsFirstReadCreateWaitsForItsMedia) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const CardBeside s = catalogueCardBeside(card, work, 300000);
    const auto listing = holdFirstListing();
    AppModel& m = start();
    ASSERT_TRUE(runUntil([&] { return listing->reached.tryAcquire(); }, 30000));
    ASSERT_TRUE(m.card(s.card));
    ASSERT_FALSE(m.card(s.card)->mediaReadable()) << "a card not checked yet";

    NewShootSheet sheet(m, s.card);
    sheet.show();
    typeNames(sheet);
    ASSERT_TRUE(namesAndLayout(m, s.work));
    expectWaiting(sheet);

    listing->goOn.release();
    expectCreatesFromTheCard(sheet, 3);
}

// The sheet's own read of the card's media held at its first file.
TEST_F(NewProjectWaitsForMedia, WhileTheMediaReadIsHeldCreateWaits) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const CardBeside s = catalogueCardBeside(card, work, 300000);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    HeldMediaRead held(m, s.card);

    NewShootSheet sheet(m, s.card);
    sheet.show();
    typeNames(sheet);
    ASSERT_TRUE(held.reached()) << "the sheet's read never reached the card's first file";
    ASSERT_TRUE(namesAndLayout(m, s.work));
    expectWaiting(sheet);

    held.release();
    expectCreatesFromTheCard(sheet, 3);
}

// Opened while the card is read again (a clip shot since): its read has
// listed the card and not yet checked it, so the check held is of before.
// The sheet reads nothing from that check, and takes the card as it is now.
TEST_F(NewProjectWaitsForMedia, WhileTheCardIsReadAgainCreateWaitsForItsNewMedia) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const CardBeside s = catalogueCardBeside(card, work, 300000);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    CardSession* session = m.card(s.card);
    ASSERT_TRUE(session && session->mediaReadable());

    write(card.mountPoint() + "/DCIM/100TEST/CLIP4.MOV", bytes(300000, 4u));
    const auto listing = holdFirstListing();
    session->readAskedFor();
    EXPECT_FALSE(session->mediaReadable()) << "a card being read again";
    session->recheck();
    ASSERT_TRUE(runUntil([&] { return listing->reached.tryAcquire(); }, 30000));
    ASSERT_TRUE(session->check1()) << "the check of before is held while the card is read again";
    EXPECT_FALSE(session->mediaReadable()) << "listed again, not checked again yet";

    NewShootSheet sheet(m, s.card);
    sheet.show();
    typeNames(sheet);
    ASSERT_TRUE(namesAndLayout(m, s.work));
    expectWaiting(sheet);

    listing->goOn.release();
    expectCreatesFromTheCard(sheet, 4);
}

// The sheet's read of the card's media fails: the sheet says so and offers no
// Create; once the card has been read again, the media land and Create is offered.
TEST_F(NewProjectWaitsForMedia, AMediaReadThatFailsOffersNoCreateUntilTheCardIsReadAgain) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const CardBeside s = catalogueCardBeside(card, work, 300000);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    CardSession* session = m.card(s.card);
    ASSERT_TRUE(session);
    session->setMediaReadHold([](const QString&) { throw std::runtime_error("the card's file went unreadable"); });

    NewShootSheet sheet(m, s.card);
    sheet.show();
    typeNames(sheet);
    ASSERT_TRUE(namesAndLayout(m, s.work));
    ASSERT_TRUE(runUntil([&] { return preview(sheet) == ShootTexts::cardUnread; }, 30000))
        << "the failed read is never told: " << preview(sheet).toStdString();
    expectWaiting(sheet, ShootTexts::cardUnread);

    session->setMediaReadHold({});
    session->readAskedFor();
    session->recheck();
    expectCreatesFromTheCard(sheet, 3);
}

}  // namespace
