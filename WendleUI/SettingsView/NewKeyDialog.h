#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace wendle {

// Shows a key just made, once: the key to select or copy, what to do with
// it, and Done. Window-modal, deleted when closed.
class NewKeyDialog : public QDialog {
    Q_OBJECT
public:
    NewKeyDialog(const QString& key, QWidget* parent);
    QLineEdit* keyField() const { return key_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* doneButton() const { return done_; }

private:
    QLineEdit* key_;
    QPushButton* copy_;
    QPushButton* done_;
};

}  // namespace wendle
