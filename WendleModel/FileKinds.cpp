/*
 * Sorts files into kinds by extension and builds the extension lists and patterns for file
 * choosers. The fixed document list is asked first, then the MIME database. The extension lists
 * are built on first use and kept for the rest of the run.
 */
#include "WendleModel/FileKinds.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

namespace wendle::FileKinds {

bool isDocument(const QString& path) {
    static const QStringList documents{"pdf", "doc", "docx", "rtf", "txt", "md"};
    // Only the part after the last dot counts: "plan.v2.PDF" gives "pdf" and is a document, while
    // a name without a dot gives an empty suffix and is none.
    return documents.contains(QFileInfo(path).suffix().toLower());
}

Kind of(const QString& path) {
    if (isDocument(path)) return Kind::document;
    static const QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QString name = type.name();
    if (name.startsWith(QStringLiteral("video/"))) return Kind::movie;
    // The inheritance test also catches raw types whose own name does not begin with "image/".
    if (name.startsWith(QStringLiteral("image/")) || type.inherits(QStringLiteral("image/x-dcraw"))) return Kind::photo;
    return Kind::other;
}

bool isFile(const QUrl& url, Kind kind) { return url.isLocalFile() && of(url.toLocalFile()) == kind; }

const QStringList& rawExtensions() {
    static const QStringList raws = [] {
        QStringList found;
        for (const QMimeType& type : QMimeDatabase().allMimeTypes())
            if (type.inherits(QStringLiteral("image/x-dcraw")))
                for (const QString& suffix : type.suffixes())
                    if (!found.contains(suffix.toLower())) found << suffix.toLower();
        found.sort();
        return found;
    }();
    return raws;
}

// Narrower than Kind::photo: a webp file is a photo to of(), yet its extension is not offered
// here.
const QStringList& photoExtensions() {
    static const QStringList photos = QStringList{"jpg", "jpeg", "png", "gif", "bmp"} + rawExtensions();
    return photos;
}

QString chooserPatterns(std::initializer_list<const char*> extensions) {
    QStringList kinds;
    for (const char* extension : extensions) kinds << QString::fromLatin1(extension);
    return chooserPatterns(kinds);
}

// The extensions "jpg" and "PNG" give "*.jpg *.JPG *.png *.PNG".
QString chooserPatterns(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions) {
        const QString kind = extension.toLower();
        patterns << QStringLiteral("*.") + kind << QStringLiteral("*.") + kind.toUpper();
    }
    return patterns.join(u' ');
}

}  // namespace wendle::FileKinds
