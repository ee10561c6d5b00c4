#include "CardFaults.h"

#include "VeskarCore/Status/LastCheck.h"
#include "VeskarModel/Cards/LastChecks.h"
#include "Support/FakeNotifications.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/ShellHooks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

// Card reads that fail, or end with the card pulled out: a card still plugged
// in is never left where checking it again does nothing, and a card that went
// is no failure to tell.

// The card's read after its copy fails while the card stays plugged in (a
// folder on it could not be listed). The failure is told as the card not
// checked again, never as the copy's, and no check of the
// listing the catalog held before is kept; checking the card again reads it,
// then checks it.
TEST_F(CardFaults, ACardWhoseReadFailedIsReadWhenCheckedAgain) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    // The hook owns what it counts: reads after the test's end still find it.
    const auto failing = std::make_shared<std::atomic<int>>(1);
    cardWalked = [failing](const QString&) {
        if (failing->fetch_sub(1) > 0) throw DriveScanner::ScanError::cannotList("DCIM", "FAKE-CARD", EIO);
    };
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_LE(failing->load(), 0) << "the card was not read after its copy";
    ASSERT_TRUE(m().messages().sentence()) << "the failed read is told";
    // Told as the card not checked again: the copy itself worked.
    EXPECT_TRUE(m().messages().sentence()->startsWith(
        "FAKE-CARD: The copy worked, but Veskar couldn't check the card again, so don't format it yet. Couldn't read"))
        << m().messages().sentence()->toStdString();
    EXPECT_FALSE(m().copyOutcomes().result()) << "the copy, which worked whole, shows a result";
    EXPECT_FALSE(m().cards().values(&CardSession::check1).contains(s.card))
        << "a check of what the card held before its copy is kept";
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);

    m().messages().dismiss();
    m().openCard(s.card).recheck();
    ASSERT_TRUE(finished(m().idle(), 30000));
    ASSERT_TRUE(m().cards().values(&CardSession::check1).contains(s.card)) << "checking again did nothing";
    EXPECT_FALSE(askCard(m().card(s.card), &CardSession::awaitsListing));
    EXPECT_EQ(m().cards().values(&CardSession::check1).at(s.card).redCount(), 0);
    EXPECT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    EXPECT_FALSE(m().messages().sentence());
}

// The card is pulled out just as its copy ends, while it is read again: the
// read ends quietly, as a drive that went is no failure, and the card counts
// as gone, not as "Safe to format".
TEST_F(CardFaults, ACardPulledOutAsItIsReadAfterItsCopyIsNoFailure) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    // The first read after the copy has walked the card when it goes.
    enum Pull { notYet, pulled, refused };
    const auto pull = std::make_shared<std::atomic<Pull>>(notYet);
    cardWalked = [pull, mount = card.mountPoint()](const QString&) {
        Pull expected = notYet;
        if (pull->compare_exchange_strong(expected, refused)) *pull = pullOut(mount) ? pulled : refused;
    };
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_EQ(pull->load(), pulled) << "the card was not pulled out as it was read after its copy";
    const auto mounted = [&] {
        const DriveSession* drive = m().plugged(s.card);
        return drive && drive->mount();
    };
    ASSERT_TRUE(runUntil([&] { return !mounted(); }, 30000)) << "the card still counts as plugged in";
    ASSERT_TRUE(finished(m().idle(), 30000));
    EXPECT_FALSE(m().messages().sentence()) << m().messages().sentence().value_or("").toStdString();
    EXPECT_FALSE(busyLine(m(), s.card).has_value());
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    const std::optional<LastCheck> last = m().lastChecks().of(s.card);
    EXPECT_TRUE(!last || last->verdict != CardVerdict::safe) << "called safe without its listing after the copy";
    EXPECT_EQ(onlyWholeClips(work.mountPoint() + u'/' + s.dest), (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    ASSERT_TRUE(card.volume->remount());
}

// The card's read after its copy is quiet: its busy line stays the copy's
// "Adding the copied files to ..." until the copy's work is over, with no
// line of the read's check in between.
TEST_F(CardFaults, TheReadAfterACopyKeepsTheCopysBusyLine) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    std::atomic<bool> read = false;
    cardWalked = [&](const QString&) { read = true; };
    const std::vector<std::optional<QString>> lines = busyLinesOfCopy(s.card);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(read) << "the card was not read after its copy";
    const QString adding = QStringLiteral("Adding the copied files to FAKE-WORK\u2026");
    const auto from = std::find(lines.begin(), lines.end(), std::optional(adding));
    ASSERT_NE(from, lines.end()) << "the copy's line never showed";
    const std::vector<std::optional<QString>> after(from, lines.end());
    EXPECT_EQ(after, (std::vector<std::optional<QString>>{adding, std::nullopt}));
    EXPECT_FALSE(m().messages().sentence());
    EXPECT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
}

// A card told safe to format on the desktop whose read then fails (Check
// again, and a folder on it cannot be listed): nothing on it is known any
// more, and the notification that said it could be formatted goes with its
// verdict.
TEST_F(CardFaults, ASafeCardWhoseReadFailsTakesBackItsSafeNotification) {
    FakeNotifications server(true);
    ASSERT_TRUE(server.start());
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    ShellHooks::install(m(), {"/usr/bin/veskar", {}});
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    // Told as a card checked fresh is told.
    m().openCard(s.card).announce();
    const auto safeShown = [&]() -> std::optional<uint> {
        for (const FakeNotifications::Shown& n : server.shown())
            if (n.body.contains("Safe to format")) return n.id;
        return std::nullopt;
    };
    ASSERT_TRUE(runUntil([&] { return safeShown().has_value(); }, 30000)) << "the card was never told safe";
    ASSERT_TRUE(server.closed().empty());

    const auto failing = std::make_shared<std::atomic<int>>(1);
    cardWalked = [failing](const QString&) {
        if (failing->fetch_sub(1) > 0) throw DriveScanner::ScanError::cannotList("DCIM", "FAKE-CARD", EIO);
    };
    m().plugged(s.card)->checkAgain();
    ASSERT_TRUE(finished(m().idle(), 30000));
    ASSERT_LE(failing->load(), 0) << "the card was not read again";
    ASSERT_TRUE(m().messages().sentence()) << "the failed read is told";
    EXPECT_FALSE(askCard(m().card(s.card), &CardSession::verdict));
    EXPECT_TRUE(runUntil([&] { return server.closed() == std::vector<uint>{*safeShown()}; }, 30000))
        << "the notification saying the card is safe to format is still out";
    release();
    server.stop();
}
