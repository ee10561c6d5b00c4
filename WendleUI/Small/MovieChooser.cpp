#include "WendleUI/Small/MovieChooser.h"

#include <QFileDialog>
#include <QStringList>

namespace wendle::MovieChooser {

QString heroMessage() { return QStringLiteral("Choose your hero video. It's only read, never changed."); }

QString filter() {
    QStringList patterns;
    for (const char* kind : {"mov", "mp4", "m4v", "mkv", "avi", "webm", "mts"}) {
        const QString pattern = QStringLiteral("*.") + QLatin1String(kind);
        patterns << pattern << pattern.toUpper();
    }
    return QStringLiteral("Videos (%1)").arg(patterns.join(u' '));
}

QString ask(QWidget* parent, const QString& message) {
    return QFileDialog::getOpenFileName(parent, message, QString(), filter());
}

}  // namespace wendle::MovieChooser
