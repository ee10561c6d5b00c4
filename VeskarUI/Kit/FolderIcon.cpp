#include "VeskarUI/Kit/FolderIcon.h"

#include "VeskarUI/Kit/Look.h"

FolderIcon::FolderIcon(bool changes, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("folderIcon"));
    const QColor colour = changes ? Look::systemBlue(palette()) : Look::ink(palette(), Look::secondary * 0.8);
    setPixmap(Look::tinted(QStringLiteral("folder.fill"), colour, 13, devicePixelRatioF()));
    setFixedWidth(18);
    setAlignment(Qt::AlignCenter);
}
