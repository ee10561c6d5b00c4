#include "VeskarCore/Media/MediaReaderPool.h"
#include "VeskarCore/Media/MediaLog.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QDebug>

namespace {

const char* kindWords(MediaReading::Kind kind) {
    return kind == MediaReading::Kind::picture ? "picture facts" : "movie facts";
}

}  // namespace

MediaReaderPool& MediaReaderPool::shared() {
    static MediaReaderPool* pool = new MediaReaderPool(programPath());
    return *pool;
}

QString MediaReaderPool::programPath() {
    return HelperPool::besideProgram("VESKAR_MEDIA_READER", QStringLiteral("veskar-media-reader"));
}

MediaReaderPool::MediaReaderPool(QString program, double timeLimitSeconds, int most)
    : helpers_(std::move(program), MediaReading::readyLine(), timeLimitSeconds, most) {}

MediaReaderPool::Reply MediaReaderPool::ask(const MediaReading::Request& request, const ReadOnlyFile::Claim& claim) {
    const HelperPool::Reply reply =
        helpers_.ask(MediaReading::requestLine(request), [&claim] { return claim.leaving(); });
    const QString& program = helpers_.program();
    switch (reply.outcome) {
    case HelperPool::Outcome::answered:
        return {Outcome::answered, reply.line};
    case HelperPool::Outcome::abandoned:
        return {Outcome::leaving, {}};
    case HelperPool::Outcome::tooLong:
        qCWarning(mediaLog).noquote() << "Media reader: reading the" << kindWords(request.kind) << "of" << request.path
                                      << "went past its limits (" + QString::number(helpers_.timeLimit())
                                             + " s, or an answer longer than any); it was stopped and the file "
                                               "gives none.";
        return {Outcome::tooLong, {}};
    case HelperPool::Outcome::stopped:
        qCWarning(mediaLog).noquote() << "Media reader: it stopped (" + reply.detail + ") while reading the"
                                      << kindWords(request.kind) << "of" << request.path
                                      << "- the file gives none; a new reader takes the next file.";
        return {Outcome::stopped, {}};
    case HelperPool::Outcome::unavailable:
        break;
    }
    if (reply.firstRefusal)
        qCWarning(mediaLog).noquote() << "The media reader" << program << "could not be started:" << reply.detail
                                      << "- picture and movie facts of card files are not read.";
    else if (reply.notReady)
        qCWarning(mediaLog).noquote() << "The media reader" << program << "did not start (" + reply.detail + ");"
                                      << request.path << "gives no facts.";
    return {Outcome::unavailable, {}};
}
