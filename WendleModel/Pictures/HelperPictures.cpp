#include "WendleModel/Pictures/HelperPictures.h"

#include "Common/HelperPool.h"
#include "VeskarMediaReader/FrameLine.h"
#include "WendleModel/HelperFrameExtractor.h"
#include "WendleModel/WendleLog.h"

#include <QDir>
#include <QTemporaryFile>

namespace wendle::HelperPictures {

namespace {

// A picture's answer comes whole in one line, as base64: a PNG of 1800 pixels
// square with transparency can take ten megabytes.
constexpr qsizetype kLongestAnswer = qsizetype(64) << 20;

// The readers of outside pictures: two, beside those of raws and movie facts,
// for the life of the process.
HelperPool& pictureReaders() {
    static HelperPool* const pool = new HelperPool(HelperFrameExtractor::programPath(), FrameLine::readyLine(),
                                                   FrameLine::kTimeLimitSeconds, 2, kLongestAnswer);
    return *pool;
}

}  // namespace

std::optional<PictureLine::Answer> read(const QString& path, Options options) { return read(pictureReaders(), path, options); }

std::optional<PictureLine::Answer> read(const QByteArray& bytes, Options options) {
    return read(pictureReaders(), bytes, options);
}

std::optional<PictureLine::Answer> read(HelperPool& pool, const QString& path, Options options) {
    const HelperPool::Reply reply = pool.ask(PictureLine::requestLine({path, options.side, options.alpha, options.upright}));
    if (reply.outcome != HelperPool::Outcome::answered) {
        qCWarning(lcModel).noquote() << "Picture: the media reader gave no answer for" << path
                                     << "(" + reply.detail + ")" << int(reply.outcome);
        return std::nullopt;
    }
    const auto answer = PictureLine::parseAnswer(reply.line);
    if (!answer) {
        qCWarning(lcModel).noquote() << "Picture: the media reader's answer for" << path << "is no picture answer";
        return std::nullopt;
    }
    return *answer;
}

std::optional<PictureLine::Answer> read(HelperPool& pool, const QByteArray& bytes, Options options) {
    // Readable by this user only (QTemporaryFile's own mode), removed when done.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("veskar-picture-XXXXXX")));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        qCWarning(lcModel).noquote() << "Picture: a picture's bytes could not be handed to the media reader:"
                                     << file.errorString();
        return std::nullopt;
    }
    return read(pool, file.fileName(), options);
}

}  // namespace wendle::HelperPictures
