#include "Common/Text.h"
#include "WendleCore/Writing/HouseStyleText.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

TEST(HouseStyleText, TheStandingRulesAreEightLines) {
    const QString& rules = HouseStyle::rules();
    EXPECT_EQ(Text::characterCount(rules), 814);
    EXPECT_EQ(rules.split(QLatin1Char('\n')).size(), 8);
    EXPECT_TRUE(rules.endsWith(QStringLiteral("Just give the text.")));
    EXPECT_EQ(HouseStyle::tells().front(), QStringLiteral("elevate"));
    EXPECT_EQ(HouseStyle::tells().back(), QStringLiteral("nestled"));
}

TEST(HouseStyleText, CleanTakesTheAnswerDownToItsText) {
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("Sure! The shoot is on Monday"), QStringLiteral("The shoot is on Monday")},
        {QStringLiteral("Here's the goal: We open at dawn"), QStringLiteral("We open at dawn")},
        {QStringLiteral("Here\u2019s the goal: We open at dawn"), QStringLiteral("We open at dawn")},
        {QStringLiteral("  Here are the deliverables:\nHero film"), QStringLiteral("Hero film")},
        {QStringLiteral("Sure. Certainly."), QStringLiteral("Certainly.")},
        {QStringLiteral("of course, we shoot at dawn"), QStringLiteral("we shoot at dawn")},
        // Only a whole opener word goes: "Surely" is no "Sure".
        {QStringLiteral("Surely the light holds"), QStringLiteral("Surely the light holds")},
        {QStringLiteral("\"We open at dawn\""), QStringLiteral("We open at dawn")},
        {QStringLiteral("\u201CWe open at dawn\u201D"), QStringLiteral("We open at dawn")},
        {QStringLiteral("\u201CWe open at dawn\""), QStringLiteral("\u201CWe open at dawn\"")},
        {QStringLiteral("\"\""), QStringLiteral("\"\"")},
        // Only quotation marks around the whole answer go: an answer that opens
        // and ends on two quoted words keeps both pairs.
        {QStringLiteral("\"Fresh\" is the word, and so is \"early\""),
         QStringLiteral("\"Fresh\" is the word, and so is \"early\"")},
        {QStringLiteral("\u201CFirst light\u201D at 6, then \u201Copen doors\u201D"),
         QStringLiteral("\u201CFirst light\u201D at 6, then \u201Copen doors\u201D")},
        {QStringLiteral("\u201CWe call it \u201Cfirst light\u201D\u201D"),
         QStringLiteral("We call it \u201Cfirst light\u201D")},
        {QStringLiteral("Warm \u2014 quiet \u2014 real!"), QStringLiteral("Warm, quiet, real.")},
        {QStringLiteral("Warm\u2014quiet"), QStringLiteral("Warm, quiet")},
        {QStringLiteral("We utilize light"), QStringLiteral("We use light")},
        {QStringLiteral("Utilize the showcase in order to win"), QStringLiteral("use the show to win")},
        {QStringLiteral("Moreover, we shoot"), QStringLiteral("we shoot")},
        {QStringLiteral("Additionally, we shoot"), QStringLiteral("Also, we shoot")},
        {QStringLiteral("A leveraged look"), QStringLiteral("A leveraged look")},
        // A web or e-mail address is written as given, whatever words it holds.
        {QStringLiteral("Stunning work: see stunning.studio, https://leverage.co/showcase or mail jo@utilise.com.au"),
         QStringLiteral("strong work: see stunning.studio, https://leverage.co/showcase or mail jo@utilise.com.au")},
        {QStringLiteral("We utilize light."), QStringLiteral("We use light.")},
        {QStringLiteral("Wait..."), QStringLiteral("Wait.")},
        {QStringLiteral("**Goal**"), QStringLiteral("Goal")},
        {QStringLiteral("## Title"), QStringLiteral("Title")},
        {QStringLiteral("Shot #2 of 3"), QStringLiteral("Shot #2 of 3")},
        {QStringLiteral("- one"), QStringLiteral("one")},
        {QStringLiteral("Kit:\n- one\n\u2022 two\n* three"), QStringLiteral("Kit:\none\ntwo\nthree")},
        // A mark takes the blank lines before it and the whitespace after it;
        // a hyphen inside a line, or one with no blank after it, stays.
        {QStringLiteral("Kit:\n\n  - one\n -\n\ntwo"), QStringLiteral("Kit:\none\ntwo")},
        {QStringLiteral("Kit:\r\n* one\r\n-two - three"), QStringLiteral("Kit:\r\none\r\n-two - three")},
        // A blank with a combining mark on it is one character, kept whole:
        // neither a bullet's blank nor one the trim takes off.
        {QStringLiteral("- \u0301one\n-  \u0301two"), QStringLiteral("- \u0301one\n \u0301two")},
        {QStringLiteral("  \u0301Hero film \u0301 "), QStringLiteral(" \u0301Hero film \u0301")},
        {QStringLiteral("\u00B7 hero film \u00B7"), QStringLiteral("hero film")},
        {QStringLiteral("hero \u00B7  \u00B7 stills;"), QStringLiteral("hero \u00B7 stills")},
        {QStringLiteral("wide   and\t\tclose\nnext"), QStringLiteral("wide and close\nnext")},
        // Case-insensitive replacement also past letters Qt and ICU fold differently.
        {QStringLiteral("Stra\u00DFe: we UTILISE it"), QStringLiteral("Stra\u00DFe: we use it")},
        {QString(), QString()},
    };
    for (const auto& [answer, cleaned] : cases) EXPECT_EQ(HouseStyle::clean(answer), cleaned) << answer.toStdString();
}

