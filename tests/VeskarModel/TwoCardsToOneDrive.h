#pragma once
#include "CardFixture.h"

#include <optional>

// Two cards and their working drive, each card planned into its own folder
// on the drive; the copies still running end before the volumes go.
class TwoCardsToOneDrive : public Cards {
protected:
    void SetUp() override {
        Cards::SetUp();
        a.emplace(space.volumeRoot(), "FAKE-CARD-A");
        b.emplace(space.volumeRoot(), "FAKE-CARD-B");
        work.emplace(space.volumeRoot(), "FAKE-WORK", QString(), roomy);
        REQUIRE_VOLUME(*a);
        REQUIRE_VOLUME(*b);
        REQUIRE_VOLUME(*work);
        s = catalogueCardsToOneDrive({&*a, &*b}, *work);
        ASSERT_NO_FATAL_FAILURE(planEachToItsFolder(start(), s));
    }
    void TearDown() override {
        if (started()) {
            EXPECT_TRUE(runUntil([&] { return !model().copyRunning(); }, 60000));
        }
        a.reset();
        b.reset();
        work.reset();
        Cards::TearDown();
    }

    // The folder of the card (by its place in s.cards) on the drive.
    QString folderOf(qsizetype card) const {
        return work->mountPoint() + u'/' + s.dest + QStringLiteral("/Card %1").arg(card);
    }

    std::optional<MountedVolume> a, b, work;
    CardsToOneDrive s;
};
