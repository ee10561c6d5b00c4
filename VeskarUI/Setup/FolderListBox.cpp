/*
 * Paints a rounded box behind a column layout that callers fill through rows().
 */
#include "VeskarUI/Setup/FolderListBox.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

FolderListBox::FolderListBox(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("folderList"));
    rows_->setContentsMargins(6, 6, 6, 6);
    rows_->setSpacing(2);
}

void FolderListBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset centres the 1 px edge on whole pixels and keeps it inside the widget,
    // where it would otherwise be cut off.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(shape, palette().color(QPalette::Base));
    p.setPen(QPen(Look::ink(palette(), 0.1), 1));
    p.drawPath(shape);
}
