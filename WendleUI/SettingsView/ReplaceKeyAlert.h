#pragma once
#include <QMessageBox>

#include <functional>

class QPushButton;

namespace wendle {

// The question before a new key takes the place of a key file that cannot be
// read: the file may hold the only copy of the key the boards on the share
// service were sealed with. "Replace Key" goes on with `replace`, "Cancel"
// leaves the file as it is. Window-modal, deleted when closed.
class ReplaceKeyAlert : public QMessageBox {
    Q_OBJECT
public:
    ReplaceKeyAlert(QWidget* parent, std::function<void()> replace);
    QAbstractButton* replaceButton() const { return replace_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QAbstractButton* replace_;
    QPushButton* cancel_;
};

}  // namespace wendle
