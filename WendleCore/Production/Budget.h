#pragma once
#include "Common/JsonKit.h"
#include "WendleCore/Board/MediaItem.h"

#include <QLocale>
#include <QString>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace wendle {

// The summary boxes a budget section can show.
enum class BudgetBox { budget, spent, left };
inline constexpr JsonKit::NameTable<BudgetBox, 3> budgetBoxNames{
    {{BudgetBox::budget, "budget"}, {BudgetBox::spent, "spent"}, {BudgetBox::left, "left"}}};
inline constexpr std::array<BudgetBox, 3> allBudgetBoxes{BudgetBox::budget, BudgetBox::spent, BudgetBox::left};

struct BudgetColumn {
    enum class Kind { item, group, amount, tax, receipt, text };
    static constexpr JsonKit::NameTable<Kind, 6> kindNames{{{Kind::item, "item"},
                                                            {Kind::group, "group"},
                                                            {Kind::amount, "amount"},
                                                            {Kind::tax, "tax"},
                                                            {Kind::receipt, "receipt"},
                                                            {Kind::text, "text"}}};
    static constexpr std::array<Kind, 6> allKinds{Kind::item, Kind::group, Kind::amount,
                                                  Kind::tax,  Kind::receipt, Kind::text};
    static QString usualTitle(Kind kind);
    static bool isMoney(Kind kind);
    // Item and amount columns stay in every budget.
    static bool removable(Kind kind);

    QString id;  // the key of the column's text in every line
    Kind kind = Kind::text;
    QString title;

    BudgetColumn() = default;
    // Without a title the column takes its kind's usual title.
    BudgetColumn(QString id, Kind kind, std::optional<QString> title = std::nullopt);
    // Item, Group, Amount, Receipt, with their kinds' names as ids.
    static std::vector<BudgetColumn> starting();

    bool operator==(const BudgetColumn&) const = default;
    JsonKit::Json toJson() const;
    static BudgetColumn fromJson(const JsonKit::Json& j);
};

struct BudgetLine {
    QUuid id;
    std::map<QString, QString> text;  // per column id (item, group and text columns)
    std::optional<double> amount;     // whole units of the budget's currency
    std::optional<double> tax;
    std::optional<MediaItem> receipt;

    BudgetLine() = default;
    BudgetLine(QUuid id, std::map<QString, QString> text, std::optional<double> amount, std::optional<double> tax,
               std::optional<MediaItem> receipt);

    // The line's text in that column, or "".
    QString value(const BudgetColumn& column) const;
    bool receiptIsPDF() const;

    bool operator==(const BudgetLine&) const = default;
    JsonKit::Json toJson() const;
    static BudgetLine fromJson(const JsonKit::Json& j);
};

// What a client sees of the budget on a shared board.
struct BudgetShare {
    bool lines = false;
    bool receipts = false;

    // Receipts only with lines.
    static BudgetShare make(bool lines, bool receipts) { return BudgetShare{lines, lines && receipts}; }
    // The totals only.
    static BudgetShare totals() { return BudgetShare{false, false}; }

    bool operator==(const BudgetShare&) const = default;
    JsonKit::Json toJson() const;
    // Takes `receipts` as written, also without lines.
    static BudgetShare fromJson(const JsonKit::Json& j);
};

struct Budget {
    std::optional<double> total;
    std::vector<BudgetColumn> columns;
    std::vector<BudgetLine> lines;
    bool showSummary = true;
    std::optional<std::set<BudgetBox>> hiddenBoxes;
    bool showBar = true;
    bool showGroupTotals = true;
    bool showTotalLine = true;
    bool cents = false;
    std::optional<QString> currency;  // absent: the computer's currency

    // The budget of a new section: the starting columns and three blank lines.
    static Budget starting();
    // The budget a section shows until it stores one: the starting budget with
    // its lines' ids drawn from the section's, so that the lines drawn and the
    // lines a first edit finds are the same lines.
    static Budget startingOf(const QUuid& section);

    // ---- totals and queries ----
    double spent() const;
    double tax() const;
    std::optional<double> left() const;
    std::optional<double> spentShare() const;
    bool isOver() const;
    std::optional<BudgetColumn> groupColumn() const;
    bool hasColumn(BudgetColumn::Kind kind) const;
    // Amounts per group, in the order first met, "Other" (no group) last.
    std::vector<std::pair<QString, double>> groupTotals() const;
    static bool isBlank(const BudgetLine& line);
    std::vector<BudgetLine> filledLines() const;
    bool hasContent() const;
    std::vector<QString> receiptFiles() const;
    bool shows(BudgetBox box) const;
    bool showsAnyBox() const;
    // The kinds the customise sheet offers: group, tax, receipt while missing, and text.
    std::vector<BudgetColumn::Kind> addable() const;
    QString currencyCode() const;
    // The current locale's ISO 4217 code, "USD" when it has none.
    static QString localeCurrency();

    // ---- changes ----
    // A fresh column before the first receipt column (a receipt column at the
    // end); nothing when the kind is already there (text columns may repeat).
    std::optional<QString> addColumn(BudgetColumn::Kind kind, std::optional<QString> title = std::nullopt);
    // Removes the column and its texts; a tax column takes every line's tax
    // with it. Item and amount columns, and unknown ids, are left alone.
    void removeColumn(const QString& id);
    // The typed title, or the kind's usual title when nothing is typed.
    void renameColumn(const QString& id, const QString& typed);
    // Swaps the column at `at` with its neighbour (`step` -1: the one before,
    // +1: the one after); nothing when either place is outside the list.
    void moveColumn(std::size_t at, int step);
    // The summary box shown or hidden; no box hidden is stored as none.
    void showBox(BudgetBox box, bool shown);
    // The codes the currency choice lists after the computer's own: the
    // budget's code when it has one, then the usual codes, none twice and
    // never `machine`.
    static std::vector<QString> currencyChoices(const std::optional<QString>& own, const QString& machine);

    // ---- money as text ----
    // What the user typed, in the form of any locale; nothing when it holds no
    // usable number.
    static std::optional<double> amount(const QString& typed, const QLocale& locale);
    // The value as a money field shows it for editing: no grouping, up to two
    // decimals in the locale's form; "" for no value.
    static QString editable(std::optional<double> value, const QLocale& locale);
    // Currency text with the code, whole units or cents, halves away from zero;
    // "−" in front of a negative amount that does not show as zero.
    static QString money(double value, const QString& code, bool cents, const QLocale& locale);
    QString money(double value, const QLocale& locale) const;
    // The budget as CSV text (receipt columns left out, locale-free numbers).
    QString csv(const QLocale& locale) const;

    bool operator==(const Budget&) const = default;
    JsonKit::Json toJson() const;
    static Budget fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
