#pragma once
#include <QString>

namespace wendle {

// What the client preview and the PDF exports say.
namespace PrintingWords {

QString untitledBoard();
QString boardFile(const QString& title);
QString shotListFile(const QString& title);
QString budgetFile(const QString& title);
QString nothingInBudget();
QString alreadyThere(const QString& fileName);
QString notAPDF();
QString couldNotSave(const QString& reason);
QString pagesNotDrawn();
// Saved, but `pictures` of the board's pictures could not be read: they show as empty tiles.
QString savedWithoutPictures(int pictures);
// Saved, but `receipts` of the budget's receipts could not be read: they are left out.
QString savedWithoutReceipts(int receipts);
// The same of the PDF a shared board's clients download, sent.
QString sentWithoutPictures(int pictures);

}  // namespace PrintingWords
}  // namespace wendle
