#include "CopyShown.h"
#include "SecondCopyWaits.h"

#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Drives/DrivesGone.h"
#include "VeskarModel/Messages.h"

#include <QFile>

// A copy waiting for its turn behind another copy to the same drive when its
// card or its working drive is ejected: withdrawn and told when the eject goes
// ahead, left to run in its turn when the eject is refused.

namespace {

// The eject's follow-up waits longer than any test: the eject's stop stays in
// place until the test shortens the wait and lets the volume, that stays, be taken back.
class SecondCopyWaitsForAnEject : public SecondCopyWaits {
protected:
    void SetUp() override {
        beforeStart = [](AppModel::Setup& setup) { setup.ejectFollowUpSeconds = 3600; };
        SecondCopyWaits::SetUp();
    }
    // The eject's follow-up, and another let-go of the volume, followed up at
    // once; it stays, and is taken back.
    void takeBack(const QString& id, const QString& mountPoint) {
        AppModel& m = model();
        m.gone().setFollowUp(0.1, {});
        ASSERT_TRUE(finished(m.volumeWillUnmount(mountPoint)));
        ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(id); })) << "taken back";
    }
    // Once every copy has ended and the model is quiet, both cards were copied
    // whole, nothing else is told, and nothing is left showing.
    void expectBothCopied() {
        AppModel& m = model();
        ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 60000));
        ASSERT_TRUE(finished(m.idle(), 60000));
        EXPECT_FALSE(m.copyOutcomes().result()) << resultShown(m);
        EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or(QString()).toStdString();
        for (qsizetype i = 0; i < s.cards.size(); ++i) {
            EXPECT_EQ(filesUnder(work->mountPoint() + u'/' + s.dest + QStringLiteral("/Card %1").arg(i)),
                      (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
            EXPECT_EQ(headlineOf(m, s.cards[i]), QString("Safe to format"));
            EXPECT_FALSE(busyLine(m, s.cards[i]).has_value());
        }
        EXPECT_FALSE(m.copyRunning());
    }
};

// Both cards and their working drive catalogued without a name of their own
// (volumes without a label) once their copies are planned.
class NamelessSecondCopyWaits : public SecondCopyWaits {
protected:
    void beforeCopies(AppModel& m) override {
        QStringList drives = s.cards;
        drives << s.work;
        for (const QString& id : drives) {
            DriveRecord d = m.catalog().drive(id).value();
            d.name.clear();
            m.catalog().upsertDrive(d);
        }
        ASSERT_TRUE(finished(m.refreshOffThread()));
    }
};

// The waiting copy names the drive it waits for by its folder, and so does
// the message when its card is ejected, never "isn't plugged in" of nothing.
TEST_F(NamelessSecondCopyWaits, TheWaitAndItsWithdrawalNameThemByTheirFolders) {
    AppModel& m = model();
    const QString second = s.cards[1];
    EXPECT_EQ(m.cards().values(&CardSession::copyWaiting).at(second), QString("FAKE-WORK"));
    ASSERT_TRUE(finished(m.plugged(second)->eject(), 20000));
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, second); }));
    ASSERT_TRUE(m.messages().shown().has_value());
    EXPECT_EQ(m.messages().shown()->sentence(), "FAKE-CARD-B isn't plugged in. Nothing was copied.");
    EXPECT_EQ(m.messages().shown()->subject(), "FAKE-CARD-B");
    ASSERT_NO_FATAL_FAILURE(expectFirstCopiedAlone());
}

// The second card is ejected while its copy waits: the copy is withdrawn at
// once and the user told it was not made; the copy ahead goes on alone.
TEST_F(SecondCopyWaits, EjectingItsCardWithdrawsItAndSaysSo) {
    AppModel& m = model();
    const QString second = s.cards[1];
    ASSERT_TRUE(finished(m.plugged(second)->eject(), 20000));
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, second); }));
    EXPECT_FALSE(m.cards().values(&CardSession::copying).contains(second));
    EXPECT_FALSE(m.cards().values(&CardSession::copyWaiting).contains(second));
    EXPECT_EQ(m.messages().sentence(), "FAKE-CARD-B isn't plugged in. Nothing was copied.");
    EXPECT_TRUE(m.copyRunning()) << "the copy ahead goes on";
    EXPECT_EQ(m.summary().menuBarState().kind(), MenuBarState::Kind::progress);
    ASSERT_NO_FATAL_FAILURE(expectFirstCopiedAlone());
    EXPECT_FALSE(m.copyRunning());
    EXPECT_FALSE(m.copyOutcomes().result()) << resultShown(m);
}

