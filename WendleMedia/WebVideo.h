#pragma once
#include <QString>
#include <stdexcept>
#include <utility>

// The web copy of a video for a shared board: H.264 High at 2.5 Mb/s with a
// key frame every 60 frames, at most 1280 × 720 in either orientation (never
// enlarged), the source's rotation kept as the track's display matrix, AAC
// stereo 44.1 kHz 128 kb/s when the source has sound (silent where the source
// has none, so it stays beside its picture), the index at the front
// of the file; at most the given number of seconds from the start.
namespace wendle::WebVideo {

inline constexpr double kLongest = 1280.0;
inline constexpr double kShortest = 720.0;
inline constexpr int kBitRate = 2'500'000;
inline constexpr int kKeyFrameInterval = 60;
// Decoder and encoder threads each: a copy made in the background leaves the
// computer's other cores alone, and the helper's address-space limit holds
// whatever the core count (each codec thread takes stacks and buffers of its own).
inline constexpr int kCodecThreads = 4;
inline constexpr int kAudioRate = 44'100;
inline constexpr int kAudioBitRate = 128'000;

// The copy's frame size for a source's stored (un-rotated) size: scaled to fit
// 1280 on the long side and 720 on the short, never up, each side rounded
// (halves away from zero) to an even number, at least 2.
std::pair<int, int> frameSize(int width, int height);

class Failure : public std::runtime_error {
public:
    enum class Kind { noVideo, unreadable, cannotEncode, cannotWrite };
    Failure(Kind kind, QString path, const std::string& detail)
        : std::runtime_error(detail), kind_(kind), path_(std::move(path)) {}
    Kind kind() const { return kind_; }
    // The source for noVideo and unreadable, the copy otherwise.
    const QString& path() const { return path_; }

private:
    Kind kind_;
    QString path_;
};

// Makes the copy of `source` at `destination`. The copy is written under a
// hidden temporary name in the destination's folder and renamed into place
// only when finished, so `destination` never holds a part-written copy; on any
// failure the temporary file is removed and `Failure` thrown. Exports to one
// destination run one at a time: a call that had to wait finds the copy the
// call before it made, and returns at once (callers remove a stale copy before
// asking for a new one). Blocks; run it off the GUI thread.
void makeWebVideo(const QString& source, const QString& destination, double seconds);

}  // namespace wendle::WebVideo
