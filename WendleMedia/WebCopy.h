#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace wendle {

// What a shared board sends of its media: pictures at web size, a still of
// each video and the fingerprint every sent file is named by. Keeps no state;
// any thread. `picture` and `poster` block and give nothing on any failure.
namespace WebCopy {

// The longest side in pixels of every web copy.
inline constexpr int longestSide = 2048;
// The poster's moment, seconds into the movie.
inline constexpr double posterSeconds = 1.0;

// The picture upright, at most `longest` on its longest side, as JPEG (no edits:
// edited pictures go through PictureLook::jpeg).
QByteArray picture(const QByteArray& bytes, int longest = longestSide);
// SHA-256 of the bytes as 64 lower-case hexadecimal digits.
QString fingerprint(QByteArrayView bytes);

// A movie's frame as JPEG bytes: (movie, seconds, longest side, quality 0 to 1);
// empty when there is none. The planning model hands the media reader's
// (HelperFrameExtractor::frameAt), so the movie is read in a helper process.
using FrameAt = std::function<QByteArray(const QString& movie, double seconds, int side, double quality)>;
// The movie's frame near 1 s, upright, at most longestSide long, as JPEG.
QByteArray poster(const QString& movie, const FrameAt& frameAt);

}  // namespace WebCopy
}  // namespace wendle
