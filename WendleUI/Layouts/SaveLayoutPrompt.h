#pragma once
#include "WendleModel/WendleModel.h"

#include <QDialog>

class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace wendle {

// The small prompt that names a board's layout and saves it: a name field
// filled with the start name, "Save" (Return) and "Cancel" (Escape). Saving
// trims spaces and tabs from the name's ends, puts "My layout" in place of an
// empty one and hands the board to the model; a failed write is the model's
// to say. Closes itself either way.
class SaveLayoutPrompt : public QDialog {
    Q_OBJECT
public:
    SaveLayoutPrompt(WendleModel& model, const QUuid& board, const QString& start, QWidget* parent = nullptr);
    // The name the prompt opens with: the board's title, or "My layout".
    static QString startName(const QString& title);
    // The name saved for what was typed.
    static QString savedName(const QString& typed);
    QLineEdit* nameField() const { return name_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void save();

    WendleModel& model_;
    QUuid board_;
    QLineEdit* name_;
    QPushButton* save_;
    QPushButton* cancel_;
};

}  // namespace wendle
