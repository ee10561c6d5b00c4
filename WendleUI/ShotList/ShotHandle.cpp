#include "WendleUI/ShotList/ShotHandle.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/ShotList/ShotDrop.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/ShotList/ShotSymbols.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace wendle {

ShotHandle::ShotHandle(Style style, Step step, QWidget* parent) : QWidget(parent), style_(style), step_(std::move(step)) {
    if (style == Style::row) setFixedSize(18, 40);
    else setFixedSize(24, 22);
    setCursor(Qt::OpenHandCursor);
    setToolTip(ShotListWords::dragToMove());
    setAccessibleName(ShotListWords::moveShot());
    // Not on a click: a press starts a drag.
    setFocusPolicy(Qt::TabFocus);
}

void ShotHandle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ink = Planning::inkFaint().in(this);
    if (style_ == Style::tile) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 102));
        p.drawRoundedRect(QRectF(rect()), 5, 5);
        ink = Qt::white;
    }
    const int side = 11;
    const QPixmap lines = ShotSymbols::tinted(QStringLiteral("line.3.horizontal"), ink, side, devicePixelRatioF());
    p.drawPixmap(QRectF(QPointF((width() - side) / 2.0, (height() - side) / 2.0), QSizeF(side, side)), lines,
                 QRectF(lines.rect()));
    if (hasFocus()) {
        p.setPen(QPen(Planning::systemBlue(palette()), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void ShotHandle::keyPressEvent(QKeyEvent* event) {
    int by = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: by = -1; break;
    case Qt::Key_Down:
    case Qt::Key_Right: by = 1; break;
    default: break;
    }
    if (by == 0 || (event->modifiers() & ~Qt::KeypadModifier) || shot_.isNull() || !step_)
        return QWidget::keyPressEvent(event);
    event->accept();
    step_(shot_, by);
}

void ShotHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    pressedAt_ = event->position().toPoint();
    event->accept();
}

void ShotHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton) || shot_.isNull()) return;
    if ((event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
    pressed_ = false;
    // The drag belongs to the window, not to this handle: the handle goes
    // with its row when the shot is taken away mid-drag (an Undo, a change
    // from the other computer), and a drag gone with it would no longer hear
    // the button let go. Nothing of the handle is touched once it is over.
    auto* drag = new QDrag(window());
    auto* data = new QMimeData;
    data->setText(ShotDrop::payload(shot_));
    drag->setMimeData(data);
    drag->setPixmap(grab());
    drag->setHotSpot(pressedAt_);
    drag->exec(Qt::MoveAction);
}

}  // namespace wendle
