#include "WendleUI/Small/MovieChooser.h"

#include <QFileDialog>

namespace wendle::MovieChooser {

QString heroMessage() { return QStringLiteral("Choose your hero video. It's only read, never changed."); }

QString ask(QWidget* parent, const QString& message) {
    return QFileDialog::getOpenFileName(parent, message, QString(),
                                        QStringLiteral("Videos (*.mov *.mp4 *.m4v *.mkv *.avi *.webm *.mts)"));
}

}  // namespace wendle::MovieChooser
