/*
 * Checks the budget model: sums, groups, blank lines, the rules for columns, summary boxes,
 * currency codes and reading from JSON. Many tests start from Budget::starting(), change it and
 * look at the result, often through a table of cases run in a loop. Two parts of the state work
 * together: the columns and the lines that hold the values. Removing a column clears its tax or
 * text from the lines but leaves receipts in place. The JSON tests take sampleJson(), edit it and
 * check where reading fails.
 */
#include "WendleCore/Production/Budget.h"

#include "Support/HostileJson.h"
#include "Support/Printers.h"

#include <gtest/gtest.h>

#include <random>

using namespace wendle;
using JsonKit::Json;
using ColumnKind = BudgetColumn::Kind;

namespace {

// Each call makes a new random id, so two lines with the same values still have different ids; a
// test that compares lines has to keep the one it made.
BudgetLine line(std::optional<double> amount, std::map<QString, QString> text = {}, std::optional<double> tax = {},
                std::optional<MediaItem> receipt = {}) {
    return BudgetLine(QUuid::createUuid(), std::move(text), amount, tax, std::move(receipt));
}

MediaItem receipt(const char* file) { return MediaItem(QUuid::createUuid(), file, 0.7, std::nullopt, false); }

std::vector<QString> titles(const Budget& b) {
    std::vector<QString> out;
    for (const BudgetColumn& c : b.columns) out.push_back(c.title);
    return out;
}

// A budget with its optional fields filled in: the first line has an amount, a tax and a receipt,
// the second has none of them, so both forms are read. The receipt's id is random, so two calls
// need not give equal JSON; compare against one kept copy.
Json sampleJson() {
    Budget b = Budget::starting();
    b.total = 1500.5;
    b.hiddenBoxes = std::set<BudgetBox>{BudgetBox::left};
    b.currency = "EUR";
    b.cents = true;
    // The tax column goes in before the receipt, at index 3, where SurvivesHostileInput looks for
    // it.
    b.addColumn(ColumnKind::tax);
    b.lines = {BudgetLine(QUuid("{5E1A2B3C-4D5E-4F60-8172-839405A6B7C8}"), {{"item", "Van hire"}, {"group", "Transport"}},
                          120.75, 20.5, receipt("A1B2.pdf")),
               BudgetLine(QUuid("{6E1A2B3C-4D5E-4F60-8172-839405A6B7C8}"), {{"item", "Lunch"}}, std::nullopt,
                          std::nullopt, std::nullopt)};
    return b.toJson();
}

}  // namespace

TEST(Budget, StartingBudget) {
    const Budget b = Budget::starting();
    EXPECT_EQ(titles(b), (std::vector<QString>{"Item", "Group", "Amount", "Receipt"}));
    std::vector<QString> ids;
    for (const BudgetColumn& c : b.columns) ids.push_back(c.id);
    // The starting columns have these plain words as ids, and the tests use them as keys into a
    // line's text and for renameColumn() and removeColumn().
    EXPECT_EQ(ids, (std::vector<QString>{"item", "group", "amount", "receipt"}));
    ASSERT_EQ(b.lines.size(), 3u);
    for (const BudgetLine& l : b.lines) EXPECT_TRUE(Budget::isBlank(l));
    EXPECT_NE(b.lines[0].id, b.lines[1].id);
    EXPECT_FALSE(b.total);
    EXPECT_FALSE(b.currency);
    EXPECT_FALSE(b.hiddenBoxes);
    EXPECT_TRUE(b.showSummary && b.showBar && b.showGroupTotals && b.showTotalLine);
    EXPECT_FALSE(b.cents);
    EXPECT_TRUE(b.filledLines().empty());
    EXPECT_FALSE(b.hasContent());
    // Group and receipt may each be there once and already are; text can be added again and again.
    EXPECT_EQ(b.addable(), (std::vector<ColumnKind>{ColumnKind::tax, ColumnKind::text}));
}

