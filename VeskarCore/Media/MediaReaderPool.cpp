/*
 * Asks a helper program for the facts of one picture or movie and turns whatever comes back into a
 * single outcome. `HelperPool` runs the exchange, while callbacks made in `ask` judge the answer
 * and say when to give up. Those callbacks leave their findings in local variables, which are read
 * once the exchange is over to choose the outcome and the warning. Facts are handed on only with
 * `answered`; the other outcomes carry empty ones.
 */
#include "VeskarCore/Media/MediaReaderPool.h"
#include "VeskarCore/Media/MediaLog.h"

#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QDebug>

namespace {

const char* kindWords(MediaReading::Kind kind) {
    return kind == MediaReading::Kind::picture ? "picture facts" : "movie facts";
}

}  // namespace

// Made on the first call and deliberately never deleted, so no destructor runs at program exit
// while another thread may still be asking.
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
    // The answer is read as it comes: one that is none to this request ends
    // the helper, whose next answer would be no more to be trusted.
    Outcome wrong = Outcome::answered;
    MediaReading::Facts facts;
    const auto heard = [&](const QByteArray& line) {
        std::optional<MediaReading::Answer> answer = MediaReading::parseAnswer(line);
        // An answer must parse and also repeat the very request that was sent; otherwise facts of
        // another file could be taken for this one's. `wrong` keeps which test failed, since the
        // pool is told only `broken`.
        if (!answer) wrong = Outcome::garbled;
        else if (answer->request != request) wrong = Outcome::strayed;
        else facts = std::move(answer->facts);
        return wrong == Outcome::answered ? HelperPool::Heard::answer : HelperPool::Heard::broken;
    };
    // Two reasons to give up: the claim on the file is being left, or this thread was asked to
    // stop. The pool reports both as `abandoned`, so the claim is asked again below to tell them
    // apart, and leaving wins when both hold.
    const auto abandon = [&claim] { return claim.leaving() || WorkContext::threadStopRequested(); };
    const HelperPool::Reply reply = helpers_.ask(MediaReading::requestLine(request), abandon, heard);
    const QString& program = helpers_.program();
    switch (reply.outcome) {
    case HelperPool::Outcome::answered:
        return {Outcome::answered, std::move(facts)};
    case HelperPool::Outcome::abandoned:
        return {claim.leaving() ? Outcome::leaving : Outcome::halted, {}};
    // An exchange broken off by `heard` is sorted out here as well, so the order matters: first
    // what `wrong` recorded, then too much output, and only what remains is reported as the time
    // limit.
    case HelperPool::Outcome::tooLong:
        if (wrong == Outcome::garbled) {
            qCWarning(mediaLog).noquote() << "Media reader: its answer was none, or facts no file gives, when asked "
                                             "for the" << kindWords(request.kind) << "of" << request.path
                                          << "- it was stopped and the file gives none.";
            return {Outcome::garbled, {}};
        }
        if (wrong == Outcome::strayed) {
            qCWarning(mediaLog).noquote() << "Media reader: it answered for another file when asked for the"
                                          << kindWords(request.kind) << "of" << request.path
                                          << "- it was stopped and the file gives none.";
            return {Outcome::strayed, {}};
        }
        if (reply.overflowed) {
            qCWarning(mediaLog).noquote() << "Media reader: it said more than any answer while reading the"
                                          << kindWords(request.kind) << "of" << request.path
                                          << "- it was stopped and the file gives none.";
            return {Outcome::tooMuch, {}};
        }
        qCWarning(mediaLog).noquote() << "Media reader: reading the" << kindWords(request.kind) << "of" << request.path
                                      << "went past its time limit (" + QString::number(helpers_.timeLimit())
                                             + " s); it was stopped and the file gives none.";
        return {Outcome::tooLong, {}};
    // Only this file goes without facts; the request isn't sent a second time.
    case HelperPool::Outcome::stopped:
        qCWarning(mediaLog).noquote() << "Media reader: it stopped (" + reply.detail + ") while reading the"
                                      << kindWords(request.kind) << "of" << request.path
                                      << "- the file gives none; a new reader takes the next file.";
        return {Outcome::stopped, {}};
    case HelperPool::Outcome::unavailable:
        break;
    }
    // Reached only for `unavailable`. The first refusal is logged as concerning card files in
    // general, a helper that didn't get ready as concerning this file; with neither flag set,
    // nothing is logged here.
    if (reply.firstRefusal)
        qCWarning(mediaLog).noquote() << "The media reader" << program << "could not be started:" << reply.detail
                                      << "- picture and movie facts of card files are not read.";
    else if (reply.notReady)
        qCWarning(mediaLog).noquote() << "The media reader" << program << "did not start (" + reply.detail + ");"
                                      << request.path << "gives no facts.";
    return {Outcome::unavailable, {}};
}
