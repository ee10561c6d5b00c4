#pragma once
#include "VeskarMediaReader/PictureLine.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What the planning area and the media reader say about a camera raw's
// picture, beside its other requests: the raw's own preview when it is large
// enough, else the raw decoded whole, sent as a JPEG.
// The request names the file the program opened by its device, inode and size
// (as for pictures), and the reader reads the raw only when the name still
// leads to that very file.
//   {"read":"preview","path":"/home/…/IMG_0001.CR2","side":1800,"least":1200,
//    "seen":{"device":2049,"inode":5541,"size":25165824}}
//   {"preview":{"orientation":6,"whole":false,"jpeg":"/9j/…"}}
//   {"preview":null}                       no picture to be had
// A preview comes as the camera stored it, with the raw's EXIF orientation to
// turn it by; a raw decoded whole is already upright (orientation 1) and fits
// within side × side pixels.
namespace PreviewLine {

struct Request {
    QString path;
    int side = 1800;   // a raw decoded whole fits within side × side
    int least = 1200;  // a preview shorter than this on its longest side is not used
    PictureLine::Seen seen;
    bool operator==(const Request&) const = default;
};

struct Answer {
    QByteArray jpeg;
    int orientation = 1;  // EXIF orientation, 1 to 8
    bool whole = false;   // decoded from the raw data, not its preview
    bool operator==(const Answer&) const = default;
};

QByteArray requestLine(const Request& request);
QByteArray answerLine(const std::optional<Answer>& answer);
std::optional<Request> parseRequest(const QByteArray& line);
// Nothing when the line is no preview answer; an inner nothing for no picture.
std::optional<std::optional<Answer>> parseAnswer(const QByteArray& line);

}  // namespace PreviewLine
