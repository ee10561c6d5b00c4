/*
 * Holds a production budget: its columns, its lines, the sums over them and their JSON form. Typed
 * text is kept on a line under the column's id, while amount, tax and receipt have fields of their
 * own, so changing the columns has to keep the lines in step. Spent, tax and group totals all pass
 * through typedSum, which makes comparisons with the typed total exact in decimal terms. Reading
 * and writing share one field table per type, so a field added there takes part in both
 * directions.
 */
#include "WendleCore/Production/Budget.h"

#include "Common/JsonRecord.h"
#include "Common/Text.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace wendle {

namespace {

bool blankText(const QString& s) { return s.trimmed().isEmpty(); }

// The sum of amounts as the sum of the decimals they were typed as. Each
// amount is the double nearest what was typed, so it is counted in whole
// units of the finest decimal place any of them shows (read back in its
// shortest form) and the whole units are added exactly: 0.10 + 0.20 is the
// 0.30 a budget of 0.30 holds, not a hair over it. Amounts too large or too
// fine to count so are added as they are.
double typedSum(const std::vector<double>& amounts) {
    // The ordinary floating-point sum is worked out first, as the answer for every case the exact
    // count can't handle.
    double plain = 0;
    for (double a : amounts) plain += a;
    constexpr int finest = 15;
    int places = 0;
    for (double a : amounts) {
        // An infinity or NaN can't be counted in units; the plain sum carries it on to the caller.
        if (!std::isfinite(a)) return plain;
        std::array<char, 400> text;
        // Fixed notation without a precision gives the shortest digits that read back as the same
        // double, never an exponent, so the places after the point can be counted.
        const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), a, std::chars_format::fixed);
        if (ec != std::errc()) return plain;
        const char* point = std::find(text.data(), end, '.');
        // "12.5" shows one place; "7" has no point and shows none.
        if (point != end) places = std::max(places, int(end - point - 1));
        if (places > finest) return plain;
    }
    double scale = 1;  // exact: a power of ten up to 10^22
    for (int i = 0; i < places; ++i) scale *= 10;
    // Below 2^51 units an amount is within far less than half a unit of a
    // whole number of them; below 2^53 the sum of units is a double exactly.
    constexpr double mostUnits = 2251799813685248.0;   // 2^51
    constexpr std::int64_t mostSum = 9007199254740992;  // 2^53
    // For 0.1, 0.2 and 0.125 the finest place is the third, so the units are 100 + 200 + 125 = 425
    // and the result is 0.425.
    std::int64_t units = 0;
    for (double a : amounts) {
        const double scaled = a * scale;
        if (!(std::abs(scaled) < mostUnits)) return plain;
        units += std::llround(scaled);
        // Checked after every addition: the running sum stays below 2^53 and one amount adds at
        // most 2^51, so the integer can't overflow.
        if (units >= mostSum || units <= -mostSum) return plain;
    }
    // Both operands are exact, so this single division rounds once, to the double nearest the
    // decimal sum.
    return double(units) / scale;
}

}  // namespace

// ---- BudgetColumn ----

QString BudgetColumn::usualTitle(Kind kind) {
    switch (kind) {
        case Kind::item: return QStringLiteral("Item");
        case Kind::group: return QStringLiteral("Group");
        case Kind::amount: return QStringLiteral("Amount");
        case Kind::tax: return QStringLiteral("Tax");
        case Kind::receipt: return QStringLiteral("Receipt");
        case Kind::text: return QStringLiteral("Notes");
    }
    return {};
}

bool BudgetColumn::isMoney(Kind kind) { return kind == Kind::amount || kind == Kind::tax; }

// Item and amount columns must stay: removeColumn refuses them and addable never offers them.
bool BudgetColumn::removable(Kind kind) { return kind != Kind::item && kind != Kind::amount; }

// Only a missing title gets the usual one; an empty title passed in is kept empty, unlike in
// renameColumn.
BudgetColumn::BudgetColumn(QString id, Kind kind, std::optional<QString> title)
    : id(std::move(id)), kind(kind), title(title.value_or(usualTitle(kind))) {}

// These ids are the same words in every budget, whereas addColumn makes a fresh UUID. Lines store
// their text under them, so changing one would orphan text already saved.
std::vector<BudgetColumn> BudgetColumn::starting() {
    return {BudgetColumn("item", Kind::item), BudgetColumn("group", Kind::group), BudgetColumn("amount", Kind::amount),
            BudgetColumn("receipt", Kind::receipt)};
}

