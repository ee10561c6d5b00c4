#pragma once
#include "WendleModel/WendleModel.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace wendle {

class StopFlag;

// Takes the key the other computer shows: typed or pasted (spaces and line
// breaks are ignored), kept through the model on "Use Key". Text that holds
// no key says so and stays for mending. Cancel (Escape, the window closed)
// while the key is being kept withdraws it: the dialog ends once the keeping
// has stopped, used or not, so it never ends as cancelled with the key kept.
// Window-modal, deleted when closed.
class UseKeyDialog : public QDialog {
    Q_OBJECT
public:
    UseKeyDialog(WendleModel& model, QWidget* parent);
    QPlainTextEdit* keyField() const { return field_; }
    QPushButton* useButton() const { return use_; }
    // The sentence under the field; empty while nothing is wrong.
    QString problemText() const;
    void reject() override;

private:
    void use();

    WendleModel& model_;
    QPlainTextEdit* field_;
    QLabel* problem_;
    QPushButton* use_;
    // Set while a key is being kept; stopped when the user withdraws it.
    std::shared_ptr<StopFlag> keeping_;
};

}  // namespace wendle
