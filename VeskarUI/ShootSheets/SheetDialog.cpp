#include "VeskarUI/ShootSheets/SheetDialog.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/ShootSheets/SheetParts.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
const QString mainName = QStringLiteral("mainButton");
}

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
    for (QAbstractButton* b : content_->findChildren<QAbstractButton*>()) {
        // A main button may go by another name (the new-project form's offline one does).
        const bool named = b->objectName() == name || (name == mainName && b->property(SheetParts::mainMark).toBool());
        if (named && b->isVisibleTo(content_) && b->isEnabled()) {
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
        // The button the user moved the keyboard's focus to, else the main button.
        if (QAbstractButton* focused = focusedButton(content_)) {
            if (focused->isEnabled()) focused->click();
        } else {
            press(mainName);
        }
        event->accept();
        return;
    case Qt::Key_Escape:
        if (!press(QStringLiteral("cancelButton"))) reject();
        event->accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}
