#pragma once
#include <QString>
#include <QStringList>

// CSV text for spreadsheets: fields joined by commas, rows ended by a line feed.
namespace wendle::Csv {

// Which characters make a field need quotes. Both quote on a comma, a double
// quote or a line feed; the budget's CSV also quotes a bare carriage return,
// the shot list's does not.
enum class QuoteCarriageReturn { yes, no };

// The field as written: between double quotes, its own quotes doubled, when it
// holds a character that needs them; unchanged otherwise. A text a spreadsheet
// would take for a formula ("=", "+", "-", "@", a tab or a carriage return
// first) is kept as text by an apostrophe in front of it.
QString field(const QString& text, QuoteCarriageReturn quoteCr);

// Money as a CSV number: two decimals when `cents` is on or the value has a
// part below whole units that shows at cent precision, else none. A point for
// the decimal separator, no grouping, "-" when negative, whatever the locale.
QString number(double value, bool cents);

// Fields already written joined into one row, ended by a line feed.
QString row(const QStringList& fields);

}  // namespace wendle::Csv
