#include "WendleCore/Layout/BudgetPdfPlan.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// A budget of `lines` filled lines (each with an amount, in one of `groups`
// groups, or none when 0), with or without the summary boxes; a blank line
// stands between the first two.
Budget plannedBudget(int lines, bool summary, int groups) {
    Budget b = Budget::starting();
    b.lines.clear();
    b.showSummary = summary;
    b.showGroupTotals = groups > 0;
    for (int i = 0; i < lines; ++i) {
        std::map<QString, QString> text{{QStringLiteral("item"), QStringLiteral("Line %1").arg(i + 1)}};
        if (groups > 0) text[QStringLiteral("group")] = QStringLiteral("Group %1").arg(i % groups);
        b.lines.emplace_back(QUuid::createUuid(), text, 10.0 * (i + 1), std::nullopt, std::nullopt);
        if (i == 0) b.lines.emplace_back(QUuid::createUuid(), std::map<QString, QString>{}, std::nullopt, std::nullopt,
                                         std::nullopt);
    }
    return b;
}

std::vector<std::size_t> pageSizes(const Budget& budget) {
    std::vector<std::size_t> sizes;
    for (const auto& page : BudgetPdfPlan::tablePages(budget)) sizes.push_back(page.size());
    return sizes;
}

}  // namespace

TEST(BudgetPdfPlan, LinesSplitWhereThePageRunsOut) {
    struct Case {
        int lines;
        bool summary;
        int groups;
        std::vector<std::size_t> pages;
    };
    const std::vector<Case> cases{
        // 22 × 26 + 52 = 624 fits; 23 or 24 lines leave no room for the closing rows.
        {22, false, 0, {22}},
        {23, false, 0, {23, 0}},
        {24, false, 0, {24, 0}},
        {25, false, 0, {24, 1}},
        // The summary takes 76 of the first page.
        {19, true, 0, {19}},
        {20, true, 0, {20, 0}},
        {21, true, 0, {21, 0}},
        {22, true, 0, {21, 1}},
        // Three groups close with 52 + 20 + 3 × 18 = 126: 19 lines fit, 20 do not.
        {19, false, 3, {19}},
        {20, false, 3, {20, 0}},
        // A long budget: 24 a page after the first.
        {70, true, 0, {21, 24, 24, 1}},
        // A total and no filled line: one page of heading and total rows.
        {0, true, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, summary " << c.summary << ", groups " << c.groups);
        Budget b = plannedBudget(c.lines, c.summary, c.groups);
        b.total = 1000;
        EXPECT_EQ(pageSizes(b), c.pages);
    }
    EXPECT_EQ(BudgetPdfPlan::closingHeight(plannedBudget(5, false, 3)), 126);
    // Group totals switched off, or a budget without a group column, close with the two rows only.
    Budget off = plannedBudget(5, false, 3);
    off.showGroupTotals = false;
    EXPECT_EQ(BudgetPdfPlan::closingHeight(off), 52);
}

// A closing taller than a page (more than about 30 groups, one line each here)
// starts on a page of its own and its group totals go on over more pages.
TEST(BudgetPdfPlan, AClosingTallerThanAPageGoesOnOverPagesOfGroupTotals) {
    using Run = BudgetPdfPlan::GroupRun;
    struct Case {
        int lines;
        bool summary;
        std::vector<std::size_t> pages;
        std::vector<Run> runs;
    };
    const std::vector<Case> cases{
        // 31 groups close with 52 + 20 + 31 × 18 = 630: the closing fits a page.
        {31, false, {24, 7, 0}, {{0, 31}}},
        // 32 do not: 31 under the total row (570 of room), then a page of one.
        {32, false, {24, 8, 0}, {{0, 31}, {31, 1}}},
        {40, false, {24, 16, 0}, {{0, 31}, {31, 9}}},
        // Pages of group totals hold 34 each.
        {100, true, {21, 24, 24, 24, 7, 0}, {{0, 31}, {31, 34}, {65, 34}, {99, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines and groups, summary " << c.summary);
        const Budget b = plannedBudget(c.lines, c.summary, c.lines);
        EXPECT_EQ(pageSizes(b), c.pages);
        EXPECT_EQ(BudgetPdfPlan::groupRuns(b), c.runs);
    }
    EXPECT_EQ(BudgetPdfPlan::groupRuns(plannedBudget(3, false, 3)), (std::vector<Run>{{0, 3}}));
    EXPECT_EQ(BudgetPdfPlan::groupRuns(plannedBudget(3, false, 0)), (std::vector<Run>{{}}));
    // Group pages come after the tables and before the receipts, numbered in the run.
    using Sheet = BudgetPdfPlan::Sheet;
    const std::vector<Sheet> sheets{{Sheet::Kind::table, 0, true, true, 1, 4},
                                    {Sheet::Kind::groups, 1, false, false, 2, 4},
                                    {Sheet::Kind::groups, 2, false, false, 3, 4},
                                    {Sheet::Kind::receipt, 0, false, false, 4, 4}};
    EXPECT_EQ(BudgetPdfPlan::sheets(1, 1, 2), sheets);
}

TEST(BudgetPdfPlan, PagesInOrderWithTheBlankLineLeftOut) {
    const auto pages = BudgetPdfPlan::tablePages(plannedBudget(25, false, 0));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].front().text.at(QStringLiteral("item")), QStringLiteral("Line 1"));
    EXPECT_EQ(pages[0][1].text.at(QStringLiteral("item")), QStringLiteral("Line 2"));
    EXPECT_EQ(pages[1].front().text.at(QStringLiteral("item")), QStringLiteral("Line 25"));
}

TEST(BudgetPdfPlan, TablePagesThenReceiptsNumberedInOneRun) {
    using Sheet = BudgetPdfPlan::Sheet;
    const std::vector<Sheet> expected{{Sheet::Kind::table, 0, true, false, 1, 5},
                                      {Sheet::Kind::table, 1, false, true, 2, 5},
                                      {Sheet::Kind::receipt, 0, false, false, 3, 5},
                                      {Sheet::Kind::receipt, 1, false, false, 4, 5},
                                      {Sheet::Kind::receipt, 2, false, false, 5, 5}};
    EXPECT_EQ(BudgetPdfPlan::sheets(2, 3), expected);
    const std::vector<Sheet> one{{Sheet::Kind::table, 0, true, true, 1, 1}};
    EXPECT_EQ(BudgetPdfPlan::sheets(1, 0), one);
}
