/*
 * Runs a modal Qt folder dialog and returns the first selected path, cleaned, or nothing. A
 * message, if there is one, is put into the dialog's own grid layout before the dialog runs, with
 * the items already there moved down to make room.
 */
#include "VeskarUI/FolderChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <array>

namespace FolderChooser {

std::optional<QString> choose(QWidget* parent, const QString& start, const QString& button, const QString& message) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("folderChooser"));
    // Our own dialog, not the desktop's: only it can be told to make no folders.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(start.isEmpty() ? QDir::homePath() : start);
    dialog.setLabelText(QFileDialog::Accept, button);
    dialog.setWindowTitle(button);
    if (!message.isEmpty()) {
        auto* text = new QLabel(message, &dialog);
        text->setObjectName(QStringLiteral("folderChooserMessage"));
        // Keeps markup characters in the message literal; QLabel would otherwise detect rich text
        // by itself.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            // Above everything else, across the whole dialog.
            QList<QLayoutItem*> items;
            QList<std::array<int, 4>> places;
            // Goes backwards because takeAt(i) shifts the later indexes down; prepending keeps
            // both lists in the original order. The position is read before the item is taken, and
            // an item from row 0 returns in row 1.
            for (int i = grid->count() - 1; i >= 0; --i) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                places.prepend({row + 1, column, rows, columns});
                items.prepend(grid->takeAt(i));
            }
            grid->addWidget(text, 0, 0, 1, std::max(1, grid->columnCount()));
            for (qsizetype i = 0; i < items.size(); ++i)
                grid->addItem(items[i], places[i][0], places[i][1], places[i][2], places[i][3]);
        } else {
            dialog.setWindowTitle(message);
        }
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    // Drops doubled slashes and "." parts, so /a//./b comes back as /a/b.
    return QDir::cleanPath(chosen.first());
}

}  // namespace FolderChooser