// left() is the total less the amount spent, and none without a total. spentShare() is spent /
// total, as in 600 / 500 = 1.2, and none for a total of 0 or below, so nothing is divided by 0.
// Over means that more is spent than the total, so a total of -20 is over with nothing spent.
TEST(Budget, TotalsWithAndWithoutABudgetToSpend) {
    struct Row {
        std::optional<double> total;
        std::vector<std::optional<double>> amounts;
        double spent;
        std::optional<double> left;
        std::optional<double> share;
        bool over;
    };
    const std::vector<Row> rows{
        {std::nullopt, {100, 50}, 150, std::nullopt, std::nullopt, false},
        {500, {}, 0, 500, 0, false},
        {500, {100, std::nullopt, 400}, 500, 0, 1, false},  // exactly the total is not over
        {500, {600}, 600, -100, 1.2, true},
        {0, {}, 0, 0, std::nullopt, false},
        {0, {10}, 10, -10, std::nullopt, true},
        {-20, {}, 0, -20, std::nullopt, true},
    };
    for (const Row& row : rows) {
        Budget b = Budget::starting();
        b.total = row.total;
        b.lines.clear();
        // Tax is a tenth of the amount, and a line without an amount gets none, so the tax sum can
        // be told from the spent one.
        for (const auto& a : row.amounts) b.lines.push_back(line(a, {}, a ? std::optional(*a / 10) : std::nullopt));
        SCOPED_TRACE(b.toJson().dump());
        EXPECT_DOUBLE_EQ(b.spent(), row.spent);
        EXPECT_DOUBLE_EQ(b.tax(), row.spent / 10);  // tax is summed apart, never into spent
        EXPECT_EQ(b.left(), row.left);
        EXPECT_EQ(b.spentShare(), row.share);
        EXPECT_EQ(b.isOver(), row.over);
        EXPECT_EQ(b.hasContent(), row.total.has_value() || !row.amounts.empty());
    }
}

// Amounts are typed as decimals: their sums are the decimal sums, never a hair
// off them, so a budget spent to the cent is not over and has nothing left.
TEST(Budget, SumsAreTheSumsOfTheAmountsAsTyped) {
    // In binary floating point 0.1 + 0.2 comes to 0.30000000000000004, which would be over a
    // budget of 0.3. The checks use EXPECT_EQ because EXPECT_DOUBLE_EQ would let such a difference
    // pass.
    struct Row {
        const char* what;
        std::vector<double> amounts;
        double total;  // the budget set, and what the amounts add up to
    };
    const std::vector<Row> rows{
        {"two amounts that add up to the budget", {0.1, 0.2}, 0.3},
        {"ten of a tenth", std::vector<double>(10, 0.1), 1},
        {"a refund", {100.1, -0.1}, 100},
        {"cents, whole units and finer", {19.99, 5, 0.005, 0.006}, 25.001},
        {"large amounts", {123456789.12, 0.07}, 123456789.19},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Budget b = Budget::starting();
        b.total = row.total;
        b.lines.clear();
        // The same figure serves as amount and tax in one group, so spent(), tax() and
        // groupTotals() are held to the same sum.
        for (double a : row.amounts) b.lines.push_back(line(a, {{"group", "Crew"}}, a));
        EXPECT_EQ(b.spent(), row.total);
        EXPECT_EQ(b.tax(), row.total);
        EXPECT_EQ(b.left(), 0.0);
        EXPECT_FALSE(b.isOver());
        EXPECT_EQ(b.groupTotals(), (std::vector<std::pair<QString, double>>{{"Crew", row.total}}));
        EXPECT_TRUE(b.csv(QLocale::c()).endsWith("Left,,0\n")) << b.csv(QLocale::c());
    }
    // Amounts too large or too fine to count in units of their smallest place add as they are.
    Budget huge = Budget::starting();
    huge.lines = {line(1e300), line(1e300), line(1e-300)};
    EXPECT_EQ(huge.spent(), 2e300);
}

