#pragma once
#include <QString>

namespace wendle {

// What the client preview, the shot list's pages and the Export menu's PDF
// items say.
namespace PreviewWords {

QString preview();
QString previewTip();
QString onlyYou();
QString shotListSwitch();
QString boardChoice();
QString shotListChoice();
QString done();
QString studioPlaceholder();
QString untitledBoard();
QString shotList();
QString scene(int number, const QString& title);
QString pageOf(int page, int of);
QString mustHave();
QString shotCount(int count);
QString noShots();
QString boardAsPDF();
QString shotListAsPDF();
QString budgetAsPDF();
QString saveCaption();
QString pdfFilter();

}  // namespace PreviewWords
}  // namespace wendle
