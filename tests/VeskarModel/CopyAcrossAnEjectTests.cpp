#include "CopyShown.h"
#include "SecondCopyWaits.h"

#include "VeskarModel/Drives/DrivesGone.h"
#include "VeskarModel/Messages.h"

#include <QFile>

// A card's copy and an eject of its working drive, or of a card or drive a
// waiting copy needs, crossing: the copy waits for the eject to be over, and
// runs once the volume stayed, or is withdrawn and told once it went.

namespace {

std::string messageShown(AppModel& m) { return m.messages().sentence().value_or(QString()).toStdString(); }

// The eject's follow-up waits longer than any test, so its let-go of the
// volume stays under way until the test has another let-go of the volume,
// that stays too, take it back.
void holdEjectFollowUps(AppModel::Setup& setup) { setup.ejectFollowUpSeconds = 3600; }

void takeBack(AppModel& m, const QString& id, const QString& mountPoint) {
    m.gone().setFollowUp(0.1, {});
    ASSERT_TRUE(finished(m.volumeWillUnmount(mountPoint)));
    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(id); })) << "taken back";
}

// The card's copy was accepted and waits, not started: shown as getting
// ready (no copy ahead of it to name), nothing written to its folder, nothing told.
void expectWaitingForTheEject(AppModel& m, const QString& card, const QString& folder) {
    ASSERT_TRUE(drained());
    ASSERT_TRUE(m.cards().values(&CardSession::copying).contains(card)) << "the copy was not accepted";
    EXPECT_TRUE(m.cards().has(card, &CardSession::copyQueued)) << "the copy started";
    EXPECT_EQ(m.cards().values(&CardSession::copying).at(card).file, 0);
    EXPECT_FALSE(m.cards().values(&CardSession::copyWaiting).contains(card)) << "told as waiting for another copy";
    EXPECT_TRUE(filesUnder(folder).isEmpty()) << "the copy wrote to the drive being ejected";
    EXPECT_FALSE(m.messages().sentence()) << messageShown(m);
    EXPECT_FALSE(m.copyOutcomes().result()) << resultShown(m);
}

// One card and its working drive, each card's folder remembered; the drive's
// eject refused (a file on it held open for writing), its let-go still under
// way, and the card's copy asked for then.
class CopyToADriveBeingEjected : public Cards {
protected:
    void SetUp() override {
        Cards::SetUp();
        card.emplace(space.volumeRoot(), "FAKE-CARD");
        work.emplace(space.volumeRoot(), "FAKE-WORK", QString(), roomy);
        REQUIRE_VOLUME(*card);
        REQUIRE_VOLUME(*work);
        s = catalogueCardsToOneDrive({&*card}, *work);
        folder = work->mountPoint() + u'/' + s.dest + "/Card 0";
        beforeStart = holdEjectFollowUps;
        AppModel& m = start();
        ASSERT_NO_FATAL_FAILURE(planEachToItsFolder(m, s));
        {
            QFile busy(work->mountPoint() + "/open.MOV");
            ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
            ASSERT_TRUE(finished(m.plugged(s.work)->eject(), 20000));
        }
        ASSERT_EQ(m.messages().sentence(), "Couldn't eject FAKE-WORK: Device or resource busy");
        ASSERT_TRUE(m.stopFlags().shouldStop(s.work));
        m.messages().dismiss();
        m.card(s.cards[0])->copy(false);
        ASSERT_TRUE(runUntil([&] { return !m.cards().has(s.cards[0], &CardSession::copyPlanning); }));
    }
    void TearDown() override {
        if (started()) {
            EXPECT_TRUE(runUntil([&] { return !model().copyRunning(); }, 60000));
        }
        card.reset();
        work.reset();
        Cards::TearDown();
    }

    std::optional<MountedVolume> card, work;
    CardsToOneDrive s;
    QString folder;  // the card's folder on the drive
};

