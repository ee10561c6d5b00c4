#pragma once
#include "WendleDocumentReader/DocumentReaderLine.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// The work of veskar-document-reader, in this process only: the text of
// documents, and a PDF's pages. The helper reads only the files handed to it
// open, each a regular file never longer than DocumentReaderLine::kLongestFile.
namespace DocumentProbe {

// By the extension of `name`, in any case: pdf, doc, docx, odt, rtf, and rtfd
// (a folder: its TXT.rtf is the file open on `fd`); none for any other, or
// when it cannot be read.
std::optional<QString> text(int fd, const QString& name);
std::optional<DocumentReaderLine::Pages> pages(int fd);
std::optional<QImage> page(int fd, int index, int width);
// The same, opening the path in this process.
std::optional<QString> text(const QString& path);
std::optional<DocumentReaderLine::Pages> pages(const QString& path);
std::optional<QImage> page(const QString& path, int index, int width);
// Answers requests on `in` on `out` until `in` closes (0) or fails (1). Each
// request reads the descriptor that came with it (SCM_RIGHTS), never a path.
int serve(int in, int out);

}  // namespace DocumentProbe
