/*
 * Shows a PDF as one scrolling column of pages and draws only those near the view. Page sizes are
 * read in the background, and the column is empty until they come. pageTops lays the pages out and
 * caches their tops for one width; painting, scrolling and link lookup all work from that cache.
 * askNearPages asks for drawings a few at a time, and each one that finishes calls it again. A
 * resize changes the layout at once, while new drawings wait for settle_ and the old ones are
 * stretched meanwhile.
 */
#include "WendleUI/Documents/PdfPagesView.h"

#include "Common/Tasks.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Documents/DocumentWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace wendle {

namespace {

// Drawings further than this many view heights from the view are let go.
constexpr int kPagesKeptViews = 4;
// The longest the column of pages may be, in pixels: what the scroll bar and
// the view's arithmetic can count, whatever sizes a document claims.
constexpr qint64 kLongestColumn = std::numeric_limits<int>::max() / 2;

}  // namespace

PdfPagesView::PdfPagesView(BoardDocuments& documents, QString file, QWidget* parent)
    : QAbstractScrollArea(parent), documents_(documents), file_(std::move(file)),
      opener_([](const QUrl& address) { QDesktopServices::openUrl(address); }) {
    setObjectName(QStringLiteral("pdfPages"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The column is fitted to the viewport's width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves arrive only while a button is held, and the hand over a link would
    // not show.
    viewport()->setMouseTracking(true);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    // Each resize restarts the timer, so drawings at a new width are asked for only once the
    // resizing has paused.
    connect(&settle_, &QTimer::timeout, this, [this] {
        settledWidth_ = pixelWidth();
        askNearPages();
    });
    using Read = std::optional<DocumentReaderLine::Pages>;
    Tasks::whenFinished<Read>(this, documents_.pages(file_), [this](const QFuture<Read>& read) {
        pages_ = read.resultCount() ? read.result() : std::nullopt;
        // A layout made before the pages were known is empty but carries the current width;
        // without this reset pageTops would return it as up to date.
        column_ = {};
        read_ = true;
        // Taken here directly, since no resize need follow to start the timer and askNearPages
        // does nothing without a width.
        settledWidth_ = pixelWidth();
        relayout();
        emit pagesRead();
        askNearPages();
    });
}

PdfPagesView::~PdfPagesView() = default;

// A document's link opens only as http or https with a host, so file and mailto addresses are
// refused.
bool PdfPagesView::opensAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == u"http" || scheme == u"https") && !address.host().isEmpty();
}

// At least 1, so a viewport narrower than its two gaps gives no zero or negative width to scale
// by.
int PdfPagesView::columnWidth() const { return std::max(1, viewport()->width() - 2 * kGap); }

// In device pixels, to keep drawings sharp: a column of 700 at a ratio of 1.5 gives 1050, unless
// kWidestPage is less.
int PdfPagesView::pixelWidth() const {
    return std::clamp(int(std::lround(columnWidth() * viewport()->devicePixelRatioF())), 1, DocumentReaderLine::kWidestPage);
}

// Holds one entry more than there are pages, the place where a next page would start. With a gap
// of 10, a width of 100 and two square pages the tops are 10, 120 and 230. Without pages the list
// is empty, which callers test for. A call at another width refills the list behind the returned
// reference.
const std::vector<int>& PdfPagesView::pageTops() const {
    const int width = columnWidth();
    if (column_.width == width) return column_.tops;
    ++layouts_;
    column_.width = width;
    column_.tops.clear();
    if (!pages_) return column_.tops;
    column_.tops.reserve(pages_->size() + 1);
    // A page thousands of times taller than wide is a legal PDF: the pages
    // past the longest column have no height left.
    qint64 y = kGap;
    for (const DocumentReaderLine::PageFacts& page : *pages_) {
        column_.tops.push_back(int(y));
        const double aspect = page.size.width() > 0 ? page.size.height() / page.size.width() : 1.0;
        // Clamped before rounding, since llround gives no usable result for a value out of its
        // range.
        const double height = std::clamp(width * aspect, 0.0, double(kLongestColumn));
        y = std::min(y + std::llround(height) + kGap, kLongestColumn);
    }
    column_.tops.push_back(int(y));
    return column_.tops;
}

// Finds the pages between two column positions by binary search, as a first page and one past the
// last. With tops 10, 120 and 230 and a gap of 10, 150 to 160 gives {1, 2}. The range can take in
// a neighbour just out of reach, so callers still test each rectangle.
std::pair<int, int> PdfPagesView::pagesNear(int top, int bottom) const {
    const std::vector<int>& tops = pageTops();
    if (tops.size() < 2) return {0, 0};
    // A gap either side: a page is from its top to the next one's, less the gap.
    const auto ends = tops.begin() + 1;
    const int first = int(std::upper_bound(ends, tops.end(), qint64(top) - kGap) - ends);
    // Stops before the closing entry, which is no page; qint64 keeps the added gap from
    // overflowing.
    const int last = int(std::lower_bound(tops.begin(), tops.end() - 1, qint64(bottom) + kGap) - tops.begin());
    return {first, std::max(first, last)};
}

