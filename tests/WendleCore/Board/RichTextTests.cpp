/*
 * Checks rich text from plain lines to styled runs and back, its JSON form, and the rules for
 * typed shortcuts and lists. A text is a list of paragraphs, each with an optional size and
 * centring and a list of runs that carry the looks. Most looks are optional values, and much here
 * depends on unset and false looking the same while being stored differently. List handling builds
 * on the marker at the start of a line: listMarker finds it, and continuation decides what the
 * next line begins with.
 */
#include "WendleCore/Board/RichText.h"
#include "WendleCore/Numerals.h"

#include "Support/HostileJson.h"

#include <gtest/gtest.h>

#include <set>

using namespace wendle;
using JsonKit::Json;
using TextRun = RichText::Run;
using Para = RichText::Para;
using Size = RichText::Para::Size;

namespace {

TextRun richRun(const char* t) { return TextRun(QString::fromUtf8(t), {}, {}, {}, {}, {}, {}); }
// Bold can be passed as false to get a run that says so outright, as opposed to richRun, which
// leaves it unset.
TextRun richBold(const char* t, std::optional<bool> b = true) { return TextRun(QString::fromUtf8(t), b, {}, {}, {}, {}, {}); }
TextRun coloured(const char* t, const char* colour, std::optional<QString> mark = {}) {
    return TextRun(QString::fromUtf8(t), {}, {}, {}, {}, QString::fromUtf8(colour), std::move(mark));
}

std::set<std::string> richKeysOf(const Json& j) {
    std::set<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.insert(k);
    return keys;
}

// Holds each optional key at least once, some set to false, and a paragraph without runs. The
// reader rows below reach into it by index, so the order of paragraphs and runs matters to them.
Json richSampleJson() {
    return Json{{"paras",
                 {{{"size", "heading"}, {"centred", false}, {"runs", {{{"text", "Day one"}, {"b", true}, {"i", false}}}}},
                  {{"runs", Json::array()}},
                  {{"size", "body"},
                   {"runs",
                    {{{"text", "Call "}, {"u", true}, {"s", false}, {"colour", "rust"}, {"mark", "yellow"}},
                     {{"text", "07:00"}}}}}}}};
}

}  // namespace

TEST(RichText, PlainTextBecomesOneParagraphPerLineAndComesBack) {
    struct Row {
        const char* plain;
        std::size_t paras;
    };
    // Text is split at "\n" alone, so there is one paragraph more than there are line breaks: a
    // lone "\n" gives two empty ones. The "\r" of a Windows line ending stays at the end of its
    // paragraph, which is what lets plain return exactly the text that came in.
    const std::vector<Row> rows{{"", 1}, {"one", 1}, {"one\n\nthree", 3}, {"a\r\nb", 2}, {"\n", 2}, {"e\u0301\n", 2}};
    for (const Row& row : rows) {
        const QString plain = QString::fromUtf8(row.plain);
        const RichText t = RichText::fromPlain(plain);
        EXPECT_EQ(t.paras.size(), row.paras) << row.plain;
        EXPECT_EQ(t.plain(), plain);
        EXPECT_TRUE(t.isPlain());
        for (const Para& p : t.paras) {
            EXPECT_FALSE(p.size);
            EXPECT_FALSE(p.centred);
            EXPECT_LE(p.runs.size(), 1u);  // an empty line has no run
            for (const TextRun& r : p.runs) EXPECT_FALSE(r.text.isEmpty());
        }
    }
    EXPECT_EQ(RichText::fromPlain("a\r\nb").paras[0].plain(), "a\r");
    // A text built in code has at least one paragraph, even when made from an empty list.
    EXPECT_EQ(RichText(std::vector<Para>{}).paras.size(), 1u);
    EXPECT_EQ(RichText().paras, std::vector<Para>{Para()});
}

