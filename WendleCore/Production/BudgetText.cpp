// Money as text (typed, editable, shown) and the budget's CSV.
#include "WendleCore/Production/Budget.h"

#include "Common/NumberText.h"
#include "Common/Text.h"
#include "WendleCore/IcuLocale.h"
#include "WendleCore/Numerals.h"
#include "WendleCore/Production/Csv.h"
#include "WendleCore/TextLog.h"

#include <unicode/uchar.h>
#include <unicode/unum.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

namespace wendle {

namespace {

struct FormatCloser {
    void operator()(UNumberFormat* f) const { unum_close(f); }
};
using Format = std::unique_ptr<UNumberFormat, FormatCloser>;

Format openFormat(UNumberFormatStyle style, const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    Format f(unum_open(style, nullptr, 0, icuLocaleName(locale).c_str(), nullptr, &status));
    if (U_FAILURE(status)) {
        qCWarning(lcComposed) << "ICU made no number format for" << locale.name() << ":" << u_errorName(status)
                              << "- amounts are written plainly";
        return nullptr;
    }
    return f;
}

// The formatter's text, or nothing when it gives none.
std::optional<QString> formatted(UNumberFormat* f, double value) {
    if (!f) return std::nullopt;
    std::vector<UChar> buffer(128);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = unum_formatDouble(f, value, buffer.data(), static_cast<int32_t>(buffer.size()), nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        buffer.resize(static_cast<std::size_t>(length) + 1);
        status = U_ZERO_ERROR;
        length = unum_formatDouble(f, value, buffer.data(), static_cast<int32_t>(buffer.size()), nullptr, &status);
    }
    if (U_FAILURE(status) || length <= 0) return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(buffer.data()), length);
}

// Only a code of three ASCII letters names a currency a format can be made for.
bool currencyCodeShape(const QString& code) {
    return code.size() == 3 && std::all_of(code.begin(), code.end(), [](QChar c) {
               return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
           });
}

}  // namespace

std::optional<double> Budget::amount(const QString& typed, const QLocale& locale) {
    // Invisible direction marks around the number (right-to-left locales
    // write one before the minus sign) do not hide its sign.
    QString text = typed.trimmed();
    // Full-width forms, as an input method types them, stand for their ASCII
    // characters: "－１２．５" is −12.5, its point and sign kept.
    for (QChar& c : text)
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) c = QChar(char16_t(c.unicode() - 0xFEE0));
    const auto invisible = [](QChar c) { return c.category() == QChar::Other_Format || c.isSpace(); };
    qsizetype from = 0, to = text.size();
    while (from < to && invisible(text[from])) ++from;
    while (to > from && invisible(text[to - 1])) --to;
    text = text.mid(from, to - from);
    if (text.isEmpty()) return std::nullopt;
    const bool negative = text.startsWith(u'-') || text.startsWith(u'\u2212') ||
                          (text.startsWith(u'(') && text.endsWith(u')'));

    // Numerals (of any script; the digits of every script as ASCII digits, so
    // that a number the locale writes in its own digits reads back) and the
    // marks, in order. The Arabic decimal separator is always one; the Arabic
    // thousands separator goes with the other marks that are dropped.
    const QString arabicDecimal(QChar(0x066B));
    const auto isMark = [&](const QString& c) { return c == u"." || c == u"," || c == arabicDecimal; };
    const QStringList characters = Text::characters(text);
    const auto numeral = [&](qsizetype i) { return i >= 0 && i < characters.size() && isNumeric(characters[i]); };
    qsizetype firstNumeral = 0, lastNumeral = characters.size() - 1;
    while (firstNumeral < characters.size() && !numeral(firstNumeral)) ++firstNumeral;
    while (lastNumeral >= 0 && !numeral(lastNumeral)) --lastNumeral;
    if (firstNumeral > lastNumeral) return std::nullopt;
    // A mark outside the numerals is one only right beside them and not after
    // a letter: the point of a currency's short name ("kr.", "Rs. 50") is none.
    const auto markCounts = [&](qsizetype i) {
        if (i > firstNumeral && i < lastNumeral) return true;
        if (i != firstNumeral - 1 && i != lastNumeral + 1) return false;
        return i == 0 || characters[i - 1].isEmpty() || !characters[i - 1].front().isLetter();
    };
    QStringList kept;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QString& c = characters[i];
        if (numeral(i)) {
            const char32_t first = c.toUcs4().value(0);
            const bool digit = u_charType(static_cast<UChar32>(first)) == U_DECIMAL_DIGIT_NUMBER;
            kept.push_back(digit ? QString(QChar(u'0' + u_charDigitValue(static_cast<UChar32>(first)))) : c);
        } else if (isMark(c) && markCounts(i)) {
            kept.push_back(c);
        }
    }

    const qsizetype lastPoint = kept.lastIndexOf(QStringLiteral("."));
    const qsizetype lastComma = kept.lastIndexOf(QStringLiteral(","));
    QString decimalMark;
    if (kept.contains(arabicDecimal)) {
        decimalMark = arabicDecimal;
    } else if (lastPoint >= 0 || lastComma >= 0) {
        const qsizetype candidate = std::max(lastPoint, lastComma);
        const qsizetype after = kept.size() - candidate - 1;
        if ((lastPoint >= 0 && lastComma >= 0) || after == 1 || after == 2) {
            decimalMark = kept[candidate];
        } else if (after == 3) {
            // a grouping mark: no decimal mark
        } else {
            const QString separator = locale.decimalPoint();
            if (!separator.isEmpty()) decimalMark = Text::firstCharacters(separator, 1);
        }
    }

    QString rebuilt;
    for (const QString& c : kept) {
        if (isMark(c)) {
            if (!decimalMark.isEmpty() && c == decimalMark) rebuilt += u'.';
        } else {
            rebuilt += c;
        }
    }
    if (rebuilt.count(u'.') > 1) return std::nullopt;

    // Plain C form: ASCII digits and at most one point, which may lead or
    // trail. Numerals that are no digits (fractions, Roman numerals) do not read.
    const QByteArray bytes = rebuilt.toUtf8();
    if (bytes == ".") return std::nullopt;
    for (char b : bytes)
        if (!((b >= '0' && b <= '9') || b == '.')) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != bytes.data() + bytes.size()) return std::nullopt;
    return negative ? -value : value;
}

