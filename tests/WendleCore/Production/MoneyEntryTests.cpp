#include "WendleCore/Production/MoneyEntry.h"

#include "WendleCore/Production/Budget.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

const QLocale usLocale(QLocale::English, QLocale::UnitedStates);
const QLocale germanLocale(QLocale::German, QLocale::Germany);

MoneyEntry::Format dollars(const QLocale& locale) {
    return [locale](double v) { return Budget::money(v, QStringLiteral("USD"), false, locale); };
}

}  // namespace

// Each change of the typed text over a stored amount: what is stored, if anything.
TEST(MoneyEntry, TypingStoresWhatReadsAsADifferentAmount) {
    using Store = MoneyEntry::Store;
    struct Case {
        const char* what;
        std::optional<double> stored;
        const char* typed;
        std::optional<Store> asks;
    };
    const std::vector<Case> cases{
        {"letters over an amount keep it", 120, "abc", std::nullopt},
        {"emptied stores none", 120, "", Store{std::nullopt}},
        {"only spaces and tabs count as emptied", 120, " \t ", Store{std::nullopt}},
        {"emptied without an amount calls nothing", std::nullopt, "", std::nullopt},
        {"letters without an amount call nothing", std::nullopt, "x", std::nullopt},
        {"the amount already stored calls nothing", 120, "120.00", std::nullopt},
        {"a new amount", 120, "1,250.5", Store{1250.5}},
        {"a first amount", std::nullopt, "7", Store{7}},
        {"negative in brackets", std::nullopt, "(30)", Store{-30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoneyEntry entry(c.stored, dollars(usLocale), usLocale);
        entry.focus();
        EXPECT_EQ(entry.type(QString::fromUtf8(c.typed)), c.asks);
        EXPECT_EQ(entry.text(), QString::fromUtf8(c.typed));
    }

    // Nothing is read while the field is not focused.
    MoneyEntry unfocused(120, dollars(usLocale), usLocale);
    EXPECT_EQ(unfocused.type(QStringLiteral("5")), std::nullopt);
    EXPECT_EQ(unfocused.value(), 120);
}

// Focused the amount is a plain number, unfocused (Return) the currency text;
// an amount changed elsewhere (an Undo) waits until the field lets go.
TEST(MoneyEntry, FocusSwitchesBetweenPlainNumberAndCurrencyText) {
    MoneyEntry entry(1234.5, dollars(usLocale), usLocale);
    EXPECT_EQ(entry.text(), Budget::money(1234.5, QStringLiteral("USD"), false, usLocale));
    entry.focus();
    EXPECT_EQ(entry.text(), Budget::editable(1234.5, usLocale));
    EXPECT_EQ(entry.text(), QStringLiteral("1234.5"));

    EXPECT_EQ(entry.type(QStringLiteral("99")), MoneyEntry::Store{99});
    entry.setValue(1234.5);  // undo while typing
    EXPECT_EQ(entry.text(), QStringLiteral("99"));
    entry.unfocus();
    EXPECT_EQ(entry.text(), Budget::money(1234.5, QStringLiteral("USD"), false, usLocale));

    entry.setValue(std::nullopt);
    EXPECT_EQ(entry.text(), QString());
    entry.setValue(8);
    EXPECT_EQ(entry.text(), Budget::money(8, QStringLiteral("USD"), false, usLocale));
}

// "(1.234,50)" typed in a German locale stores a negative amount, shown with its minus sign.
TEST(MoneyEntry, NegativeAmountsInAGermanLocale) {
    const auto euros = [](double v) { return Budget::money(v, QStringLiteral("EUR"), true, germanLocale); };
    MoneyEntry entry(std::nullopt, euros, germanLocale);
    entry.focus();
    EXPECT_EQ(entry.type(QStringLiteral("(1.234,50)")), MoneyEntry::Store{-1234.5});
    entry.unfocus();
    EXPECT_EQ(entry.text(), euros(-1234.5));
    EXPECT_TRUE(entry.text().startsWith(QChar(0x2212)) || entry.text().startsWith(u'-')) << entry.text().toStdString();
    entry.focus();
    EXPECT_EQ(entry.text(), Budget::editable(-1234.5, germanLocale));
}

// Right-to-left locales write a direction mark before the minus sign of the
// plain number shown for editing: a digit typed after it keeps the amount
// negative, in every one of them.
TEST(MoneyEntry, EditingANegativeAmountKeepsItsSignInRightToLeftLocales) {
    for (const QLocale& locale : {QLocale(QLocale::Hebrew, QLocale::Israel), QLocale(QLocale::Arabic, QLocale::Morocco),
                                  QLocale(QLocale::Urdu, QLocale::Pakistan), usLocale}) {
        SCOPED_TRACE(locale.name().toStdString());
        MoneyEntry entry(-12, dollars(locale), locale);
        entry.focus();
        const QString shown = entry.text();
        ASSERT_EQ(Budget::amount(shown, locale), -12) << shown.toStdString();
        EXPECT_EQ(entry.type(shown + u'5'), MoneyEntry::Store{-125});
    }
    // Marks typed or pasted around a number are as invisible as spaces.
    EXPECT_EQ(Budget::amount(QStringLiteral("\u200F\u2212250\u200E"), usLocale), -250);
    EXPECT_EQ(Budget::amount(QStringLiteral("\u061C(250)"), usLocale), -250);
    EXPECT_FALSE(Budget::amount(QStringLiteral("\u200E"), usLocale));
}
