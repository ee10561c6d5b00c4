#include "VeskarApp/PhotoChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QMimeDatabase>

namespace PhotoChooser {

QStringList imageTypes() {
    QStringList types;
    for (const QByteArray& type : QImageReader::supportedMimeTypes()) types << QString::fromLatin1(type);
    types.sort();
    return types;
}

QStringList choose(QWidget* parent, const QString& start, const QString& message) {
    // One filter of every picture type, so that no type has to be picked first.
    QStringList patterns;
    const QMimeDatabase mimes;
    for (const QString& type : imageTypes())
        for (const QString& pattern : mimes.mimeTypeForName(type).globPatterns())
            if (!patterns.contains(pattern)) patterns << pattern;
    QFileDialog dialog(parent, message, start.isEmpty() ? QDir::homePath() : start,
                       QStringLiteral("Images (%1)").arg(patterns.join(u' ')));
    dialog.setObjectName(QStringLiteral("photoChooser"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

}  // namespace PhotoChooser