QString Budget::editable(std::optional<double> value, const QLocale& locale) {
    if (!value) return {};
    Format f = openFormat(UNUM_DECIMAL, locale);
    if (f) {
        unum_setAttribute(f.get(), UNUM_GROUPING_USED, 0);
        unum_setAttribute(f.get(), UNUM_MIN_FRACTION_DIGITS, 0);
        unum_setAttribute(f.get(), UNUM_MAX_FRACTION_DIGITS, 2);
        unum_setAttribute(f.get(), UNUM_ROUNDING_MODE, UNUM_ROUND_HALFEVEN);
    }
    if (auto text = formatted(f.get(), *value)) return *text;
    return QString::number(*value, 'g', 17);
}

QString Budget::money(double value, const QString& code, bool cents, const QLocale& locale) {
    const double magnitude = std::abs(value);
    const int digits = cents ? 2 : 0;
    Format f = currencyCodeShape(code) ? openFormat(UNUM_CURRENCY, locale) : nullptr;
    if (f) {
        // The code first: setting it resets the fraction digits to the currency's own.
        UErrorCode status = U_ZERO_ERROR;
        unum_setTextAttribute(f.get(), UNUM_CURRENCY_CODE, reinterpret_cast<const UChar*>(code.utf16()),
                              static_cast<int32_t>(code.size()), &status);
        if (U_FAILURE(status)) f.reset();
    }
    if (f) {
        unum_setAttribute(f.get(), UNUM_MIN_FRACTION_DIGITS, digits);
        unum_setAttribute(f.get(), UNUM_MAX_FRACTION_DIGITS, digits);
        unum_setAttribute(f.get(), UNUM_ROUNDING_MODE, UNUM_ROUND_HALFUP);
    }
    QString text = formatted(f.get(), magnitude).value_or(NumberText::fixed(magnitude, digits));
    // The sign only where the amount does not show as zero; decided in doubles.
    const double shown = cents ? std::round(magnitude * 100) : std::round(magnitude);
    if (value < 0 && shown > 0) text.prepend(u'\u2212');
    return text;
}

QString Budget::money(double value, const QLocale& locale) const {
    return money(value, currencyCode(), cents, locale);
}

QString Budget::csv([[maybe_unused]] const QLocale& locale) const {
    using Kind = BudgetColumn::Kind;
    const auto quote = [](const QString& s) { return Csv::field(s, Csv::QuoteCarriageReturn::yes); };
    std::vector<BudgetColumn> csvColumns;
    for (const BudgetColumn& c : columns)
        if (c.kind != Kind::receipt) csvColumns.push_back(c);

    QString out;
    QStringList titles;
    for (const BudgetColumn& c : csvColumns) titles.push_back(quote(c.title));
    out += Csv::row(titles);

    for (const BudgetLine& line : filledLines()) {
        QStringList fields;
        for (const BudgetColumn& c : csvColumns) {
            if (c.kind == Kind::amount) fields.push_back(line.amount ? Csv::number(*line.amount, cents) : QString());
            else if (c.kind == Kind::tax) fields.push_back(line.tax ? Csv::number(*line.tax, cents) : QString());
            else fields.push_back(quote(line.value(c)));
        }
        out += Csv::row(fields);
    }

    // A summary row: the number in the column of `kind`, the label in the first
    // column unless that is the number's own.
    const auto summary = [&](const QString& label, Kind kind, double number) {
        QStringList fields;
        for (std::size_t i = 0; i < csvColumns.size(); ++i) {
            if (csvColumns[i].kind == kind) fields.push_back(Csv::number(number, cents));
            else if (i == 0) fields.push_back(quote(label));
            else fields.push_back(QString());
        }
        out += Csv::row(fields);
    };
    summary(QStringLiteral("Total"), Kind::amount, spent());
    if (hasColumn(Kind::tax)) summary(QStringLiteral("Tax in total"), Kind::tax, tax());
    if (total) {
        summary(QStringLiteral("Budget"), Kind::amount, *total);
        summary(QStringLiteral("Left"), Kind::amount, *total - spent());
    }
    return out;
}

}  // namespace wendle