// In viewport coordinates, so it moves with the scroll bar. An index outside the document gives an
// empty rectangle, which intersects nothing.
QRect PdfPagesView::pageRect(int index) const {
    const std::vector<int>& tops = pageTops();
    if (index < 0 || index + 1 >= int(tops.size())) return {};
    const int scroll = verticalScrollBar()->value();
    return QRect(kGap, tops[std::size_t(index)] - scroll, columnWidth(), tops[std::size_t(index) + 1] - tops[std::size_t(index)] - kGap);
}

// Leaves out the blanks of failed pages and drawings made for an earlier width.
std::set<int> PdfPagesView::drawnPages() const {
    std::set<int> out;
    for (const auto& [index, drawn] : drawn_)
        if (!drawn.image.isNull() && drawn.width == settledWidth_) out.insert(index);
    return out;
}

void PdfPagesView::scrollToPage(int index) {
    const std::vector<int>& tops = pageTops();
    if (index < 0 || index + 1 >= int(tops.size())) return;
    // Keeps the gap above the page in sight; page 0, whose top is one gap down, goes to 0.
    verticalScrollBar()->setValue(tops[std::size_t(index)] - kGap);
}

// The only place that sets the scroll range, so it has to run after the pages or the viewport's
// size change. Narrowing the range can move the bar and so reach askNearPages through
// scrollContentsBy.
void PdfPagesView::relayout() {
    const std::vector<int>& tops = pageTops();
    const int total = tops.empty() ? 0 : tops.back();
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    viewport()->update();
}

// Lets far drawings go, then asks for the missing near ones, those closest to the middle of the
// view first.
void PdfPagesView::askNearPages() {
    if (!pages_ || settledWidth_ <= 0) return;
    const int height = viewport()->height();
    // With a view 700 high, pages are asked for from -700 to 1400 and kept from -2800 to 3500, so
    // scrolling back a little needs no new drawing.
    const QRect near(0, -height, viewport()->width(), 3 * height);
    const QRect kept(0, -kPagesKeptViews * height, viewport()->width(), (2 * kPagesKeptViews + 1) * height);
    for (auto drawn = drawn_.begin(); drawn != drawn_.end();)
        drawn = pageRect(drawn->first).intersects(kept) ? std::next(drawn) : drawn_.erase(drawn);
    std::vector<std::pair<int, int>> wanted;  // distance from the view's middle, page
    const int scroll = verticalScrollBar()->value();
    const auto [first, last] = pagesNear(scroll + near.top(), scroll + near.top() + near.height());
    for (int i = first; i < last; ++i) {
        const QRect rect = pageRect(i);
        if (!rect.intersects(near) || inFlight_.contains(i)) continue;
        const auto drawn = drawn_.find(i);
        // A failed page has an entry at this width too and is passed over; a drawing at an earlier
        // width is still shown but does not count as done.
        if (drawn != drawn_.end() && drawn->second.width == settledWidth_) continue;
        wanted.emplace_back(std::abs(rect.center().y() - height / 2), i);
    }
    std::sort(wanted.begin(), wanted.end());
    for (const auto& [distance, index] : wanted) {
        // The pages left over are not queued: the next drawing to finish calls askNearPages again,
        // which chooses by where the view is by then.
        if (int(inFlight_.size()) >= kInFlight) break;
        const int page = index;
        const int width = settledWidth_;
        inFlight_.insert(page);
        asked_.push_back(page);
        using Drawing = std::optional<QImage>;
        Tasks::whenFinished<Drawing>(this, documents_.page(file_, page, width), [this, page, width](const QFuture<Drawing>& f) {
            // Given back first, or the call to askNearPages below would find this place still
            // taken.
            inFlight_.erase(page);
            const Drawing image = f.resultCount() ? f.result() : std::nullopt;
            // A page that cannot be drawn stays blank at this width rather than being asked again.
            drawn_[page] = Drawn{image.value_or(QImage()), width};
            viewport()->update();
            // A drawing that arrives after the width has changed is kept and shown stretched, but
            // not announced.
            if (image && width == settledWidth_) emit pageDrawn(page);
            askNearPages();
        });
    }
}

