#include "WendleModel/Pictures/HelperPictures.h"

#include "Common/HelperPool.h"
#include "Common/SafeFiles.h"
#include "VeskarMediaReader/FrameLine.h"
#include "WendleMedia/JpegMarkers.h"
#include "WendleModel/HelperFrameExtractor.h"
#include "WendleModel/WendleLog.h"

#include <QDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>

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

// The reader's answer as far as it can be told from its bytes without decoding
// them here: a PNG only where transparency was asked for, else a whole JPEG
// within the side asked, whose size is the one its frame says, whatever the
// answer claimed. A reader gone wrong (or made to by the file) gives nothing.
std::optional<PictureLine::Answer> checked(std::optional<PictureLine::Answer> answer, const QString& path,
                                           Options options) {
    if (!answer) return std::nullopt;
    if (answer->png) {
        if (options.alpha || options.lossless) return answer;
        qCWarning(lcModel).noquote() << "Picture: the media reader answered a PNG for" << path << "where none was asked";
        return std::nullopt;
    }
    const std::optional<QSize> size = JpegMarkers::wholeSize(answer->bytes);
    if (!size || std::max(size->width(), size->height()) > options.side) {
        qCWarning(lcModel).noquote() << "Picture: the media reader's answer for" << path
                                     << "is no whole JPEG within" << options.side << "pixels";
        return std::nullopt;
    }
    answer->size = *size;
    return answer;
}

}  // namespace

std::optional<PictureLine::Answer> read(const QString& path, Options options) { return read(pictureReaders(), path, options); }

std::optional<PictureLine::Answer> read(const QString& path, int fd, Options options) {
    return read(pictureReaders(), path, fd, options);
}

std::optional<PictureLine::Answer> read(const QByteArray& bytes, Options options) {
    return read(pictureReaders(), bytes, options);
}

std::optional<PictureLine::Answer> read(HelperPool& pool, const QString& path, Options options) {
    const SafeFiles::Opened opened =
        SafeFiles::openForReading(AT_FDCWD, QFile::encodeName(path).constData(), {.links = SafeFiles::Links::follow});
    if (opened.error) return std::nullopt;
    return read(pool, path, opened.fd.get(), options);
}

std::optional<PictureLine::Answer> read(HelperPool& pool, const QString& path, int fd, Options options) {
    const std::optional<PictureLine::Seen> seen = PictureLine::seenOf(fd);
    if (!seen) {
        qCWarning(lcModel).noquote() << "Picture: the file" << path << "could not be looked at:" << qt_error_string(errno);
        return std::nullopt;
    }
    const HelperPool::Reply reply = pool.ask(PictureLine::requestLine({path, options.side, options.alpha, options.upright, *seen, options.lossless}));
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
    return checked(*answer, path, options);
}

std::optional<PictureLine::Answer> read(HelperPool& pool, const QByteArray& bytes, Options options) {
    // Readable by this user only (QTemporaryFile's own mode), removed when done.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("veskar-picture-XXXXXX")));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        qCWarning(lcModel).noquote() << "Picture: a picture's bytes could not be handed to the media reader:"
                                     << file.errorString();
        return std::nullopt;
    }
    return read(pool, file.fileName(), int(file.handle()), options);
}

}  // namespace wendle::HelperPictures
