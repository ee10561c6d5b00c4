// A card read stopped by an eject before its listing is written: nothing is
// selected, popped up or told from it, and the card stays owed the read that
// lists it.
#include "CardFixture.h"
#include "Harness.h"
#include "Support/LogCatcher.h"

#include "VeskarModel/Drives/VolumeEvents.h"
#include "VeskarModel/Popover.h"

#include <QPromise>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStringList>
#include <atomic>
#include <memory>
#include <string>

namespace {

// Whether the drives were read again while the card's read was held, so that
// the card is among the mounts when it is ejected; else the eject names only
// its mount point, as it does during a card's first read after it is plugged in.
enum class MountsRead { meanwhile, notYet };

struct Case {
    const char* name;
    MountsRead mounts;
    // The stopped read is held until the eject's follow-up has taken the card
    // back, so that it has not read the drives again as it ended.
    bool heldPastFollowUp;
};

class KnownCardFixture : public ModelFixture {
protected:
    // The card holds a clip and is known from before: its id.
    QString knownCard(MountedVolume& card) {
        write(card.mountPoint() + "/DCIM/100TEST/CLIP1.MOV", bytes(50000, 1));
        return catalogueVolume(*std::make_unique<Catalog>(space.catalogPath()), card.mountPoint(), DriveRole::card).uuid;
    }
};

class StoppedCardRead : public KnownCardFixture, public ::testing::WithParamInterface<Case> {};

// A card known from before is plugged in again. Its read is held once it has
// walked the card, and the card is ejected (its volume about to be let go)
// there: the read ends stopped, its listing unwritten, and neither moves the
// popover to the card nor pops it up, and the eject is not refused as still
// reading. The volume stays, so the eject's follow-up takes it back (once the
// drives were read again, when it was not among the mounts yet) and reads it
// again; that read lists it and pops it up.
TEST_P(StoppedCardRead, ACardsReadStoppedOnceItIsWalkedPopsNothingUp) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    const QString id = knownCard(card);
    ASSERT_TRUE(card.volume->unmount());
    popUpGrace = 0.05;
    std::atomic<int> followedUp{0};
    beforeStart = [&](AppModel::Setup& setup) {
        setup.ejectFollowUpSeconds = 0.5;
        setup.ejectFollowedUp = [&] { ++followedUp; };
    };
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));

    const auto hold = holdFirstWalk();
    // What the reads did with the card: the popover's focus moved to it, or it
    // popped up, each with the read (by its number) under way then.
    QStringList seen;
    const auto note = [&](const char* what) { seen << QString("%1 in read %2").arg(what).arg(hold->times.load()); };
    QObject::connect(&m.popover(), &Popover::changed, [&](Popover::Part part) {
        if (part == Popover::Part::focus && m.popover().focus() == id) note("focused");
    });
    m.hooks().windows.needsAttention = [&](const QString& key) {
        if (key == id) note("popped up");
    };
    LogCatcher logs;
    ASSERT_TRUE(card.volume->remount());
    emit events().mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return hold->reached.tryAcquire(); }, 30000));
    if (GetParam().mounts == MountsRead::meanwhile) {
        // Another volume came or went, say.
        ASSERT_TRUE(finished(m.refreshOffThread()));
        ASSERT_TRUE(mountedAt(m, id)) << "the card is not among the mounts";
    } else {
        ASSERT_FALSE(mountedAt(m, id)) << "the card is among the mounts already";
    }

    const AppModel::Task letGo = m.volumeWillUnmount(card.mountPoint());
    EXPECT_TRUE(m.stopFlags().shouldStop(id)) << "the eject did not stop the card's read";
    if (GetParam().heldPastFollowUp) {
        ASSERT_TRUE(runUntil([&] { return followedUp.load() > 0; }, 30000));
    }
    hold->goOn.release();
    ASSERT_TRUE(finished(letGo, 20000));
    ASSERT_TRUE(runUntil([&] { return hold->times.load() >= 2; }, 30000)) << "the card is not read again";
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(hold->times.load(), 2) << "the card is read more than once again";

    EXPECT_EQ(logs.count("veskar.model", QtWarningMsg, "stopped as its volume leaves"), 1);
    EXPECT_EQ(seen.filter("in read 1"), QStringList()) << "the stopped read focused or popped up the card";
    // Popped up after the grace time, or once announced (the grace's pop-up
    // is passed over once the card was checked meanwhile).
    EXPECT_TRUE(seen.contains("popped up in read 2")) << seen.join(", ").toStdString();
    EXPECT_EQ(m.selection(), id);
    EXPECT_TRUE(m.cards().values(&CardSession::check1).contains(id)) << "the read that lists it checks it";
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or("").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ejects, StoppedCardRead,
                         ::testing::Values(Case{"DrivesReadMeanwhile", MountsRead::meanwhile, false},
                                           Case{"FirstRead", MountsRead::notYet, false},
                                           Case{"FirstReadHeldPastTheFollowUp", MountsRead::notYet, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class WaitingCardRead : public KnownCardFixture {};

// A card known from before is plugged in while another job holds the chain,
// and ejected while its read waits its turn there, before it is among the
// mounts. The eject lets the card go with the volume: its waiting job is
// skipped, and once the volume stays the follow-up takes it back and reads it
// once, which lists it.
TEST_F(WaitingCardRead, ACardEjectedWhileItsReadWaitsIsReadOnceTheVolumeStays) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    const QString id = knownCard(card);
    ASSERT_TRUE(card.volume->unmount());
    // The follow-up waits until the test lets it look.
    beforeStart = [](AppModel::Setup& setup) { setup.ejectFollowUpSeconds = 600; };
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    std::atomic<int> walks{0};
    cardWalked = [&](const QString& walked) {
        if (walked == id) ++walks;
    };

    QPromise<void> ahead;
    ahead.start();
    m.addToChain([&] { return ahead.future(); });
    ASSERT_TRUE(card.volume->remount());
    emit events().mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return busyLine(m, id) == QString("Waiting\u2026"); }, 30000));
    ASSERT_FALSE(mountedAt(m, id)) << "the card is among the mounts already";
    // Queued after the card's read: once it ran, the card's turn has come and gone.
    const AppModel::Task behind = m.addToChain([] { return Tasks::done(); });

    const AppModel::Task letGo = m.volumeWillUnmount(card.mountPoint());
    EXPECT_TRUE(m.stopFlags().shouldStop(id)) << "the eject did not stop the card's read waiting its turn";
    ahead.finish();
    ASSERT_TRUE(finished(behind, 30000));
    EXPECT_EQ(walks.load(), 0) << "the card was read as its volume was let go";

    std::atomic<int> followedUp{0};
    m.gone().setFollowUp(0.05, [&] { ++followedUp; });
    ASSERT_TRUE(finished(letGo, 30000));
    ASSERT_TRUE(runUntil([&] { return followedUp.load() > 0; }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));

    EXPECT_EQ(walks.load(), 1) << "the card is not read once again after the eject";
    EXPECT_TRUE(mountedAt(m, id)) << "the card is not among the mounts";
    EXPECT_FALSE(askCard(m.card(id), &CardSession::awaitsListing)) << "the card is not listed";
    EXPECT_TRUE(m.cards().values(&CardSession::check1).contains(id)) << "the read that lists it checks it";
}

