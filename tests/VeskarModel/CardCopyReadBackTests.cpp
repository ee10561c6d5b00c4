#include "CardFaults.h"
#include "KeptInMemory.h"

// What a card's copy tells of how its copies were read back, on real volumes.

// A working drive whose memory may have answered the copy's read-back: the
// copy goes through and the card is safe as before, and its result is shown
// all the same, naming the copies maybe checked from memory and leaving
// nothing out.
TEST_F(CardFaults, ACopyMaybeCheckedFromMemoryShowsItsResult) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    KeptInMemory faults;
    const VerifiedCopy::Seam::Install installed(faults);
    m().card(s.card)->copy(false);
    ASSERT_NO_FATAL_FAILURE(expectCopiedOnceAndSafe(s, work));

    const std::optional<CopyOutcomes::CopyResult>& result = m().copyOutcomes().result();
    ASSERT_TRUE(result) << "a whole copy maybe checked from memory is told";
    EXPECT_EQ(result->card, s.card);
    EXPECT_TRUE(result->report.complete());
    EXPECT_FALSE(result->leftOut());
    EXPECT_TRUE(result->lines().contains(
        "Maybe checked from memory rather than read back from FAKE-WORK (3): CLIP1.MOV, CLIP2.MOV, CLIP3.MOV."))
        << result->lines().join("\n").toStdString();
}
