/*
 * Builds the sentences and file names for PDF exports and for the PDF sent to a shared board's
 * clients. Each function looks its English text up through one helper, then fills the "%1" marker.
 * BoardPrinting passes the sentences to the host's problem and offers the file names when it asks
 * where to save.
 */
#include "WendleModel/Printing/PrintingWords.h"

#include <QCoreApplication>

namespace wendle {
namespace PrintingWords {

namespace {
// The lookup runs at each call, so text follows the translator installed then; with no translation
// the English comes back.
QString printingTr(const char* text) { return QCoreApplication::translate("Printing", text); }
}  // namespace

QString untitledBoard() { return printingTr("Untitled board"); }
QString boardFile(const QString& title) { return printingTr("%1.pdf").arg(title); }
QString shotListFile(const QString& title) { return printingTr("%1 shot list.pdf").arg(title); }
// An empty title measures the fixed part: untranslated, " budget.pdf" takes 11 bytes, leaving 244
// of 255 for the title.
QString budgetFile(const QString& title) { return printingTr("%1 budget.pdf").arg(title); }
QString nothingInBudget() { return printingTr("There's nothing in the budget to put in a PDF yet."); }
QString alreadyThere(const QString& fileName) {
    return printingTr("There's already a file called \u201c%1\u201d there. Nothing was replaced: choose another name.")
        .arg(fileName);
}
QString notAPDF() { return printingTr("Save it as a .pdf file."); }
QString couldNotSave(const QString& reason) {
    return printingTr("Couldn't save the PDF (%1). Nothing else changed.").arg(reason);
}
// Starts in lower case because it goes inside the brackets of couldNotSave.
QString pagesNotDrawn() { return printingTr("the pages could not be drawn"); }
QString savedWithoutPictures(int pictures) {
    // One has its own sentence; unreadNote never asks for zero.
    if (pictures == 1)
        return printingTr("The PDF was saved, but 1 picture couldn't be read and shows as an empty tile.");
    return printingTr("The PDF was saved, but %1 pictures couldn't be read and show as empty tiles.").arg(pictures);
}
QString savedWithoutReceipts(int receipts) {
    if (receipts == 1) return printingTr("The PDF was saved, but 1 receipt couldn't be read and is left out of it.");
    return printingTr("The PDF was saved, but %1 receipts couldn't be read and are left out of it.").arg(receipts);
}
QString sentWithoutPictures(int pictures) {
    if (pictures == 1)
        return printingTr("The PDF clients can download was sent, but 1 picture couldn't be read and shows as an "
                          "empty tile.");
    return printingTr("The PDF clients can download was sent, but %1 pictures couldn't be read and show as empty "
                      "tiles.")
        .arg(pictures);
}

}  // namespace PrintingWords
}  // namespace wendle
