#pragma once
#include "WendleDocumentReader/DocumentReaderLine.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// PDFs through Poppler, in this helper only: the text of every page, the
// pages' sizes and web links, and one page drawn. The last document opened
// is kept for the next request on the same file: `key` names the file as it
// is (its identity, size and time of change).
namespace PdfReading {

// The pages' text joined by line feeds; none when the PDF does not open or has no text.
std::optional<QString> text(const QByteArray& key, const QByteArray& pdf);
std::optional<DocumentReaderLine::Pages> pages(const QByteArray& key, const QByteArray& pdf);
// The page drawn `width` pixels wide (its height by the page's shape, at most
// four times the width), white where the page is bare.
std::optional<QImage> page(const QByteArray& key, const QByteArray& pdf, int index, int width);

}  // namespace PdfReading
