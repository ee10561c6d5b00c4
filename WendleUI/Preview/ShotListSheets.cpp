/*
 * Shows a planned shot list as a scrolling column of painted pages. showBoard asks for a fresh
 * print and, once it is in, plans the pages again from the gathered board. The inner widget reads
 * the owner's print_ and pages_ at each paint, so the two must describe the same state of the
 * board. Whatever changes the pages or the viewport's width must also call fit, because the scroll
 * area does not size the widget itself.
 */
#include "WendleUI/Preview/ShotListSheets.h"

#include "Common/Tasks.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Colours/PlanningPalette.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <QScrollBar>

namespace wendle {

namespace {
constexpr int kSheetGap = 20;
constexpr int kSheetMargin = 24;
}  // namespace

// The painted pages, as tall as they need.
class ShotListSheets::Pages final : public QWidget {
public:
    explicit Pages(ShotListSheets& owner) : QWidget(&owner), owner_(owner) {}
    double scale() const {
        // Both side margins come off first: a viewport 648 wide leaves 600 for the sheet. The
        // clamp keeps a page from growing past its own size.
        const double room = double(owner_.viewport()->width() - 2 * kSheetMargin);
        return std::clamp(room / ShotListPages::kPageWidth, 0.3, 1.0);
    }
    // Gaps lie between pages only: three pages take two gaps, 40 in all, plus 48 for the margins.
    // With no pages the height of one is kept.
    void fit() {
        const int count = std::max(1, owner_.pageCount());
        const double height = count * ShotListPages::kPageHeight * scale() + (count - 1) * kSheetGap;
        resize(owner_.viewport()->width(), int(std::ceil(height)) + 2 * kSheetMargin);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(rect(), Planning::well().in(this));
        const std::optional<ShotListPrint>& print = owner_.print_;
        if (!print) return;
        const double s = scale();
        const double left = (width() - ShotListPages::kPageWidth * s) / 2;
        const int of = owner_.pageCount();
        for (int i = 0; i < of; ++i) {
            const double top = kSheetMargin + i * (ShotListPages::kPageHeight * s + kSheetGap);
            const QRectF sheet(left, top, ShotListPages::kPageWidth * s, ShotListPages::kPageHeight * s);
            // Each visible page is painted afresh into its own image, so those outside the
            // repainted area are skipped.
            if (!sheet.intersects(QRectF(event->rect()))) continue;
            // Drawn as on paper, its fonts measured at 72 dpi, then shown at the page's size here.
            const double pixels = s * devicePixelRatioF();
            QImage page = ShotListPages::blankPicture(ShotListPages::kPageWidth, ShotListPages::kPageHeight, pixels);
            {
                QPainter onPage(&page);
                onPage.scale(pixels, pixels);
                ShotListPages::paintPage(onPage, *print, owner_.pages_[std::size_t(i)], i + 1, of);
            }
            // Set after painting: a painter opened on an image that already has a ratio scales by
            // it, on top of the scale above.
            page.setDevicePixelRatio(devicePixelRatioF());
            painter.drawImage(sheet.topLeft(), page);
        }
    }

private:
    ShotListSheets& owner_;
};

ShotListSheets::ShotListSheets(WendleModel& model, QWidget* parent) : QScrollArea(parent), model_(model) {
    setObjectName(QStringLiteral("shotListSheets"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    body_ = new Pages(*this);
    setWidget(body_);
    setWidgetResizable(false);
}

void ShotListSheets::showBoard(const QUuid& board) {
    const WendleModel::BoardHandle handle = model_.boardHandle(board);
    // The pages are always those of the print they are painted from: another
    // board's print goes at once, this board's stays until its new one is in.
    if (print_ && (!handle || print_->board->id != board)) print_.reset();
    // Planning from the live board gives the right page count and height at once, though no sheet
    // is painted until the print is in.
    if (!print_) pages_ = handle ? ShotListPages::plan(*handle) : std::vector<ShotListPages::Page>();
    // A result that comes back with an older number is dropped, so a slow read cannot replace a
    // later request.
    const int asked = ++asked_;
    Tasks::whenFinished<std::optional<ShotListPrint>>(
        this, ShotListPrint::gather(model_, board), [this, asked](const QFuture<std::optional<ShotListPrint>>& read) {
            if (asked != asked_) return;
            print_ = read.resultCount() ? read.result() : std::nullopt;
            if (print_) pages_ = ShotListPages::plan(*print_->board);
            body_->fit();
            // The size may stay the same while the pictures are new, so the repaint is asked for
            // as well.
            body_->update();
        });
    body_->fit();
    body_->update();
}

}  // namespace wendle

namespace wendle {

void ShotListSheets::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    body_->fit();
}

}  // namespace wendle
