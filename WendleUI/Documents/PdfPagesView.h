#pragma once
#include "WendleDocumentReader/DocumentReaderLine.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace wendle {

class BoardDocuments;

// A PDF as one scrolling column of its pages at the view's width. The pages
// are read and drawn by the document reader: a page is asked for when it
// comes near the view, the nearest first, two at a time, and again at the new
// width once a resize has settled (the old drawing scaled meanwhile). A click
// on a link opens its address through the opener only when it is an http or
// https address with a host; any other link does nothing. A new width keeps
// the same place in the document in sight: the page at the view's top and how
// far down it the top was.
class PdfPagesView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Opener = std::function<void(const QUrl&)>;
    static constexpr int kGap = 12;
    static constexpr int kSettleMs = 200;
    static constexpr int kInFlight = 2;

    PdfPagesView(BoardDocuments& documents, QString file, QWidget* parent = nullptr);
    ~PdfPagesView() override;

    // Where clicked web links go: the desktop's opener unless a test gives another.
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    // Off: a file that can't be read leaves the view empty, with no sentence.
    void setSaysUnreadable(bool says) { saysUnreadable_ = says; }
    // Whether an address is one the view opens.
    static bool opensAddress(const QUrl& address);

    // What it shows: none until the pages are read (and when they cannot be).
    const std::optional<DocumentReaderLine::Pages>& pages() const { return pages_; }
    // The reader answered and gave no page: the view says the document couldn't be read.
    bool unreadable() const { return read_ && (!pages_ || pages_->empty()); }
    // The page's place in the column, in the viewport's coordinates.
    QRect pageRect(int index) const;
    // How many times the column has been laid out since the view was made
    // (for tests: scrolling and painting lay out nothing; a new width does).
    int layouts() const { return layouts_; }
    // The pages drawn at the view's present width.
    std::set<int> drawnPages() const;
    // Every page asked of the reader so far, in the order asked.
    const std::vector<int>& asked() const { return asked_; }
    void scrollToPage(int index);

signals:
    void pagesRead();
    // A page's drawing at the present width has come and is shown.
    void pageDrawn(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Space and Shift+Space page down and up, Home and End go to the first and
    // the last page, beside the scroll area's page and arrow keys.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Drawn {
        QImage image;
        int width = 0;  // the width in device pixels it was drawn at
    };
    // The column: each page's top in the column and, last, the column's end;
    // laid out again only when the width or the pages have changed.
    struct Column {
        std::vector<int> tops;
        int width = 0;  // the column's width it was laid out at; 0: not laid out
    };
    int columnWidth() const;
    int pixelWidth() const;
    const std::vector<int>& pageTops() const;
    // The pages that may reach into the column's rows [top, bottom), in order.
    std::pair<int, int> pagesNear(int top, int bottom) const;
    // The place at the view's top: its page and how far down that page's
    // share of the column (the page and the gap above it), 0 to 1.
    struct Place {
        int page = 0;
        double fraction = 0;
    };
    std::optional<Place> placeIn(const std::vector<int>& tops) const;
    void relayout();
    void askNearPages();
    std::optional<QUrl> linkAt(QPoint at) const;

    BoardDocuments& documents_;
    QString file_;
    std::optional<DocumentReaderLine::Pages> pages_;
    mutable Column column_;
    mutable int layouts_ = 0;
    bool read_ = false;  // the reader answered about the pages
    std::map<int, Drawn> drawn_;
    std::set<int> inFlight_;
    std::vector<int> asked_;
    int settledWidth_ = 0;
    QTimer settle_;
    Opener opener_;
    bool saysUnreadable_ = true;
};

}  // namespace wendle
