#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Store/Storage.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>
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

// One stored photo: the picture as stored and its JPEG bytes.
struct Photo {
    QImage image;
    QByteArray jpeg;
};

// One photo to take in: a file, or picture bytes.
struct Input {
    QString path;
    QByteArray data;
};

// The one conversion of a photo into its stored form: upright, at most 1800
// pixels long, JPEG at quality 85. None when it cannot be read within the
// allocation limit (a decompression bomb among them) or encoded.
std::optional<Photo> photoJPEG(QImageReader& reader);
std::optional<Photo> photoJPEG(const Input& input);

// Every input converted and stored on the picture pool; one result per input,
// in input order, none where it could not be read or stored.
QFuture<std::optional<MediaItem>> importPhotos(std::vector<Input> inputs, std::shared_ptr<Storage> storage);

// The document's bytes when it has at most kDocumentLimit of them: the size is
// taken from the file first and at most the limit plus one byte is ever read.
std::optional<QByteArray> readDocument(const QString& path);

// Each document read (within the limit) and stored, on the picture pool: the
// stored name per path, in path order, none where reading or storing failed.
QFuture<std::vector<std::optional<QString>>> storeDocuments(QStringList paths, std::shared_ptr<Storage> storage);

}  // namespace PhotoIntake
}  // namespace wendle