constexpr auto budgetColumnFields = JsonRecord::fields(
    JsonRecord::field("id", &BudgetColumn::id),
    JsonRecord::field("kind", &BudgetColumn::kind, BudgetColumn::kindNames),
    JsonRecord::field("title", &BudgetColumn::title));

JsonKit::Json BudgetColumn::toJson() const {
    return JsonRecord::write(*this, budgetColumnFields);
}

BudgetColumn BudgetColumn::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<BudgetColumn>(j, budgetColumnFields);
}

// ---- BudgetLine ----

BudgetLine::BudgetLine(QUuid id, std::map<QString, QString> text, std::optional<double> amount,
                       std::optional<double> tax, std::optional<MediaItem> receipt)
    : id(id), text(std::move(text)), amount(amount), tax(tax), receipt(std::move(receipt)) {}

// A line has no entry for a column it was never given text for; that reads as an empty string.
QString BudgetLine::value(const BudgetColumn& column) const {
    const auto it = text.find(column.id);
    return it == text.end() ? QString() : it->second;
}

// Goes by the file's name, not its contents. Taking the file name first keeps a dot in a folder
// name from counting, and case is ignored: "scan.PDF" is one, "pdf" without a dot is not.
bool BudgetLine::receiptIsPDF() const {
    if (!receipt) return false;
    const QString name = QFileInfo(receipt->file).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && name.mid(dot + 1).toLower() == QStringLiteral("pdf");
}

constexpr auto budgetLineFields = JsonRecord::fields(
    JsonRecord::field("id", &BudgetLine::id), JsonRecord::field("text", &BudgetLine::text),
    JsonRecord::field("amount", &BudgetLine::amount), JsonRecord::field("tax", &BudgetLine::tax),
    JsonRecord::field("receipt", &BudgetLine::receipt));

JsonKit::Json BudgetLine::toJson() const { return JsonRecord::write(*this, budgetLineFields); }

BudgetLine BudgetLine::fromJson(const JsonKit::Json& j) { return JsonRecord::read<BudgetLine>(j, budgetLineFields); }

// ---- BudgetShare ----

constexpr auto shareFields =
    JsonRecord::fields(JsonRecord::field("lines", &BudgetShare::lines), JsonRecord::field("receipts", &BudgetShare::receipts));

JsonKit::Json BudgetShare::toJson() const { return JsonRecord::write(*this, shareFields); }

BudgetShare BudgetShare::fromJson(const JsonKit::Json& j) { return JsonRecord::read<BudgetShare>(j, shareFields); }

// ---- Budget ----

Budget Budget::starting() {
    // The line ids are random, so two calls never give the same budget; startingOf is the
    // repeatable form.
    Budget b;
    b.columns = BudgetColumn::starting();
    for (int i = 0; i < 3; ++i) b.lines.push_back(BudgetLine(QUuid::createUuid(), {}, {}, {}, {}));
    return b;
}

Budget Budget::startingOf(const QUuid& section) {
    Budget b = starting();
    // Name-based ids depend on the section and the line's index alone. A section without a stored
    // budget therefore shows the same line ids each time this is called, and two sections get
    // different ones. Changing the name text would change all of them.
    for (std::size_t i = 0; i < b.lines.size(); ++i)
        b.lines[i].id = QUuid::createUuidV5(section, QStringLiteral("budget line %1").arg(i));
    return b;
}

// Tax is not added in: it has its own sum in tax(). Lines without an amount are skipped.
double Budget::spent() const {
    std::vector<double> amounts;
    for (const BudgetLine& l : lines)
        if (l.amount) amounts.push_back(*l.amount);
    return typedSum(amounts);
}

double Budget::tax() const {
    std::vector<double> taxes;
    for (const BudgetLine& l : lines)
        if (l.tax) taxes.push_back(*l.tax);
    return typedSum(taxes);
}

// Negative once more is spent than the total; none when no total is set.
std::optional<double> Budget::left() const {
    if (!total) return std::nullopt;
    return *total - spent();
}

std::optional<double> Budget::spentShare() const {
    // The negated test turns away zero, negative and NaN totals, which keeps the division
    // meaningful.
    if (!total || !(*total > 0)) return std::nullopt;
    // Not capped: 150 spent of 100 gives 1.5.
    return spent() / *total;
}

// Spending exactly the total is not over. A total of 0 counts here, so a positive sum is over it
// even though spentShare then gives none.
bool Budget::isOver() const { return total && spent() > *total; }

// The first group column wins, and a copy is returned, so changing it leaves the budget as it was.
std::optional<BudgetColumn> Budget::groupColumn() const {
    for (const BudgetColumn& c : columns)
        if (c.kind == BudgetColumn::Kind::group) return c;
    return std::nullopt;
}

