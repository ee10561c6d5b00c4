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

}  // namespace PrintingWords
}  // namespace wendle