// A name is trimmed, and an empty one goes to Other. In the third case 1 + 2 + 8 = 11 falls to
// Other and 4 to Crew, and Other comes last although it was met first. The two ways of writing é
// in Unicode count as one name.
TEST(Budget, GroupTotalsInOrderFirstMetWithOtherLast) {
    using Totals = std::vector<std::pair<QString, double>>;
    const auto group = [](const char* g) { return std::map<QString, QString>{{"group", QString::fromUtf8(g)}}; };
    struct Row {
        const char* what;
        std::vector<BudgetLine> lines;
        Totals totals;
    };
    const std::vector<Row> rows{
        {"a line without an amount names no group",
         {line(100, group("Food")), line(50, group("")), line(std::nullopt, group("Crew"))},
         {{"Food", 100}, {"Other", 50}}},
        {"trimmed, but case counts",
         {line(1, group(" Food ")), line(2, group("Food")), line(4, group("food"))},
         {{"Food", 3}, {"food", 4}}},
        {"\"Other\" typed joins the lines without a group, and goes last",
         {line(1, group("Other")), line(2, {}), line(4, group("Crew")), line(8, group("\n\t"))},
         {{"Crew", 4}, {"Other", 11}}},
        {"canonically equivalent names are one group",
         {line(1, group("Caf\u00e9")), line(2, group("Cafe\u0301"))},
         {{QString::fromUtf8("Caf\u00e9"), 3}}},
        {"inner spaces count", {line(1, group("Set A")), line(2, group("Set  A"))}, {{"Set A", 1}, {"Set  A", 2}}},
        {"no amounts, no groups", {line(std::nullopt, group("Food"))}, {}},
    };
    for (const Row& row : rows) {
        Budget b = Budget::starting();
        b.lines = row.lines;
        EXPECT_EQ(b.groupTotals(), row.totals) << row.what;
    }
    Budget noGroup = Budget::starting();
    noGroup.lines = {line(5, {{"group", "Food"}})};
    // Without a group column there are no totals at all, not even one for Other.
    noGroup.removeColumn("group");
    EXPECT_FALSE(noGroup.groupColumn());
    EXPECT_TRUE(noGroup.groupTotals().empty());
}

// Presence counts, not value: a tax or an amount of 0 makes a line filled, while a text of white
// space, the no-break space included, does not.
TEST(Budget, BlankAndFilledLines) {
    struct Row {
        const char* what;
        BudgetLine line;
        bool blank;
    };
    const std::vector<Row> rows{
        {"nothing at all", line(std::nullopt), true},
        {"spaces and line breaks", line(std::nullopt, {{"item", " \n\t "}, {"notes", "\u00a0"}}), true},
        {"a word", line(std::nullopt, {{"item", " \n x"}}), false},
        {"only tax", line(std::nullopt, {}, 0.0), false},
        {"only a receipt", line(std::nullopt, {}, std::nullopt, receipt("R.jpg")), false},
        {"an amount of zero", line(0.0), false},
    };
    Budget b = Budget::starting();
    b.lines.clear();
    for (const Row& row : rows) {
        EXPECT_EQ(Budget::isBlank(row.line), row.blank) << row.what;
        b.lines.push_back(row.line);
    }
    // Two of the six rows are blank; the rest keep their order, so the third row comes first.
    EXPECT_EQ(b.filledLines().size(), 4u);
    EXPECT_EQ(b.filledLines()[0], rows[2].line);
}

TEST(Budget, ColumnsKeepTheirRulesUnderAddAndRemove) {
    Budget b = Budget::starting();
    // Tax is set before a tax column exists, and notes is no column's id: lines can hold values
    // that no column shows, and the removals below must tell the two apart.
    for (BudgetLine& l : b.lines) {
        l.tax = 3;
        l.text["notes"] = "x";
    }
    const auto tax = b.addColumn(ColumnKind::tax);
    ASSERT_TRUE(tax);
    EXPECT_EQ(titles(b), (std::vector<QString>{"Item", "Group", "Amount", "Tax", "Receipt"}));
    EXPECT_EQ(*tax, b.columns[3].id);
    // An added column gets a UUID in upper case as its id, unlike the starting ones.
    EXPECT_FALSE(QUuid::fromString(*tax).isNull());
    EXPECT_EQ(*tax, tax->toUpper());
    EXPECT_FALSE(b.addColumn(ColumnKind::tax));
    const auto notes1 = b.addColumn(ColumnKind::text);
    // No title gives the usual Notes, but an empty one that is given is kept.
    const auto notes2 = b.addColumn(ColumnKind::text, QString(""));
    ASSERT_TRUE(notes1 && notes2);
    EXPECT_EQ(titles(b), (std::vector<QString>{"Item", "Group", "Amount", "Tax", "Notes", "", "Receipt"}));

    // Item and amount cannot be removed and an unknown id does nothing, so the count stays at
    // seven.
    b.removeColumn("item");
    b.removeColumn("amount");
    b.removeColumn("no such column");
    EXPECT_EQ(b.columns.size(), 7u);
    b.lines[0].text[*notes1] = "keep?";
    b.removeColumn(*notes1);
    EXPECT_FALSE(b.lines[0].text.contains(*notes1));
    EXPECT_TRUE(b.lines[0].text.contains("notes"));  // a text under no column's id is left alone
    // Removing the tax column clears the tax from each line, so tax() does not go on counting what
    // no column shows.
    b.removeColumn(*tax);
    for (const BudgetLine& l : b.lines) EXPECT_FALSE(l.tax);
    EXPECT_EQ(b.tax(), 0);

    // Receipts survive their column and show again in a new one at the end.
    b.lines[1].receipt = receipt("scan.PDF");
    b.removeColumn("receipt");
    EXPECT_EQ(b.receiptFiles(), std::vector<QString>{"scan.PDF"});
    b.removeColumn("group");
    b.removeColumn(*notes2);
    EXPECT_EQ(b.addable(), (std::vector<ColumnKind>{ColumnKind::group, ColumnKind::tax, ColumnKind::receipt, ColumnKind::text}));
    // The receipt is added first and still ends up last: the group goes in before it.
    b.addColumn(ColumnKind::receipt, QString("Bills"));
    b.addColumn(ColumnKind::group);
    EXPECT_EQ(titles(b), (std::vector<QString>{"Item", "Amount", "Group", "Bills"}));
    EXPECT_TRUE(b.lines[1].receiptIsPDF());
}