bool Budget::hasColumn(BudgetColumn::Kind kind) const {
    return std::any_of(columns.begin(), columns.end(), [kind](const BudgetColumn& c) { return c.kind == kind; });
}

std::vector<std::pair<QString, double>> Budget::groupTotals() const {
    const auto group = groupColumn();
    if (!group) return {};
    const QString other = QStringLiteral("Other");
    // Names match exactly (case and inner spaces count, canonically equivalent
    // forms are one name); a group typed as "Other" joins the lines without one.
    std::vector<std::pair<QString, std::vector<double>>> amounts;
    for (const BudgetLine& l : lines) {
        if (!l.amount) continue;
        QString name = l.value(*group).trimmed();
        if (name.isEmpty()) name = other;
        // A linear search keeps the groups in order of first use and lets Text::same decide
        // equality.
        auto it = std::find_if(amounts.begin(), amounts.end(), [&](const auto& a) { return Text::same(a.first, name); });
        if (it == amounts.end()) {
            amounts.emplace_back(name, std::vector<double>{});
            // Looked up again because growing the vector may invalidate the old iterator.
            it = amounts.end() - 1;
        }
        it->second.push_back(*l.amount);
    }
    std::vector<std::pair<QString, double>> totals;
    for (const auto& [name, each] : amounts) totals.emplace_back(name, typedSum(each));
    // Moves "Other" to the end and keeps the rest in order: Travel 50, unnamed 10, Props 20,
    // Travel 5 gives Travel 55, Props 20, Other 10.
    std::stable_partition(totals.begin(), totals.end(), [&](const auto& t) { return t.first != other; });
    return totals;
}

bool Budget::isBlank(const BudgetLine& line) {
    // An amount of 0 still makes the line filled, since presence is tested and not the value.
    if (line.amount || line.tax || line.receipt) return false;
    return std::all_of(line.text.begin(), line.text.end(), [](const auto& entry) { return blankText(entry.second); });
}

std::vector<BudgetLine> Budget::filledLines() const {
    std::vector<BudgetLine> out;
    for (const BudgetLine& l : lines)
        if (!isBlank(l)) out.push_back(l);
    return out;
}

// A total alone is enough, even with every line blank.
bool Budget::hasContent() const {
    return total || std::any_of(lines.begin(), lines.end(), [](const BudgetLine& l) { return !isBlank(l); });
}

// In line order, with a file named by two lines listed twice.
std::vector<QString> Budget::receiptFiles() const {
    std::vector<QString> files;
    for (const BudgetLine& l : lines)
        if (l.receipt) files.push_back(l.receipt->file);
    return files;
}

bool Budget::shows(BudgetBox box) const {
    // The summary switch overrides the single boxes; without a hidden set, all of them show.
    if (!showSummary) return false;
    return !hiddenBoxes || !hiddenBoxes->contains(box);
}

bool Budget::showsAnyBox() const {
    return std::any_of(allBudgetBoxes.begin(), allBudgetBoxes.end(), [this](BudgetBox b) { return shows(b); });
}

std::vector<BudgetColumn::Kind> Budget::addable() const {
    using Kind = BudgetColumn::Kind;
    std::vector<Kind> kinds;
    for (Kind k : {Kind::group, Kind::tax, Kind::receipt})
        if (!hasColumn(k)) kinds.push_back(k);
    // Text columns may repeat, so this kind is offered every time and the list is never empty.
    kinds.push_back(Kind::text);
    return kinds;
}

QString Budget::currencyCode() const { return currency.value_or(localeCurrency()); }

QString Budget::localeCurrency() {
    const QString code = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    // A locale without a currency code gives an empty string, replaced here so callers always get
    // a code.
    return code.isEmpty() ? QStringLiteral("USD") : code;
}

std::optional<QString> Budget::addColumn(BudgetColumn::Kind kind, std::optional<QString> title) {
    using Kind = BudgetColumn::Kind;
    // All kinds but text are limited to one column; a second is refused with no id and no change.
    if (kind != Kind::text && hasColumn(kind)) return std::nullopt;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    BudgetColumn column(id, kind, std::move(title));
    const auto receipt =
        std::find_if(columns.begin(), columns.end(), [](const BudgetColumn& c) { return c.kind == Kind::receipt; });
    // New columns go in front of the receipt column: adding tax to item, group, amount, receipt
    // gives item, group, amount, tax, receipt. Without a receipt column they go to the end.
    if (kind == Kind::receipt || receipt == columns.end()) columns.push_back(std::move(column));
    else columns.insert(receipt, std::move(column));
    return id;
}

