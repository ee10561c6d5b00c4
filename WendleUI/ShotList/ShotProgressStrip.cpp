/*
 * Shows how far a shoot has come as a bar of coloured segments with a count beside it. The strip's
 * follow turns a board into a list of segments, and the bar paints from that same list through a
 * reference, so new contents need only a repaint. The count and the shared label are set from the
 * board in the same pass.
 */
#include "WendleUI/ShotList/ShotProgressStrip.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace wendle {

namespace {

constexpr int kMostBar = 520;
constexpr double kSegmentGap = 2;
constexpr double kLeastSegment = 2;

// The segments, drawn by the strip's own list.
class SegmentBar final : public QWidget {
public:
    // Keeps a reference to the strip's list, not a copy. The list must therefore stay the same
    // object, though its contents may be replaced.
    SegmentBar(const std::vector<ShotProgressStrip::Segment>& segments, QWidget* parent)
        : QWidget(parent), segments_(segments) {
        setFixedHeight(6);
        setMaximumWidth(kMostBar);
        setMinimumWidth(60);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(kMostBar, 6); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (segments_.empty()) return;
        QPainter p(this);
        const double n = double(segments_.size());
        // The gaps stay while every segment keeps a few points of its own; a
        // long shoot's segments stand side by side instead, or the gaps would
        // take the whole bar and nothing would show.
        const double gap = (width() - kSegmentGap * (n - 1)) / n >= kLeastSegment ? kSegmentGap : 0.0;
        // At 520 wide, 130 segments still get about 2.02 each beside their gaps. With 131 it would
        // be 1.98, so the gap drops to 0 and each segment takes about 3.97.
        const double each = (width() - gap * (n - 1)) / n;
        double x = 0;
        for (ShotProgressStrip::Segment s : segments_) {
            using S = ShotProgressStrip::Segment;
            const QColor colour = s == S::done   ? Planning::systemGreen(palette())
                                  : s == S::next ? Planning::systemBlue(palette())
                                                 : Planning::edge().in(this);
            p.fillRect(QRectF(x, 0, each, height()), colour);
            x += each + gap;
        }
    }

private:
    const std::vector<ShotProgressStrip::Segment>& segments_;
};

}  // namespace

ShotProgressStrip::ShotProgressStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shotProgress"));
    setFixedHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(14);
    // The bar is handed segments_ while it is still empty; it paints nothing until follow fills
    // it.
    bar_ = new SegmentBar(segments_, this);
    row->addWidget(bar_, 1, Qt::AlignVCenter);
    QFont countFont = Look::digitsFont(12.5, QFont::DemiBold);
    count_ = new PlanningLabel(QString(), countFont, Planning::ink(), this);
    row->addWidget(count_);
    // This stretch shares the spare width with the bar and keeps the shared label at the right
    // end.
    row->addStretch(1);
    shared_ = new QWidget(this);
    auto* sharedRow = new QHBoxLayout(shared_);
    sharedRow->setContentsMargins(0, 0, 0, 0);
    sharedRow->setSpacing(4);
    auto* phone = new SymbolLabel(QStringLiteral("iphone"), [](const QPalette& p) { return Planning::inkSoft().in(p); }, 13,
                                  shared_);
    sharedRow->addWidget(phone);
    sharedWords_ = new PlanningLabel(ShotListWords::sharedToPhones(), planningFont(11.5), Planning::inkSoft(), shared_);
    sharedRow->addWidget(sharedWords_);
    shared_->setToolTip(ShotListWords::sharedHelp());
    row->addWidget(shared_);
}

QLabel* ShotProgressStrip::count() const { return count_; }
QLabel* ShotProgressStrip::shared() const { return sharedWords_; }
QRectF ShotProgressStrip::barRect() const { return QRectF(bar_->geometry()); }

// Walks the scenes in board order, so the first shot not done in the whole board becomes next, not
// the first of each scene. Done, not done, done, not done gives done, next, done, open, and a
// count of 2 of 4.
void ShotProgressStrip::follow(const Board& board) {
    std::vector<Segment> segments;
    std::size_t done = 0;
    bool nextFound = false;
    for (const ShotScene& scene : board.scenes)
        for (const Shot& shot : scene.shots) {
            if (shot.done) {
                ++done;
                segments.push_back(Segment::done);
            } else {
                segments.push_back(nextFound ? Segment::open : Segment::next);
                nextFound = true;
            }
        }
    // The bar is repainted only when a segment differs, so edits to a shot's text cost no redraw
    // here.
    if (segments != segments_) {
        segments_ = std::move(segments);
        bar_->update();
    }
    // The total is read from segments_, as the local list may just have been moved from.
    count_->setText(ShotListWords::progress(done, segments_.size()));
    // The phone link is optional, so its presence is tested before its state is read.
    shared_->setVisible(board.phone && board.phone->isOn() && board.phone->sent);
}

void ShotProgressStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A translucent bar over the page, with a hairline along its top.
    QColor material = Planning::surface().in(this);
    material.setAlphaF(0.92f);
    p.fillRect(rect(), material);
    p.fillRect(QRectF(0, 0, width(), 0.5), Planning::rule().in(this));
}

}  // namespace wendle
