/*
 * Measures and paints a toolbar button by hand. sizeFor works out the room for icon, gap, title
 * and padding, and paintEvent lays out the same parts with the same numbers, so a change to one
 * needs the same change in the other. Whether the title shows and whether the button may shrink
 * alter the size the layout is told. Pointer and keyboard focus alter only the painting.
 */
#include "WendleUI/Board/BarButton.h"

#include "WendleUI/Small/KeyboardFocus.h"
#include "WendleUI/Small/BarArrows.h"
#include "WendleUI/Small/ReturnPress.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace wendle {

namespace {

// The colours here are built on first use and shared by the buttons. Each pairs two values, and
// in(this) settles on one at painting time, so no button stores a resolved colour.
const AppearanceColour& barInk() {
    static const AppearanceColour c = appearanceColour(QColor(0x1D, 0x1D, 0x1F), QColor(0xF5, 0xF5, 0xF7));
    return c;
}
const AppearanceColour& barDimInk() {
    static const AppearanceColour c = appearanceColour(QColor(0xA1, 0xA1, 0xA6), QColor(0x63, 0x63, 0x69));
    return c;
}
const AppearanceColour& barRaised() {
    static const AppearanceColour c = appearanceColour(QColor(0xFF, 0xFF, 0xFF), QColor(0x25, 0x26, 0x2B));
    return c;
}
const AppearanceColour& barHover() {
    static const AppearanceColour c = appearanceColour(QColor(0xED, 0xED, 0xF0), QColor(0x2C, 0x2D, 0x32));
    return c;
}
const AppearanceColour& barHairline() {
    static const AppearanceColour c = appearanceColour(QColor(0, 0, 0, 36), QColor(255, 255, 255, 38));
    return c;
}

constexpr int kBarSpacing = 6;
// The least room a button that shrinks keeps: a letter or two and the "…".
constexpr int kLeastShrunk = 40;

}  // namespace

// A button with no title, such as an icon alone, is announced by its help text, since it would
// otherwise have no accessible name.
BarButton::BarButton(const QString& title, const QString& icon, const QString& help, bool outlined, QWidget* parent)
    : QAbstractButton(parent), title_(title), icon_(icon), outlined_(outlined) {
    setToolTip(help);
    setAccessibleName(title.isEmpty() ? help : title);
    setFont(planningFont(13, QFont::Medium));
    setCursor(Qt::ArrowCursor);
    // Reached with Tab; a click leaves the keyboard with the board (Space still pans it).
    setFocusPolicy(Qt::TabFocus);
    ReturnPress::on(this);
    BarArrows::on(this);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BarButton::setTitleShown(bool shown) {
    if (shown == titleShown_) return;
    titleShown_ = shown;
    updateGeometry();
    update();
}

// A shrinking button reports at most 40 pixels as its least width: one 120 wide may go down to 40,
// while one 30 wide stays at 30. The height never gives way.
QSize BarButton::minimumSizeHint() const {
    const QSize whole = sizeHint();
    return shrinks_ ? QSize(std::min(kLeastShrunk, whole.width()), whole.height()) : whole;
}

// Fixed would hold the button at its size hint whatever the minimum says. Preferred is what lets a
// layout squeeze it towards minimumSizeHint.
void BarButton::setShrinks(bool shrinks) {
    shrinks_ = shrinks;
    setSizePolicy(shrinks ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

// An outlined button with an icon and a title 50 wide measures 13 + 6 + 50 + 2 * 10 = 89 by 26. An
// icon alone is drawn larger, at 15, gets no padding and is widened to the floor of 30.
QSize BarButton::sizeFor(bool titled) const {
    const QString title = titled ? title_ : QString();
    const int iconSide = icon_.isEmpty() ? 0 : (title.isEmpty() ? 15 : 13);
    int width = iconSide;
    if (!title.isEmpty()) width += (iconSide ? kBarSpacing : 0) + fontMetrics().horizontalAdvance(title);
    const int padding = title.isEmpty() ? 0 : (outlined_ ? 10 : 8);
    return {std::max(30, width + 2 * padding), outlined_ ? 26 : 28};
}

void BarButton::focusInEvent(QFocusEvent* event) {
    byKeyboard_ = focusByKeyboard(event->reason(), byKeyboard_);
    QAbstractButton::focusInEvent(event);
}

void BarButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = outlined_ ? 6 : 7;
    QColor fill = Qt::transparent;
    // A disabled button doesn't light up, even when it is checked or under the pointer.
    if (enabled && (over_ || isChecked() || isDown())) fill = barHover().in(this);
    else if (outlined_) fill = barRaised().in(this);
    if (outlined_) {
        // A faint shadow, half a pixel lower than the box. It is painted first so that the body
        // covers all but its lower edge.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 13));
        p.drawRoundedRect(box.translated(0, 0.5), radius, radius);
    }
    p.setBrush(fill);
    p.setPen(outlined_ ? QPen(barHairline().in(this), 1) : Qt::NoPen);
    p.drawRoundedRect(box, radius, radius);
    if (hasFocus() && byKeyboard_) {
        // Tabbed to: ringed in blue, so the keyboard's place shows.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Planning::systemBlue(palette()), 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    }

    const QColor ink = (enabled ? barInk() : barDimInk()).in(this);
    QString title = shownTitle();
    const int iconSide = icon_.isEmpty() ? 0 : (title.isEmpty() ? 15 : 13);
    if (!title.isEmpty()) {
        // Narrower than its title: the title is cut short.
        const int room = width() - 2 * (outlined_ ? 10 : 8) - (iconSide ? iconSide + kBarSpacing : 0);
        // The room uses the paddings of sizeFor, so at its full size hint the title fits exactly
        // and isn't cut. At 100 wide, flat and without an icon, 100 - 16 = 84 pixels are left for
        // it.
        if (fontMetrics().horizontalAdvance(title) > room) title = fontMetrics().elidedText(title, Qt::ElideRight, room);
    }
    // Measured again after any cutting, so that icon and shortened title are centred by what is
    // really drawn.
    const int textWidth = title.isEmpty() ? 0 : fontMetrics().horizontalAdvance(title);
    const int content = iconSide + textWidth + (iconSide && textWidth ? kBarSpacing : 0);
    double x = (width() - content) / 2.0;
    if (iconSide) {
        const qreal scale = devicePixelRatioF();
        const QPixmap symbol = Look::tinted(icon_, ink, iconSide, scale);
        p.drawPixmap(QPointF(x, (height() - iconSide) / 2.0), symbol);
        x += iconSide + (textWidth ? kBarSpacing : 0);
    }
    if (!title.isEmpty()) {
        p.setPen(ink);
        p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    }
}

void BarButton::enterEvent(QEnterEvent* event) {
    over_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void BarButton::leaveEvent(QEvent* event) {
    over_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace wendle
