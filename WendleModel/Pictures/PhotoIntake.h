#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Store/Storage.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wendle {

// Photos and documents taken into the store. Everything here runs off the GUI
// thread and touches no model state; results are applied by the model.
namespace PhotoIntake {

constexpr int kLongestSide = 1800;
constexpr int kQuality = 85;
// A document of more bytes is refused; one of exactly this many is kept.
constexpr qint64 kDocumentLimit = 60'000'000;

// The file choosers' patterns of the photos taken in ("*.jpg *.JPG *.jpeg …"),
// each in both cases: the kinds a drop takes (camera raws included), and only
// those, so no HEIF, WebP or TIFF file is offered to be refused.
QString chooserPatterns();

// One stored photo: the size of the picture as stored and its JPEG bytes.
struct Photo {
    QSize size;
    QByteArray jpeg;
};

// One photo to take in: a file, or picture bytes.
struct Input {
    QString path;
    QByteArray data;
};

// The one conversion of a photo into its stored form: upright, at most 1800
// pixels long, JPEG at quality 85, decoded by the media reader (see
// HelperPictures; a camera raw by RawPreviews). None when it is no picture
// Qt's own readers take, cannot be read within the allocation limit (a
// decompression bomb among them) or encoded, or the reader fails on it.
std::optional<Photo> photoJPEG(const Input& input);

// Tests hold an input's conversion through this: it is called on the pool
// thread with each input before photoJPEG reads it (none: nothing is held).
using Hold = std::function<void(const Input&)>;
void setHold(Hold hold);

// One input taken in: the stored photo, or none, with the store's reason
// (for the user) when it was read but could not be stored (a full disk).
struct Taken {
    std::optional<MediaItem> item;
    std::optional<QString> storeFailure;
};

// Every input converted and stored on the picture pool; one result per input,
// in input order.
QFuture<Taken> importPhotos(std::vector<Input> inputs, std::shared_ptr<Storage> storage);

// What a run of importPhotos came to: the stored photos in input order, and
// the first reason a photo that was read could not be stored.
struct Landed {
    std::vector<MediaItem> items;
    std::optional<QString> storeFailure;
};
Landed landed(const QFuture<Taken>& taken);
// What the user is told once a run has landed: with nothing stored, why (no
// photo could be read, or the store's reason); with some stored while another
// that was read could not be (a full disk), the store's reason; else nothing.
std::optional<QString> problem(const Landed& landed);

// The document's bytes when it has at most kDocumentLimit of them: the size is
// taken from the file first and at most the limit plus one byte is ever read.
std::optional<QByteArray> readDocument(const QString& path);

// One document taken in: its stored name, or none, with the store's reason
// (for the user) when it was read but could not be stored (a full disk).
struct DocumentKept {
    std::optional<QString> name;
    std::optional<QString> storeFailure;
};

// Each document read (within the limit) and stored, on the picture pool; one
// result per path, in path order.
QFuture<std::vector<DocumentKept>> storeDocuments(QStringList paths, std::shared_ptr<Storage> storage);

}  // namespace PhotoIntake
}  // namespace wendle
