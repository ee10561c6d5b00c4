/*
 * Makes JPEG bytes by handing the work to PictureLook or to the caller's frame function.
 */
#include "WendleMedia/WebCopy.h"

#include "WendleCore/Share/WebFingerprint.h"
#include "WendleMedia/PictureLook.h"

namespace wendle::WebCopy {

QByteArray picture(const QByteArray& bytes, int longest) { return PictureLook::jpeg(bytes, std::nullopt, longest); }

QString fingerprint(QByteArrayView bytes) { return sha256Hex(bytes); }

QByteArray poster(const QString& movie, const FrameAt& frameAt) {
    if (movie.isEmpty() || !frameAt) return {};
    QByteArray jpeg = frameAt(movie, posterSeconds, longestSide, PictureLook::kJpegQuality);
    // FF D8 opens every JPEG, so an answer of another kind counts as none.
    if (!jpeg.startsWith("\xFF\xD8")) return {};
    return jpeg;
}

}  // namespace wendle::WebCopy
