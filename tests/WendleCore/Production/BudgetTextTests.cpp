#include "WendleCore/Production/Budget.h"

#include "Support/Rfc4180.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace wendle;
using ColumnKind = BudgetColumn::Kind;

namespace {

const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale french(QLocale::French, QLocale::France);
const QLocale hindi(QLocale::Hindi, QLocale::India);
const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
const QLocale plainLocale = QLocale::c();
const std::vector<std::pair<const char*, QLocale>> kLocales{{"en_US", us},     {"de_DE", german}, {"fr_FR", french},
                                                            {"hi_IN", hindi}, {"ar_EG", arabic}, {"C", plainLocale}};

std::optional<double> typed(const char* text, const QLocale& locale) {
    return Budget::amount(QString::fromUtf8(text), locale);
}

BudgetLine line(std::map<QString, QString> text, std::optional<double> amount, std::optional<double> tax = {}) {
    return BudgetLine(QUuid::createUuid(), std::move(text), amount, tax, std::nullopt);
}

// The starting budget with one line: van hire, transport, 120.
Budget vanHire() {
    Budget b = Budget::starting();
    b.lines = {line({{"item", "Van hire"}, {"group", "Transport"}}, 120), line({}, std::nullopt)};
    return b;
}

}  // namespace

TEST(BudgetMoney, TypedAmountsReadTheSameInEveryLocale) {
    struct Row {
        const char* text;
        std::optional<double> value;
    };
    const std::vector<Row> rows{
        {"1,234.56", 1234.56},
        {"1.234,56", 1234.56},
        {"1,5", 1.5},
        {"1,50", 1.5},
        {"1.23", 1.23},
        {"1,234", 1234},
        {"1.234", 1234},
        {"1,234,567", 1234567},
        {"1.234.567", 1234567},
        {"12,34,567.50", 1234567.5},  // Indian grouping
        {"1,23,456", 123456},
        {"12.", 12},
        {".5", 0.5},
        {"\u20ac 12\u202f345,50", 12345.5},  // narrow no-break space as French groups
        {"12 345,50 \u20ac", 12345.5},
        {"CHF 1'234.50", 1234.5},
        {" \n 42 \t", 42},
        {"0", 0},
        {"-0", 0},
        {"(250)", -250},
        {"-250", -250},
        {"\u2212250", -250},
        {"-$250", -250},
        {"$-250", 250},   // a minus after the symbol is lost
        {"250-", 250},
        {"(250", 250},
        {"1e3", 13},
        {"1.2.3", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,234.5.6", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {",,", std::nullopt},
        {"\u00bd", std::nullopt},
        {"\u0661\u0662\u0663", 123},               // Arabic-Indic digits
        {"\u0967\u0968", 12},                       // Devanagari digits
        {"\uff11\uff12\uff15", 125},                 // full-width digits, as typed through an input method
        {"\uff11\uff12\uff0e\uff15", 12.5},         // and its full-width marks and signs
        {"\uff11\uff12\uff0c\uff15", 12.5},
        {"\uff11\uff0c\uff12\uff13\uff14\uff0e\uff15", 1234.5},
        {"\uff0d\uff15\uff10\uff10", -500},
        {"\uff08\uff12\uff15\uff10\uff09", -250},
        {"\uffe5\uff0d\uff15", 5},                   // as a minus after the yen sign is
        {"\u0661\u066c\u0662\u0663\u0664\u066b\u0665", 1234.5},  // Arabic separators
        {"\u0661\u0662\u066b\u0663\u0664\u0665", 12.345},  // the Arabic decimal separator is never a group's
        {"\u06f1\u06f2\u066b\u06f5", 12.5},        // Persian digits
        {"\u00b2", std::nullopt},                   // a numeral that is no digit
        {"0,25 kr.", 0.25},                          // the point of a currency's short name is no mark
        {"1.234,50 kr.", 1234.5},
        {"1\u00a0234,50 \u043b\u0432.", 1234.5},
        {"Rs. 50", 50},
        {"Rs.50", 50},
        {"B/. 1,234.50", 1234.5},
        {"$.50", 0.5},
        {"(.5)", -0.5},
        {"1\u00bd", std::nullopt},
        {"99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
         std::nullopt},  // beyond a double: no number, not infinity
    };
    for (const auto& [name, locale] : kLocales) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(name) + ": " + row.text);
            const auto value = typed(row.text, locale);
            ASSERT_EQ(value.has_value(), row.value.has_value()) << value.value_or(0);
            if (value) {
                EXPECT_DOUBLE_EQ(*value, *row.value);
            }
        }
    }
    EXPECT_TRUE(std::signbit(*typed("-0", us)));
}

