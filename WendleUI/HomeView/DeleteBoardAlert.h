#pragma once
#include "WendleModel/WendleModel.h"

#include <QMessageBox>

namespace wendle {

// The question before a project goes: its title, what goes with it and that
// Undo brings it back (with the links sentence while a link is on). "Delete"
// deletes through the model; "Cancel" does nothing. Window-modal, opened with open().
class DeleteBoardAlert : public QMessageBox {
    Q_OBJECT
public:
    DeleteBoardAlert(WendleModel& model, const Board& board, QWidget* parent);
    QAbstractButton* deleteButton() const { return delete_; }

private:
    QAbstractButton* delete_;
};

}  // namespace wendle
