#pragma once
#include "Common/Tasks.h"
#include "WendleDocumentReader/DocumentReaderLine.h"
#include "WendleModel/DocumentCards/DocumentReaderSource.h"
#include "WendleModel/DocumentCards/OpenFile.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Pictures/PhotoLandings.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <memory>
#include <optional>

namespace wendle {

class HelperDocumentReader;

// Document cards and the documents they keep: attaching a file as a card,
// reading a brief file's text, the open document the viewer shows and its
// pages. Every read runs off the GUI thread, from regular files only, within
// the reader's limits; documents that need a parser are read by the document
// reader program. Work still going ends when the documents go.
class BoardDocuments final : public QObject, public DocumentReaderSource {
    Q_OBJECT

public:
    // Plain-text briefs read in this process: at most this many bytes.
    static constexpr qint64 kLongestPlainText = 60'000'000;

    explicit BoardDocuments(FeatureHost& host, QObject* parent = nullptr);
    ~BoardDocuments() override;

    // The text of a brief file, by its extension in any case: txt, text, md
    // and markdown decoded as UTF-8 here (none when not valid UTF-8); pdf,
    // doc, docx, rtf, rtfd and odt by the document reader; any other gives
    // none without the file being opened.
    QFuture<std::optional<QString>> readBrief(const QUrl& url);

    // A document file (pdf, doc, docx, rtf, txt or md in any case, at most
    // 60,000,000 bytes, a regular file) kept in the store and put on the
    // board as a document card at `at`, else the free spot, else the cascade
    // about the camera stepped by the board's cards and `index`; one undo
    // step. The card's id; none with the problem said when the file is
    // refused, none silently when the board has gone meanwhile.
    QFuture<std::optional<QUuid>> attachFile(const QUrl& url, const QUuid& board, std::optional<Point> at, int index);

    // The document card the viewer shows; none closes it.
    const std::optional<OpenFile>& openFile() const { return openFile_; }
    void setOpenFile(std::optional<OpenFile> value);
    // The open card as it is now: none when its board or the card is gone.
    std::optional<FreeCard> openCard() const;
    // Where a card's kept document lies; none for a card without one.
    std::optional<QString> fileOf(const FreeCard& card) const;

    // A PDF's pages and links, and one page drawn `width` pixels wide, by the
    // document reader; none when they cannot be read.
    QFuture<std::optional<DocumentReaderLine::Pages>> pages(const QString& file);
    QFuture<std::optional<QImage>> page(const QString& file, int index, int width);
    std::shared_ptr<HelperDocumentReader> documentReader() override { return reader(); }
    // Documents stored just as the program quits land on their boards before these are saved.
    PhotoLandings& documentLandings() { return documentLandings_; }

signals:
    // The open document changed (also to an equal value).
    void changed();

private:
    std::shared_ptr<HelperDocumentReader> reader();

    FeatureHost& host_;
    std::optional<OpenFile> openFile_;
    std::shared_ptr<HelperDocumentReader> reader_;
    // Raised when the documents go: reads still waiting for the reader end at once.
    std::shared_ptr<std::atomic<bool>> gone_ = std::make_shared<std::atomic<bool>>(false);
    PhotoLandings documentLandings_;
};

}  // namespace wendle
