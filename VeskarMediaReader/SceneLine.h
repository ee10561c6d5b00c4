#pragma once
#include "VeskarMediaReader/FrameLine.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// What the planning area and the media reader say about a movie's best
// frames and its short loops, beside the frame request (FrameLine). A search
// or a loop sends news lines (progress, each frame as it is found, small
// enough for one line) and ends with one closing line:
//   {"read":"scenes","path":"/home/…/take.mov","scenes":24,"side":960}
//   {"read":"loop","path":"/home/…/take.mov","start":3.2,"seconds":1.6,"fps":8,"side":480}
//   {"progress":0.35}
//   {"found":{"time":4.52,"sharpness":812.5,"scene":2,"jpeg":"/9j/…"}}
//   {"scenes":{"width":1920,"height":1080,"turn":0,"duration":31.2,"ranges":[[0,4.1],[4.1,9]]}}
//   {"scenes":{"problem":"noVideoTrack"}}
//   {"loop":{"turn":0,"count":12}}        {"loop":null}
//   {"loop":{"turn":90,"count":12,"mirrored":true}}
// Pictures are sent as coded, before turning; the closing line gives the turn
// (and, only when they are, that they are mirrored after it).
namespace SceneLine {

struct ScenesRequest {
    QString path;
    int scenes = 24;  // the wanted number of scenes
    int side = 960;   // each found frame fits within side × side pixels
    bool operator==(const ScenesRequest&) const = default;
};
struct LoopRequest {
    QString path;
    double start = 0;  // seconds
    double seconds = 1.6;
    double fps = 8;
    int side = 480;
    bool operator==(const LoopRequest&) const = default;
};
using Request = std::variant<ScenesRequest, LoopRequest>;

// A frame of a search (the sharpest of its scene) or a picture of a loop.
struct Found {
    double time = 0;       // the frame's own time, seconds
    double sharpness = 0;  // loops: 0
    int scene = 0;         // loops: 0
    QByteArray jpeg;
    bool operator==(const Found&) const = default;
};

enum class Problem {
    noVideoTrack,  // the file holds no video
    unreadable,    // no movie the reader can open, no length, or no frame to be had
};

struct Scenes {
    int width = 0;   // as shown (its pixels' shape applied), before turning
    int height = 0;
    int turn = 0;    // clockwise quarter turns that show it upright
    double duration = 0;
    std::vector<std::pair<double, double>> ranges;
    bool mirrored = false;  // after its turn, mirrored left to right
    bool operator==(const Scenes&) const = default;
};
using ScenesEnd = std::variant<Scenes, Problem>;

struct LoopEnd {
    std::optional<int> turn;  // none: no loop could be made
    int count = 0;
    bool mirrored = false;  // after its turn, mirrored left to right
    bool operator==(const LoopEnd&) const = default;
};

struct Progress {
    double fraction = 0;
    bool operator==(const Progress&) const = default;
};
using Heard = std::variant<Progress, Found, ScenesEnd, LoopEnd>;

inline constexpr int kMostScenes = 240;
// The longest line: a found frame is as large as the largest frame answer, a
// picture of the largest side at the finest quantiser, in base64.
inline constexpr qsizetype kLongestLine = FrameLine::kLongestAnswer;
// The most a search's or a loop's found pictures hold together, as coded; an
// answer past it, or with more pictures than its request can give, is none.
inline constexpr qsizetype kMostFoundBytes = qsizetype(512) << 20;
// How long the reader may go without a line before the planning area ends it.
inline constexpr double kQuietLimitSeconds = 60;

// The most pictures an answer to the request holds: one for each scene, or
// the loop's pictures, `seconds` × `fps` of them.
int mostFound(const ScenesRequest& request);
int mostFound(const LoopRequest& request);

QByteArray requestLine(const ScenesRequest& request);
QByteArray requestLine(const LoopRequest& request);
std::optional<Request> parseRequest(const QByteArray& line);

QByteArray progressLine(double fraction);
QByteArray foundLine(const Found& found);
QByteArray scenesLine(const ScenesEnd& end);
QByteArray loopLine(const LoopEnd& end);
// Nothing when the line is none of these.
std::optional<Heard> parse(const QByteArray& line);

}  // namespace SceneLine
