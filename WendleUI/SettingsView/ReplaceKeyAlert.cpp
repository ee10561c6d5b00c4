/*
 * Sets up the warning with Cancel as its default button and runs the callback only when the other
 * button is clicked. The alert deletes itself on close, so it must be made with new.
 */
#include "WendleUI/SettingsView/ReplaceKeyAlert.h"

#include "WendleUI/SettingsView/OtherComputerWords.h"

#include <QPushButton>

namespace wendle {

ReplaceKeyAlert::ReplaceKeyAlert(QWidget* parent, std::function<void()> replace) : QMessageBox(parent) {
    setObjectName(QStringLiteral("replaceKeyAlert"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setIcon(QMessageBox::Warning);
    setTextFormat(Qt::PlainText);
    setText(OtherComputerWords::replaceTitle());
    setInformativeText(OtherComputerWords::replaceMessage());
    replace_ = addButton(OtherComputerWords::replaceButton(), QMessageBox::DestructiveRole);
    cancel_ = addButton(OtherComputerWords::cancel(), QMessageBox::RejectRole);
    setDefaultButton(cancel_);
    connect(this, &QMessageBox::buttonClicked, this, [this, replace = std::move(replace)](QAbstractButton* button) {
        // An empty callback is allowed: the click then just closes the alert.
        if (button == replace_ && replace) replace();
    });
}

}  // namespace wendle