// An answer of many blank lines is cleaned in one pass over it: the time of
// the old pattern grew with the square of the run (seconds for this one;
// how it grows now is the house-style benchmark's).
TEST(HouseStyleText, CleanTakesALongRunOfBlankLinesInOnePass) {
    const QString answer = QStringLiteral("Hero film") + QString(100'000, u'\n') + QStringLiteral("- Stills");
    EXPECT_EQ(HouseStyle::clean(answer), QStringLiteral("Hero film\nStills"));
    const QString unmarked = QStringLiteral("Hero film") + QString(100'000, u'\n') + QStringLiteral("Stills");
    EXPECT_EQ(HouseStyle::clean(unmarked), unmarked);
}

TEST(HouseStyleText, TellsAreFoundAsWholeWordsExtrasFirst) {
    const std::vector<std::tuple<QString, QStringList, QStringList>> cases{
        {QStringLiteral("A seamless launch"), {}, {QStringLiteral("seamless")}},
        {QStringLiteral("Seamlessly"), {}, {QStringLiteral("seamlessly")}},
        {QStringLiteral("Summer SALE with a vibrant journey"), {QStringLiteral("Sale")},
         {QStringLiteral("sale"), QStringLiteral("journey"), QStringLiteral("vibrant")}},
        {QStringLiteral("Salesy talk"), {QStringLiteral("Sale")}, {}},
        // Words inside a web or e-mail address are the client's, left as written
        // by the clean-up, and ask for no plainer answer.
        {QStringLiteral("Mail jo@vibrant.com.au or see stunning.studio for a stunning shoot"),
         {QStringLiteral("Studio")}, {QStringLiteral("stunning")}},
        {QStringLiteral("It's not just a film, it's cutting-edge"), {},
         {QStringLiteral("cutting-edge"), QStringLiteral("it's not just"), QStringLiteral("not just a")}},
        // Phrases are literal: a pattern character in an avoid word is only itself.
        {QStringLiteral("price (tbc) soon"), {QStringLiteral("(tbc)"), QStringLiteral("a.c"), QString()}, {}},
        {QStringLiteral("we shoot 3.5 days, a+b or Q\\E"), {QStringLiteral("3.5"), QStringLiteral("a+b"), QStringLiteral("q\\E")},
         {QStringLiteral("3.5"), QStringLiteral("a+b"), QStringLiteral("q\\e")}},
        {QStringLiteral("A plain honest film"), {}, {}},
    };
    for (const auto& [text, extra, found] : cases)
        EXPECT_EQ(HouseStyle::tellsIn(text, extra), found) << text.toStdString();
}

TEST(HouseStyleText, SaysNothingAndTidyLineDropWhatSaysNothing) {
    const std::vector<std::pair<QString, bool>> nothing{
        {QStringLiteral("N/A."), true},           {QStringLiteral("  TBC "), true},
        {QStringLiteral("No budget given"), true}, {QStringLiteral("Not specified yet"), true},
        {QStringLiteral("Unspecified"), true},     {QStringLiteral("\u2014"), true},
        {QString(), true},                         {QStringLiteral("None of the above"), false},
        {QStringLiteral("\nnone"), false},         {QStringLiteral("No wardrobe"), false},
    };
    for (const auto& [text, says] : nothing) EXPECT_EQ(HouseStyle::saysNothing(text), says) << text.toStdString();

    const std::vector<std::pair<QString, QString>> lines{
        {QStringLiteral("Props \u00B7 N/A"), QString()},
        {QStringLiteral("Props \u00B7 N/A \u00B7 Red chair"), QStringLiteral("Red chair")},
        {QStringLiteral("Lead actor \u00B7 role"), QStringLiteral("Lead actor")},
        {QStringLiteral("Aspect ratio"), QString()},
        {QStringLiteral("Hero film\u00B760 s \u00B7  \u00B7 4:5"), QStringLiteral("Hero film \u00B7 60 s \u00B7 4:5")},
    };
    for (const auto& [line, tidy] : lines) EXPECT_EQ(HouseStyle::tidyLine(line), tidy) << line.toStdString();
}

}  // namespace
