#pragma once
#include "WendleCore/Board/Section.h"

#include <QString>
#include <vector>

namespace wendle {

// One row of a logistics section's call sheet: the key its text is stored
// under, the label shown, the symbol beside the label and the hint shown while
// the row is empty.
struct CallSheetRow {
    QString key;
    QString label;
    QString icon;
    QString hint;
};

// The call sheet's rows in the order they are drawn and listed everywhere.
const std::vector<CallSheetRow>& callSheetRows();
// The row with this key; none for a key the table does not have.
const CallSheetRow* callSheetRow(const QString& key);
// Whether the row was deleted from this section's call sheet.
bool callSheetRowRemoved(const BoardSection& section, const QString& key);
// The row's text as a client may see it: without `showTalentSizes` the sizes
// go from each line of the talent, and a line of sizes alone goes with them.
QString clientCallSheetText(const BoardSection& section, const QString& key, bool showTalentSizes);

}  // namespace wendle