class DirectCardRead : public KnownCardFixture {};

// A plugged-in card is read again (straight away, outside the drives' chain,
// as a card that awaits its listing is) and ejected while that read still
// looks at its volume. The eject stops the read from its start; the read, let
// go on only once the eject's follow-up has taken the card back, ends stopped
// without walking the card, quietly, and the follow-up's own read lists it:
// the card is walked once, never by two reads at the same time.
TEST_F(DirectCardRead, ACardEjectedWhileItsReadLooksAtItsVolumeIsReadOnceItStays) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    const QString id = knownCard(card);
    std::atomic<int> followedUp{0};
    beforeStart = [&](AppModel::Setup& setup) {
        setup.ejectFollowUpSeconds = 0.05;
        setup.ejectFollowedUp = [&] { ++followedUp; };
    };
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(mountedAt(m, id)) << "the card is not among the mounts";
    std::atomic<int> walks{0};
    cardWalked = [&](const QString& walked) {
        if (walked == id) ++walks;
    };

    // The read's first look at the card's volume is held until the test lets it go.
    auto look = std::make_shared<std::pair<QSemaphore, QSemaphore>>();  // reached, go on
    auto held = std::make_shared<std::atomic<bool>>(true);
    facts->answerVolumes([mount = card.mountPoint(), look, held](const QString& path) -> std::optional<ReadOnlyFile::VolumeInfo> {
        if (path == mount && held->exchange(false)) {
            look->first.release();
            look->second.tryAcquire(1, 60000);
        }
        return std::nullopt;
    });
    // A test that fails half-way lets the held look go on as it ends.
    const auto letLookGo = qScopeGuard([look] { look->second.release(); });
    LogCatcher logs;
    // As the model reads a card again.
    m.card(id)->readAskedFor();
    const AppModel::Task read = m.scanVolume(id, card.mountPoint(), DriveRole::card, false);
    ASSERT_TRUE(runUntil([&] { return look->first.tryAcquire(); }, 30000));

    const AppModel::Task letGo = m.volumeWillUnmount(card.mountPoint());
    EXPECT_TRUE(m.stopFlags().shouldStop(id)) << "the eject did not stop the card's read";
    ASSERT_TRUE(finished(letGo, 20000));
    ASSERT_TRUE(runUntil([&] { return followedUp.load() > 0; }, 30000));
    look->second.release();
    ASSERT_TRUE(finished(read, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    facts->answerVolumes({});

    EXPECT_EQ(walks.load(), 1) << "the card is not walked once, by the follow-up's read";
    EXPECT_EQ(logs.count("veskar.model", QtWarningMsg, "stopped as its volume leaves"), 1);
    EXPECT_FALSE(askCard(m.card(id), &CardSession::awaitsListing)) << "the card is not listed";
    EXPECT_TRUE(m.cards().values(&CardSession::check1).contains(id)) << "the read that lists it checks it";
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or("").toStdString();
}

}  // namespace
