/*
 * Puts questions about a document to a helper process and turns the replies into text, page lists
 * or images. Each public read builds a request and a collector sized for the longest answer to it,
 * then calls answer(), which opens the file, passes its descriptor to the pool and waits. The
 * payload gathers in the collector and the closing line is returned, so parsing needs both.
 * Request, collector and deadline are local to a call; calls on different threads share only the
 * pool.
 */
#include "WendleModel/DocumentCards/HelperDocumentReader.h"

#include "WendleModel/WendleLog.h"

#include <QDeadlineTimer>

namespace wendle {

QString HelperDocumentReader::programPath() {
    return HelperPool::besideProgram("VESKAR_DOCUMENT_READER", QStringLiteral("veskar-document-reader"));
}

HelperDocumentReader::HelperDocumentReader(QString program, double timeLimitSeconds, int copies)
    : helpers_(std::move(program), DocumentReaderLine::readyLine(), timeLimitSeconds, copies) {}

// Only an answered request returns a line; every other outcome ends as none, so callers cannot
// tell a refusal from a crash or a timeout.
std::optional<QByteArray> HelperDocumentReader::answer(const DocumentReaderLine::Request& request,
                                                       DocumentReaderLine::Answer& pieces, const Abandon& abandon) {
    // The reader writes its whole answer at once, and each piece restarts the
    // pool's time limit: the rest of an answer comes within the time limit of
    // its first piece, or the reader is ended.
    std::optional<QDeadlineTimer> rest;
    // Tells the two ways of giving up apart afterwards: a caller that abandons is not logged, an
    // answer that came too slowly is.
    bool late = false;
    // Until the first piece arrives `rest` is empty, and only the caller's wish can end the wait
    // here; the pool's own limit covers that stretch.
    const auto giveUp = [&] {
        if (abandon && abandon()) return true;
        late = rest && rest->hasExpired();
        return late;
    };
    // The reader is handed the file open, and reads no other: a file that
    // cannot be opened here, or is no regular file, gives none unasked.
    const SafeFiles::Fd document = DocumentReaderLine::openDocument(request);
    // `document` has to stay in scope until ask() returns, since the pool is given only the bare
    // descriptor.
    if (!document.ok()) return std::nullopt;
    const HelperPool::Reply reply = helpers_.ask(
        DocumentReaderLine::request(request), giveUp,
        [&](const QByteArray& line) {
            // Set by the first piece and never moved by later ones. With a 30 s limit and a first
            // piece at 5 s, the answer must be complete by 35 s, even if pieces keep coming every
            // 20 s.
            if (!rest) rest = QDeadlineTimer(qint64(helpers_.timeLimit() * 1000));
            return pieces.hear(line);
        },
        document.get());
    switch (reply.outcome) {
    case HelperPool::Outcome::answered:
        return reply.line;
    case HelperPool::Outcome::tooLong:
        qCWarning(lcModel).noquote() << "Documents: the reader went past its limits ("
                                            + QString::number(helpers_.timeLimit())
                                            + " s, or an answer longer than any); it was stopped and the document "
                                              "gives none.";
        return std::nullopt;
    case HelperPool::Outcome::stopped:
        qCWarning(lcModel).noquote() << "Documents: the reader stopped (" + reply.detail
                                            + ") while reading a document; it gives none, a new reader takes the next.";
        return std::nullopt;
    case HelperPool::Outcome::abandoned:
        // The pool reports both cases as abandoned; only `late` shows that the deadline was the
        // cause.
        if (late)
            qCWarning(lcModel) << "Documents: the rest of the reader's answer took longer than" << helpers_.timeLimit()
                               << "s to come; the reader was stopped and the document gives none.";
        return std::nullopt;
    case HelperPool::Outcome::unavailable:
        break;
    }
    // Without either flag the request gives none quietly, which keeps a reader that cannot start
    // from filling the log at each request.
    if (reply.firstRefusal || reply.notReady)
        qCWarning(lcModel).noquote() << "Documents: the reader" << helpers_.program()
                                     << "could not be started (" + reply.detail + "); documents are not read.";
    return std::nullopt;
}

std::optional<QString> HelperDocumentReader::text(const QString& path, const Abandon& abandon) {
    const DocumentReaderLine::Request request{DocumentReaderLine::Request::Kind::text, path};
    DocumentReaderLine::Answer pieces(DocumentReaderLine::longestAnswer(request));
    const auto last = answer(request, pieces, abandon);
    if (!last) return std::nullopt;
    const auto parsed = DocumentReaderLine::parseText(*last, pieces);
    // The warning does not decide the result: the parsed value is returned either way, and a
    // well-formed answer without a value gives none unlogged. The other two reads do the same.
    if (!parsed.wellFormed) qCWarning(lcModel) << "Documents: the reader's text answer is not well formed.";
    return parsed.value;
}

std::optional<DocumentReaderLine::Pages> HelperDocumentReader::pages(const QString& path, const Abandon& abandon) {
    const DocumentReaderLine::Request request{DocumentReaderLine::Request::Kind::pages, path};
    DocumentReaderLine::Answer pieces(DocumentReaderLine::longestAnswer(request));
    const auto last = answer(request, pieces, abandon);
    if (!last) return std::nullopt;
    const auto parsed = DocumentReaderLine::parsePages(*last, pieces);
    if (!parsed.wellFormed) qCWarning(lcModel) << "Documents: the reader's pages answer is not well formed.";
    return parsed.value;
}

std::optional<QImage> HelperDocumentReader::page(const QString& path, int index, int width, const Abandon& abandon) {
    // Zero or a negative width asks for 1 pixel, and anything above kWidestPage for kWidestPage.
    // The parser gets this same `w`, because the answer is for the width requested, not the
    // caller's.
    const int w = std::clamp(width, 1, DocumentReaderLine::kWidestPage);
    const DocumentReaderLine::Request request{DocumentReaderLine::Request::Kind::page, path, index, w};
    DocumentReaderLine::Answer pieces(DocumentReaderLine::longestAnswer(request));
    const auto last = answer(request, pieces, abandon);
    if (!last) return std::nullopt;
    const auto parsed = DocumentReaderLine::parsePage(*last, pieces, w);
    if (!parsed.wellFormed) qCWarning(lcModel) << "Documents: the reader's page answer is not well formed.";
    return parsed.value;
}

}  // namespace wendle
