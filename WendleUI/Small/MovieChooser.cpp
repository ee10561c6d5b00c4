/*
 * Opens a file dialog limited to video extensions and returns the chosen path; the call blocks
 * until the dialog closes.
 */
#include "WendleUI/Small/MovieChooser.h"

#include "WendleModel/FileKinds.h"

#include <QFileDialog>

namespace wendle::MovieChooser {

QString heroMessage() { return QStringLiteral("Choose your hero video. It's only read, never changed."); }

QString filter() {
    return QStringLiteral("Videos (%1)").arg(FileKinds::chooserPatterns({"mov", "mp4", "m4v", "mkv", "avi", "webm", "mts"}));
}

QString ask(QWidget* parent, const QString& message) {
    return QFileDialog::getOpenFileName(parent, message, QString(), filter());
}

}  // namespace wendle::MovieChooser
