#include "VeskarUI/ShootSheets/SheetDialog.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/ShootSheets/SheetParts.h"

#include <QKeyEvent>
#include <QVBoxLayout>

SheetDialog::SheetDialog(QWidget* content, const QString& title, QWidget* parent) : QDialog(parent), content_(content) {
    setObjectName(QStringLiteral("shootSheet"));
    // A title may name a project or its folders, as the user named them.
    setWindowTitle(Look::plainTitle(title));
    setAccessibleName(title);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    content->setParent(this);
    layout->addWidget(content);
}

void SheetDialog::keyPressEvent(QKeyEvent* event) {
    const bool answers = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape;
    // A key held down answers the sheet once: its repeats would answer the
    // sheet that comes up in its place before the user has read it.
    if (answers && event->isAutoRepeat()) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SheetParts::pressForReturn(content_);
        event->accept();
        return;
    case Qt::Key_Escape:
        if (!SheetParts::pressCancel(content_)) reject();
        event->accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}
