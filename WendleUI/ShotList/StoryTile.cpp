/*
 * Shows one shot as a storyboard card and sends each edit to the model by the shot's id. The
 * controls do not update the tile's copy of the shot; a changed shot comes back through follow(),
 * which refreshes the parts. The tick, its backing and the handle lie on the picture outside any
 * layout, so resizing places them by hand. heightFor() repeats the layout's sums without making a
 * tile, and must be kept in step with the constructor.
 */
#include "WendleUI/ShotList/StoryTile.h"

#include "VeskarUI/Kit/FittedText.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/ShotList/MustChip.h"
#include "WendleUI/ShotList/ShotDescription.h"
#include "WendleUI/ShotList/ShotDim.h"
#include "WendleUI/ShotList/ShotDropZones.h"
#include "WendleUI/ShotList/ShotFrame.h"
#include "WendleUI/ShotList/ShotHandle.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/ShotList/ShotMenu.h"
#include "WendleUI/ShotList/ShotTick.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

// The dark circle behind an open shot's tick on the picture.
class TickBacking final : public QWidget {
public:
    explicit TickBacking(QWidget* parent) : QWidget(parent) {
        setFixedSize(22, 22);
        // Lets the mouse through to what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setShown(bool dark) {
        dark_ = dark;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // A done tick is a filled disc and needs no backing.
        if (!dark_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 64));
        p.drawEllipse(QRectF(rect()));
    }

private:
    bool dark_ = true;
};

constexpr int kOverlayInset = 7;
// The margin, the gap and the two fonts below serve both the real layout and heightFor(). Changing
// them here keeps the two in agreement.
constexpr int kTileMargin = 8;
constexpr int kTileGap = 6;
QFont tileNumberFont() { return planningFont(13, QFont::Bold); }
QFont tileSmallFont() { return planningFont(11.5); }

}  // namespace

