#include "VeskarUI/ShootSheets/SheetDialog.h"

#include <QAbstractButton>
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

bool SheetDialog::press(const QString& name) {
    for (QAbstractButton* b : content_->findChildren<QAbstractButton*>(name)) {
        if (b->isVisibleTo(content_) && b->isEnabled()) {
            b->click();
            return true;
        }
    }
    return false;
}

void SheetDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press(QStringLiteral("mainButton"));
        event->accept();
        return;
    case Qt::Key_Escape:
        if (!press(QStringLiteral("cancelButton"))) reject();
        event->accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}
