#pragma once
#include <QString>
#include <QStringList>

// What a poppler tool (pdfinfo, pdftotext, pdfimages, pdftoppm) prints of a
// file; fails the running test when the tool cannot run or fails.
QString popplerTool(const QString& tool, const QStringList& args);

#include <QSizeF>
#include <vector>

// A PDF as pdfinfo and pdftotext read it: each page's size in points and its text.
struct PdfPagesRead {
    std::vector<QSizeF> sizes;
    QStringList texts;
};
PdfPagesRead readPdfPages(const QString& path);

#include <QRectF>

// A word of a PDF page as `pdftotext -bbox` reads it: its text and its box in
// points from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};
// The words of page `page` (from 1), in the tools' reading order.
std::vector<PdfWord> pdfWords(const QString& path, int page = 1);

// Checks the foot of a printed page whose words start below `footTop`: the
// studio's name, too long for the foot, ends in an ellipsis and every word of
// it ends before the page number (the foot's last three words, "n of N", with
// n = `number`) begins; nothing runs past `right`.
void expectNameGivesWayToPageNumber(const std::vector<PdfWord>& words, double footTop, const QString& number,
                                    double right);