StoryTile::StoryTile(ShotListContext& context, const Shot& shot, QWidget* parent)
    : QWidget(parent), context_(context), shot_(shot) {
    setObjectName(QStringLiteral("storyTile"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kTileMargin, kTileMargin, kTileMargin, kTileMargin);
    column->setSpacing(kTileGap);
    frame_ = new ShotFrame(context, true, this);
    column->addWidget(frame_);
    tickBack_ = new TickBacking(frame_);
    // Made after the backing, because later siblings are stacked on top.
    tick_ = new ShotTick(22, frame_);
    connect(tick_, &QAbstractButton::clicked, this,
            [this] { context_.model.shots().toggleDone(shot_.id, context_.board); });
    handle_ = new ShotHandle(ShotHandle::Style::tile, context.step, frame_);

    auto* line = new QHBoxLayout;
    line->setSpacing(kTileGap);
    number_ = new PlanningLabel(QString(), tileNumberFont(), Planning::ink(), this);
    line->addWidget(number_, 0, Qt::AlignBaseline);
    detail_ = new PlanningLabel(QString(), tileSmallFont(), Planning::inkSoft(), this);
    // An ignored width keeps a long detail line from widening the tile; fitDetail() cuts the text
    // to the room it gets.
    detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(detail_, 1, Qt::AlignBaseline);
    column->addLayout(line);

    auto* about = new QHBoxLayout;
    about->setSpacing(kTileGap);
    description_ = new ShotDescription([this](const QString& text) {
        context_.model.shots().updateShot(shot_.id, context_.board, [text](Shot& s) { s.summary = text; });
    }, this);
    about->addWidget(description_, 1, Qt::AlignTop);
    chip_ = new MustChip(this);
    connect(chip_, &QAbstractButton::clicked, this, [this] {
        // Flips the value the model holds at that moment, not the tile's copy.
        context_.model.shots().updateShot(shot_.id, context_.board, [](Shot& s) { s.mustHave = !s.mustHave; });
    });
    about->addWidget(chip_, 0, Qt::AlignTop);
    column->addLayout(about);

    talent_ = new PlanningLabel(QString(), tileSmallFont(), Planning::inkSoft(), this);
    talent_->setWordWrap(true);
    column->addWidget(talent_);

    // The id is copied because the drop zone's function outlives this call, while `shot` is only a
    // reference.
    const QUuid id = shot.id;
    context.drops.attach(this, [id] { return ShotDropTarget::before(id); }, false);
    // Does its work although shot_ already equals `shot`, as shownOnce_ is still false.
    follow(shot);
}

QLabel* StoryTile::number() const { return number_; }
QLabel* StoryTile::detail() const { return detail_; }
QLabel* StoryTile::talent() const { return talent_; }

int StoryTile::heightFor(const Shot& shot, int width) {
    // A tile 260 wide has 260 - 16 = 244 inside. The description beside the chip gets 244 less a
    // gap of 6 and the chip's width.
    const int inner = std::max(1, width - 2 * kTileMargin);
    const int well = int(std::round(inner / ShotFrame::kShape));
    const QFontMetrics small(tileSmallFont());
    const int line = std::max(QFontMetrics(tileNumberFont()).height(), small.height());
    const QSize chip = MustChip::shownSize();
    // The chip and the description share a line, so the higher of the two counts.
    const int about = std::max(chip.height(), ShotDescription::heightFor(shot.summary, inner - kTileGap - chip.width()));
    int height = 2 * kTileMargin + well + kTileGap + line + kTileGap + about;
    // Without talent the label is hidden, so neither its height nor the gap above it counts. The
    // text is broken as in fitTalent(), or the number of lines could differ.
    if (!shot.talent.isEmpty())
        height += kTileGap + small.boundingRect(QRect(0, 0, inner, 100000), Qt::TextWordWrap,
                                                FittedText::wordsBroken(shot.talent, tileSmallFont(), inner)).height();
    return height;
}

// Asked of the model each time and not stored, so a new pick shows at the tile's next repaint.
bool StoryTile::picked() const { return context_.model.pickedShot() == shot_.id; }

void StoryTile::follow(const Shot& shot) {
    if (shownOnce_ && shot == shot_) return;
    shownOnce_ = true;
    // Must come before fitDetail() and fitTalent(), which read shot_ and not the argument.
    shot_ = shot;
    frame_->setShot(shot);
    tick_->setDone(shot.done);
    static_cast<TickBacking*>(tickBack_)->setShown(!shot.done);
    handle_->setShot(shot.id);
    number_->setText(shot.number);
    fitDetail();
    description_->showText(shot.summary);
    chip_->setOn(shot.mustHave);
    fitTalent();
    talent_->setVisible(!shot.talent.isEmpty());
    // There is at most one dimming layer. It is made after the frame's other children and so lies
    // above them.
    if (shot.done && !dim_) {
        // The picture, tick and handle dim; the words stay.
        dim_ = new ShotDim(0.6, 0, [this] { return Planning::surface().in(this); }, frame_);
        // A child added to a parent already on screen stays hidden until shown.
        dim_->show();
    } else if (!shot.done && dim_) {
        delete dim_;
        // Cleared so that the next done mark makes a new layer.
        dim_ = nullptr;
    }
    update();
}

void StoryTile::placeOverlays() {
    tickBack_->move(kOverlayInset, kOverlayInset);
    tick_->move(kOverlayInset, kOverlayInset);
    handle_->move(frame_->width() - kOverlayInset - handle_->width(), kOverlayInset);
}

void StoryTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Qt lets the layout handle the resize before this method runs, so the frame and the detail
    // label already have their new widths.
    placeOverlays();
    fitDetail();
    fitTalent();
}

void StoryTile::fitDetail() {
    // One line: cut short with an ellipsis when the column is too narrow, the whole line in the tool tip.
    const QString whole = ShotListWords::detail(shot_);
    // While the label has no width, the tile's own width less both margins (2 * 8) is used.
    const int room = detail_->width() > 0 ? detail_->width() : width() - 16;
    const QString shown = detail_->fontMetrics().elidedText(whole, Qt::ElideRight, std::max(room, 1));
    detail_->setText(shown);
    // The tip appears only when something was cut off.
    detail_->setToolTip(shown == whole ? QString() : Look::plainTip(whole));
}

void StoryTile::fitTalent() {
    // The label breaks lines between words only: a link or a long handle, one word wider than the
    // tile, is broken across lines where it must, or its end would be cut off.
    const int room = width() - 2 * kTileMargin;
    // With no room yet the text is set unbroken; a later resize fits it.
    talent_->setText(room > 0 ? FittedText::wordsBroken(shot_.talent, talent_->font(), room) : shot_.talent);
}

void StoryTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::surface().in(this));
    if (picked()) {
        p.setPen(QPen(Planning::systemBlue(palette()), 2));
        // The inset is half the pen's width, here and for the thin edge below, so the whole line
        // falls inside the tile.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    } else {
        p.setPen(QPen(Planning::edge().in(this), 0.5));
        p.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    }
}

void StoryTile::mousePressEvent(QMouseEvent* event) {
    // The base class ignores other buttons, so those presses go on to the parent.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    context_.pick(shot_.id);
    event->accept();
}

void StoryTile::contextMenuEvent(QContextMenuEvent* event) {
    ShotMenu::popUp(context_.model, context_.board, shot_, this, event->globalPos());
    // Keeps the event from going on to the parent.
    event->accept();
}

}  // namespace wendle
