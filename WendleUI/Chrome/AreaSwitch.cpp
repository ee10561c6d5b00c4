/*
 * A custom-painted button in the shape of a card that names the area it leads to and runs a
 * callback when clicked. Painting, text layout and hit testing all derive from card(), so they
 * stay in step when the widget is resized. Hover and focus change only what is drawn around and on
 * the card's edge.
 */
#include "WendleUI/Chrome/AreaSwitch.h"
#include "WendleUI/Small/ReturnPress.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace wendle {

namespace {
constexpr double kSwitchRadius = 12;
constexpr double kArrow = 12;    // the arrow's size
constexpr double kSpacer = 4;    // the least room left beside the arrow
constexpr double kSwitchSpacing = 10;  // between the texts and the arrow

QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QString clickToToggle() { return QStringLiteral("Click to toggle"); }
}  // namespace

QString AreaSwitch::title(Area to) {
    return to == Area::wendle ? QStringLiteral("Veskar Wendle") : QStringLiteral("Veskar");
}

QString AreaSwitch::tip(Area to) { return QStringLiteral("Switch to ") + title(to); }

AreaSwitch::AreaSwitch(Area to, std::function<void()> action, QWidget* parent) : QAbstractButton(parent), to_(to) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(Look::plainTip(tip(to)));
    setAccessibleName(tip(to));
    // Takes whatever width the layout offers but keeps the hint's height of 50.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    ReturnPress::on(this);
    setAttribute(Qt::WA_Hover);
    // The callback may be empty, in which case a click does nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QSize AreaSwitch::sizeHint() const { return {176, 50}; }
QSize AreaSwitch::minimumSizeHint() const { return {60, 50}; }

// The bottom 3 rows are left out for the hover shadow, so a widget 50 high has a card 47 high.
QRectF AreaSwitch::card() const { return QRectF(rect()).adjusted(0, 0, 0, -3); }

QRectF AreaSwitch::textArea() const {
    const QRectF c = card();
    // Takes off 12 at each side and the arrow with its room. At the hinted width of 176 that
    // leaves 176 - 24 - 12 - 4 - 10 = 126 for the texts.
    return QRectF(c.left() + 12, c.top() + 10, c.width() - 24 - kArrow - kSpacer - kSwitchSpacing, c.height() - 20);
}

// Returns the font together with the text, because the caller must draw with the size that was
// measured. Tries 13, 12 and 11 pixels in turn and takes the first that fits; if none does, the
// font is left at 11 and the title is elided.
std::pair<QFont, QString> AreaSwitch::fittedTitle(double width) const {
    const QString text = title(to_);
    // Whole pixel sizes from 13 down to 85 % of it (11), then cut at the end.
    QFont font;
    for (int px = 13; px >= 11; --px) {
        font = planningFont(px, QFont::DemiBold);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width) return {font, text};
    }
    return {font, QFontMetricsF(font).elidedText(text, Qt::ElideRight, width)};
}

// Tests the pixel's centre against the rounded card, so presses in the cut-off corners or in the
// shadow's strip below do not click.
bool AreaSwitch::hitButton(const QPoint& pos) const { return rounded(card(), kSwitchRadius).contains(QPointF(pos) + QPointF(0.5, 0.5)); }

void AreaSwitch::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AreaSwitch::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AreaSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c = card();
    if (hover_) {
        // A soft shadow 2 below, fading over 6.
        for (int i = 6; i >= 1; --i) {
            QColor shade(0, 0, 0);
            shade.setAlphaF(0.1 / 6);
            // Six nested shapes, reaching from 3 down to 0.5 beyond the card, each add a sixth of
            // 10 % black, so the shade is deepest where all overlap. The radius grows with each
            // shape to keep the corners concentric.
            p.fillPath(rounded(c.translated(0, 2).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), kSwitchRadius + i / 2.0), shade);
        }
    }
    // Comes after the shadow, covering the part of it that lies under the card.
    p.fillPath(rounded(c, kSwitchRadius), Planning::surface().in(this));
    p.setPen(QPen(Planning::edge().in(this), 0.5));
    // Insets of half the pen's width, here and for the focus ring, keep the strokes within the
    // card; the radius shrinks by the same amount to follow its corners.
    p.drawPath(rounded(c.adjusted(0.25, 0.25, -0.25, -0.25), kSwitchRadius - 0.25));
    if (hasFocus()) {
        p.setPen(QPen(Planning::systemBlue(palette()), 2));
        p.drawPath(rounded(c.adjusted(1, 1, -1, -1), kSwitchRadius - 1));
    }

    const QRectF text = textArea();
    const auto [titleFont, titleText] = fittedTitle(text.width());
    const QFont small = planningFont(11);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double lines = titleHeight + 2 + QFontMetricsF(small).height();
    // Both lines are centred as one block: heights of 16 and 13 with the gap of 2 make 31, which
    // in a card 47 high starts at 8.
    const double top = c.center().y() - lines / 2;
    p.setFont(titleFont);
    p.setPen(Planning::ink().in(this));
    p.drawText(QRectF(text.left(), top, text.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, titleText);
    p.setFont(small);
    p.setPen(Planning::inkSoft().in(this));
    p.drawText(QRectF(text.left(), top + titleHeight + 2, text.width(), QFontMetricsF(small).height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(small).elidedText(clickToToggle(), Qt::ElideRight, text.width()));
    const QPixmap arrow = Look::tinted(QStringLiteral("arrow.left.arrow.right"), Planning::inkSoft().in(this), int(kArrow + 2),
                                       devicePixelRatioF());
    // The arrow is asked for 2 larger than the room textArea keeps for it; moving it 1 to the left
    // shares the excess between both sides.
    p.drawPixmap(QPointF(c.right() - 12 - kArrow - 1, c.center().y() - (kArrow + 2) / 2), arrow);
}

}  // namespace wendle
