#pragma once
#include "Common/HelperPool.h"
#include "Common/SafeFiles.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

// What veskar and veskar-document-reader say to each other. The helper says
// readyLine() once; then each request is one line of JSON naming a file by its
// path, which only tells its kind, and handing the file itself open with the
// line's first byte (SCM_RIGHTS): the helper reads that and opens nothing. Each answer is its payload (the text in UTF-8, the pages' JSON, the
// drawn page's pixels) as raw pieces ("=<n>", a line feed and n bytes: see
// HelperPool), none when there is none, then one line of JSON saying whether
// there was an answer: {"text": true} or {"text": null}, and so on; a drawn
// page's says its size, {"pixels": {"w": 600, "h": 800}}, its pixels rows of
// 32-bit 0xffRRGGBB words in the computer's byte order.
namespace DocumentReaderLine {

// Files longer than this are never read by the helper.
constexpr qint64 kLongestFile = 256LL * 1024 * 1024;
// Text answers stop at this many characters.
constexpr qsizetype kMostCharacters = 4'000'000;
// A pages answer's links stop at this many characters, each link counting its
// address and a hundred for the rest: far above any document's links, while a
// few kilobytes of PDF can name one link thousands of times over.
constexpr qsizetype kMostLinkCharacters = 8 << 20;
constexpr qsizetype kLinkCharactersBesideAddress = 100;
// A pages answer gives the facts of at most this many pages.
constexpr int kMostPages = 20'000;
// No page is larger than this on either side, in points (a PDF's own limit,
// its largest unit included, is far below it).
constexpr double kLargestPagePoints = 1'000'000;
// The longest pages answer: its links' addresses as JSON (each character at
// most six bytes, escaped), their rectangles, and the pages' sizes.
constexpr qsizetype kLongestPagesAnswer = 8 * kMostLinkCharacters + qsizetype(kMostPages) * 256;
// The widest page picture a request may ask for, in pixels; a page is drawn
// no more than four times as tall as wide.
constexpr int kWidestPage = 4096;
constexpr int kTallestPage = 4 * kWidestPage;

// A link on a page: its rectangle in points from the page's top left corner, and its address.
struct PageLink {
    QRectF area;
    QString address;
    bool operator==(const PageLink&) const = default;
};
// A page: its size in points and its links.
struct PageFacts {
    QSizeF size;
    std::vector<PageLink> links;
    bool operator==(const PageFacts&) const = default;
};
using Pages = std::vector<PageFacts>;

struct Request {
    enum class Kind { text, pages, page };
    Kind kind = Kind::text;
    QString path;
    int index = 0;  // page: which page, from 0
    int width = 0;  // page: its width in pixels, 1 to kWidestPage
};

// The file the reader is handed for `request`, open for reading when it is a
// regular file (a link is followed): the file the request names, or for the
// text of an rtfd (a folder) its TXT.rtf.
SafeFiles::Fd openDocument(const Request& request);

QByteArray readyLine();
QByteArray request(const Request& request);
// None when the line is not a request the helper takes.
std::optional<Request> parseRequest(const QByteArray& line);

// The answer's lines (one, or its pieces), each ending in "\n".
QByteArray textAnswer(const std::optional<QString>& text);
QByteArray pagesAnswer(const std::optional<Pages>& pages);
QByteArray pageAnswer(const std::optional<QImage>& page);

// Gathers the payload of one answer: `take` each line as it comes; true for a
// piece of the payload, false for the last line, which the parse functions read,
// or for a piece past any answer's size or count, which ends the answer broken.
class Answer {
public:
    // An answer of at most `most` bytes (longestAnswer of its request).
    explicit Answer(qsizetype most = 2 * kLongestFile) : most_(most) {}
    bool take(const QByteArray& line);
    // `take` as the pool's interim check: a broken answer ends the reader, whose
    // rest of it would be taken for the next request's answer.
    HelperPool::Heard hear(const QByteArray& line);
    // The pieces joined.
    QByteArray payload() const;
    qsizetype size() const { return size_; }
    // The pieces as they came, each after its "=": copy them out in order.
    const std::vector<QByteArray>& pieces() const { return pieces_; }
    // The payload grew past any answer's size, or came in more pieces than any answer.
    bool broken() const { return broken_; }

private:
    std::vector<QByteArray> pieces_;
    qsizetype most_;
    qsizetype size_ = 0;
    bool broken_ = false;
};

// The most bytes the reader's answer to `request` carries: a longer one is a
// reader that lies, and ends before the planning area holds it.
qsizetype longestAnswer(const Request& request);

// An answer's value, when the whole answer is well formed.
template <class T>
struct Parsed {
    bool wellFormed = false;
    std::optional<T> value;
};
// Text that is not UTF-8 throughout is not well formed.
Parsed<QString> parseText(const QByteArray& lastLine, const Answer& answer);
// Pages past kMostPages or links past kMostLinkCharacters, a page's size not
// within (0, kLargestPagePoints], or a link's rectangle not finite: not well formed.
Parsed<Pages> parsePages(const QByteArray& lastLine, const Answer& answer);
// The drawn page: opaque RGB32, whatever the helper sent in the pixels' top
// bytes, at most `widest` pixels wide (the width asked) and four times that tall.
Parsed<QImage> parsePage(const QByteArray& lastLine, const Answer& answer, int widest = kWidestPage);

}  // namespace DocumentReaderLine
