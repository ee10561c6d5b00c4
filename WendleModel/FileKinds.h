#pragma once
#include <QString>
#include <QUrl>

namespace wendle {

// What a dropped file is, by its name's extension alone (the file is not read).
namespace FileKinds {

enum class Kind { movie, photo, document, other };

// Documents: pdf, doc, docx, rtf, txt, md, compared lower-cased.
bool isDocument(const QString& path);
// A movie (video/*), a photo (image/*, camera raw included), a document, or other.
Kind of(const QString& path);
// A local file of that kind; a URL that is not a file is none of them.
bool isFile(const QUrl& url, Kind kind);

}  // namespace FileKinds
}  // namespace wendle
