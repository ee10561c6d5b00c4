/*
 * Asks before a board is deleted and, on the delete button alone, passes the board's id to the
 * model. The words are fixed when the alert is built, so a link switched on or off while it is
 * open doesn't change them.
 */
#include "WendleUI/HomeView/DeleteBoardAlert.h"

#include "VeskarUI/Kit/QuestionText.h"
#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleUI/HomeView/HomeWords.h"

#include <QPointer>
#include <QPushButton>

namespace wendle {

DeleteBoardAlert::DeleteBoardAlert(WendleModel& model, const Board& board, QWidget* parent) : QMessageBox(parent) {
    setObjectName(QStringLiteral("deleteBoardAlert"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setIcon(QMessageBox::Warning);
    setTextFormat(Qt::PlainText);
    QuestionText::set(*this, HomeWords::alertTitle(), HomeWords::deleteTitle(QuestionText::quoted(board.title)));
    // The links of the boards inside it go off with it too.
    setInformativeText(HomeWords::deleteMessage(model.subBoards().linksOnBelow(board.id)));
    delete_ = addButton(HomeWords::deleteButton(), QMessageBox::DestructiveRole);
    // Return lands on Cancel, so a stray key press deletes nothing.
    setDefaultButton(addButton(HomeWords::cancelButton(), QMessageBox::RejectRole));
    const QUuid id = board.id;
    // The alert stays open after the constructor returns, so it keeps the id instead of the board
    // reference, and a pointer that turns null if the model goes first.
    const QPointer<WendleModel> weak(&model);
    connect(this, &QMessageBox::buttonClicked, this, [this, weak, id](QAbstractButton* button) {
        if (button == delete_ && weak) weak->subBoards().deleteBoard(id);
    });
}

}  // namespace wendle
