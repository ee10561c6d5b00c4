#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// A small strict CSV reader (RFC 4180 with line feeds ending the records), to
// check that what the application writes comes back field for field. A quote
// opens a field only at its start, "" inside quotes is one quote, and after
// the closing quote comes a comma or the end of the record. Text that breaks
// these rules, or does not end with a line feed, gives no rows.
namespace Rfc4180 {

std::vector<QStringList> parse(const QString& text);

}  // namespace Rfc4180
