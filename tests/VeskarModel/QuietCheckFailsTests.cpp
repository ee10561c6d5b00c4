#include "CardFaults.h"

#include "Support/LogCatcher.h"
#include "VeskarModel/Messages.h"

#include <atomic>
#include <memory>

// A card's quiet check that fails. A check of the card made against drives
// that have changed since (its working drive unplugged) no longer holds: it
// goes, and the failure is told. With nothing changed, the check stands and
// the failure is only logged.

namespace {

class QuietCheckFails : public CardFaults {
protected:
    // The card copied to its working drive (`work`) and safe to format, the
    // model idle with no message out; from then on its quiet checks fail as
    // the catalog would, and the log is caught. Call it under ASSERT_NO_FATAL_FAILURE.
    void copiedThenFailing(Setup& s) {
        ASSERT_TRUE(card.volume->ok() && work.volume->ok()) << "no test volumes";
        beforeStart = [failing = failing, failed = failed](AppModel::Setup& setup) {
            setup.quietCheckStarts = [failing, failed](const QString&) {
                if (!*failing) return;
                ++*failed;
                throw Catalog::CatalogError("database disk image is malformed");
            };
        };
        s = ready(card, work);
        m().card(s.card)->copy(false);
        ASSERT_TRUE(copyEnds());
        ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
        ASSERT_TRUE(finished(m().idle(), 30000));
        m().messages().dismiss();
        *failing = true;
        log = std::make_unique<LogCatcher>();
    }

    // The working drive unplugged, and the model idle again.
    void unplugWork(const Setup& s) {
        const QString point = work.mountPoint();
        ASSERT_TRUE(work.volume->unmount());
        emit events().unmounted(point);
        ASSERT_TRUE(runUntil([&] { return !mountedAt(m(), s.work); }, 30000));
        ASSERT_TRUE(finished(m().idle(), 30000));
    }

    int logged(const char* how, const QString& card) const {
        return log->count("veskar.model", QtWarningMsg,
                          QString(how) + " (" + ModelFailure::text(FailureKind::catalog) + ") while checking the card " +
                              card + " again quietly");
    }

    std::shared_ptr<std::atomic<bool>> failing = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> failed = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<LogCatcher> log;
    MountedVolume card{space.volumeRoot(), "FAKE-CARD"};
    MountedVolume work{space.volumeRoot(), "FAKE-WORK", {}, roomy};
};

// The working drive is unplugged and the quiet check that would find the card
// only remembered on it fails: the card no longer says "Safe to format" of a
// drive that is gone, and the failure is told once. Checking the card again,
// once the catalog answers, judges it again.
TEST_F(QuietCheckFails, AfterTheWorkingDriveWentTheSafeVerdictGoes) {
    Setup s;
    ASSERT_NO_FATAL_FAILURE(copiedThenFailing(s));

    ASSERT_NO_FATAL_FAILURE(unplugWork(s));
    ASSERT_GT(failed->load(), 0) << "no quiet check ran once the drive went";

    EXPECT_FALSE(askCard(m().card(s.card), &CardSession::verdict).has_value()) << "judged against a drive now gone";
    EXPECT_FALSE(m().cards().values(&CardSession::check1).contains(s.card));
    EXPECT_TRUE(askCard(m().card(s.card), &CardSession::checkFailed));
    const std::optional<ModelMessage> shown = m().messages().shown();
    ASSERT_TRUE(shown.has_value()) << "the card lost its verdict unsaid";
    EXPECT_EQ(shown->kind(), FailureKind::catalog);
    EXPECT_TRUE(shown->sentence().startsWith("FAKE-CARD: ")) << shown->sentence().toStdString();
    // A later quiet check that fails too has no verdict left to take back.
    EXPECT_EQ(logged("told the user of a failure", s.card), 1);

    *failing = false;
    m().openCard(s.card).recheck();
    ASSERT_TRUE(finished(m().idle(), 30000));
    EXPECT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::remembered);
    EXPECT_EQ(m().cards().values(&CardSession::checkedAgainst).at(s.card), QStringList{s.work + "~"});
    ASSERT_TRUE(work.volume->remount());
}

// Nothing the card was checked against changed: a quiet check that fails
// leaves its check and its verdict as they were, and tells nothing.
TEST_F(QuietCheckFails, WithNothingChangedTheCheckStands) {
    Setup s;
    ASSERT_NO_FATAL_FAILURE(copiedThenFailing(s));
    const Check1Result before = m().cards().values(&CardSession::check1).at(s.card);

    ASSERT_TRUE(finished(m().openCard(s.card).checkQuietly(), 30000));
    ASSERT_TRUE(finished(m().idle(), 30000));
    ASSERT_EQ(failed->load(), 1);
    EXPECT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    EXPECT_EQ(m().cards().values(&CardSession::check1).at(s.card), before);
    EXPECT_FALSE(askCard(m().card(s.card), &CardSession::checkFailed));
    EXPECT_FALSE(m().messages().shown().has_value());
    EXPECT_EQ(logged("passed over a failure", s.card), 1);
}

// The check that went with the drive comes back with it: once the working
// drive is plugged in again (and the catalog answers), the card is judged
// against it again without being asked.
TEST_F(QuietCheckFails, TheDriveBackJudgesTheCardAgain) {
    Setup s;
    ASSERT_NO_FATAL_FAILURE(copiedThenFailing(s));

    ASSERT_NO_FATAL_FAILURE(unplugWork(s));
    ASSERT_FALSE(m().cards().values(&CardSession::check1).contains(s.card));

    *failing = false;
    ASSERT_TRUE(work.volume->remount());
    emit events().mounted(work.mountPoint());
    ASSERT_TRUE(runUntil([&] { return mountedAt(m(), s.work); }, 30000));
    ASSERT_TRUE(finished(m().idle(), 30000));
    EXPECT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
}

}  // namespace
