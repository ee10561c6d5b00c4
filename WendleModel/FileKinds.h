#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <initializer_list>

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
// The camera raws' extensions, lower-case: those of every file type the
// system takes for a raw (image/x-dcraw).
const QStringList& rawExtensions();
// The photos taken in, by extension, lower-case: JPEG, PNG, GIF and BMP, and
// every camera raw.
const QStringList& photoExtensions();
// A file chooser's patterns of these extensions, each in lower and upper case
// ("*.jpg *.JPG …"): names are case-sensitive here, and a camera's IMG_0001.JPG
// is offered as readily as a renamed photo.jpg.
QString chooserPatterns(std::initializer_list<const char*> extensions);
QString chooserPatterns(const QStringList& extensions);

}  // namespace FileKinds
}  // namespace wendle