// The drive stays: the copy runs once it is taken back, whole.
TEST_F(CopyToADriveBeingEjected, RunsOnceTheDriveStays) {
    AppModel& m = model();
    ASSERT_NO_FATAL_FAILURE(expectWaitingForTheEject(m, s.cards[0], folder));
    ASSERT_NO_FATAL_FAILURE(takeBack(m, s.work, work->mountPoint()));
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    EXPECT_EQ(filesUnder(folder), (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    EXPECT_EQ(headlineOf(m, s.cards[0]), QString("Safe to format"));
    EXPECT_FALSE(m.copyOutcomes().result()) << resultShown(m);
    EXPECT_FALSE(m.messages().sentence()) << messageShown(m);
    EXPECT_FALSE(m.copyRunning());
}

// The drive is ejected again, and goes: the copy is withdrawn and the user
// told, and nothing was written where the drive was mounted.
TEST_F(CopyToADriveBeingEjected, IsWithdrawnAndToldOnceTheDriveWent) {
    AppModel& m = model();
    ASSERT_NO_FATAL_FAILURE(expectWaitingForTheEject(m, s.cards[0], folder));
    ASSERT_TRUE(finished(m.plugged(s.work)->eject(), 20000));
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, s.work); }));
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    EXPECT_EQ(m.messages().sentence(), "FAKE-WORK isn't plugged in as your working drive. Nothing was copied.");
    EXPECT_FALSE(m.copyOutcomes().result()) << resultShown(m);
    EXPECT_NE(headlineOf(m, s.cards[0]), QString("Safe to format"));
    EXPECT_FALSE(busyLine(m, s.cards[0]).has_value());
    EXPECT_TRUE(filesUnder(work->mountPoint()).isEmpty()) << "written where the drive was mounted";
    EXPECT_FALSE(m.copyRunning());
}

// A copy waiting behind another copy to the same drive whose card's or
// drive's eject was refused, and whose turn came before the follow-up took the
// volume back: it waits for no copy any more, and is told as getting ready
// until the volume is taken back; then it runs whole.
class SecondCopyAcrossARefusedEject : public SecondCopyWaits, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        beforeStart = holdEjectFollowUps;
        SecondCopyWaits::SetUp();
    }
};

TEST_P(SecondCopyAcrossARefusedEject, IsToldAsGettingReadyUntilTheVolumeStays) {
    AppModel& m = model();
    const bool ejectTheCard = GetParam();
    const QString second = s.cards[1];
    const QString ejected = ejectTheCard ? second : s.work;
    const QString mountPoint = ejectTheCard ? b->mountPoint() : work->mountPoint();
    {
        // The first copy holds the drive's files open; the card needs one of its own.
        QFile held(b->mountPoint() + "/open.MOV");
        if (ejectTheCard) {
            ASSERT_TRUE(held.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(finished(m.plugged(ejected)->eject(), 20000));
    }
    ASSERT_TRUE(m.messages().sentence().value_or(QString()).startsWith("Couldn't eject ")) << messageShown(m);
    ASSERT_TRUE(m.stopFlags().shouldStop(ejected));
    EXPECT_TRUE(m.cards().values(&CardSession::copyWaiting).contains(second)) << "waits for the first copy";
    m.messages().dismiss();
    hold.letGo();
    ASSERT_TRUE(finished(*firstTurn, 60000));
    ASSERT_NO_FATAL_FAILURE(
        expectWaitingForTheEject(m, second, work->mountPoint() + u'/' + s.dest + QStringLiteral("/Card 1")));

    ASSERT_NO_FATAL_FAILURE(takeBack(m, ejected, mountPoint));
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    for (qsizetype i = 0; i < s.cards.size(); ++i) {
        EXPECT_EQ(filesUnder(work->mountPoint() + u'/' + s.dest + QStringLiteral("/Card %1").arg(i)),
                  (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
        EXPECT_EQ(headlineOf(m, s.cards[i]), QString("Safe to format"));
    }
    EXPECT_FALSE(m.copyOutcomes().result()) << resultShown(m);
    EXPECT_FALSE(m.messages().sentence()) << messageShown(m);
}

INSTANTIATE_TEST_SUITE_P(CardOrDrive, SecondCopyAcrossARefusedEject, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "TheCard" : "TheDrive"; });

}  // namespace
