#pragma once
#include "VeskarMediaReader/PictureLine.h"

#include <QByteArray>
#include <QString>
#include <optional>

class HelperPool;

namespace wendle {

// Pictures from outside the program (dropped, pasted, chosen, fetched)
// decoded by the media reader (veskar-media-reader), so libpng and libjpeg
// never parse such a file in this process: the picture upright, at most
// `side` pixels on its longest side, as a JPEG at quality 85, or as a PNG when
// `alpha` asks for transparency to be kept and the picture has some. None
// when the reader gives no picture, crashes, overruns its time limit or cannot
// be started. Blocks; any thread but the GUI thread.
namespace HelperPictures {

struct Options {
    int side = 1800;
    bool alpha = false;
    // False for a raw's own preview, which is turned by the raw's orientation.
    bool upright = true;
    // A PNG whatever the picture holds, for a picture drawn again afterwards (the logo).
    bool lossless = false;
};

// The picture in the file at `path`, when it is a regular file (a link followed).
std::optional<PictureLine::Answer> read(const QString& path, Options options);
// The picture in the regular file `fd` the caller opened at `path`: the reader
// reads the name only while it still leads to that file.
std::optional<PictureLine::Answer> read(const QString& path, int fd, Options options);
// The picture in `bytes`, handed to the reader in a file of this user's own.
std::optional<PictureLine::Answer> read(const QByteArray& bytes, Options options);

// The same, through the readers of `pool`.
std::optional<PictureLine::Answer> read(HelperPool& pool, const QString& path, Options options);
std::optional<PictureLine::Answer> read(HelperPool& pool, const QString& path, int fd, Options options);
std::optional<PictureLine::Answer> read(HelperPool& pool, const QByteArray& bytes, Options options);

}  // namespace HelperPictures

}  // namespace wendle
