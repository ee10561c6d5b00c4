#include "CardFaults.h"

// Don't-count rules on real volumes: a card is safe to format only while every
// file that counts under the rules of now has a verified copy.

namespace {

// A card of three clips and notes of a kind the user chose not to count, big
// enough to count once the rule goes (a small unknown file never counts).
class CardDontCount : public CardFaults {
protected:
    static constexpr int notesSize = 300000;

    Setup readyWithNotesNotCounted(MountedVolume& card, MountedVolume& work) {
        write(card.mountPoint() + "/DCIM/100TEST/NOTES.XYZ", bytes(notesSize, 7));
        {
            Catalog catalog(space.catalogPath());
            catalog.addIgnoreRule("XYZ");
        }
        const Setup s = ready(card, work);
        EXPECT_EQ(m().dontCountRules().ignoredExtensions(), QStringList{"XYZ"});
        return s;
    }

    // The rule gone and the card read again: the notes count and have no copy.
    void expectNotesCountAgain(const Setup& s) {
        ASSERT_TRUE(copyEnds());
        EXPECT_TRUE(m().dontCountRules().ignoredExtensions().isEmpty());
        expectNotSafe(s.card, 1, "NOTES.XYZ counts again and has no copy");
        EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    }
};

}  // namespace

// The card was safe without the notes; taking the rule back makes it unsafe.
TEST_F(CardDontCount, ARuleTakenBackAfterTheCopyMakesTheCardUnsafe) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = readyWithNotesNotCounted(card, work);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe) << "NOTES.XYZ does not count";
    m().dontCountRules().countAgain("xyz");
    expectNotesCountAgain(s);
}

// Taken back while the copy runs (planned without the notes): once the copy
// and its follow-up are over the card is still not safe.
TEST_F(CardDontCount, ARuleTakenBackWhileTheCopyRunsLeavesTheCardUnsafe) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = readyWithNotesNotCounted(card, work);
    ASSERT_TRUE(copyUntilSecondClip(s.card));
    m().dontCountRules().countAgain("xyz");
    expectNotesCountAgain(s);
}
