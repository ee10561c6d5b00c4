#pragma once
#include <QString>
#include <QStringList>

// What a poppler tool (pdfinfo, pdftotext, pdfimages, pdftoppm) prints of a
// file; fails the running test when the tool cannot run or fails.
QString popplerTool(const QString& tool, const QStringList& args);
