#pragma once
#include "HoldBeforeItem.h"
#include "TwoCardsToOneDrive.h"

#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarModel/CardSummary.h"

#include <optional>

// Two cards copied to one drive: the first card's copy held through a seam
// before its second clip, the second card's copy waiting for its turn behind it.
class SecondCopyWaits : public TwoCardsToOneDrive {
protected:
    void SetUp() override {
        TwoCardsToOneDrive::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        AppModel& m = model();
        beforeCopies(m);
        if (HasFatalFailure()) return;
        installed.emplace(hold);
        m.card(s.cards[0])->copy(false);
        ASSERT_TRUE(runUntil([&] { return hold.held.load(); }, 60000)) << "the first copy never reached its second clip";
        firstTurn = pluggedSays(m, s.work, &DriveSession::copyTurn);
        ASSERT_TRUE(firstTurn.has_value());
        m.card(s.cards[1])->copy(false);
        ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copyWaiting).contains(s.cards[1]); }));
    }
    void TearDown() override {
        hold.letGo();
        installed.reset();
        TwoCardsToOneDrive::TearDown();
    }

    // What a fixture changes once both copies are planned, before either is asked for.
    virtual void beforeCopies(AppModel&) {}

    // Lets the first copy go on; once every copy has ended and the model is
    // quiet, the first card is safe to format and the second card's folder
    // holds nothing.
    void expectFirstCopiedAlone() {
        AppModel& m = model();
        hold.letGo();
        ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 60000));
        ASSERT_TRUE(finished(m.idle(), 60000));
        EXPECT_TRUE(filesUnder(work->mountPoint() + u'/' + s.dest + "/Card 1").isEmpty()) << "the second copy never ran";
        EXPECT_EQ(Summary::cardHeadline(askCard(m.card(s.cards[0]), &CardSession::verdict).value(),
                                        m.cards().values(&CardSession::check1).at(s.cards[0])),
                  QString("Safe to format"));
    }

    HoldBeforeItem hold{1};
    std::optional<VerifiedCopy::Seam::Install> installed;
    std::optional<AppModel::Task> firstTurn;  // the first copy's turn on the drive: the second's comes once it ends
};