void Budget::removeColumn(const QString& id) {
    const auto it = std::find_if(columns.begin(), columns.end(), [&](const BudgetColumn& c) { return c.id == id; });
    if (it == columns.end() || !BudgetColumn::removable(it->kind)) return;
    // Must be read before the erase, which invalidates the iterator.
    const bool wasTax = it->kind == BudgetColumn::Kind::tax;
    std::erase_if(columns, [&](const BudgetColumn& c) { return c.id == id; });
    for (BudgetLine& l : lines) {
        // The column's text goes from every line, and a tax column takes the tax amounts along, so
        // tax() no longer counts them. Removing a receipt column leaves the lines' receipts in
        // place, and receiptFiles still lists them.
        l.text.erase(id);
        if (wasTax) l.tax.reset();
    }
}

void Budget::renameColumn(const QString& id, const QString& typed) {
    // Clearing the title brings back the usual one for the column's kind.
    for (BudgetColumn& c : columns)
        if (c.id == id) c.title = typed.isEmpty() ? BudgetColumn::usualTitle(c.kind) : typed;
}

void Budget::moveColumn(std::size_t at, int step) {
    if (step != -1 && step != 1) return;
    // The index is unsigned, so the first column is turned away before at - 1 could wrap; a step
    // past either end does nothing.
    if (at >= columns.size() || (step < 0 && at == 0) || (step > 0 && at + 1 >= columns.size())) return;
    std::swap(columns[at], columns[step < 0 ? at - 1 : at + 1]);
}

void Budget::showBox(BudgetBox box, bool shown) {
    std::set<BudgetBox> hidden = hiddenBoxes.value_or(std::set<BudgetBox>{});
    if (shown) hidden.erase(box);
    else hidden.insert(box);
    // An empty set is stored as none, so "nothing hidden" has a single form after this call.
    if (hidden.empty()) hiddenBoxes.reset();
    else hiddenBoxes = std::move(hidden);
}

std::vector<QString> Budget::currencyChoices(const std::optional<QString>& own, const QString& machine) {
    static const char* const usual[] = {"AUD", "USD", "NZD", "GBP", "EUR", "CAD", "JPY", "SGD", "HKD", "ZAR"};
    std::vector<QString> codes;
    const auto offer = [&](const QString& code) {
        // The machine's own code is left out even when it is also the budget's. With own "CHF" and
        // machine "AUD" the list starts CHF, USD, NZD, and a repeat of an earlier code is skipped.
        if (code.isEmpty() || code == machine || std::find(codes.begin(), codes.end(), code) != codes.end()) return;
        codes.push_back(code);
    };
    if (own) offer(*own);
    for (const char* code : usual) offer(QString::fromLatin1(code));
    return codes;
}

namespace {

// The hidden boxes are a set written as a list of names; repeats collapse on reading.
JsonKit::Json boxesJson(const std::set<BudgetBox>& boxes) {
    JsonKit::Json out = JsonKit::Json::array();
    for (BudgetBox b : boxes) out.push_back(JsonKit::enumValue(budgetBoxNames, b));
    return out;
}

std::set<BudgetBox> readBoxes(const JsonKit::Json& v) {
    const auto list = JsonKit::readList(v, [](const JsonKit::Json& e) { return JsonKit::readEnum(e, budgetBoxNames); });
    return std::set<BudgetBox>(list.begin(), list.end());
}

}  // namespace

// The hidden boxes carry their own pair of converters because they are a set in memory and a list
// of names in JSON; the two must stay inverses of each other.
constexpr auto budgetFields = JsonRecord::fields(
    JsonRecord::field("total", &Budget::total), JsonRecord::field("columns", &Budget::columns),
    JsonRecord::field("lines", &Budget::lines), JsonRecord::field("showSummary", &Budget::showSummary),
    JsonRecord::field("hiddenBoxes", &Budget::hiddenBoxes, boxesJson, readBoxes),
    JsonRecord::field("showBar", &Budget::showBar), JsonRecord::field("showGroupTotals", &Budget::showGroupTotals),
    JsonRecord::field("showTotalLine", &Budget::showTotalLine), JsonRecord::field("cents", &Budget::cents),
    JsonRecord::field("currency", &Budget::currency));

JsonKit::Json Budget::toJson() const { return JsonRecord::write(*this, budgetFields); }

Budget Budget::fromJson(const JsonKit::Json& j) { return JsonRecord::read<Budget>(j, budgetFields); }

}  // namespace wendle
