#pragma once
#include "WendleCore/Production/Budget.h"

#include <cstddef>
#include <vector>

namespace wendle {

// How a budget goes onto A4 pages: its filled lines split into table pages by
// the room each part of a page takes, then one page per receipt picture, all
// numbered in one run. Heights in points.
namespace BudgetPdfPlan {

inline constexpr double kPageWidth = 595;
inline constexpr double kPageHeight = 842;
// What a page's table area offers the summary, the lines and the closing rows.
inline constexpr double kUsable = 642;
// The summary boxes of the first page: 64 high, 12 below.
inline constexpr double kSummary = 76;
inline constexpr double kLine = 26;
// The heading row and the total row.
inline constexpr double kClosing = 52;
// The group totals block: its top and one row per group.
inline constexpr double kGroupsTop = 20;
inline constexpr double kGroupRow = 18;
// A PDF receipt prints at most this many of its pages, each drawn to fit these pixels.
inline constexpr int kMostReceiptPages = 20;
inline constexpr int kReceiptPixelsWide = 1200;
inline constexpr int kReceiptPixelsHigh = 1700;
// A page's padding on every side.
inline constexpr double kPagePadding = 40;
// A receipt picture is given at most this many pixels per point of the room a
// page has for it (the page less its padding): enough for its text to print
// sharply, and no more pixels for the PDF writer to compress.
inline constexpr double kReceiptPixelsPerPoint = 2;

// What follows the last line on the last table page: the heading and total
// rows, and the group totals when the budget shows them and has any.
double closingHeight(const Budget& budget);

// A closing taller than a page (more than about 30 groups) starts on a page
// of its own, holds as many group totals as fit under its total row and goes
// on over pages that carry only group totals, this many each.
inline constexpr std::size_t kGroupsPerPage = std::size_t((kUsable - kGroupsTop) / kGroupRow);

// A run of the budget's group totals, in their order, that one page carries.
struct GroupRun {
    std::size_t from = 0;
    std::size_t count = 0;
    bool operator==(const GroupRun&) const = default;
};
// The group totals page by page: first the run under the last table page's
// total row (all of them when the closing fits there), then one run for each
// page of group totals after it. One empty run when the budget shows none.
std::vector<GroupRun> groupRuns(const Budget& budget);

// The filled lines as table pages, in order: at least one page; the last may
// hold no line (it then carries only the heading, total and group rows).
std::vector<std::vector<BudgetLine>> tablePages(const Budget& budget);

// One page of the whole PDF.
struct Sheet {
    enum class Kind { table, groups, receipt };
    Kind kind = Kind::table;
    int index = 0;  // which table page, run of group totals (from 1) or receipt picture (from 0)
    bool first = false;
    bool last = false;  // table pages only
    int page = 1;       // from 1
    int of = 1;
    bool operator==(const Sheet&) const = default;
};
// The table pages first, then the pages of group totals that go on after
// the last one, then the receipt pictures, numbered 1 … of.
std::vector<Sheet> sheets(int tables, int receipts, int groupPages = 0);

}  // namespace BudgetPdfPlan
}  // namespace wendle
