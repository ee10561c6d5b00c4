/*
 * Checks the colour tables and the conversions between hex text and red, green and blue parts from
 * 0 to 1. Look-ups take an optional stored key and search one table; fills, words and backdrops
 * are tested with custom hex colours too, while marks refuse them. The darkness tests rest on
 * those look-ups, and the grid names are checked both as text and as JSON.
 */
#include "WendleCore/Board/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace wendle;
using Palette::Swatch;

namespace {
std::optional<QString> key(const char* k) { return QString::fromUtf8(k); }
// A custom colour has no table entry, so the stored text serves as both its key and its hex value.
const Swatch custom(const QString& k) { return Swatch{k, "Your colour", k}; }
}  // namespace

TEST(Palette, LookUpsSearchOnlyTheTableOfTheirUse) {
    using LookUp = std::optional<Swatch> (*)(const std::optional<QString>&);
    struct Row {
        const char* table;
        LookUp lookUp;
        std::optional<QString> key;
        std::optional<Swatch> expected;
    };
    // Slate is in three tables with a different colour in each, so a look-up that searched the
    // wrong table would show up here. A custom key comes back unchanged, even with its trailing
    // space; trimming it would alter what the board has stored.
    const std::vector<Row> rows{
        {"fill", Palette::fill, key("slate"), Swatch{"slate", "Slate", "#D9DDE2"}},
        {"word", Palette::word, key("slate"), Swatch{"slate", "Slate blue", "#48668A"}},
        {"backdrop", Palette::backdrop, key("slate"), Swatch{"slate", "Slate", "#4A535C"}},
        {"fill", Palette::fill, key("none"), std::nullopt},  // the bare card is no swatch
        {"fill", Palette::fill, std::nullopt, std::nullopt},
        {"fill", Palette::fill, key("rust"), std::nullopt},
        {"fill", Palette::fill, key("Sand"), std::nullopt},  // keys are case-sensitive
        {"word", Palette::word, key("#1d1d1f"), custom("#1d1d1f")},
        {"word", Palette::word, key("#1d1d1f "), custom("#1d1d1f ")},  // kept exactly as stored
        {"word", Palette::word, key(" #1d1d1f"), std::nullopt},  // "#" must begin the stored key
        {"word", Palette::word, key("#1d1d1"), std::nullopt},
        {"word", Palette::word, key("#1d1d1f0"), std::nullopt},
        {"word", Palette::word, key("1d1d1f"), std::nullopt},  // custom colours need their "#"
        {"backdrop", Palette::backdrop, key("#000000"), custom("#000000")},
        {"mark", Palette::mark, key("yellow"), Swatch{"yellow", "Yellow", "#F7E9A0"}},
        {"mark", Palette::mark, key("#F7E9A0"), std::nullopt},  // highlights have no custom colour
        {"mark", Palette::mark, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.table) + " " + row.key.value_or("(unset)").toStdString());
        EXPECT_EQ(row.lookUp(row.key), row.expected);
    }
    // Adding or removing a swatch means changing these counts as well.
    EXPECT_EQ(Palette::fills().size(), 8u);
    EXPECT_EQ(Palette::words().size(), 7u);
    EXPECT_EQ(Palette::marks().size(), 4u);
    EXPECT_EQ(Palette::backdrops().size(), 16u);
}

TEST(Palette, ReadsHexColours) {
    struct Row {
        const char* text;
        std::optional<Palette::Rgb> rgb;
    };
    // A sign takes one of the six places: +12345 reads as 0x012345, that is 01, 23 and 45. Spaces,
    // tabs and no-break spaces are trimmed at the ends, but not inside. The "#" may be left out
    // here, unlike in a stored custom key.
    const std::vector<Row> rows{
        {"#FF8000", Palette::Rgb{1, 128 / 255.0, 0}},
        {"ff8000", Palette::Rgb{1, 128 / 255.0, 0}},
        {"\t #ff8000\u00a0 ", Palette::Rgb{1, 128 / 255.0, 0}},
        {"+12345", Palette::Rgb{1 / 255.0, 0x23 / 255.0, 0x45 / 255.0}},
        {"#-00000", Palette::Rgb{0, 0, 0}},
        {"-12345", std::nullopt},  // a minus only reads a zero
        {"#FFF", std::nullopt},
        {"##FF8000", std::nullopt},
        {"#FF800G", std::nullopt},
        {"#FF 800", std::nullopt},
        {"\n#FF8000", std::nullopt},  // line breaks are not trimmed
        {"#FF80\u0660\u0660", std::nullopt},  // Arabic-Indic zeros are no hex digits
        {"+", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Palette::rgb(QString::fromUtf8(row.text)), row.rgb);
    }
}

