/*
 * Draws an add bar item and turns a left press on it into either a click or a drag. The press
 * point is kept on press, and each move is measured from it; once far enough, the button is
 * released without a click and a drag runs with payload as its data and ghost as its picture.
 * While the drag lasts, dragging_ fades the face and holds off a second drag.
 */
#include "WendleUI/ToolBar/ToolButton.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/ToolBar/ToolColours.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/BarArrows.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QDrag>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace wendle {

namespace {

constexpr double kToolDragStart = 4;

}  // namespace

ToolButton::ToolButton(const QString& symbol, const QString& name, const QString& tag, const QString& help, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), name_(name), tag_(tag) {
    setText(name);
    setToolTip(help);
    setAccessibleName(name);
    setAccessibleDescription(help);
    // Reached with Tab but not focused by a click, so using the mouse leaves the keyboard where it
    // was.
    setFocusPolicy(Qt::TabFocus);
    ReturnPress::on(this);
    BarArrows::on(this);
    setCursor(Qt::PointingHandCursor);
}

void ToolButton::setSymbol(const QString& symbol) {
    if (symbol == symbol_) return;
    symbol_ = symbol;
    update();
}

void ToolButton::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    setText(name);
    setAccessibleName(name);
    updateGeometry();
    update();
}

QSize ToolButton::sizeHint() const {
    const QFontMetricsF metrics(planningFont(10, QFont::Medium));
    // The face's 32 points, a gap of 4 and one line of the name; paintEvent lays out by the same
    // numbers, so change them together.
    return QSize(64, int(32 + 4 + std::ceil(metrics.height())));
}

std::unique_ptr<QMimeData> ToolButton::payload() const {
    auto data = std::make_unique<QMimeData>();
    // The receiver tells the tool from the text after the prefix, so the tag must follow it
    // directly.
    data->setText(kPayloadPrefix + tag_);
    return data;
}

QPixmap ToolButton::ghost() const {
    const QFont font = planningFont(13, QFont::Medium);
    // Left margin 14, symbol 16, gap 8, the name, right margin 14. A name 100 wide gives 152; one
    // 50 wide would give 102 and is held at 120.
    const double width = std::max(120.0, 14 + 16 + 8 + QFontMetricsF(font).horizontalAdvance(name_) + 14);
    const qreal scale = devicePixelRatioF();
    // The pixmap is sized in device pixels and then given its ratio, so the painting below works
    // in points: 152 by 40 points at scale 2 is 304 by 80 pixels.
    QPixmap pixmap(QSize(int(std::ceil(width * scale)), int(40 * scale)));
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QRectF area(0, 0, width, 40);
    p.fillRect(area, Planning::surface().in(this));
    p.setPen(QPen(Planning::systemBlue(palette()), 1.5));
    // Inset by half the pen's width, so the whole outline stays inside the pixmap.
    p.drawRect(area.adjusted(0.75, 0.75, -0.75, -0.75));
    const QColor ink = Planning::ink().in(this);
    p.drawPixmap(QRectF(14, 12, 16, 16), Look::tinted(symbol_, ink, 16, scale), QRectF(0, 0, 16 * scale, 16 * scale));
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(38, 0, width - 52, 40), Qt::AlignVCenter | Qt::AlignLeft, name_);
    return pixmap;
}

void ToolButton::mousePressEvent(QMouseEvent* event) {
    pressAt_ = event->position();
    dragging_ = false;
    QAbstractButton::mousePressEvent(event);
}

void ToolButton::mouseMoveEvent(QMouseEvent* event) {
    if (tag_.isEmpty() || dragging_ || !(event->buttons() & Qt::LeftButton)) return QAbstractButton::mouseMoveEvent(event);
    const QPointF moved = event->position() - pressAt_;
    // Measured in a straight line from the press: (3, 2) is about 3.6 and can still be a click,
    // (3, 3) is about 4.2 and starts the drag.
    if (std::hypot(moved.x(), moved.y()) < kToolDragStart) return;
    // From here on it is a drag, never a click.
    dragging_ = true;
    // QAbstractButton clicks on release only while it is down, so lifting it here is what prevents
    // the click.
    setDown(false);
    update();
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the data, hence the release.
    drag->setMimeData(payload().release());
    const QPixmap chip = ghost();
    drag->setPixmap(chip);
    // The hot spot is in points, so the pixel width is divided by the ratio first: 304 pixels at
    // scale 2 give 76, the middle of the chip; 20 is half its height.
    drag->setHotSpot(QPoint(int(chip.width() / chip.devicePixelRatio() / 2), 20));
    // Returns only when the drag has ended, so dragging_ is true throughout and is cleared
    // afterwards.
    drag->exec(Qt::CopyAction);
    dragging_ = false;
    update();
}

void ToolButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Lifted away while it is dragged; faded while it takes no click (a board
    // away on the other computer).
    p.setOpacity((dragging_ ? 0.4 : 1.0) * (isEnabled() ? 1.0 : 0.45));
    const bool lit = isChecked();
    const QRectF face(width() / 2.0 - 20, 0.5, 40, 32);
    QPainterPath shape;
    shape.addRoundedRect(face, 8, 8);
    // The shadow, one point lower, goes first so that the face covers all but its lower rim.
    p.fillPath(shape.translated(0, 1), QColor(0, 0, 0, 15));
    p.fillPath(shape, lit ? ToolColours::paleBlue().in(this) : Planning::surface().in(this));
    p.setPen(QPen(hasFocus() ? Planning::systemBlue(palette()) : Planning::edge().in(this), hasFocus() ? 1.5 : 0.5));
    p.drawPath(shape);
    if (isDown()) p.fillPath(shape, QColor(0, 0, 0, 18));
    const QColor ink = lit ? ToolColours::accent().in(this) : Planning::ink().in(this);
    const qreal scale = devicePixelRatioF();
    p.drawPixmap(QRectF(face.center() - QPointF(8.5, 8.5), QSizeF(17, 17)), Look::tinted(symbol_, ink, 17, scale),
                 QRectF(0, 0, 17 * scale, 17 * scale));
    p.setFont(planningFont(10, QFont::Medium));
    p.setPen(Planning::inkSoft().in(this));
    p.drawText(QRectF(0, face.bottom() + 4, width(), height() - face.bottom() - 4), Qt::AlignHCenter | Qt::AlignTop, name_);
}

}  // namespace wendle
