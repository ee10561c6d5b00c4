/*
 * Keeps one fixed table of call sheet rows, and tells from it or from a section which rows exist,
 * which were deleted and what text a client gets. The table is built on the first call and not
 * changed afterwards, so the row pointers callSheetRow gives stay valid while the program runs.
 */
#include "WendleCore/Board/CallSheetRows.h"

#include "WendleCore/Board/SectionText.h"
#include "WendleCore/Production/TalentText.h"

#include <QStringList>
#include <algorithm>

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

bool callSheetRowRemoved(const BoardSection& section, const QString& key) {
    // No removedRows list means no row was deleted. A key outside the table is not refused here;
    // it is just looked for in the list.
    return section.removedRows &&
           std::find(section.removedRows->begin(), section.removedRows->end(), key) != section.removedRows->end();
}

QString clientCallSheetText(const BoardSection& section, const QString& key, bool showTalentSizes) {
    const QString text = sectionText(section, key);
    if (key != QLatin1String("talent") || showTalentSizes) return text;
    QStringList lines;
    // A line left blank is dropped whole, so no gap shows where a line of sizes stood. Trimming
    // serves that test alone: a kept line goes in as withoutSizes gave it.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (const QString kept = TalentText::withoutSizes(line); !kept.trimmed().isEmpty()) lines << kept;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace wendle
