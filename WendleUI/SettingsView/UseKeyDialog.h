#pragma once
#include "WendleModel/WendleModel.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace wendle {

// Takes the key the other computer shows: typed or pasted (spaces and line
// breaks are ignored), kept through the model on "Use Key". Text that holds
// no key says so and stays for mending. Window-modal, deleted when closed.
class UseKeyDialog : public QDialog {
    Q_OBJECT
public:
    UseKeyDialog(WendleModel& model, QWidget* parent);
    QPlainTextEdit* keyField() const { return field_; }
    QPushButton* useButton() const { return use_; }
    // The sentence under the field; empty while nothing is wrong.
    QString problemText() const;

private:
    void use();

    WendleModel& model_;
    QPlainTextEdit* field_;
    QLabel* problem_;
    QPushButton* use_;
};

}  // namespace wendle
