/*
 * Builds the question asked before the key is forgotten, and passes on a yes to the model's
 * handoff.
 */
#include "WendleUI/SettingsView/ForgetKeyAlert.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/SettingsView/OtherComputerWords.h"

#include <QPointer>
#include <QPushButton>

namespace wendle {

ForgetKeyAlert::ForgetKeyAlert(WendleModel& model, QWidget* parent) : QMessageBox(parent) {
    setObjectName(QStringLiteral("forgetKeyAlert"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setIcon(QMessageBox::Warning);
    setTextFormat(Qt::PlainText);
    setText(OtherComputerWords::forgetTitle());
    setInformativeText(OtherComputerWords::forgetMessage());
    forget_ = addButton(OtherComputerWords::forgetButton(), QMessageBox::DestructiveRole);
    // Cancel is the default, so Return pressed without thought keeps the key.
    setDefaultButton(addButton(OtherComputerWords::cancel(), QMessageBox::RejectRole));
    // The box stays open while the program runs on, so the model is held weakly and checked again
    // at the click.
    const QPointer<WendleModel> weak(&model);
    connect(this, &QMessageBox::buttonClicked, this, [this, weak](QAbstractButton* button) {
        if (button == forget_ && weak) weak->handoff().forgetKey();
    });
}

}  // namespace wendle
