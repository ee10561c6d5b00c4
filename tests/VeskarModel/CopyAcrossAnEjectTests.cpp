#include "BackupRunnerProbe.h"
#include "CopyShown.h"
#include "SecondCopyWaits.h"

#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarModel/Drives/DrivesGone.h"
#include "VeskarModel/Messages.h"

#include <QFile>
#include <QTimer>

// A card's copy and an eject of its working drive, or of a card or drive a
// waiting copy needs, crossing: the copy waits for the eject to be over, and
// runs once the volume stayed, or is withdrawn and told once it went.

namespace {

std::string messageShown(AppModel& m) { return m.messages().sentence().value_or(QString()).toStdString(); }

// The eject's follow-up waits longer than any test, so its let-go of the
// volume stays under way until the test shortens the wait; another let-go of
// the volume, that stays too, is followed up then as well, and the last of
// them to look takes the volume back.
void holdEjectFollowUps(AppModel::Setup& setup) { setup.ejectFollowUpSeconds = 3600; }

void takeBack(AppModel& m, const QString& id, const QString& mountPoint) {
    m.gone().setFollowUp(0.1, {});
    ASSERT_TRUE(finished(m.volumeWillUnmount(mountPoint)));
    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(id); })) << "taken back";
}

// The wait of the follow-up of the let-go asked for first among those whose
// follow-ups still wait (each a timer named "follow-up N", N counting the let-gos).
QTimer* firstFollowUpWaiting(DrivesGone& gone) {
    QTimer* first = nullptr;
    int firstNumber = 0;
    for (QTimer* wait : gone.findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        const int number = wait->objectName().section(u' ', 1).toInt();
        if (!wait->isActive() || (first && number >= firstNumber)) continue;
        first = wait;
        firstNumber = number;
    }
    return first;
}

