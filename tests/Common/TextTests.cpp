/*
 * Checks the Text helpers on strings where going by UTF-16 units or character codes would give
 * another answer: combining accents, a flag, Unicode spaces and numbered names.
 */
#include "Common/Text.h"

#include <gtest/gtest.h>

TEST(Text, CanonicallyEquivalentTextsAreTheSameAndCaseIsOnlyIgnoredWhereAsked) {
    const QString composed = QString::fromUtf8("Caf\u00e9");
    const QString decomposed = QString::fromUtf8("Cafe\u0301");
    EXPECT_TRUE(Text::same(composed, decomposed));
    // The accents are equivalent here, so the lower-case c alone makes the two differ.
    EXPECT_FALSE(Text::same(composed, "cafe\u0301"));
    EXPECT_TRUE(Text::sameIgnoringCase(composed, QString::fromUtf8("CAFE\u0301")));
    EXPECT_FALSE(Text::sameIgnoringCase("Acme", QString::fromUtf8("Acm\u00e9")));  // accents count
}

TEST(Text, CountsAndCutsUserPerceivedCharacters) {
    const QString flag = QString::fromUtf8("\U0001F1E9\U0001F1EA");  // one flag: two code points, four UTF-16 units
    // Eight UTF-16 units and six code points, but four characters: accented e, flag, a, b.
    const QString s = QString::fromUtf8("e\u0301") + flag + "ab";
    EXPECT_EQ(Text::characterCount(s), 4);
    EXPECT_EQ(Text::firstCharacters(s, 2), QString::fromUtf8("e\u0301") + flag);
    EXPECT_EQ(Text::lastCharacters(s, 3), flag + "ab");
    EXPECT_EQ(Text::droppingFirst(s, 1), flag + "ab");
    EXPECT_EQ(Text::droppingLast(s, 3), QString::fromUtf8("e\u0301"));
    // A count past the four characters is no error: dropping leaves nothing, taking gives the
    // whole text.
    EXPECT_EQ(Text::droppingLast(s, 9), "");
    EXPECT_EQ(Text::firstCharacters(s, 9), s);
    EXPECT_EQ(Text::characterCount(""), 0);
    EXPECT_EQ(Text::characters(s), (QStringList{QString::fromUtf8("e\u0301"), flag, "a", "b"}));
    EXPECT_TRUE(Text::characters("").isEmpty());
}

TEST(Text, TrimsSpacesAndTabsButNotLineBreaks) {
    EXPECT_EQ(Text::trimmed(QString::fromUtf8("\t\u00a0 Sound \u2003")), "Sound");
    // QString::trimmed would strip these line breaks too, so it cannot replace Text::trimmed.
    EXPECT_EQ(Text::trimmed("\nSound\n"), "\nSound\n");
}

TEST(Text, PlainOrderUsesCharacterCodesAndBrowserOrderReadsNumbers) {
    QStringList plain{"b", "B", "a", "A"};
    Text::sortPlain(plain);
    EXPECT_EQ(plain, (QStringList{"A", "B", "a", "b"}));
    // By character codes "project 9" would come last, for its small p; here 9 sorts before 10
    // whatever the case.
    QStringList browser{"Project 10", "project 9", "Project 1"};
    Text::sortForBrowser(browser);
    EXPECT_EQ(browser, (QStringList{"Project 1", "project 9", "Project 10"}));
}
