/*
 * Checks how rows of given heights fill a proposed size, and the fixed list of call sheet rows
 * with its lookup by key. The fill cases run in two steps: size settles the overall box, and its
 * height then goes to place, which gives each row a start and a height.
 */
#include "WendleCore/Board/CallSheetRows.h"
#include "WendleCore/Layout/FillRows.h"

#include <gtest/gtest.h>

using namespace wendle;

TEST(FillRows, RowsShareTheSpareHeightAndKeepTheirOwnWhenShort) {
    struct Case {
        const char* name;
        std::vector<double> heights;
        std::optional<double> width, height;
        FillRows::Size size;
        std::vector<FillRows::Slot> placed;  // in bounds as tall as `size`
    };
    // Spare height is split evenly: 240 - 150 = 90 adds 30 to each of three rows, so 40 becomes
    // 70. Rows needing more than the proposed height make the box grow to their sum. An unset
    // width becomes 400.
    const Case cases[] = {
        {"90 spare over three", {40, 50, 60}, 300, 240, {300, 240}, {{0, 70}, {70, 80}, {150, 90}}},
        {"no width proposed", {40, 50, 60}, std::nullopt, 240, {400, 240}, {{0, 70}, {70, 80}, {150, 90}}},
        {"too short", {40, 50, 60}, 300, 100, {300, 150}, {{0, 40}, {40, 50}, {90, 60}}},
        {"no height proposed", {40, 50}, 300, std::nullopt, {300, 90}, {{0, 40}, {40, 50}}},
        {"no rows", {}, 300, 120, {300, 120}, {}},
        {"no rows nothing proposed", {}, std::nullopt, std::nullopt, {400, 0}, {}},
        {"one row", {30}, 200, 180, {200, 180}, {{0, 180}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FillRows::Size size = FillRows::size(c.heights, c.width, c.height);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(FillRows::place(c.heights, size.height), c.placed);
    }
    // Bounds shorter than the rows: every row keeps its own height and they run on past the edge.
    EXPECT_EQ(FillRows::place({40, 50}, 60), (std::vector<FillRows::Slot>{{0, 40}, {40, 50}}));
}

TEST(CallSheetRows, FiveRowsInDrawingOrderLookedUpByKey) {
    QStringList keys, labels;
    for (const CallSheetRow& row : callSheetRows()) {
        keys << row.key;
        labels << row.label;
    }
    EXPECT_EQ(keys, (QStringList{"days", "location", "talent", "kit", "tone"}));
    EXPECT_EQ(labels, (QStringList{"Shoot days", "Locations", "Talent", "Kit", "Tone"}));
    EXPECT_EQ(callSheetRow("days")->hint, QString::fromUtf8("Wed 18 Nov \u00B7 call 5:10 am\nThu 19 Nov \u00B7 call 5:10 am"));
    EXPECT_EQ(callSheetRow("talent")->hint, QString::fromUtf8("One person a line: name \u00B7 role \u00B7 size"));
    // An unknown key gives a null pointer, so test the result before reading a field.
    EXPECT_EQ(callSheetRow("body"), nullptr);
}
