/*
 * Shows a destination as painted text plus two child labels, one for the prompt and one for the
 * badge. set() stores the line and decides which label is visible; paintEvent() then draws the
 * trail and folder and positions the labels, since the badge's place depends on how wide the cut
 * texts turn out.
 */
#include "VeskarUI/Sorting/DestinationBox.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int sideInset = 18;  // the box inside the footer
constexpr int boxPadX = 12, boxPadY = 10;
}  // namespace

DestinationBox::DestinationBox(QWidget* parent) : QWidget(parent) {
    pick_ = plainLabel(QStringLiteral("Pick a project to put them in."), Look::font(12), Look::secondary, this);
    badge_ = plainLabel(QStringLiteral("New folder"), Look::font(10, QFont::DemiBold), 1.0, this);
    badge_->setContentsMargins(6, 1, 6, 1);
    styleBadge();
    set(std::nullopt);
}

// The colours are written into the style sheet as fixed values, so they have to be made again when
// the palette changes; changeEvent() does that.
void DestinationBox::styleBadge() {
    const QPalette& pal = palette();
    badge_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; }")
                              .arg(Look::systemBlue(pal).name(), Look::pickedFill(pal).name()));
}

void DestinationBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) styleBadge();
    QWidget::changeEvent(event);
}

void DestinationBox::set(const std::optional<Line>& line) {
    line_ = line;
    pick_->setVisible(!line);
    badge_->setVisible(line && line->newFolder);
    setAccessibleName(line ? line->trail + line->folder : pick_->text());
    // The trail and folder are painted, not held in labels, so a new line shows, and the badge
    // moves, at the next paint.
    update();
}

QSize DestinationBox::sizeHint() const {
    const int text = qMax(QFontMetrics(Look::font(12)).height(), badge_->sizeHint().height());
    // The first 12 is the gap above the box that paintEvent() leaves, so the two must change
    // together. Text 16 high gives 12 + 20 + 16 = 48.
    return {660, 12 + boxPadY * 2 + text};
}

void DestinationBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(sideInset, 12, -sideInset, 0);
    QPainterPath shape;
    shape.addRoundedRect(box, 9, 9);
    p.fillPath(shape, Look::tileFill(palette()));
    const QRectF inner = box.adjusted(boxPadX, boxPadY, -boxPadX, -boxPadY);
    if (!line_) {
        pick_->setGeometry(inner.toRect());
        return;
    }
    const QFont plain = Look::font(12), bold = Look::font(12, QFont::DemiBold);
    const QFontMetricsF pm(plain), bm(bold);
    // The 8 is the gap before the badge, used again when the badge is placed below.
    const qreal badgeWidth = line_->newFolder ? badge_->sizeHint().width() + 8 : 0;
    const qreal room = inner.width() - badgeWidth;
    // The folder is measured first and the trail gets what is left. At 660 wide the inner width is
    // 660 - 36 - 24 = 600; a badge 80 wide leaves room for 512, and a folder 60 wide then leaves
    // 452 for the trail.
    const QString folder = bm.elidedText(line_->folder, Qt::ElideLeft, room);
    const qreal folderWidth = bm.horizontalAdvance(folder);
    const QString trail = pm.elidedText(line_->trail, Qt::ElideLeft, qMax(0.0, room - folderWidth));
    const qreal trailWidth = trail.isEmpty() ? 0 : pm.horizontalAdvance(trail);
    p.setFont(plain);
    p.setPen(Look::ink(palette(), Look::secondary));
    // The extra pixel keeps a fractional text width from clipping the last letter.
    p.drawText(QRectF(inner.left(), inner.top(), trailWidth + 1, inner.height()), Qt::AlignLeft | Qt::AlignVCenter, trail);
    p.setFont(bold);
    p.setPen(Look::ink(palette()));
    p.drawText(QRectF(inner.left() + trailWidth, inner.top(), folderWidth + 1, inner.height()),
               Qt::AlignLeft | Qt::AlignVCenter, folder);
    if (line_->newFolder) {
        const QSize b = badge_->sizeHint();
        badge_->setGeometry(qRound(inner.left() + trailWidth + folderWidth + 8),
                            qRound(inner.center().y() - b.height() / 2.0), b.width(), b.height());
    }
}
