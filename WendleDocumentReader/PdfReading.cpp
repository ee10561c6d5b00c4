/*
 * Answers requests on a PDF's bytes with Poppler: its text, its page sizes with web links, or one
 * page as an image. Each request goes through pdfOf, which keeps one open document in a static and
 * reuses it while the key stays the same, so that asking for page after page parses the file once.
 * A document that does not open, or is locked by a password, gives nullopt.
 */
#include "WendleDocumentReader/PdfReading.h"

#include <QImage>

#include <poppler/qt6/poppler-link.h>
#include <poppler/qt6/poppler-qt6.h>

#include <memory>

namespace PdfReading {

namespace {


struct OpenPdf {
    QByteArray key;
    std::unique_ptr<Poppler::Document> document;
};

// The document of these bytes, opened once for the requests that follow on the same file.
// Poppler's notes on a broken document are no news: the document gives none or what it could read.
void pdfNotesUnsaid(const QString&, const QVariant&) {}

// The pointer belongs to the static and holds only until a call opens another document, so callers
// must not delete or keep it. An empty key matches nothing and opens the bytes anew.
Poppler::Document* pdfOf(const QByteArray& key, const QByteArray& pdf) {
    static OpenPdf open;
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction(pdfNotesUnsaid, QVariant());
        return true;
    }();
    (void)quiet;
    if (open.document && !key.isEmpty() && open.key == key) return open.document.get();
    // The old document goes before the new one loads, so the two are not held at once. If loading
    // fails the pointer stays null, and the same key tries again next time.
    open.document.reset();
    open.key = key;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked()) return nullptr;
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    open.document = std::move(document);
    return open.document.get();
}

}  // namespace

std::optional<QString> text(const QByteArray& key, const QByteArray& pdf) {
    Poppler::Document* document = pdfOf(key, pdf);
    if (!document) return std::nullopt;
    QStringList texts;
    qsizetype length = 0;
    for (int i = 0; i < document->numPages() && length <= DocumentReaderLine::kMostCharacters; ++i) {
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        texts << (page ? page->text(QRectF()) : QString());
        length += texts.back().size() + 1;
    }
    const QString joined = texts.join(u'\n');
    if (joined.trimmed().isEmpty()) return std::nullopt;
    return joined.left(DocumentReaderLine::kMostCharacters);
}

std::optional<DocumentReaderLine::Pages> pages(const QByteArray& key, const QByteArray& pdf) {
    Poppler::Document* document = pdfOf(key, pdf);
    if (!document || document->numPages() < 1) return std::nullopt;
    DocumentReaderLine::Pages out;
    qsizetype linkCharacters = 0;
    for (int i = 0; i < std::min(document->numPages(), DocumentReaderLine::kMostPages); ++i) {
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        // A page's place in the list is its number, so leaving one out would shift those after it.
        if (!page) return std::nullopt;
        DocumentReaderLine::PageFacts facts{page->pageSizeF(), {}};
        for (const std::unique_ptr<Poppler::Link>& link : page->links()) {
            if (link->linkType() != Poppler::Link::Browse) continue;
            const auto* browse = static_cast<const Poppler::LinkBrowse*>(link.get());
            // The pages keep coming without the links past the answer's bound.
            linkCharacters += browse->url().size() + DocumentReaderLine::kLinkCharactersBesideAddress;
            // The total never falls, so once one link passes the bound every later one is dropped
            // too, however short.
            if (linkCharacters > DocumentReaderLine::kMostLinkCharacters) continue;
            const QRectF area = link->linkArea().normalized();
            const QSizeF size = facts.size;
            // Poppler gives link areas as fractions of the page: x 0.5 on a page 600 points wide
            // becomes 300.
            facts.links.push_back({QRectF(area.x() * size.width(), area.y() * size.height(), area.width() * size.width(),
                                          area.height() * size.height()),
                                   browse->url()});
        }
        out.push_back(std::move(facts));
    }
    return out;
}

std::optional<QImage> page(const QByteArray& key, const QByteArray& pdf, int index, int width) {
    Poppler::Document* document = pdfOf(key, pdf);
    if (!document || index < 0 || index >= document->numPages()) return std::nullopt;
    const std::unique_ptr<Poppler::Page> page = document->page(index);
    if (!page) return std::nullopt;
    const QSizeF size = page->pageSizeF();
    if (!(size.width() > 0) || !(size.height() > 0)) return std::nullopt;
    // A point is 1/72 inch. For width 200, a page of 100 by 1000 points first gets 144 dpi, which
    // is 2000 pixels tall; the cap below lowers that to 57.6, giving 80 by 800.
    double dpi = 72.0 * width / size.width();
    // A page far taller than wide is drawn no more than four widths tall.
    dpi = std::min(dpi, 72.0 * 4 * width / size.height());
    QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull()) return std::nullopt;
    // A page rounded up past the width asked loses its last column, never the answer.
    if (image.width() > width || image.height() > 4 * width)
        image = image.copy(0, 0, std::min(image.width(), width), std::min(image.height(), 4 * width));
    return image;
}

}  // namespace PdfReading
