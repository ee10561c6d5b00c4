#include "CardWithLookAlikes.h"
#include "VeskarModel/Drives/DrivesGone.h"
#include "VeskarModel/Messages.h"

#include <QFile>

// A card settling (its look-alike files on the working drive read and
// compared) when the card itself is ejected: the settle stops, and nothing of
// it, nor a settle of the card started again after it, reads the card while
// the eject is under way (its reads are refused then, and each file would pass
// for one the card cannot read). Once the card stayed it settles again, whole.

namespace {

constexpr int clipsOnTheCard = 6;

class CardEjectedWhileSettling : public CardWithLookAlikes {
protected:
    CardEjectedWhileSettling() : CardWithLookAlikes(clipsOnTheCard) {}

    void TearDown() override {
        card.reset();
        work.reset();
        CardWithLookAlikes::TearDown();
    }

    // How many files the card's settle has done; -1 when it does not settle.
    qsizetype doneOfSettle(AppModel& m) const {
        const auto reading = m.cards().values(&CardSession::reading).find(cardId);
        return reading == m.cards().values(&CardSession::reading).end() ? -1 : reading->second.done;
    }

    // How many of the card's files its check still compares; -1 without a check.
    qsizetype checking(AppModel& m) const {
        const auto check = m.cards().values(&CardSession::check1).find(cardId);
        return check == m.cards().values(&CardSession::check1).end() ? -1 : qsizetype(check->second.checkingCount());
    }

    void expectNoneUnreadable(AppModel& m) const {
        const auto unreadable = m.cards().value(cardId, &CardSession::unreadable);
        EXPECT_TRUE(!unreadable || unreadable->isEmpty()) << QStringList(unreadable->values()).join(", ").toStdString();
    }

    // Starts the model with the card settling, held before its first file,
    // and has the card's eject refused (a file on it held open for writing);
    // the eject's follow-up is held until the test takes the card back.
    void settlingWhenTheEjectIsRefused() {
        beforeStart = [](AppModel::Setup& setup) { setup.ejectFollowUpSeconds = 3600; };
        AppModel& m = start();
        model = &m;
        ASSERT_TRUE(finished(m.idle(), 30000));
        ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
        ASSERT_TRUE(finished(m.idle(), 30000));
        stopWatchingDrive(m, workId);
        // The settle's wait before its first file (asked as each file starts)
        // holds it there; a settle started after it goes at once.
        settlePace = 3600;
        for (const QString& drive : {cardId, workId})
            for (const FileRecord& f : m.catalog().files(drive)) m.catalog().clearHash(drive, f.path);
        m.openCard(cardId).recheck();
        ASSERT_TRUE(runUntil([&] { return doneOfSettle(m) == 0; }, 30000)) << "the card never settled";
        settlePace = 0;

        // The card's eject is refused (a file on it held open for writing).
        {
            QFile busy(card->mountPoint() + "/open.MOV");
            ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
            ASSERT_TRUE(finished(m.plugged(cardId)->eject(), 20000));
        }
        ASSERT_EQ(m.messages().sentence(), "Couldn't eject FAKE-CARD: Device or resource busy");
        ASSERT_TRUE(m.stopFlags().shouldStop(cardId));
        m.messages().dismiss();
    }

    // Takes the card back: its refused eject is over, and it stays.
    void takeTheCardBack(AppModel& m) {
        m.gone().setFollowUp(0.1, {});
        ASSERT_TRUE(finished(m.volumeWillUnmount(card->mountPoint())));
        ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(cardId); })) << "taken back";
    }

    // Settles whole once the card stayed.
    void expectSettledWhole(AppModel& m) {
        ASSERT_TRUE(runUntil([&] { return checking(m) == 0; }, 30000)) << "never settled again";
        ASSERT_TRUE(finished(m.idle(), 60000));
        expectNoneUnreadable(m);
        EXPECT_EQ(checking(m), 0);
    }

    // Nothing of the card is read while its eject is under way.
    void expectNotSettling(AppModel& m) {
        ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated)) && drained());
        EXPECT_EQ(doneOfSettle(m), -1);
        EXPECT_FALSE(m.cards().has(cardId, &CardSession::verifyJob)) << "the card settles while it is being ejected";
        expectNoneUnreadable(m);
    }

    AppModel* model = nullptr;
};

TEST_F(CardEjectedWhileSettling, StopsAndSettlesAgainOnceTheCardStays) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    ASSERT_NO_FATAL_FAILURE(settlingWhenTheEjectIsRefused());
    AppModel& m = *model;
    ASSERT_NO_FATAL_FAILURE(expectNotSettling(m));

    // Taken back: it settles again, whole.
    ASSERT_NO_FATAL_FAILURE(takeTheCardBack(m));
    expectSettledWhole(m);
}

// A settle asked for while the card's refused eject is still held open (its
// own let-go, with the working drive staying) waits for it, then settles.
TEST_F(CardEjectedWhileSettling, ASettleAskedForDuringTheEjectWaitsForIt) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    ASSERT_NO_FATAL_FAILURE(settlingWhenTheEjectIsRefused());
    AppModel& m = *model;
    ASSERT_NO_FATAL_FAILURE(expectNotSettling(m));
    m.openCard(cardId).recheck();
    ASSERT_NO_FATAL_FAILURE(expectNotSettling(m));

    ASSERT_NO_FATAL_FAILURE(takeTheCardBack(m));
    expectSettledWhole(m);
}

}  // namespace
