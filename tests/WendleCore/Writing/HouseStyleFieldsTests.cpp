/*
 * Checks how a box's key and its section's kind pick a field, and how an answer is then reshaped
 * to suit that field. The first test pins what the lookup returns, along with the example text and
 * storage key that go with a key. The second takes three fields from the same lookup and runs
 * answers through the shaping, so a wrong row in the lookup can fail both tests.
 */
#include "Common/Text.h"
#include "WendleCore/Writing/HouseStyleFields.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace wendle;

namespace {

// The key is matched with its case: "goal" finds its row in an idea section, while "Goal" matches
// none and gets the "Notes" label of the hero section. "body" has no label of its own and takes
// the section's, so in captions it is "Captions", whereas "tone" in captions stays "Tone &
// emotion".
TEST(HouseStyleFields, TheKeyChoosesTheRowBeforeTheSection) {
    const std::vector<std::tuple<QString, SectionKind, QString, bool>> cases{
        {QStringLiteral("goal"), SectionKind::idea, QStringLiteral("Goal"), false},
        {QStringLiteral("Goal"), SectionKind::hero, QStringLiteral("Notes"), false},
        {QStringLiteral("deliverables"), SectionKind::brief, QStringLiteral("Deliverables"), true},
        {QStringLiteral("wants"), SectionKind::brief, QStringLiteral("What the client wants"), true},
        {QStringLiteral("location"), SectionKind::logistics, QStringLiteral("Locations"), true},
        {QStringLiteral("days"), SectionKind::logistics, QStringLiteral("Shoot days"), true},
        {QStringLiteral("tone"), SectionKind::captions, QStringLiteral("Tone & emotion"), false},
        {QStringLiteral("talent"), SectionKind::logistics, QStringLiteral("Talent"), true},
        {QStringLiteral("kit"), SectionKind::logistics, QStringLiteral("Kit"), true},
        {QStringLiteral("cover"), SectionKind::cover, QStringLiteral("Title"), false},
        {QStringLiteral("body"), SectionKind::idea, QStringLiteral("The idea"), false},
        {QStringLiteral("body"), SectionKind::approach, QStringLiteral("Approach"), false},
        {QStringLiteral("body"), SectionKind::nextSteps, QStringLiteral("Next steps"), true},
        {QStringLiteral("body"), SectionKind::beats, QStringLiteral("Story beats"), true},
        {QStringLiteral("body"), SectionKind::hooks, QStringLiteral("Hooks"), true},
        {QStringLiteral("body"), SectionKind::captions, QStringLiteral("Captions"), true},
        {QStringLiteral("video:/films/a.mov"), SectionKind::hero, QStringLiteral("Notes"), false},
    };
    for (const auto& [key, kind, label, isList] : cases) {
        const HouseStyle::Field f = HouseStyle::field(key, kind);
        // The key comes back as it was given, even one without a row such as the video path, so a
        // caller can still tell which box the field belongs to.
        EXPECT_EQ(f.key, key);
        EXPECT_EQ(f.label, label) << key.toStdString();
        EXPECT_EQ(f.isList, isList) << key.toStdString();
    }
    EXPECT_EQ(HouseStyle::field(QStringLiteral("tone"), SectionKind::hero).shape,
              QStringLiteral("Three to five words or short phrases from the notes, separated by \u00B7 "));
    EXPECT_EQ(HouseStyle::field(QStringLiteral("goal"), SectionKind::hero).shape.split(QLatin1Char('\n')).size(), 4);
    // Two lookups of "kit" in different sections must be equal and hash alike, or the set would
    // hold two entries.
    const QSet<HouseStyle::Field> set{HouseStyle::field(QStringLiteral("kit"), SectionKind::hero),
                                      HouseStyle::field(QStringLiteral("kit"), SectionKind::idea)};
    EXPECT_EQ(set.size(), 1);

    // The fallback to an empty string makes a missing example fail the count instead of reading an
    // empty optional.
    EXPECT_EQ(Text::characterCount(HouseStyle::structure(QStringLiteral("goal")).value_or(QString())), 537);
    EXPECT_EQ(HouseStyle::structure(QStringLiteral("deliverables")), std::nullopt);
    EXPECT_EQ(HouseStyle::writtenKey(QStringLiteral("goal")), QStringLiteral("_written_goal"));
}

// A one-line field splits at commas, middle dots and line breaks, drops repeats whatever their
// case and stops at five: "Warm" goes as a repeat and "calm" as the sixth. A list splits at
// commas, semicolons and line breaks but keeps a middle dot inside its line, and capitalises the
// first letter, which turns a sharp s into "SS". Running text comes back untouched, outer blanks
// included.
TEST(HouseStyleFields, ShapeBringsTheAnswerIntoItsBox) {
    const HouseStyle::Field tone = HouseStyle::field(QStringLiteral("tone"), SectionKind::logistics);
    const HouseStyle::Field list = HouseStyle::field(QStringLiteral("deliverables"), SectionKind::brief);
    const HouseStyle::Field text = HouseStyle::field(QStringLiteral("body"), SectionKind::idea);
    const std::vector<std::tuple<QString, HouseStyle::Field, QString>> cases{
        {QStringLiteral("warm, honest \u00B7 Warm, busy\nquiet, real, calm"), tone,
         QStringLiteral("warm \u00B7 honest \u00B7 busy \u00B7 quiet \u00B7 real")},
        // No line break stays inside the one line, neither a CRLF's CR nor a line separator.
        {QStringLiteral("warm\r\nhonest\u2028busy\r"), tone, QStringLiteral("warm \u00B7 honest \u00B7 busy")},
        {QStringLiteral("hero film, 3 cut-downs; stills"), list, QStringLiteral("Hero film\n3 cut-downs\nStills")},
        {QStringLiteral("Hero film."), list, QStringLiteral("Hero film")},
        {QStringLiteral("hero film \u00B7 60 s\n\u00DFtills \u00B7 N/A"), list, QStringLiteral("Hero film \u00B7 60 s\nSStills")},
        {QStringLiteral("Props \u00B7 N/A\nreel"), list, QStringLiteral("Reel")},
        {QStringLiteral("\u00E9\u0301tude, one"), list, QStringLiteral("\u00C9\u0301tude\nOne")},
        {QStringLiteral(" two lines. \nkept as written "), text, QStringLiteral(" two lines. \nkept as written ")},
    };
    for (const auto& [answer, field, shaped] : cases)
        EXPECT_EQ(HouseStyle::shape(answer, field), shaped) << answer.toStdString();
}

}  // namespace
