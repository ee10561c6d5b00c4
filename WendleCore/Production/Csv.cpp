#include "WendleCore/Production/Csv.h"

#include "Common/NumberText.h"

#include <cmath>

namespace wendle::Csv {

namespace {

// Typed text a spreadsheet would run as a formula when the CSV is opened or pasted.
bool startsFormula(const QString& text) {
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
}

}  // namespace

QString field(const QString& typed, QuoteCarriageReturn quoteCr) {
    const QString text = startsFormula(typed) ? u'\'' + typed : typed;
    const bool needsQuotes = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                             (quoteCr == QuoteCarriageReturn::yes && text.contains(u'\r'));
    if (!needsQuotes) return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString number(double value, bool cents) {
    // Both sides stay doubles (std::round halves away from zero): no value,
    // however large, is converted to an integer.
    const bool showsCents = cents || std::round(value * 100) != std::round(value) * 100;
    return NumberText::fixed(value, showsCents ? 2 : 0);
}

QString row(const QStringList& fields) { return fields.join(u',') + u'\n'; }

}  // namespace wendle::Csv
