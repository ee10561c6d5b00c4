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
