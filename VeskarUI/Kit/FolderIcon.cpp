/*
 * Shows one tinted folder symbol in a label of fixed width.
 */
#include "VeskarUI/Kit/FolderIcon.h"

#include "VeskarUI/Kit/Look.h"

#include <QEvent>

FolderIcon::FolderIcon(bool changes, QWidget* parent) : QLabel(parent), changes_(changes) {
    setObjectName(QStringLiteral("folderIcon"));
    draw();
    setFixedWidth(18);
    setAlignment(Qt::AlignCenter);
}

void FolderIcon::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) draw();
}

// The pixmap keeps the colour it was rendered in, so only rendering it again brings in a new
// palette.
void FolderIcon::draw() {
    const QColor colour = changes_ ? Look::systemBlue(palette()) : Look::ink(palette(), Look::secondary * 0.8);
    setPixmap(Look::tinted(QStringLiteral("folder.fill"), colour, 13, devicePixelRatioF()));
}