TEST(RichText, UnsetAndFalseLookAlikeButStayApart) {
    const TextRun unset = richRun("a");
    const TextRun off = richBold("a", false);
    // sameLook treats unset and false alike, while equality does not. Merging relies on the first,
    // round trips through JSON on the second.
    EXPECT_TRUE(off.sameLook(unset));
    EXPECT_NE(off, unset);
    EXPECT_TRUE(RichText({Para({}, {}, {off})}).isPlain());
    EXPECT_EQ(richKeysOf(off.toJson()), (std::set<std::string>{"text", "b"}));
    // A look set to false is written out, so it comes back as false and not as unset.
    EXPECT_EQ(off.toJson()["b"], Json(false));
    EXPECT_EQ(richKeysOf(unset.toJson()), (std::set<std::string>{"text"}));
    EXPECT_EQ(richKeysOf(Para().toJson()), (std::set<std::string>{"runs"}));
    EXPECT_EQ(richKeysOf(Para(Size::small, false, {}).toJson()), (std::set<std::string>{"size", "centred", "runs"}));

    struct Row {
        const char* what;
        RichText text;
        bool plain;
    };
    // A text is plain when nothing in it would show: body size, centred false and struck false are
    // all set here and still change nothing. Each row must nevertheless come back from JSON with
    // those values kept.
    const std::vector<Row> rows{
        {"body size", RichText({Para(Size::body, false, {richRun("x")})}), true},
        {"title", RichText({Para(Size::title, {}, {richRun("x")})}), false},
        {"centred", RichText({Para({}, true, {richRun("x")})}), false},
        {"bold", RichText({Para({}, {}, {richBold("x")})}), false},
        {"empty colour", RichText({Para({}, {}, {coloured("x", "")})}), false},
        {"mark", RichText({Para({}, {}, {TextRun("x", {}, {}, {}, {}, {}, QString("pink"))})}), false},
        {"struck false", RichText({Para({}, {}, {TextRun("x", {}, {}, {}, false, {}, {})})}), true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.text.isPlain(), row.plain) << row.what;
        const auto back = JsonKit::readText<RichText>(*JsonKit::dump(row.text.toJson()));
        ASSERT_TRUE(back) << row.what;
        EXPECT_EQ(*back, row.text) << row.what;
    }
    EXPECT_FALSE(coloured("a", "rust").sameLook(coloured("a", "teal")));
    EXPECT_FALSE(coloured("a", "rust").sameLook(richRun("a")));
    // The words play no part in sameLook; only the looks are compared.
    EXPECT_TRUE(coloured("a", "rust").sameLook(coloured("b", "rust")));
}

TEST(RichText, TidiedDropsEmptyRunsAndMergesLookAlikes) {
    // In the first paragraph the empty rust run stands between two bold ones. It has to be dropped
    // before neighbours are compared, otherwise "a" and "b" would stay apart. In the third, "z" is
    // bold and so keeps "y" and "w" separate, although those two look alike.
    const RichText t({Para(Size::heading, true, {richBold("a"), coloured("", "rust"), richBold("b")}),
                      Para({}, {}, {richRun(""), coloured("", "teal")}),
                      Para({}, {}, {richBold("x", false), richRun("y"), richBold("z"), richRun("w")})});
    const RichText tidy = t.tidied();
    ASSERT_EQ(tidy.paras.size(), 3u);
    EXPECT_EQ(tidy.paras[0], Para(Size::heading, true, {richBold("ab")}));
    EXPECT_EQ(tidy.paras[1], Para());  // kept, without runs
    // Unset against false merges; the first run's own value stays.
    EXPECT_EQ(tidy.paras[2].runs, (std::vector<TextRun>{richBold("xy", false), richBold("z"), richRun("w")}));
    RichText none;
    // Clearing the field gets round the constructor and leaves no paragraphs; tidied has to put
    // one back.
    none.paras.clear();
    EXPECT_EQ(none.tidied().paras.size(), 1u);
}

TEST(RichText, WithHexColoursSpellsOutOnlyPaletteKeys) {
    // Colours are looked up among the palette's words and highlights among its marks. Rust is a
    // word key and becomes its hex value. Crimson is not found and amber is no highlight, so both
    // stay as they are and nothing is lost.
    const RichText t({Para({}, {}, {coloured("a", "rust", QString("yellow")), coloured("b", "#b5543b", QString("#F7E9A0")),
                                    coloured("c", "crimson", QString("amber")), richRun("d")})});
    const RichText hex = t.withHexColours();
    const auto& runs = hex.paras[0].runs;
    EXPECT_EQ(runs[0].colour, QString("#B5543B"));
    EXPECT_EQ(runs[0].mark, QString("#F7E9A0"));
    EXPECT_EQ(runs[1].colour, QString("#b5543b"));  // a valid hex value stays as written
    EXPECT_EQ(runs[1].mark, QString("#F7E9A0"));
    EXPECT_EQ(runs[2].colour, QString("crimson"));
    EXPECT_EQ(runs[2].mark, QString("amber"));  // a text colour is no highlight
    EXPECT_EQ(runs[3], richRun("d"));
}

