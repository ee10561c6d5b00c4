#include "WendleUI/HomeView/DeleteBoardAlert.h"

#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/Small/FittedText.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QPushButton>

namespace wendle {

namespace {

// The widest a word of the question may be: the alert's line is at least
// this wide on any screen it fits.
constexpr double kWidestWord = 300;

// The question with each word too wide for the alert's line (a pasted
// address as the title) broken across lines where it must be, since the
// alert breaks lines between words alone and would cut such a word off.
QString brokenWhereItMust(const QString& question, const QFont& font) {
    QStringList words = question.split(u' ');
    for (QString& word : words)
        if (QFontMetricsF(font).horizontalAdvance(word) > kWidestWord)
            word = FittedText::lines(word, font, kWidestWord, 0).join(u'\n');
    return words.join(u' ');
}

}  // namespace

DeleteBoardAlert::DeleteBoardAlert(WendleModel& model, const Board& board, QWidget* parent) : QMessageBox(parent) {
    setObjectName(QStringLiteral("deleteBoardAlert"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setIcon(QMessageBox::Warning);
    setTextFormat(Qt::PlainText);
    setWindowTitle(HomeWords::alertTitle());
    setText(brokenWhereItMust(HomeWords::deleteTitle(board.title), font()));
    // The links of the boards inside it go off with it too.
    setInformativeText(HomeWords::deleteMessage(model.subBoards().linksOnBelow(board.id)));
    delete_ = addButton(HomeWords::deleteButton(), QMessageBox::DestructiveRole);
    setDefaultButton(addButton(HomeWords::cancelButton(), QMessageBox::RejectRole));
    const QUuid id = board.id;
    const QPointer<WendleModel> weak(&model);
    connect(this, &QMessageBox::buttonClicked, this, [this, weak, id](QAbstractButton* button) {
        if (button == delete_ && weak) weak->subBoards().deleteBoard(id);
    });
}

}  // namespace wendle
