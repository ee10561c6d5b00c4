#pragma once
#include <QImage>
#include <QString>
#include <exception>
#include <optional>

namespace wendle {

// Reads a movie's facts and its poster picture for the planning model. The
// reading itself happens in a helper process (HelperFrameExtractor), so a movie
// that crashes or hangs the decoder costs that helper, never the program.
// Calls block and are made off the GUI thread; several may run at once.
class FrameExtractor {
public:
    struct Info {
        double duration = 0;          // seconds, finite and above 0
        double aspect = 1;            // width ÷ height as shown (the movie's turn applied)
        std::optional<QImage> poster; // none when no picture could be decoded
    };

    // Why a movie gave no facts.
    struct Problem : std::exception {
        enum class Kind {
            unreadable,     // no movie the reader can open, or one without a length
            noReader,       // the helper program could not be started
            readerStopped,  // the helper ended while reading it (a crash)
            tooLong,        // over the time limit: the helper was ended
        };
        Kind kind;
        explicit Problem(Kind k) : kind(k) {}
        const char* what() const noexcept override;
    };

    virtual ~FrameExtractor() = default;
    // Throws Problem.
    virtual Info info(const QString& movie) = 0;

    // The frames a search samples for a movie this long: a sample every 2.5 s,
    // at least 24 and at most 60; a length that is not a finite number counts as 0.
    static int frameCount(double duration);
    // Width ÷ height of a picture this large turned by quarter turns; a
    // shape without a finite, positive ratio counts as 1.
    static double aspectOf(int width, int height, int turn);
};

}  // namespace wendle