// The card's copy is asked for, and the volume begins to be let go (its
// unmount under way) in the turn the copy is accepted, before the copy's first step.
void copyAsAVolumeBeginsToBeLetGo(AppModel& m, const QString& card, const QString& letGo, const QString& mountPoint) {
    bool asked = false;
    const QMetaObject::Connection accepted = QObject::connect(&m, &AppModel::changed, &m, [&](AppModel::Field field) {
        if (asked || field != AppModel::Field::copying || !m.cards().values(&CardSession::copying).contains(card)) return;
        asked = true;
        // Queued now, it runs before the copy's first step lands.
        QMetaObject::invokeMethod(&m, [&m, mountPoint] { (void)m.volumeWillUnmount(mountPoint); }, Qt::QueuedConnection);
    });
    m.card(card)->copy(false);
    const bool letGoBegun = runUntil([&] { return asked && m.stopFlags().shouldStop(letGo); });
    QObject::disconnect(accepted);
    ASSERT_TRUE(letGoBegun) << "the copy was never accepted";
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

// One card and its working drive, each card's folder remembered, the card
// planned into its folder; an eject's let-go lasts until the test takes the
// volume back.
class CardAndItsDrive : public Cards {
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
        ASSERT_NO_FATAL_FAILURE(planEachToItsFolder(start(), s));
    }
    void TearDown() override {
        if (started()) {
            EXPECT_TRUE(runUntil([&] { return !model().copyRunning(); }, 60000));
        }
        card.reset();
        work.reset();
        Cards::TearDown();
    }

    // Once the volume let go is taken back, the copy runs, whole.
    void expectRunsOnceTakenBack(const QString& id, const QString& mountPoint) {
        AppModel& m = model();
        ASSERT_NO_FATAL_FAILURE(takeBack(m, id, mountPoint));
        ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 60000));
        ASSERT_TRUE(finished(m.idle(), 60000));
        EXPECT_EQ(filesUnder(folder), (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
        EXPECT_EQ(headlineOf(m, s.cards[0]), QString("Safe to format"));
        EXPECT_FALSE(m.copyOutcomes().result()) << resultShown(m);
        EXPECT_FALSE(m.messages().sentence()) << messageShown(m);
        EXPECT_FALSE(m.copyRunning());
    }

    // The drive is ejected again (unless its eject is under way already), and
    // goes: the copy is withdrawn and the user told, and nothing was written
    // where the drive was mounted.
    void expectToldOnceTheDriveWent(std::optional<AppModel::Task> ejecting = std::nullopt) {
        AppModel& m = model();
        ASSERT_TRUE(finished(ejecting ? *ejecting : m.plugged(s.work)->eject(), 20000));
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

    std::optional<MountedVolume> card, work;
    CardsToOneDrive s;
    QString folder;  // the card's folder on the drive
};

// The drive's eject refused (a file on it held open for writing), its let-go
// still under way, and the card's copy asked for then.
class CopyToADriveBeingEjected : public CardAndItsDrive {
protected:
    void SetUp() override {
        CardAndItsDrive::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        AppModel& m = model();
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
};

// The drive begins to be let go (its unmount under way) in the turn the
// card's copy is accepted, before the copy's first step: the copy waits for
// that let-go too, and runs once the drive stayed.
TEST_F(CardAndItsDrive, ACopyAcceptedAsItsDriveBeginsToBeLetGoWaitsForIt) {
    AppModel& m = model();
    const QString id = s.cards[0];
    ASSERT_NO_FATAL_FAILURE(copyAsAVolumeBeginsToBeLetGo(m, id, s.work, work->mountPoint()));
    ASSERT_NO_FATAL_FAILURE(expectWaitingForTheEject(m, id, folder));
    ASSERT_NO_FATAL_FAILURE(expectRunsOnceTakenBack(s.work, work->mountPoint()));
}

// The drive's eject asked for while a backup of it is still stopping (the
// stop held open): a copy accepted then, before the drive's volume is let go,
// waits for the eject as one accepted during the let-go does; once the backup
// has stopped the drive goes, and the copy is withdrawn and told.
TEST_F(CardAndItsDrive, ACopyAcceptedWhileTheEjectStopsTheBackupsWaitsForIt) {
    AppModel& m = model();
    const QString id = s.cards[0];
    // A backup of the drive runs, and its stop ends only when the test ends it.
    auto& backups = BackupRunnerProbe::running(m.backupRunner());
    const Tasks::Promise backupEnds = backups[s.work].done;
    const AppModel::Task ejecting = m.plugged(s.work)->eject();
    m.card(id)->copy(false);
    ASSERT_TRUE(runUntil([&] { return !m.cards().has(id, &CardSession::copyPlanning); }));
    ASSERT_NO_FATAL_FAILURE(expectWaitingForTheEject(m, id, folder));
    EXPECT_FALSE(m.stopFlags().shouldStop(s.work)) << "the drive's volume was let go before its backups stopped";
    EXPECT_FALSE(ejecting.isFinished());

    backups.erase(s.work);
    backupEnds->finish();
    ASSERT_NO_FATAL_FAILURE(expectToldOnceTheDriveWent(ejecting));
}

// Two ejects of the drive, both refused (a file on it held open for writing),
// the second asked before the first's follow-up has looked. The first's
// follow-up, looking first, ends only its own let-go: the drive is still let
// go by the second, and a copy accepted then waits for it, and runs once the
// second's follow-up has taken the drive back.
TEST_F(CardAndItsDrive, ACopyWaitsForTheSecondOfTwoEjectsOfItsDrive) {
    AppModel& m = model();
    const QString id = s.cards[0];
    const QString busyFile = work->mountPoint() + "/open.MOV";
    {
        QFile busy(busyFile);
        ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
        ASSERT_TRUE(finished(m.plugged(s.work)->eject(), 20000));
        ASSERT_TRUE(finished(m.plugged(s.work)->eject(), 20000));
    }
    EXPECT_EQ(m.messages().sentence(), "Couldn't eject FAKE-WORK: Device or resource busy");
    m.messages().dismiss();
    const auto followedUp = std::make_shared<int>(0);
    m.gone().setFollowUp(3600, [followedUp] { ++*followedUp; });
    QTimer* first = firstFollowUpWaiting(m.gone());
    ASSERT_TRUE(first) << "no follow-up waits";
    first->start(0);
    ASSERT_TRUE(runUntil([&] { return *followedUp == 1; })) << "the first follow-up never looked";
    ASSERT_TRUE(drained());
    EXPECT_TRUE(m.stopFlags().shouldStop(s.work)) << "taken back while the second eject's let-go is under way";
    EXPECT_FALSE(m.gone().letGoOver(s.work).isFinished());
    EXPECT_THROW(ReadOnlyFile::Reader{busyFile}, ReadOnlyFile::ReadError) << "its files can be read again";

    m.card(id)->copy(false);
    ASSERT_TRUE(runUntil([&] { return !m.cards().has(id, &CardSession::copyPlanning); }));
    ASSERT_NO_FATAL_FAILURE(expectWaitingForTheEject(m, id, folder));
    ASSERT_NO_FATAL_FAILURE(expectRunsOnceTakenBack(s.work, work->mountPoint()));
}

// The drive stays: the copy runs once it is taken back, whole.
TEST_F(CopyToADriveBeingEjected, RunsOnceTheDriveStays) {
    ASSERT_NO_FATAL_FAILURE(expectWaitingForTheEject(model(), s.cards[0], folder));
    ASSERT_NO_FATAL_FAILURE(expectRunsOnceTakenBack(s.work, work->mountPoint()));
}

// The drive goes: the copy is withdrawn and the user told.
TEST_F(CopyToADriveBeingEjected, IsWithdrawnAndToldOnceTheDriveWent) {
    ASSERT_NO_FATAL_FAILURE(expectWaitingForTheEject(model(), s.cards[0], folder));
    ASSERT_NO_FATAL_FAILURE(expectToldOnceTheDriveWent());
}

// The drive is taken back, and the card or the drive is ejected (and refused,
// its follow-up held) while the copy is planned again after its wait, held
// there: the copy waits for that let-go too, and starts on neither volume
// while it lasts; it runs once the volume stayed, or is told once the drive went.
struct EjectDuringThePlan {
    const char* name;
    bool ejectTheCard;
    bool driveGoes;  // else the volume let go is taken back
};

class EjectWhileTheCopyIsPlannedAgain : public CopyToADriveBeingEjected,
                                        public testing::WithParamInterface<EjectDuringThePlan> {};

TEST_P(EjectWhileTheCopyIsPlannedAgain, IsSeenOutBeforeTheCopyStarts) {
    AppModel& m = model();
    const EjectDuringThePlan& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(expectWaitingForTheEject(m, s.cards[0], folder));
    // Shared with the planning thread, which may outlive a failed step here.
    const auto planned = std::make_shared<Latch>(), goOn = std::make_shared<Latch>();
    const std::unique_ptr<Latch, void (*)(Latch*)> opened(goOn.get(), [](Latch* l) { l->open(); });
    cardPlanned = [planned, goOn](const QString&) {
        if (planned->isOpen()) return;
        planned->open();
        goOn->wait(60000);
    };
    ASSERT_NO_FATAL_FAILURE(takeBack(m, s.work, work->mountPoint()));
    ASSERT_TRUE(runUntil([&] { return planned->isOpen(); }, 60000)) << "the copy was never planned again";

    const QString ejected = c.ejectTheCard ? s.cards[0] : s.work;
    const QString mountPoint = c.ejectTheCard ? card->mountPoint() : work->mountPoint();
    m.gone().setFollowUp(3600, {});
    {
        QFile busy(mountPoint + "/open.MOV");
        ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
        ASSERT_TRUE(finished(m.plugged(ejected)->eject(), 20000));
    }
    ASSERT_TRUE(m.messages().sentence().value_or(QString()).startsWith("Couldn't eject ")) << messageShown(m);
    ASSERT_TRUE(m.stopFlags().shouldStop(ejected));
    m.messages().dismiss();
    goOn->open();
    ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated), 60000)) << "the plan never ended";
    ASSERT_NO_FATAL_FAILURE(expectWaitingForTheEject(m, s.cards[0], folder));
    cardPlanned = {};

    if (c.driveGoes) {
        ASSERT_NO_FATAL_FAILURE(expectToldOnceTheDriveWent());
    } else {
        ASSERT_NO_FATAL_FAILURE(expectRunsOnceTakenBack(ejected, mountPoint));
    }
}