TEST(Palette, WritesHexRoundingHalvesAwayAndClamping) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double r, g, b;
        const char* hex;
    };
    // Each part is multiplied by 255, rounded and held within 0 to 255: 0.5 gives 127.5, which
    // rounds to 128 or 80 in hex, and 0.002 gives 0.51, which rounds to 1. Infinity ends as 00
    // like not-a-number, whereas the huge but finite 1e300 is held at FF.
    const std::vector<Row> rows{
        {0.5, 0, 1, "#8000FF"},
        {-0.2, 1.7, 0.002, "#00FF01"},
        {std::nan(""), inf, -inf, "#000000"},  // not a number counts as 0
        {1e300, -1e300, 0.2, "#FF0033"},
    };
    for (const Row& row : rows) EXPECT_EQ(Palette::hex(row.r, row.g, row.b), row.hex) << row.hex;
    // Every table colour survives a read and a write.
    for (const auto* table : {&Palette::fills(), &Palette::words(), &Palette::marks(), &Palette::backdrops()})
        for (const Swatch& s : *table) {
            // Since hex writes upper case with a "#", this also requires every table entry to be
            // spelled that way.
            const auto c = Palette::rgb(s.hex);
            ASSERT_TRUE(c) << s.hex.toStdString();
            EXPECT_EQ(Palette::hex(c->r, c->g, c->b), s.hex);
        }
}

TEST(Palette, DarkBackdropsAndFills) {
    const QStringList dark{"charcoal", "black", "forest", "navy", "oxblood", "slate"};
    // Compares every backdrop with the list, so a new dark one must be added there too.
    for (const Swatch& s : Palette::backdrops()) EXPECT_EQ(Palette::isDark(s.key), dark.contains(s.key)) << s.key.toStdString();
    // The fill called slate is light although the backdrop of that name is dark, so the two
    // questions must use their own tables.
    for (const Swatch& s : Palette::fills()) EXPECT_FALSE(Palette::isDarkFill(s.key)) << s.key.toStdString();
    EXPECT_FALSE(Palette::isDark(key("mid")));  // luminance about 0.558
    // A key that finds no swatch, or no key at all, counts as not dark.
    EXPECT_FALSE(Palette::isDark(key("unknown")));
    EXPECT_FALSE(Palette::isDark(std::nullopt));
    EXPECT_TRUE(Palette::isDark(key("#000000")));
    EXPECT_TRUE(Palette::isDarkFill(key("#202020")));
    EXPECT_FALSE(Palette::isDarkFill(key("#FFFFFF")));
    EXPECT_FALSE(Palette::isDarkFill(key("none")));
}

TEST(Palette, GridNamesRoundTripExactly) {
    for (Palette::Grid g : Palette::allGrids) {
        // Both ways back are tried for every grid, so one without a name of its own fails here.
        EXPECT_EQ(Palette::gridFromName(Palette::name(g)), g);
        EXPECT_EQ(JsonKit::read<Palette::Grid>(Palette::toJson(g), Palette::gridFromJson).toOptional(), g);
    }
    EXPECT_EQ(Palette::toJson(Palette::Grid::lines), JsonKit::Json("lines"));
    EXPECT_FALSE(Palette::gridFromName("Dots"));
    EXPECT_FALSE(JsonKit::read<Palette::Grid>(JsonKit::Json("Dots"), Palette::gridFromJson));
    // A grid is stored by name; its number is refused.
    EXPECT_FALSE(JsonKit::read<Palette::Grid>(JsonKit::Json(0), Palette::gridFromJson));
}
