#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// What the planning area and the media reader (veskar-media-reader) say about
// one picture of a movie: the movie's facts and one decoded frame, the frame
// shrunk to fit a square and sent as JPEG bytes. It rides on the reader's own
// pipe and ready line (MediaReading), beside its requests for card facts:
//   {"read":"frame","path":"/home/…/take.mov","side":960}            the poster
//   {"read":"frame","path":"/home/…/take.mov","side":96,"at":12.5}   the frame at 12.5 s
//   {"read":"frame","path":"/home/…/take.mov","side":2048,"at":1,"quality":0.82}
//                                                                    upright, JPEG at that quality
//   {"frame":{"width":1920,"height":1080,"turn":90,"duration":31.2,"time":2.0,"jpeg":"/9j/…"}}
//   {"frame":{…,"turn":0,"mirrored":true,…}}                       shown mirrored left to right after its turn
//   {"frame":null}                                                    no movie the reader can open
//   {"frame":{"width":0,"height":0,"turn":0,"duration":2.0,"time":0,"noVideo":true}}
//                                                                     a file with sound only
// An answer without "jpeg" is a movie whose picture could not be decoded.
namespace FrameLine {

// The reader's ready line (the same as MediaReading::readyLine()).
QByteArray readyLine();

// How long one frame may take, from the request to its answer.
inline constexpr double kTimeLimitSeconds = 20;
// The largest side a frame may be asked for.
inline constexpr int kLargestSide = 4096;
// The longest answer line: the largest frame at the best quality, in base64,
// takes some tens of megabytes.
inline constexpr qsizetype kLongestAnswer = qsizetype(64) << 20;

struct Request {
    QString path;
    int side = 960;                 // the frame fits within side × side pixels
    std::optional<double> at;       // seconds; none: the poster's moment
    // 0 to 1: the picture comes turned upright and encoded at this JPEG
    // quality, ready to send on as it is; none: as coded, at the reader's own quality.
    std::optional<double> quality;
    bool operator==(const Request&) const = default;
};

struct Answer {
    int width = 0;                  // the picture as shown (its pixels' shape applied), before turning
    int height = 0;
    int turn = 0;                   // 0, 90, 180 or 270: clockwise quarter turns to show it upright
    double duration = 0;            // seconds; 0 when the file gives none
    double time = 0;                // the decoded frame's own time, seconds
    QByteArray jpeg;                // empty: no picture could be decoded
    bool noVideo = false;           // the file opened as a movie but holds no video (sound only)
    bool mirrored = false;          // after its turn, mirrored left to right
    bool operator==(const Answer&) const = default;
};

// The poster's moment of a movie that long: a tenth in, at most two seconds.
double posterTime(double duration);

// One line each, ending in "\n".
QByteArray requestLine(const Request& request);
// No answer: the movie could not be opened.
QByteArray answerLine(const std::optional<Answer>& answer);

// Nothing when the line is no frame request (a card-facts request, say).
std::optional<Request> parseRequest(const QByteArray& line);
// Nothing when the line is no frame answer; an inner nothing when the movie
// could not be opened.
std::optional<std::optional<Answer>> parseAnswer(const QByteArray& line);

}  // namespace FrameLine