INSTANTIATE_TEST_SUITE_P(CardOrDrive, EjectWhileTheCopyIsPlannedAgain,
                         testing::Values(EjectDuringThePlan{"TheDriveStays", false, false},
                                         EjectDuringThePlan{"TheDriveGoes", false, true},
                                         EjectDuringThePlan{"TheCardStays", true, false}),
                         [](const testing::TestParamInfo<EjectDuringThePlan>& info) { return info.param.name; });

// Two cards' copies to one drive: the first waits for the let-go of its card
// (its unmount began as the copy was accepted; the follow-up held), the second
// for the first. A stop withdraws the first, and the second runs at once,
// whole, though the first card's let-go still lasts; the first card taken
// back, its copy stays withdrawn.
class TwoCopiesToOneDrive : public TwoCardsToOneDrive {
protected:
    void SetUp() override {
        beforeStart = holdEjectFollowUps;
        TwoCardsToOneDrive::SetUp();
    }
};

TEST_F(TwoCopiesToOneDrive, AStopOfTheFirstWhileItsCardIsLetGoHoldsUpNoCopy) {
    AppModel& m = model();
    const QString first = s.cards[0], second = s.cards[1];
    ASSERT_NO_FATAL_FAILURE(copyAsAVolumeBeginsToBeLetGo(m, first, first, a->mountPoint()));
    ASSERT_NO_FATAL_FAILURE(expectWaitingForTheEject(m, first, folderOf(0)));
    m.card(second)->copy(false);
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copyWaiting).contains(second); }))
        << "the second copy does not wait for the first";
    m.card(first)->stopCopy();
    EXPECT_FALSE(m.cards().has(first, &CardSession::copying)) << "the stop did not withdraw the copy";

    ASSERT_TRUE(runUntil([&] { return !m.cards().has(second, &CardSession::copying); }, 60000))
        << "the second copy waits for the one withdrawn";
    ASSERT_TRUE(finished(m.idle(), 60000));
    EXPECT_EQ(filesUnder(folderOf(1)), (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    EXPECT_EQ(headlineOf(m, second), QString("Safe to format"));
    EXPECT_TRUE(m.stopFlags().shouldStop(first)) << "the first card's let-go is over";

    ASSERT_NO_FATAL_FAILURE(takeBack(m, first, a->mountPoint()));
    ASSERT_TRUE(finished(m.idle(), 60000));
    EXPECT_TRUE(filesUnder(folderOf(0)).isEmpty()) << "the copy stopped ran once its card was taken back";
    EXPECT_FALSE(m.cards().has(first, &CardSession::copying));
    EXPECT_FALSE(m.copyOutcomes().result()) << resultShown(m);
    EXPECT_FALSE(m.messages().sentence()) << messageShown(m);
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
