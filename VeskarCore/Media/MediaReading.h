#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

// What the engine and the media reader (the helper program veskar-media-reader)
// say to each other. Card files are outside input: their picture and movie
// facts are read in that helper, never in the engine, so a file that crashes or
// hangs a third-party reader costs one helper and not the application.
//
// The helper first says it is ready (its libraries loaded), then reads one
// request per line and writes one answer per line, all JSON:
//   {"ready":true}
//   {"read":"picture","path":"/media/…/IMG_0001.JPG"}
//   {"read":"picture","path":"/media/…/IMG_0001.JPG",
//    "facts":{"width":6000,"height":4000,"date":"2024:05:01 10:30:00","make":"Canon",…}}
//   {"read":"picture","path":"/media/…/IMG_0001.JPG","facts":null}   the file gave nothing
// Each answer names the request it answers, so that an answer meant for
// another file (a helper out of step with its requests) is never taken for
// this one's. Texts are as the file states them: the helper turns no date text
// into an instant, so a camera's clock means the same whatever zone the helper
// runs in.
namespace MediaReading {

// How long one file may take, from the request to its answer.
inline constexpr double timeLimitSeconds = 5;
// The longest text of a fact, in characters: no camera names itself, its
// serial or its clock at more length. The helper leaves out a longer text a
// file holds, and an answer with one is refused.
inline constexpr qsizetype longestText = 256;

enum class Kind { picture, movie };

// A picture's facts as the file states them (ReadOnlyFile::ImageInfo with its
// date still a text).
struct PictureFacts {
    int width = 0;
    int height = 0;
    std::optional<QString> date;    // the EXIF date taken, else the TIFF date, as written
    std::optional<QString> make;    // trimmed; may be empty text
    std::optional<QString> model;   // trimmed; may be empty text
    std::optional<QString> serial;  // trimmed; absent when empty
    bool operator==(const PictureFacts&) const = default;
};

// A movie's facts as the file states them (ReadOnlyFile::VideoInfo with its
// creation date still a text).
struct MovieFacts {
    int width = 0;
    int height = 0;
    double duration = 0;              // seconds
    std::optional<QString> created;   // the container's creation time text (an internet date-time)
    std::optional<QString> make;      // trimmed, absent when empty
    std::optional<QString> model;     // trimmed, absent when empty
    bool operator==(const MovieFacts&) const = default;
};

using Facts = std::variant<std::monostate, PictureFacts, MovieFacts>;

struct Request {
    Kind kind = Kind::picture;
    QString path;
    bool operator==(const Request&) const = default;
};

// An answer as the helper gave it: the request it says it answers, and the facts.
struct Answer {
    Request request;
    Facts facts;
};

// One line each, ending in "\n".
QByteArray readyLine();
QByteArray requestLine(const Request& request);
QByteArray answerLine(const Request& request, const Facts& facts);

// Nothing when the line is no request.
std::optional<Request> parseRequest(const QByteArray& line);
// Nothing when the line is no answer, or its facts are none a file of the
// kind it names can give (a picture without a width, a negative length, a
// text past the longest); an answer without facts is a monostate.
std::optional<Answer> parseAnswer(const QByteArray& line);

}  // namespace MediaReading
