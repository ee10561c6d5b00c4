#pragma once
#include "WendleDocumentReader/DocumentReaderLine.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// The work of veskar-document-reader, in this process only: the text of
// documents, and a PDF's pages. Files are opened only when they are regular
// files (a link is followed), never longer than DocumentReaderLine::kLongestFile.
namespace DocumentProbe {

// By the path's extension in any case: pdf, doc, docx, odt, rtf, and rtfd
// (a folder: its TXT.rtf); none for any other, or when it cannot be read.
std::optional<QString> text(const QString& path);
std::optional<DocumentReaderLine::Pages> pages(const QString& path);
std::optional<QImage> page(const QString& path, int index, int width);
// Answers requests on `in` on `out` until `in` closes (0) or fails (1).
int serve(int in, int out);

}  // namespace DocumentProbe