// The customise panel's changes: titles fall back to the kind's usual one,
// a move swaps neighbours and a place outside the list moves nothing, and
// the summary boxes are stored as none hidden once all show again.
TEST(Budget, RenamesMovesAndBoxesAsThePanelMakesThem) {
    Budget b = Budget::starting();
    b.renameColumn("group", "Crew");
    b.renameColumn("no such column", "Lost");
    EXPECT_EQ(titles(b), (std::vector<QString>{"Item", "Crew", "Amount", "Receipt"}));
    // An empty title goes back to the usual one here, where addColumn() would keep it.
    b.renameColumn("group", "");
    EXPECT_EQ(b.columns[1].title, "Group");

    const struct {
        std::size_t at;
        int step;
        std::vector<QString> after;
    } moves[] = {
        {0, 1, {"Group", "Item", "Amount", "Receipt"}},
        {3, -1, {"Item", "Group", "Receipt", "Amount"}},
        {0, -1, {"Item", "Group", "Amount", "Receipt"}},   // the first has nothing before it
        {3, 1, {"Item", "Group", "Amount", "Receipt"}},    // the last nothing after it
        {4, -1, {"Item", "Group", "Amount", "Receipt"}},   // a place no longer in the list
        {99, 1, {"Item", "Group", "Amount", "Receipt"}},
        {1, 2, {"Item", "Group", "Amount", "Receipt"}},    // only neighbours swap
    };
    for (const auto& move : moves) {
        Budget moved = Budget::starting();
        moved.moveColumn(move.at, move.step);
        EXPECT_EQ(titles(moved), move.after) << move.at << " by " << move.step;
    }

    for (BudgetBox box : allBudgetBoxes) b.showBox(box, false);
    EXPECT_EQ(b.hiddenBoxes, (std::set<BudgetBox>{BudgetBox::budget, BudgetBox::spent, BudgetBox::left}));
    for (BudgetBox box : allBudgetBoxes) b.showBox(box, true);
    EXPECT_EQ(b.hiddenBoxes, std::nullopt) << "none hidden is none, not an empty set";
    b.showBox(BudgetBox::spent, true);
    EXPECT_EQ(b.hiddenBoxes, std::nullopt);
}

