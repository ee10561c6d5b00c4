#include "WendleCore/Board/CallSheetRows.h"

namespace wendle {

const std::vector<CallSheetRow>& callSheetRows() {
    static const std::vector<CallSheetRow> rows{
        {QStringLiteral("days"), QStringLiteral("Shoot days"), QStringLiteral("calendar"),
         QStringLiteral("Wed 18 Nov \u00B7 call 5:10 am\nThu 19 Nov \u00B7 call 5:10 am")},
        {QStringLiteral("location"), QStringLiteral("Locations"), QStringLiteral("mappin.and.ellipse"),
         QStringLiteral("One place a line: address, permits, notes")},
        {QStringLiteral("talent"), QStringLiteral("Talent"), QStringLiteral("person"),
         QStringLiteral("One person a line: name \u00B7 role \u00B7 size")},
        {QStringLiteral("kit"), QStringLiteral("Kit"), QStringLiteral("bag"), QStringLiteral("Wardrobe, props and product")},
        {QStringLiteral("tone"), QStringLiteral("Tone"), QStringLiteral("waveform.path"),
         QStringLiteral("Raw \u00B7 breathless \u00B7 first light")},
    };
    return rows;
}

const CallSheetRow* callSheetRow(const QString& key) {
    for (const CallSheetRow& row : callSheetRows())
        if (row.key == key) return &row;
    return nullptr;
}

}  // namespace wendle