TEST(BudgetMoney, AnOpenSeparatorFollowsTheLocale) {
    // Four decimals, or a mark at the very end, leave the text open.
    const std::vector<std::tuple<const char*, QLocale, double>> rows{
        {"1.2345", us, 1.2345},   {"1.2345", german, 12345}, {"1.2345", french, 12345}, {"1.2345", hindi, 1.2345},
        {"1.2345", arabic, 12345}, {"1.2345", plainLocale, 1.2345}, {"1,2345", german, 1.2345}, {"1,2345", us, 12345},
        {"12,", german, 12},       {"12,", us, 12},
    };
    for (const auto& [text, locale, value] : rows) EXPECT_DOUBLE_EQ(*typed(text, locale), value) << text;
}

TEST(BudgetMoney, EditableTextReadsBackAsShown) {
    EXPECT_EQ(Budget::editable(1234.5, us), "1234.5");
    EXPECT_EQ(Budget::editable(1234.5, german), "1234,5");
    EXPECT_EQ(Budget::editable(1234, us), "1234");
    EXPECT_EQ(Budget::editable(1234567.891, hindi), "1234567.89");  // no grouping
    EXPECT_EQ(Budget::editable(0.125, us), "0.12");  // halves to even
    EXPECT_EQ(Budget::editable(std::nullopt, us), "");
    for (double v : {0.0, 1234.5, -1234.56, 0.005, 1e9 + 0.25, 12.345, 2.675, -0.004, 987654321.99}) {
        const QString shown = Budget::editable(v, plainLocale);
        const double expected = *Budget::amount(shown, plainLocale);
        EXPECT_NEAR(expected, v, 0.005 + 1e-9) << v;
        for (const auto& [name, locale] : kLocales) {
            const QString text = Budget::editable(v, locale);
            SCOPED_TRACE(std::string(name) + " " + text.toStdString());
            const auto back = Budget::amount(text, locale);
            ASSERT_TRUE(back);
            EXPECT_DOUBLE_EQ(*back, expected);
        }
    }
}

// Locales that write digits of their own: what the money field shows for
// editing reads back, and typing on after it goes on storing.
TEST(BudgetMoney, EditableTextInDigitsOfTheLocaleReadsBack) {
    const std::vector<QLocale> locales{arabic, QLocale(QLocale::Persian, QLocale::Iran),
                                       QLocale(QLocale::Pashto, QLocale::Afghanistan),
                                       QLocale(QLocale::Bengali, QLocale::Bangladesh)};
    for (const QLocale& locale : locales) {
        for (double v : {1234.5, -1234.56, 0.25, 987654321.0}) {
            const QString text = Budget::editable(v, locale);
            SCOPED_TRACE(locale.name().toStdString() + " " + text.toStdString());
            EXPECT_EQ(Budget::amount(text, locale), v);
        }
    }
}

