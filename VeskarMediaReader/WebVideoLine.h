#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// What the planning area and the media reader say about a video's web copy
// for a shared board, beside its other requests: the reader decodes the
// user's movie and writes the copy, so a movie that crashes or hangs the
// decoder costs that helper only.
//   {"read":"webvideo","path":"/home/…/take.mov","to":"/…/share-cache/….mp4","seconds":90}
//   {"webvideo":true}     the copy is written at "to"
//   {"webvideo":false}    no copy (nothing is left at "to")
namespace WebVideoLine {

struct Request {
    QString path;
    QString to;
    double seconds = 90;
    bool operator==(const Request&) const = default;
};

QByteArray requestLine(const Request& request);
QByteArray answerLine(bool made);
std::optional<Request> parseRequest(const QByteArray& line);
// Nothing when the line is no web-copy answer.
std::optional<bool> parseAnswer(const QByteArray& line);

// The time a copy may take: a minute and three times the clip's length.
double timeLimitSeconds(double clipSeconds);

}  // namespace WebVideoLine
