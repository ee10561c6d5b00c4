/*
 * Takes document files in three ways: as cards on a board, as brief text, and as pages for the
 * viewer. Plain-text briefs are decoded here on the picture pool, while the other reads go through
 * one HelperDocumentReader, made on first use and shared by the tasks of a small pool. Those tasks
 * hold the reader and the `gone_` flag by shared pointer and never `this`, so they may outlive the
 * object. Attaching runs in two halves: the file is stored first, then a landing puts the card on
 * the board and completes the caller's future.
 */
#include "WendleModel/DocumentCards/BoardDocuments.h"

#include "Common/SafeFiles.h"
#include "WendleCore/Board/CardMaking.h"
#include "WendleModel/DocumentCards/HelperDocumentReader.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QStringDecoder>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>

// Document cards: attaching a file, reading a brief's text, the open document
// and its pages, the parsing done by the document reader's copies.
namespace wendle {

namespace {

// The reads that wait on the document reader's copies: a few at a time, apart
// from the picture pool so that a slow document holds up no picture.
QThreadPool& documentsPool() {
    // Never deleted on purpose: a QThreadPool's destructor waits for its running tasks, which
    // would hold up the end of the process.
    static QThreadPool* documents = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("wendle-documents"));
        // With two copies this is three threads, so one read can already be waiting for a copy;
        // further reads queue in the pool.
        p->setMaxThreadCount(HelperDocumentReader::kCopies + 1);
        return p;
    }();
    return *documents;
}

enum class BriefKind { plain, reader, none };

// Goes by the name alone, by what follows the last dot: "Plan.PDF" is for the reader,
// "notes.old.md" is plain, and a name without an extension is none.
BriefKind briefKindOf(const QString& path) {
    static const QStringList plain{"txt", "text", "md", "markdown"};
    static const QStringList reader{"pdf", "doc", "docx", "rtf", "rtfd", "odt"};
    const QString type = QFileInfo(path).suffix().toLower();
    if (plain.contains(type)) return BriefKind::plain;
    if (reader.contains(type)) return BriefKind::reader;
    return BriefKind::none;
}

// A plain-text brief as UTF-8: a regular file (a link followed) of at most the limit.
std::optional<QString> plainBriefText(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    SafeFiles::Opened opened = SafeFiles::openForReading(AT_FDCWD, name.constData(), {SafeFiles::Links::follow});
    if (!opened.fd.ok()) return std::nullopt;
    QFile file;
    // Reads through the descriptor just opened, not by name again, so the file measured is the
    // file read. DontCloseHandle leaves closing it to `opened`.
    if (!file.open(opened.fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
        || file.size() > BoardDocuments::kLongestPlainText)
        return std::nullopt;
    // Asks for one byte above the limit because the file can grow after its size was taken:
    // 60,000,001 bytes read means too long, and the text is refused, not cut.
    const QByteArray bytes = file.read(BoardDocuments::kLongestPlainText + 1);
    if (bytes.size() > BoardDocuments::kLongestPlainText || file.error() != QFileDevice::NoError) return std::nullopt;
    // Stateless makes a character cut off at the end of the file an error, where a decoder with
    // state would wait for more bytes. An empty file gives an empty text, not none.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return std::nullopt;
    if (text.startsWith(QChar::ByteOrderMark)) text.remove(0, 1);
    return text;
}

}  // namespace

