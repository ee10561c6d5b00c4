#pragma once
#include "WendleModel/WendleModel.h"

#include <QMessageBox>

namespace wendle {

// The question before this computer forgets the key it shares with the
// user's other computer: "Forget Key" forgets it through the model, "Cancel"
// does nothing. Window-modal, deleted when closed.
class ForgetKeyAlert : public QMessageBox {
    Q_OBJECT
public:
    ForgetKeyAlert(WendleModel& model, QWidget* parent);
    QAbstractButton* forgetButton() const { return forget_; }

private:
    QAbstractButton* forget_;
};

}  // namespace wendle