// The second card's eject is refused (a file on it held open), and the copy
// ahead ends before the eject's follow-up has taken the card back: the second
// copy's turn waits for the card to stay, then the copy runs whole, never
// told as stopped.
TEST_F(SecondCopyWaitsForAnEject, ARefusedEjectOfItsCardLeavesItToRunInItsTurn) {
    AppModel& m = model();
    const QString second = s.cards[1];
    {
        QFile held(b->mountPoint() + "/open.MOV");
        ASSERT_TRUE(held.open(QIODevice::WriteOnly));
        ASSERT_TRUE(finished(m.plugged(second)->eject(), 20000));
        EXPECT_EQ(m.messages().sentence(), "Couldn't eject FAKE-CARD-B: Device or resource busy");
        ASSERT_TRUE(m.stopFlags().shouldStop(second));
    }
    m.messages().dismiss();
    hold.letGo();
    ASSERT_TRUE(finished(*firstTurn, 60000));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(m.copyOutcomes().result()) << resultShown(m);
    EXPECT_TRUE(m.cards().values(&CardSession::copying).contains(second)) << "the second copy went";
    EXPECT_TRUE(m.copyRunning());
    ASSERT_NO_FATAL_FAILURE(takeBack(second, b->mountPoint()));
    ASSERT_NO_FATAL_FAILURE(expectBothCopied());
}

// The working drive's eject is refused while the first copy writes to it, and
// that copy ends before the drive is taken back: the second copy's turn waits
// for the drive to stay, then both copies stand whole.
TEST_F(SecondCopyWaitsForAnEject, ARefusedEjectOfTheDriveLeavesItToRunInItsTurn) {
    AppModel& m = model();
    ASSERT_TRUE(finished(m.plugged(s.work)->eject(), 20000));
    EXPECT_EQ(m.messages().sentence(), "Couldn't eject FAKE-WORK: Device or resource busy");
    ASSERT_TRUE(m.stopFlags().shouldStop(s.work));
    m.messages().dismiss();
    hold.letGo();
    ASSERT_TRUE(finished(*firstTurn, 60000));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(m.copyOutcomes().result()) << resultShown(m);
    EXPECT_TRUE(m.copyRunning());
    ASSERT_NO_FATAL_FAILURE(takeBack(s.work, work->mountPoint()));
    ASSERT_NO_FATAL_FAILURE(expectBothCopied());
}

// The working drive is ejected once the first copy has written its files and
// waits for its after-copy job in the chain: the eject goes ahead, and the
// second copy, at its turn, is withdrawn and the user told it was not made.
TEST_F(SecondCopyWaits, EjectingTheDriveWithdrawsItAndSaysSo) {
    AppModel& m = model();
    const QString second = s.cards[1];
    HeldJob ahead;  // the first copy's after-copy job waits behind it
    m.addToChain([&ahead] { return ahead.future(); });
    hold.letGo();
    ASSERT_TRUE(runUntil([&] { return !m.cards().values(&CardSession::copying).contains(s.cards[0]); }, 60000));
    ASSERT_TRUE(finished(m.plugged(s.work)->eject(), 20000));
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or(QString()).toStdString();
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, s.work); }));
    ahead.release();
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    EXPECT_FALSE(m.cards().values(&CardSession::copyWaiting).contains(second));
    EXPECT_FALSE(m.copyRunning());
    EXPECT_EQ(m.messages().sentence(), "FAKE-WORK isn't plugged in as your working drive. Nothing was copied.");
    EXPECT_NE(headlineOf(m, second), QString("Safe to format"));
    EXPECT_FALSE(busyLine(m, second).has_value());
}

}  // namespace