BoardDocuments::BoardDocuments(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {}

// Does not wait for reads under way; they see the flag through the abandon callback they hand to
// the reader.
BoardDocuments::~BoardDocuments() { gone_->store(true); }

// Takes no lock, so it belongs to this object's thread. The tasks below call it in their capture
// list, which runs before they are queued, never inside the task.
std::shared_ptr<HelperDocumentReader> BoardDocuments::reader() {
    if (!reader_) reader_ = std::make_shared<HelperDocumentReader>();
    return reader_;
}

QFuture<std::optional<QString>> BoardDocuments::readBrief(const QUrl& url) {
    // A URL that is no local file becomes an empty path and so ends as BriefKind::none.
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    switch (path.isEmpty() ? BriefKind::none : briefKindOf(path)) {
    case BriefKind::plain:
        return QtConcurrent::run(&PictureReading::pool(), [path] { return plainBriefText(path); });
    case BriefKind::reader:
        return QtConcurrent::run(&documentsPool(), [path, reader = reader(), gone = gone_] {
            return reader->text(path, [gone] { return gone->load(); });
        });
    case BriefKind::none:
        break;
    }
    return QtFuture::makeReadyFuture(std::optional<QString>());
}

QFuture<std::optional<QUuid>> BoardDocuments::attachFile(const QUrl& url, const QUuid& board, std::optional<Point> at,
                                                         int index) {
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    // Refused before anything is stored; the future returned is already finished and holds none.
    if (path.isEmpty() || !FileKinds::isDocument(path)) {
        host_.setProblem(WendleWords::documentNotKept());
        return QtFuture::makeReadyFuture(std::optional<QUuid>());
    }
    // A QPromise can only be moved, so it is shared to let the callback be copied. Should the
    // callback be dropped unrun, the promise's destructor cancels the future, which then finishes
    // without a result.
    auto done = std::make_shared<QPromise<std::optional<QUuid>>>();
    done->start();
    using Kept = std::vector<PhotoIntake::DocumentKept>;
    const QFuture<Kept> work = PhotoIntake::storeDocuments({path}, host_.storage());
    documentLandings_.land<Kept>(this, work, [this, done, path, board, at, index](const QFuture<Kept>& f) {
        // One path went in, so the first entry is the only one that matters. A future without
        // results, or with an empty list, counts as a file not kept.
        const PhotoIntake::DocumentKept taken =
            f.resultCount() && !f.result().empty() ? f.result().front() : PhotoIntake::DocumentKept{};
        const std::optional<QString>& kept = taken.name;
        std::optional<QUuid> card;
        if (!kept) {
            host_.setProblem(WendleWords::documentNotKept(taken.storeFailure));
        } else {
            host_.clearLastRecord();
            const Point camera = host_.camera();
            // `card` is filled in by reference and read straight after, so it stays none when the
            // update does not run the callback.
            host_.update(board, [&](Board& b) {
                // The free spot is worked out when the file lands, from the board and camera of
                // that moment, not those of the call.
                card = CardMaking::addFileCard(b, *kept, path, at ? *at : CardMaking::documentSpot(b, camera, index));
            });
        }
        done->addResult(card);
        done->finish();
    });
    return done->future();
}

void BoardDocuments::setOpenFile(std::optional<OpenFile> value) {
    openFile_ = std::move(value);
    emit changed();
}

// Looks the card up by id at each call and returns a copy. A missing card does not clear
// `openFile_`, so the card is found again if it comes back to the board.
std::optional<FreeCard> BoardDocuments::openCard() const {
    if (!openFile_) return std::nullopt;
    const FeatureHost::BoardHandle board = host_.boardHandle(openFile_->boardID);
    if (!board) return std::nullopt;
    for (const FreeCard& card : board->free)
        if (card.id == openFile_->card) return card;
    return std::nullopt;
}

std::optional<QString> BoardDocuments::fileOf(const FreeCard& card) const {
    if (!card.media || !host_.storage()) return std::nullopt;
    return host_.storage()->url(card.media->file);
}

QFuture<std::optional<DocumentReaderLine::Pages>> BoardDocuments::pages(const QString& file) {
    return QtConcurrent::run(&documentsPool(), [file, reader = reader(), gone = gone_] {
        return reader->pages(file, [gone] { return gone->load(); });
    });
}

// `width` is passed on as given; the reader brings it into range.
QFuture<std::optional<QImage>> BoardDocuments::page(const QString& file, int index, int width) {
    return QtConcurrent::run(&documentsPool(), [file, index, width, reader = reader(), gone = gone_] {
        return reader->page(file, index, width, [gone] { return gone->load(); });
    });
}

}  // namespace wendle
