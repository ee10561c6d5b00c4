/*
 * Checks how a written text is held against its source: numbers the source lacks, the share of
 * content words it backs, and the note shown to the user that draws on both. The first two are
 * tested alone before the note, so when several tests fail, the earlier ones point closer to the
 * cause.
 */
#include "WendleCore/Writing/HouseStyleChecks.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// Numbers are matched by value, not spelling: "three" backs 3, "day 7" backs 07 and 7.30 backs
// 7:30. Those missing are listed as the text writes them, in order of first appearance and once
// each, so a second 10 adds nothing.
TEST(HouseStyleChecks, NumbersNotInTheSourceAreUnsupported) {
    const std::vector<std::tuple<QString, QString, QStringList>> cases{
        {QStringLiteral("Call 6:30 am, 2 days"), QStringLiteral("call at six thirty for two days"), {}},
        {QStringLiteral("at 9am"), QStringLiteral("8am call"), {QStringLiteral("9")}},
        {QStringLiteral("9:30 and 10, then 10 again"), QStringLiteral("8am shoot"),
         {QStringLiteral("9:30"), QStringLiteral("10")}},
        {QStringLiteral("Call 7:30 am"), QStringLiteral("in at 7.30"), {}},
        {QStringLiteral("3 cut-downs"), QStringLiteral("three cut-downs"), {}},
        {QStringLiteral("Day 07"), QStringLiteral("day 7"), {}},
        {QStringLiteral("45 minutes"), QStringLiteral("forty-five"), {}},
        {QStringLiteral("2 days, 3 looks"), QStringLiteral("no numbers here"), {QStringLiteral("2"), QStringLiteral("3")}},
        {QStringLiteral("No numbers"), QStringLiteral("8"), {}},
        // A run too long for 64 bits is its own digits, never "0".
        {QStringLiteral("Budget 99999999999999999999"), QStringLiteral("0 extras"), {QStringLiteral("99999999999999999999")}},
        {QStringLiteral("Ref 0099999999999999999999"), QStringLiteral("ref 99999999999999999999"), {}},
        {QStringLiteral("Take 0"), QStringLiteral("take 000"), {}},
        // A time at the end of a line is the time alone, not the line break after it.
        {QStringLiteral("Call 9:30\nWrap 9:30 sharp"), QStringLiteral("8am"), {QStringLiteral("9:30")}},
        {QStringLiteral("In at 7.15\r\n"), QStringLiteral("8am"), {QStringLiteral("7.15")}},
    };
    for (const auto& [text, source, missing] : cases)
        EXPECT_EQ(HouseStyle::unsupported(text, source), missing) << text.toStdString();
    // Each token is looked up among those listed, not compared with every one
    // of them (seconds for a text of this many numbers, shown under a box; how
// it grows now is the house-style benchmark's).
    QStringList many;
    for (int i = 1; i <= 50'000; ++i) many << QString::number(i);
    // The source backs none of these numbers, and the 7 at the end repeats one already listed, so
    // the result must be the 50,000 in their order with no extra entry.
    const QStringList missing = HouseStyle::unsupported(many.join(QStringLiteral(", ")) + QStringLiteral(", 7"), QStringLiteral("zero"));
    EXPECT_EQ(missing, many);
    // The set holds the matching form rather than the written one: leading zeros go and words
    // become digits.
    EXPECT_EQ(HouseStyle::numbers(QStringLiteral("007, twelve, 99999999999999999999")),
              (std::set<QString>{QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("99999999999999999999")}));
}

// The result is words backed divided by content words. A text with no content words counts as
// fully backed, 1.0, so it is not held against it.
TEST(HouseStyleChecks, SupportCountsContentWordsByTheirFirstFiveLetters) {
    // "Launching" and "launch" both shorten to "launc" and match. One word of three backed gives
    // 1/3. Letter case is ignored even on accented letters, but accents are not: "Café" finds no
    // match in "cafe".
    const std::vector<std::tuple<QString, QString, double>> cases{
        {QStringLiteral("the and for it is"), QStringLiteral("anything"), 1.0},
        {QStringLiteral("Launching"), QStringLiteral("a launch"), 1.0},
        {QStringLiteral("Bakers ovens"), QStringLiteral("bakers at dawn"), 0.5},
        {QStringLiteral("Bakers ovens customers"), QStringLiteral("bakers at dawn"), 1.0 / 3.0},
        {QStringLiteral("Café crème"), QStringLiteral("cafe"), 0.0},
        {QStringLiteral("Caf\u00E9 cr\u00E8me"), QStringLiteral("CAF\u00C9 CR\u00C8ME"), 1.0},
    };
    for (const auto& [text, source, share] : cases)
        EXPECT_DOUBLE_EQ(HouseStyle::support(text, source), share) << text.toStdString();
}

// Missing numbers are named in the note, with the verb fitted to one or several. With no number
// missing, weak word support gives the general note: one word of three backed draws it, one of two
// does not. No note is an empty optional, not an empty string.
TEST(HouseStyleChecks, CheckNoteNamesWhatTheBriefDoesNotSay) {
    const std::vector<std::tuple<QString, QString, std::optional<QString>>> cases{
        {QStringLiteral("Call at 9am"), QStringLiteral("8am shoot"), QStringLiteral("Check: 9 isn't in the brief")},
        {QStringLiteral("Shoot 9:30 and 10"), QStringLiteral("shoot at 8"),
         QStringLiteral("Check: 9:30, 10 aren't in the brief")},
        {QStringLiteral("Bakers ovens customers"), QStringLiteral("bakers at dawn"),
         QStringLiteral("Check: this isn't clearly in the brief")},
        {QStringLiteral("Bakers ovens"), QStringLiteral("bakers at dawn"), std::nullopt},
        {QStringLiteral("Bakers at 4"), QStringLiteral("four bakers"), std::nullopt},
    };
    for (const auto& [text, source, note] : cases)
        EXPECT_EQ(HouseStyle::checkNote(text, source), note) << text.toStdString();
}

}  // namespace
