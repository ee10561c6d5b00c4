#pragma once
#include <QImage>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace wendle {

// Reads a movie's facts and its poster picture, searches for its best frames
// and takes the pictures of a short loop, for the planning model. The reading
// itself happens in a helper process (HelperFrameExtractor), so a movie that
// crashes or hangs the decoder costs that helper, never the program. Calls
// block and are made off the GUI thread; several may run at once.
class FrameExtractor {
public:
    struct Info {
        double duration = 0;          // seconds, finite and above 0
        double aspect = 1;            // width ÷ height as shown (the movie's turn applied)
        std::optional<QImage> poster; // none when no picture could be decoded
    };

    // The sharpest frame of one scene.
    struct Frame {
        double time = 0;       // seconds, the decoded frame's own time
        QImage image;          // upright, within the search's frame width on each side
        double sharpness = 0;  // larger is sharper
        int scene = 0;         // index into the report's scenes
    };
    // What a search found: the scenes in order and at most one frame of each.
    struct Report {
        double duration = 0;
        double aspect = 1;
        std::vector<std::pair<double, double>> scenes;
        std::vector<Frame> frames;
    };

    // Why a movie gave no facts, no search or no loop.
    struct Problem : std::exception {
        enum class Kind {
            unreadable,     // no movie the reader can open, one without a length, or no frame to be had
            noVideoTrack,   // a file that holds no video (sound only)
            noReader,       // the helper program could not be started
            readerStopped,  // the helper ended while reading it (a crash)
            tooLong,        // over the time limit: the helper was ended
            tooBig,         // an answer past what any holds (pictures or bytes): the helper was ended
            stopped,        // the caller stopped the work
        };
        Kind kind;
        explicit Problem(Kind k) : kind(k) {}
        const char* what() const noexcept override;
    };

    // Said from the working thread: a fraction of the search, 0 to 1.
    using Progress = std::function<void(double)>;
    // Asked now and then while working; true ends the work (Problem stopped).
    using Stop = std::shared_ptr<const std::atomic<bool>>;

    virtual ~FrameExtractor() = default;
    // Throws Problem.
    virtual Info info(const QString& movie) = 0;
    // About `maxFrames` scenes and the sharpest frame of each, at most
    // `frameWidth` pixels on a side. Throws Problem.
    virtual Report analyse(const QString& movie, int maxFrames, int frameWidth, const Progress& progress,
                           const Stop& stop) = 0;
    // The pictures from `start` on at `fps` for `seconds`, at most `width` on
    // a side; throws Problem (unreadable when no picture results).
    virtual std::vector<QImage> loopFrames(const QString& movie, double start, double seconds, double fps, int width,
                                           const Stop& stop) = 0;

    // The frames a search samples for a movie this long: a sample every 2.5 s,
    // at least 24 and at most 60; a length that is not a finite number counts as 0.
    static int frameCount(double duration);
    // Width ÷ height of a picture this large turned by quarter turns; a
    // shape without a finite, positive ratio counts as 1.
    static double aspectOf(int width, int height, int turn);
    // The best `count` frames: all of them when there are no more, else the
    // sharpest of each of `count` equal runs (the earliest on ties).
    static std::set<int> bestPicks(const std::vector<Frame>& frames, int count);
    // An animated GIF of the pictures that loops for ever, each shown for
    // `delay` seconds; empty without pictures.
    static QByteArray gif(const std::vector<QImage>& pictures, double delay);
};

}  // namespace wendle
