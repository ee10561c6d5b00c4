#include "VeskarUI/ShootSheets/SheetDialog.h"

#include "VeskarUI/ShootSheets/SheetParts.h"

#include <QKeyEvent>
#include <QVBoxLayout>

SheetDialog::SheetDialog(QWidget* content, const QString& title, QWidget* parent) : QDialog(parent), content_(content) {
    setObjectName(QStringLiteral("shootSheet"));
    setWindowTitle(title);
    setAccessibleName(title);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    content->setParent(this);
    layout->addWidget(content);
}

void SheetDialog::keyPressEvent(QKeyEvent* event) {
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
