/*
 * Builds the call sheet's user-facing strings, filling in a row's label or the undo shortcut where
 * the words need one.
 */
#include "WendleUI/CallSheet/CallSheetWords.h"

#include "WendleUI/Keys/KeyBindings.h"

namespace wendle::CallSheetWords {

QString pickHelp() { return QStringLiteral("Click to pick this row (Delete takes it off)"); }
QString deleteRow(const QString& label) { return QStringLiteral("Delete %1 Row\u2026").arg(label); }
QString bringBack() { return QStringLiteral("Bring back a row"); }
QString everyRowDeleted() {
    // Qt::CTRL stands for the Command key on macOS.
    return QStringLiteral("Every row is deleted. Right-click to bring one back, or Undo (%1).")
        .arg(KeyBindings::keysText(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)}));
}

}  // namespace wendle::CallSheetWords