TEST(BudgetMoney, MoneyIsCurrencyTextWithItsOwnSign) {
    struct Row {
        double value;
        const char* code;
        bool cents;
        QLocale locale;
        const char* text;
    };
    const std::vector<Row> rows{
        {1234.5, "USD", false, us, "$1,235"},
        {1234.5, "USD", true, us, "$1,234.50"},
        {2.5, "USD", false, us, "$3"},        // halves go up
        {0.125, "USD", true, us, "$0.13"},
        {-12, "USD", false, us, "\u2212$12"},
        {-0.4, "USD", false, us, "$0"},        // shows as zero: no sign
        {-0.5, "USD", false, us, "\u2212$1"},
        {-0.004, "USD", true, us, "$0.00"},
        {-0.006, "USD", true, us, "\u2212$0.01"},
        {1234.5, "EUR", true, us, "\u20ac1,234.50"},  // not the locale's currency
        {1234.5, "JPY", true, us, "\u00a51,234.50"},  // cents even where the currency has none
        {1234.5, "EUR", true, german, "1.234,50\u00a0\u20ac"},
        {-1234.5, "USD", true, german, "\u22121.234,50\u00a0$"},
        {1234.5, "EUR", false, french, "1\u202f235\u00a0\u20ac"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Budget::money(row.value, row.code, row.cents, row.locale), QString::fromUtf8(row.text)) << row.text;

    Budget b = Budget::starting();
    b.currency = "GBP";
    b.cents = true;
    EXPECT_EQ(b.money(-3, us), QString::fromUtf8("\u2212\u00a33.00"));
}

TEST(BudgetMoney, PlainTextWhenTheFormatterGivesNone) {
    // A code that is no currency code (three letters) gets no currency format.
    EXPECT_EQ(Budget::money(1234.5, "", true, us), "1234.50");
    EXPECT_EQ(Budget::money(-1234.5, "DOLLARS", false, us), "\u22121234");  // %.0f: an exact half goes to even
    // No value, however large, breaks the sign or the text.
    const double huge = std::numeric_limits<double>::max();
    EXPECT_TRUE(Budget::money(-huge, "USD", true, us).startsWith(u'\u2212'));
    EXPECT_FALSE(Budget::money(huge, "USD", false, us).isEmpty());
}

TEST(BudgetCsv, ExactBytes) {
    Budget b = vanHire();
    b.total = 500;
    EXPECT_EQ(b.csv(german), "Item,Group,Amount\nVan hire,Transport,120\nTotal,,120\nBudget,,500\nLeft,,380\n");

    b.cents = true;
    EXPECT_EQ(b.csv(us), "Item,Group,Amount\nVan hire,Transport,120.00\nTotal,,120.00\nBudget,,500.00\nLeft,,380.00\n");

    Budget odd = Budget::starting();
    odd.lines = {line({{"item", "A"}}, 1200), line({{"item", "B"}}, 1200.5), line({{"item", "C"}}, 1200.004),
                 line({{"item", "D"}}, -0.25)};
    EXPECT_EQ(odd.csv(us), "Item,Group,Amount\nA,,1200\nB,,1200.50\nC,,1200\nD,,-0.25\nTotal,,3600.25\n");

    Budget empty = Budget::starting();
    EXPECT_EQ(empty.csv(us), "Item,Group,Amount\nTotal,,0\n");

    // Amount first: the summary rows carry their numbers there and no label;
    // a tax column adds its row, with the label where the tax column is not first.
    Budget first;
    first.columns = {BudgetColumn("amount", ColumnKind::amount), BudgetColumn("item", ColumnKind::item),
                     BudgetColumn("tax", ColumnKind::tax), BudgetColumn("receipt", ColumnKind::receipt)};
    first.lines = {line({{"item", "Lens"}}, 80, 16)};
    first.total = 100;
    EXPECT_EQ(first.csv(us), "Amount,Item,Tax\n80,Lens,16\n80,,\nTax in total,,16\n100,,\n20,,\n");
    std::swap(first.columns[0], first.columns[2]);
    EXPECT_EQ(first.csv(us), "Tax,Item,Amount\n16,Lens,80\nTotal,,80\n16,,\nBudget,,100\nLeft,,20\n");

    // Lines holding tax but no tax column: no tax row. A receipt-only line has a row.
    Budget receiptOnly = Budget::starting();
    receiptOnly.lines = {line({}, std::nullopt, 5)};
    receiptOnly.lines[0].receipt = MediaItem(QUuid::createUuid(), "R.pdf", 1, std::nullopt, false);
    EXPECT_EQ(receiptOnly.csv(us), "Item,Group,Amount\n,,\nTotal,,0\n");
}

TEST(BudgetCsv, EveryTextFieldParsesBack) {
    Budget b = Budget::starting();
    b.addColumn(ColumnKind::text, QString("Notes, \"quoted\""));
    const QString notes = b.columns[3].id;
    const std::vector<QString> texts{"say \"cheese\", then leave", "two\nlines", "a\r\nwindows line", "bare\rreturn",
                                     "semi;colon\tand tab", "",  "\"", ",", "plain"};
    for (const QString& t : texts) b.lines.push_back(line({{"item", t}, {"group", t + "!"}, {notes, "n" + t}}, 1));
    const auto rows = Rfc4180::parse(b.csv(us));
    ASSERT_EQ(rows.size(), 1 + texts.size() + 1);
    EXPECT_EQ(rows[0], (QStringList{"Item", "Group", "Amount", "Notes, \"quoted\""}));
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(rows[1 + i], (QStringList{texts[i], texts[i] + "!", "1", "n" + texts[i]})) << texts[i].toStdString();
    // Only fields that need them are quoted, carriage returns included.
    const QString csv = b.csv(us);
    EXPECT_TRUE(csv.contains("\nsemi;colon\tand tab,"));
    EXPECT_TRUE(csv.contains("\n\"bare\rreturn\","));
}

TEST(BudgetCsv, TextsThatLookLikeFormulasStayText) {
    // A spreadsheet runs a cell starting "=", "+", "-" or "@" (or a tab or a
    // carriage return before one) as a formula: such a text is written after
    // an apostrophe, while amounts stay numbers with their own minus sign.
    Budget b = Budget::starting();
    b.renameColumn("group", "=Group");
    const std::vector<QString> risky{"=HYPERLINK(\"http://x\",\"Pay\")", "+1 555 0100", "-2+3", "@SUM(A1:A9)",
                                     "\t=1+1", "\r=1+1", "=1,2"};
    for (const QString& t : risky) b.lines.push_back(line({{"item", t}, {"group", "Crew"}}, -12));
    b.lines.push_back(line({{"item", "A = B + C"}, {"group", " =not first"}}, 5));
    const QString csv = b.csv(us);
    const auto rows = Rfc4180::parse(csv);
    ASSERT_EQ(rows.size(), 1 + risky.size() + 1 + 1);
    EXPECT_EQ(rows[0], (QStringList{"Item", "'=Group", "Amount"}));
    for (std::size_t i = 0; i < risky.size(); ++i)
        EXPECT_EQ(rows[1 + i], (QStringList{"'" + risky[i], "Crew", "-12"})) << risky[i].toStdString();
    EXPECT_EQ(rows[1 + risky.size()], (QStringList{"A = B + C", " =not first", "5"}));
    EXPECT_TRUE(csv.endsWith("\nTotal,,-79\n"));
}


// The money text the budget shows reads back as its amount in every locale,
// its currency's short name and all, as when it is copied into a field.
TEST(BudgetMoney, ShownMoneyReadsBackInEveryLocale) {
    const auto all = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(all.size(), 100);
    for (const QLocale& locale : all) {
        // The escudo writes its sign where the decimal mark goes ("1 234$50").
        if (locale.territory() == QLocale::CapeVerde) continue;
        const QString own = locale.currencySymbol(QLocale::CurrencyIsoCode);
        for (double v : {1234.5, -1234.56, 0.25, 12.0, 987654321.0}) {
            const QString text = Budget::money(v, own.isEmpty() ? QStringLiteral("USD") : own, true, locale);
            EXPECT_EQ(Budget::amount(text, locale), v) << locale.name().toStdString() << " " << text.toStdString();
        }
    }
}
