#include "VeskarApp/PhotoChooser.h"

#include "WendleModel/Pictures/PhotoIntake.h"

#include <QDir>
#include <QFileDialog>

namespace PhotoChooser {

QStringList choose(QWidget* parent, const QString& start, const QString& message) {
    // One filter of every picture type taken in, so that no type has to be picked first.
    QFileDialog dialog(parent, message, start.isEmpty() ? QDir::homePath() : start,
                       QStringLiteral("Images (%1)").arg(wendle::PhotoIntake::chooserPatterns()));
    dialog.setObjectName(QStringLiteral("photoChooser"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

}  // namespace PhotoChooser