TEST(RichText, ShortcutsTurnTypedPrefixesIntoStylesAndMarkers) {
    using Answer = std::optional<std::pair<QString, std::optional<Size>>>;
    // The outer optional says whether a shortcut was typed at all. The inner one is the size to
    // set, and is empty for list shortcuts, which change the text and not the size.
    struct Row {
        const char* typed;
        Answer answer;
    };
    // The prefix must start the line and end in an ordinary space. "## Plan" drops its prefix and
    // becomes a heading, while list prefixes are replaced by a marker. A no-break space doesn't
    // count, nor do three "#" signs or a box already ticked.
    const std::vector<Row> rows{
        {"## Plan", std::pair{QString("Plan"), std::optional(Size::heading)}},
        {"# ", std::pair{QString(""), std::optional(Size::title)}},
        {"* gaffer", std::pair{QString::fromUtf8("\u2022 gaffer"), std::optional<Size>()}},
        {"- ", std::pair{QString::fromUtf8("\u2022 "), std::optional<Size>()}},
        {"[] lens", std::pair{QString::fromUtf8("\u2610 lens"), std::optional<Size>()}},
        {"[ ] lens", std::pair{QString::fromUtf8("\u2610 lens"), std::optional<Size>()}},
        {"##", std::nullopt},
        {"### Plan", std::nullopt},
        {"[x] done", std::nullopt},
        {" # Plan", std::nullopt},
        {"#\u00a0Plan", std::nullopt},
        {"# \u0301Plan", std::nullopt},  // the space carries an accent: no space
        {"", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(RichText::shortcut(QString::fromUtf8(row.typed)), row.answer) << row.typed;
}

TEST(RichText, ContinuationCarriesListsOn) {
    struct Row {
        const char* line;
        std::optional<QString> next;
    };
    // A line with only a marker yields nothing, which ends the list. A ticked box is followed by
    // an open one. Numbers are read and increased by one, so leading zeros vanish: 009 gives 10.
    // The largest 64-bit value has no successor and the one after it can't be read, so both give
    // nothing instead of wrapping round.
    const std::vector<Row> rows{
        {"\u2022 ", std::nullopt},
        {"\u2022 tape", QString::fromUtf8("\u2022 ")},
        {"\u2610 batteries", QString::fromUtf8("\u2610 ")},
        {"\u2611 batteries", QString::fromUtf8("\u2610 ")},
        {"\u2611 ", std::nullopt},
        {"9. Wide", "10. "},
        {"009. Wide", "10. "},
        {"007. x", "8. "},
        {"9.Wide", std::nullopt},
        {"9. ", std::nullopt},
        {" 9. Wide", std::nullopt},
        {"9 Wide", std::nullopt},
        {"Wide", std::nullopt},
        {"", std::nullopt},
        {"9223372036854775806. last", "9223372036854775807. "},
        {"9223372036854775807. max", std::nullopt},
        {"9223372036854775808. beyond", std::nullopt},
        // Numerals of other scripts count as numerals but cannot be read.
        {"\u0663. Arabic-Indic", std::nullopt},
        {"\u0967\u0968. Devanagari", std::nullopt},
        {"1\u0663. mixed", std::nullopt},
        {"\u216B. Roman", std::nullopt},
        {"1\u0301. accented", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(RichText::continuation(QString::fromUtf8(row.line)), row.next) << row.line;
}

// A list marker sits at the start of its line, however long the line (a
// paste of megabytes), and numerals longer than a glance still make one.
// (What reading one costs on such a line: bench/board_list_marker_bench.)
TEST(RichText, ListMarkersAreReadFromTheStartOfLongLines) {
    const QString tail(2'000'000, u'w');
    // Far more digits than a 64-bit number can hold: listMarker must still return the numeral
    // whole, but continuation can't count on from it.
    const QString digits(300, u'7');
    // The combining accent belongs to the last "1", forming one character of two code units.
    // Cutting the numeral between them would lose the accent from the marker.
    const QString accented = QString(40, u'1') + QString::fromUtf8("\u0301");
    struct Row {
        QString line;
        std::optional<QString> marker;
        std::optional<QString> next;
    };
    // The marker and the next line are checked separately, because a line can have a marker and
    // still not be carried on. The digits followed by "x" have no marker at all, since the full
    // stop must come straight after the numeral.
    const std::vector<Row> rows{
        {QString::fromUtf8("\u2022 ") + tail, QString::fromUtf8("\u2022 "), QString::fromUtf8("\u2022 ")},
        {QString::fromUtf8("\u2611 ") + tail, QString::fromUtf8("\u2611 "), QString::fromUtf8("\u2610 ")},
        {QStringLiteral("12. ") + tail, QStringLiteral("12. "), QStringLiteral("13. ")},
        {digits + QStringLiteral(". ") + tail, digits + QStringLiteral(". "), std::nullopt},  // too big to read
        {digits + QStringLiteral(". "), digits + QStringLiteral(". "), std::nullopt},
        {digits + QStringLiteral("x. ") + tail, std::nullopt, std::nullopt},
        {accented + QStringLiteral(". x"), accented + QStringLiteral(". "), std::nullopt},
        {tail, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        // Only the first eight code units go into the trace, as some of the lines have two
        // million.
        SCOPED_TRACE(row.line.left(8).toStdString());
        EXPECT_EQ(RichText::listMarker(row.line), row.marker);
        EXPECT_EQ(RichText::continuation(row.line), row.next);
    }
}

TEST(RichText, NumericCharactersFollowUnicode) {
    // A numeral is one character as a reader sees it, not one QChar: the double-struck 1 takes two
    // UTF-16 units, and the keycap 7 is a digit with a combining mark. Fractions, Roman, Chinese
    // and circled numerals count too, though continuation can't read such numerals as numbers.
    for (const char* numeral : {"7", "\u0663", "\u0967", "\u00BD", "\u216B", "\u4E09", "\U0001D7D9", "\u2460", "7\u20E3"})
        EXPECT_TRUE(isNumeric(QString::fromUtf8(numeral))) << numeral;
    for (const char* other : {"a", ".", " ", "-", "", "\u2022"}) EXPECT_FALSE(isNumeric(QString::fromUtf8(other))) << other;
}

TEST(RichText, ReaderIsStrictWithinTheWholeText) {
    struct Row {
        const char* change;
        std::function<void(Json&)> edit;
        std::optional<std::string> failsAt;
    };
    // Names of sizes are case-sensitive, and the number 1 is not accepted for true. Null stands
    // for unset where a value is optional, and unknown keys are ignored at any depth tried here. A
    // failure names the exact element, as in paras[2].runs[1].text, even when the key is missing
    // there.
    const std::vector<Row> rows{
        {"size Heading", [](Json& j) { j["paras"][0]["size"] = "Heading"; }, "paras[0].size"},
        {"size null", [](Json& j) { j["paras"][0]["size"] = nullptr; }, std::nullopt},
        {"centred null", [](Json& j) { j["paras"][0]["centred"] = nullptr; }, std::nullopt},
        {"no runs", [](Json& j) { j["paras"][1].erase("runs"); }, "paras[1].runs"},
        {"run without text", [](Json& j) { j["paras"][2]["runs"][1].erase("text"); }, "paras[2].runs[1].text"},
        {"bold as 1", [](Json& j) { j["paras"][0]["runs"][0]["b"] = 1; }, "paras[0].runs[0].b"},
        {"no paras", [](Json& j) { j.erase("paras"); }, "paras"},
        {"unknown keys", [](Json& j) { j["paras"][0]["runs"][0]["font"] = "Serif"; j["v"] = 2; }, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        // Every row starts from a new sample, so one change can't hide or cause the failure of
        // another.
        Json j = richSampleJson();
        row.edit(j);
        const auto r = JsonKit::read<RichText>(j);
        if (row.failsAt) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.problem().path, *row.failsAt);
        } else {
            EXPECT_TRUE(r) << r.problem().text().toStdString();
        }
    }
    Json centredNull = richSampleJson();
    centredNull["paras"][0]["centred"] = nullptr;
    // Null must read as unset; reading it as false would write a "centred" key back that says
    // something else.
    EXPECT_FALSE(JsonKit::read<RichText>(centredNull)->paras[0].centred);
    // The reader does not add the paragraph that the constructor would, so a text read from a file
    // can have none, and code that takes the first paragraph must allow for that.
    const auto empty = JsonKit::read<RichText>(Json{{"paras", Json::array()}});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->paras.empty());  // kept as read
}

TEST(RichText, SurvivesHostileInput) {
    // Empty brackets in a path stand for every element of that list. Paras, runs and text are not
    // named because they are required, while size, centring and all six looks of a run are
    // optional.
    HostileJson::checkReader<RichText>(
        richSampleJson(), HostileJson::nullableAt({"paras[].size", "paras[].centred", "paras[].runs[].b", "paras[].runs[].i",
                                               "paras[].runs[].u", "paras[].runs[].s", "paras[].runs[].colour",
                                               "paras[].runs[].mark"}));
}