// After the computer's own code: the budget's code, then the usual codes,
// none twice and never the computer's.
TEST(Budget, CurrencyChoicesFollowTheBudgetsOwnCode) {
    using Codes = std::vector<QString>;
    // With NZD on a CHF machine, NZD moves from third place to the front, and CHF, not among the
    // usual codes, takes nothing out of the list. An empty code adds no entry.
    const struct {
        std::optional<QString> own;
        QString machine;
        Codes listed;
    } cases[] = {
        {std::nullopt, "AUD", {"USD", "NZD", "GBP", "EUR", "CAD", "JPY", "SGD", "HKD", "ZAR"}},
        {QString("AUD"), "AUD", {"USD", "NZD", "GBP", "EUR", "CAD", "JPY", "SGD", "HKD", "ZAR"}},
        {QString("CHF"), "EUR", {"CHF", "AUD", "USD", "NZD", "GBP", "CAD", "JPY", "SGD", "HKD", "ZAR"}},
        {QString("NZD"), "CHF", {"NZD", "AUD", "USD", "GBP", "EUR", "CAD", "JPY", "SGD", "HKD", "ZAR"}},
        {QString(""), "USD", {"AUD", "NZD", "GBP", "EUR", "CAD", "JPY", "SGD", "HKD", "ZAR"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Budget::currencyChoices(c.own, c.machine), c.listed) << c.own.value_or("none").toStdString();
}

TEST(Budget, RandomColumnEditsKeepTheInvariants) {
    std::mt19937 random(35);
    for (int trial = 0; trial < 50; ++trial) {
        Budget b = Budget::starting();
        for (BudgetLine& l : b.lines) l.tax = 1;
        for (int step = 0; step < 40; ++step) {
            if (random() % 2) {
                // The kind is drawn from all six, so item and amount are tried too and must be
                // refused.
                b.addColumn(BudgetColumn::allKinds[random() % 6]);
            } else if (!b.columns.empty()) {
                // A copy, because removeColumn() changes the vector and the victim's kind is read
                // afterwards.
                const BudgetColumn victim = b.columns[random() % b.columns.size()];
                b.removeColumn(victim.id);
                if (victim.kind == ColumnKind::tax) {
                    for (const BudgetLine& l : b.lines) ASSERT_FALSE(l.tax);
                }
            }
            // These rules must hold after each step, not just at the end of a trial. Looking up a
            // kind that was not met gives 0, so the checks below need no test for its presence.
            std::map<ColumnKind, int> kinds;
            std::set<QString> ids;
            for (const BudgetColumn& c : b.columns) {
                ++kinds[c.kind];
                ids.insert(c.id);
            }
            ASSERT_EQ(kinds[ColumnKind::item], 1);
            ASSERT_EQ(kinds[ColumnKind::amount], 1);
            for (ColumnKind k : {ColumnKind::group, ColumnKind::tax, ColumnKind::receipt}) ASSERT_LE(kinds[k], 1);
            ASSERT_EQ(ids.size(), b.columns.size());
            if (kinds[ColumnKind::receipt]) {
                ASSERT_EQ(b.columns.back().kind, ColumnKind::receipt);
            }
            ASSERT_EQ(b.addable().back(), ColumnKind::text);
        }
    }
}

TEST(Budget, ReceiptsAndSummaryBoxes) {
    // The ending of the file name decides, in upper or lower case, and the dot is part of it:
    // scanpdf fails, and a folder ending in .pdf does not help.
    const std::vector<std::pair<const char*, bool>> files{
        {"scan.PDF", true}, {"scan.pdf", true}, {"scanpdf", false}, {"a.pdf/scan.jpg", false}, {"x.pdf.jpg", false},
        {".pdf", true},     {"b.Pdf", true}};
    for (const auto& [file, pdf] : files) {
        BudgetLine l = line(std::nullopt, {}, std::nullopt, receipt(file));
        EXPECT_EQ(l.receiptIsPDF(), pdf) << file;
    }
    EXPECT_FALSE(line(1).receiptIsPDF());

    Budget b = Budget::starting();
    b.lines = {line(1, {}, std::nullopt, receipt("a.jpg")), line(2), line(3, {}, std::nullopt, receipt("a.jpg"))};
    // One entry for each line with a receipt: repeats are kept, and the line without one adds
    // nothing.
    EXPECT_EQ(b.receiptFiles(), (std::vector<QString>{"a.jpg", "a.jpg"}));

    b.hiddenBoxes = std::set<BudgetBox>{BudgetBox::spent};
    EXPECT_TRUE(b.shows(BudgetBox::budget));
    EXPECT_FALSE(b.shows(BudgetBox::spent));
    EXPECT_TRUE(b.showsAnyBox());
    b.hiddenBoxes = std::set<BudgetBox>{BudgetBox::spent, BudgetBox::left, BudgetBox::budget};
    EXPECT_FALSE(b.showsAnyBox());
    // With no box hidden by itself, what follows comes from showSummary alone.
    b.hiddenBoxes.reset();
    b.showSummary = false;
    EXPECT_FALSE(b.shows(BudgetBox::left));
    EXPECT_FALSE(b.showsAnyBox());

    // The second flag holds only when the first is set, so (false, true) becomes (false, false).
    EXPECT_EQ(BudgetShare::make(false, true), (BudgetShare{false, false}));
    EXPECT_EQ(BudgetShare::make(true, true), (BudgetShare{true, true}));
    EXPECT_EQ(BudgetShare::totals(), (BudgetShare{false, false}));
}

TEST(Budget, CurrencyCodes) {
    Budget b = Budget::starting();
    EXPECT_EQ(b.currencyCode(), Budget::localeCurrency());
    b.currency = "";
    EXPECT_EQ(b.currencyCode(), "");  // a present empty code is kept
    // setDefault() changes the locale for the whole program, hence the return to the system locale
    // at the end, which keeps later tests unaffected. The C locale names no country, and the
    // currency falls back to USD.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Budget::localeCurrency(), "EUR");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(Budget::localeCurrency(), "USD");
    QLocale::setDefault(QLocale::system());
}

TEST(Budget, JsonIsStrictAndRoundTrips) {
    const Json sample = sampleJson();
    const auto read = JsonKit::read<Budget>(sample);
    ASSERT_TRUE(read) << read.problem().text().toStdString();
    EXPECT_EQ(read->toJson(), sample);

    // failsAt is the path the reader must name in its problem; none means the changed JSON must
    // still be read, as with a null amount or a repeated box.
    struct Row {
        const char* change;
        std::function<void(Json&)> edit;
        std::optional<std::string> failsAt;
    };
    const std::vector<Row> rows{
        {"no showBar", [](Json& j) { j.erase("showBar"); }, "showBar"},
        {"box named Spent", [](Json& j) { j["hiddenBoxes"] = {"Spent"}; }, "hiddenBoxes[0]"},
        {"column of an unknown kind", [](Json& j) { j["columns"][1]["kind"] = "notes"; }, "columns[1].kind"},
        {"a text that is a number", [](Json& j) { j["lines"][0]["text"]["item"] = 5; }, "lines[0].text.item"},
        {"text as a list", [](Json& j) { j["lines"][1]["text"] = Json::array(); }, "lines[1].text"},
        {"amount as text", [](Json& j) { j["lines"][0]["amount"] = "120"; }, "lines[0].amount"},
        {"bad receipt", [](Json& j) { j["lines"][0]["receipt"].erase("file"); }, "lines[0].receipt.file"},
        {"null amount and total", [](Json& j) { j["lines"][0]["amount"] = nullptr; j["total"] = nullptr; }, std::nullopt},
        {"repeated boxes", [](Json& j) { j["hiddenBoxes"] = {"spent", "left", "spent"}; }, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        // Each edit works on its own copy, so one case's broken field does not reach the next.
        Json j = sample;
        row.edit(j);
        const auto r = JsonKit::read<Budget>(j);
        if (row.failsAt) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.problem().path, *row.failsAt);
        } else {
            ASSERT_TRUE(r) << r.problem().text().toStdString();
        }
    }
    Json repeats = sample;
    repeats["hiddenBoxes"] = {"spent", "left", "spent"};
    EXPECT_EQ(JsonKit::read<Budget>(repeats)->hiddenBoxes, (std::set<BudgetBox>{BudgetBox::spent, BudgetBox::left}));
    // Reading keeps receipts true with lines false; it does not clear one flag because of the
    // other.
    EXPECT_EQ(JsonKit::read<BudgetShare>(Json{{"lines", false}, {"receipts", true}})->receipts, true);
}

TEST(Budget, SurvivesHostileInput) {
    // The paths listed are optional fields, where null stands for no value.
    HostileJson::checkReader<Budget>(
        sampleJson(), HostileJson::nullableAt({"total", "hiddenBoxes", "currency", "lines[].amount", "lines[].tax",
                                               "lines[].receipt", "lines[].receipt.time", "lines[].receipt.caption"}));
    HostileJson::checkReader<BudgetColumn>(sampleJson()["columns"][3], HostileJson::nullableAt({}));
    // The first line has an amount, a tax and a receipt, so these optional fields are there to be
    // tried.
    HostileJson::checkReader<BudgetLine>(sampleJson()["lines"][0],
                                         HostileJson::nullableAt({"amount", "tax", "receipt", "receipt.time"}));
    HostileJson::checkReader<BudgetShare>(BudgetShare{true, false}.toJson(), HostileJson::nullableAt({}));
}
