#pragma once
#include "Common/Json.h"
#include "Common/SafeFiles.h"
#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

// What the planning area and the media reader say about a picture from outside
// (a photo dropped, pasted, chosen or fetched), beside its other requests: the
// file decoded in the reader, upright by its orientation, at most `side`
// pixels on its longest side, and sent back as a JPEG at quality 85, or as a
// PNG when transparency is asked to be kept and the picture has some. A
// camera raw's own preview is asked for as it is stored ("upright": false):
// the raw's orientation counts, not one the preview may say of itself.
// A picture wanted without loss (the studio logo, drawn again afterwards)
// comes back as a PNG whatever it holds ("lossless": true; none means false).
// The request names the file the program opened by its device, inode and size,
// and the reader reads it only when the name still leads to that very file.
//   {"read":"picture","path":"/home/…/photo.png","side":1800,"alpha":false,"upright":true,
//    "seen":{"device":2049,"inode":5541,"size":81920},"lossless":false}
// The answer also tells the picture's own size, upright, before it was brought
// down ("whole"), so that a shape made from it is the picture's to the pixel.
//   {"picture":{"width":1800,"height":1200,"png":false,"bytes":"/9j/…",
//               "whole":{"width":4500,"height":3000}}}
//   {"picture":null}                       not a picture the reader reads
namespace PictureLine {

// The file as the program found it.
struct Seen {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    bool operator==(const Seen&) const = default;
};

struct Request {
    QString path;
    int side = 1800;     // the answer fits within side × side
    bool alpha = false;  // a picture with transparency comes back as a PNG
    bool upright = true;  // turned as its own orientation says
    Seen seen;
    bool lossless = false;  // always a PNG
    bool operator==(const Request&) const = default;
};

struct Answer {
    QByteArray bytes;  // JPEG, or PNG when `png`
    QSize size;        // of the picture as sent, upright
    bool png = false;
    QSize whole;       // of the picture itself, upright; empty when not told
    bool operator==(const Answer&) const = default;
};

QByteArray requestLine(const Request& request);
QByteArray answerLine(const std::optional<Answer>& answer);
std::optional<Request> parseRequest(const QByteArray& line);
// The regular file open as `fd` as it is now; none when fstat fails.
std::optional<Seen> seenOf(int fd);
// The file at `path` opened for reading (a link followed), when it is still the
// regular file `seen`; an empty descriptor otherwise. A file swapped under the
// name since, or a FIFO or device put in its place, is never read.
SafeFiles::Fd openedIfSeen(const QString& path, const Seen& seen);
// The "seen" part of a request line, for the raws' requests too.
Json seenJson(const Seen& seen);
std::optional<Seen> parseSeen(const Json& j);
// Nothing when the line is no picture answer; an inner nothing for no picture.
std::optional<std::optional<Answer>> parseAnswer(const QByteArray& line);

}  // namespace PictureLine