void PdfPagesView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Planning::well().in(this));
    if (unreadable()) {
        if (!saysUnreadable_) return;
        p.setPen(Planning::inkSoft().in(this));
        p.setFont(planningFont(13.5));
        p.drawText(viewport()->rect().adjusted(kGap, kGap, -kGap, -kGap), Qt::AlignCenter | Qt::TextWordWrap,
                   DocumentWords::unreadable());
        return;
    }
    if (!pages_) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int scroll = verticalScrollBar()->value();
    const auto [first, last] = pagesNear(scroll, scroll + viewport()->height() + 1);
    for (int i = first; i < last; ++i) {
        const QRect rect = pageRect(i);
        if (rect.bottom() < 0) continue;
        if (rect.top() > viewport()->height()) break;
        const auto drawn = drawn_.find(i);
        if (drawn != drawn_.end() && !drawn->second.image.isNull()) {
            p.drawImage(rect, drawn->second.image);
        } else {
            // A page without a drawing stands as a white sheet of its final size, so nothing
            // shifts when the drawing arrives.
            p.fillRect(rect, Qt::white);
        }
        p.setPen(QPen(Planning::edge().in(this), 1));
        // Moved out by half a pixel, so the line runs around the page and not over its edge.
        p.drawRect(QRectF(rect).adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}

// Turns the scroll position into a page and a fraction of the way to the next top, which still
// holds when the heights change. With tops 10, 120 and 230, a gap of 10 and the bar at 55, top is
// 65: page 0, fraction 55 / 110 = 0.5.
std::optional<PdfPagesView::Place> PdfPagesView::placeIn(const std::vector<int>& tops) const {
    if (tops.size() < 2) return std::nullopt;
    const qint64 top = qint64(verticalScrollBar()->value()) + kGap;
    // The last page whose top is at or above the view's top.
    const int last = int(tops.size()) - 2;
    const int page = std::clamp(int(std::upper_bound(tops.begin(), tops.end() - 1, top) - tops.begin()) - 1, 0, last);
    const qint64 from = tops[std::size_t(page)];
    const qint64 share = qint64(tops[std::size_t(page) + 1]) - from;
    return Place{page, share > 0 ? std::clamp(double(top - from) / double(share), 0.0, 1.0) : 0.0};
}

void PdfPagesView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The column as it was laid out before the new width, and where its view stood.
    const std::optional<Place> place = column_.width == columnWidth() ? std::nullopt : placeIn(column_.tops);
    // Has to follow the reading of place, since it refills column_.tops and can clip the bar's
    // value.
    relayout();
    if (place) {
        const std::vector<int>& tops = pageTops();
        if (place->page + 1 < int(tops.size())) {
            const std::size_t page = std::size_t(place->page);
            const double share = double(tops[page + 1]) - tops[page];
            // At twice the width those tops become 10, 220 and 430, so page 0 at 0.5 gives 10 +
            // 105 - 10 = 105.
            verticalScrollBar()->setValue(int(std::lround(tops[page] + place->fraction * share)) - kGap);
        }
    }
    // A change of height alone starts it too, as a taller view may bring undrawn pages near.
    if (pages_) settle_.start();
}

// Repaints the whole viewport instead of shifting its content, since pageRect already takes the
// bar's new value into account.
void PdfPagesView::scrollContentsBy(int, int) {
    viewport()->update();
    askNearPages();
}

// Brings the point into the page's own units: on a page 600 wide shown 900 wide the scale is 1.5,
// so 300 across becomes 200. Where link areas overlap, the first in the list wins.
std::optional<QUrl> PdfPagesView::linkAt(QPoint at) const {
    if (!pages_) return std::nullopt;
    const int scroll = verticalScrollBar()->value();
    const auto [first, last] = pagesNear(scroll + at.y(), scroll + at.y() + 1);
    for (int i = first; i < last; ++i) {
        const QRect rect = pageRect(i);
        if (!rect.contains(at)) continue;
        const DocumentReaderLine::PageFacts& page = (*pages_)[std::size_t(i)];
        const double scale = page.size.width() > 0 ? rect.width() / page.size.width() : 1.0;
        const QPointF point = QPointF(at - rect.topLeft()) / scale;
        for (const DocumentReaderLine::PageLink& link : page.links)
            if (link.area.contains(point)) return QUrl(link.address);
        return std::nullopt;
    }
    return std::nullopt;
}

// A link opens on the press, not the release. A left press is accepted even where it opens
// nothing.
void PdfPagesView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const auto link = linkAt(event->position().toPoint());
    if (link && opensAddress(*link) && opener_) opener_(*link);
    event->accept();
}

void PdfPagesView::keyPressEvent(QKeyEvent* event) {
    // Keypad keys carry this modifier, so Home and End there would fail the exact tests below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The scroll bar holds each step within its range, and its movement comes back through
    // scrollContentsBy, which asks for the pages now near.
    const auto move = [&](QAbstractSlider::SliderAction action) {
        verticalScrollBar()->triggerAction(action);
        event->accept();
    };
    if (event->key() == Qt::Key_Space && modifiers == Qt::NoModifier) return move(QAbstractSlider::SliderPageStepAdd);
    if (event->key() == Qt::Key_Space && modifiers == Qt::ShiftModifier)
        return move(QAbstractSlider::SliderPageStepSub);
    if (event->key() == Qt::Key_Home && modifiers == Qt::NoModifier) return move(QAbstractSlider::SliderToMinimum);
    if (event->key() == Qt::Key_End && modifiers == Qt::NoModifier) return move(QAbstractSlider::SliderToMaximum);
    QAbstractScrollArea::keyPressEvent(event);
}

void PdfPagesView::mouseMoveEvent(QMouseEvent* event) {
    const auto link = linkAt(event->position().toPoint());
    // The same test as for a press, so the hand does not show over a link that would be refused.
    viewport()->setCursor(link && opensAddress(*link) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

}  // namespace wendle
