#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace wendle {

// Shows a key just made, once: the key to select or copy, what to do with
// it, and Done. Window-modal, deleted when closed. The key copied from it
// leaves the clipboard when it ends, unless something else was copied since.
class NewKeyDialog : public QDialog {
    Q_OBJECT
public:
    NewKeyDialog(const QString& key, QWidget* parent);
    ~NewKeyDialog() override;
    QLineEdit* keyField() const { return key_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* doneButton() const { return done_; }

private:
    void forgetCopied() const;

    QString secret_;
    QLineEdit* key_;
    QPushButton* copy_;
    QPushButton* done_;
};

}  // namespace wendle
