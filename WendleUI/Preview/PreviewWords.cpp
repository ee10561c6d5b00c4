/*
 * Looks each phrase up in the "Preview" translation context at the call, caching nothing, so a
 * newly installed translator shows from the next call on.
 */
#include "WendleUI/Preview/PreviewWords.h"

#include <QCoreApplication>

namespace wendle {
namespace PreviewWords {

namespace {
// An n of -1 tells translate() there is no count, so no numbered plural form is chosen.
QString previewTr(const char* text, int n = -1) { return QCoreApplication::translate("Preview", text, nullptr, n); }
}  // namespace

QString preview() { return previewTr("Preview"); }
QString previewTip() { return previewTr("See the board the way a client would (only on this computer)"); }
QString onlyYou() { return previewTr("Only you see this preview."); }
QString shotListSwitch() { return previewTr("Shot list"); }
QString boardChoice() { return previewTr("Board"); }
QString shotListChoice() { return previewTr("Shot list"); }
QString done() { return previewTr("Done"); }
QString studioPlaceholder() { return previewTr("Your studio"); }
QString untitledBoard() { return previewTr("Untitled board"); }
QString shotList() { return previewTr("Shot list"); }
// A title of spaces counts as none, yet a real one goes in untrimmed. It is filled in last, so a
// "%1" typed into a title stays as typed.
QString scene(int number, const QString& title) {
    return title.trimmed().isEmpty() ? previewTr("Scene %1").arg(number)
                                     : previewTr("Scene %1 \u00b7 %2").arg(number).arg(title);
}
QString pageOf(int page, int of) { return previewTr("%1 of %2").arg(page).arg(of); }
QString mustHave() { return previewTr("Must-have"); }
// Zero takes the plural, "0 shots"; the preview picture says noShots() instead.
QString shotCount(int count) {
    return count == 1 ? previewTr("1 shot") : previewTr("%1 shots").arg(count);
}
QString noShots() { return previewTr("No shots yet."); }
QString boardAsPDF() { return previewTr("Board as PDF\u2026"); }
QString shotListAsPDF() { return previewTr("Shot list as PDF\u2026"); }
QString budgetAsPDF() { return previewTr("Budget as PDF\u2026"); }
QString saveCaption() { return previewTr("Save as PDF"); }
QString pdfFilter() { return previewTr("PDF (*.pdf)"); }

}  // namespace PreviewWords
}  // namespace wendle
