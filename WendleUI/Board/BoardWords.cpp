/*
 * Supplies the words the board screen shows, as free functions that build a QString on demand and
 * hold no changing state, so they can be called in any order. Most return a fixed text. The rest
 * fill in a shortcut, a zoom, a scene number or a name, with general wording where the name is
 * absent or unknown. The sentences do not go through tr(), so they stay in English whatever the
 * locale.
 */
#include "WendleUI/Board/BoardWords.h"

#include <QKeySequence>
#include <cmath>
#include <utility>

namespace wendle::BoardWords {

namespace {
// NativeText writes the keys the platform's way: Ctrl+Z on Windows and Linux, the Command symbol
// and Z on macOS, where Qt::CTRL means Command.
QString keys(const QKeySequence& sequence) { return sequence.toString(QKeySequence::NativeText); }
}  // namespace

QString home() { return QStringLiteral("Home"); }
QString homeTip() { return QStringLiteral("All projects"); }
QString separator() { return QStringLiteral("/"); }
// The keys are written out here, not read from KeyBindings, so a changed undo binding has to be
// changed here and in both delete messages too.
QString undoTip() { return QStringLiteral("Undo (%1)").arg(keys(QKeySequence(Qt::CTRL | Qt::Key_Z))); }
QString redoTip() { return QStringLiteral("Redo (%1)").arg(keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))); }
QString boardTab() { return QStringLiteral("Board"); }
QString shotListTab() { return QStringLiteral("Shot list"); }
QString tidyUp() { return QStringLiteral("Tidy up"); }
QString tidyUpTip() {
    return QStringLiteral("Put photos and boxes back in their sections, and gather the loose cards into neat rows "
                          "(Undo puts them back)");
}
QString exportMenu() { return QStringLiteral("Export"); }
QString exportTip() { return QStringLiteral("Take the board or shot list out of Veskar Wendle"); }
QString copyShotListCsv() { return QStringLiteral("Copy shot list as CSV"); }
QString copyBudgetCsv() { return QStringLiteral("Copy budget for a spreadsheet"); }
QString copyBudgetCsvTip() { return QStringLiteral("Copies the budget to paste into Numbers, Excel or Google Sheets"); }
QString saveAsLayout() { return QStringLiteral("Save as a layout…"); }
QString zoomTip() { return QStringLiteral("Zoom"); }
// Rounds to the nearest whole percent: 0.666 becomes 66.6 and shows as "67%".
QString zoomLabel(double zoom) { return QStringLiteral("%1%").arg(std::llround(zoom * 100)); }
QString scene(int number, const QString& title) {
    // Trimming serves the test alone: a title of only spaces for scene 3 gives "Scene 3", while
    // any other title keeps its outer spaces.
    return title.trimmed().isEmpty() ? QStringLiteral("Scene %1").arg(number) : title;
}
QString noShots() { return QStringLiteral("No shots yet"); }

QString deleteButton() { return QStringLiteral("Delete"); }
QString cancelButton() { return QStringLiteral("Cancel"); }
QString deleteShotMessage() {
    return QStringLiteral("Its words and photo go too, here and in the Shot list tab. Undo (%1) brings it back.")
        .arg(keys(QKeySequence(Qt::CTRL | Qt::Key_Z)));
}
QString deleteSectionTitle(const std::optional<QString>& title) {
    return title ? QStringLiteral("Delete ") + *title + QStringLiteral("?") : QStringLiteral("Delete this section?");
}
QString deleteRowTitle(const QString& key) {
    // The question's own names: the call sheet heads the location row "Locations".
    static const std::pair<QLatin1String, QLatin1String> labels[] = {
        {QLatin1String("days"), QLatin1String("Shoot days")}, {QLatin1String("location"), QLatin1String("Location")},
        {QLatin1String("talent"), QLatin1String("Talent")},   {QLatin1String("kit"), QLatin1String("Kit")},
        {QLatin1String("tone"), QLatin1String("Tone")},
    };
    // The match is exact, case included: "days" asks "Delete the Shoot days row?".
    for (const auto& [row, label] : labels)
        if (key == row) return QStringLiteral("Delete the %1 row?").arg(label);
    // A key outside the table still gets a question, without a name.
    return QStringLiteral("Delete this row?");
}
QString deleteRowMessage() {
    return QStringLiteral("What's written in it goes too. Undo (%1) brings it back.")
        .arg(keys(QKeySequence(Qt::CTRL | Qt::Key_Z)));
}

QString shortcutsTitle() { return QStringLiteral("Keyboard shortcuts"); }
QString done() { return QStringLiteral("Done"); }

}  // namespace wendle::BoardWords
