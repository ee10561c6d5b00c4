/*
 * Draws a checkable button as a tile around a layout of content widgets. The content is made
 * transparent to the mouse, so clicks land on the row. A click does not change the check, because
 * nextCheckState is empty; setPicked does, and paintEvent reads it.
 */
#include "VeskarUI/Kit/PickRow.h"

#include "VeskarUI/Kit/Look.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int markSide = 16;
constexpr int markGap = 10;
}  // namespace

PickRow::PickRow(Mark mark, double radius, QWidget* parent)
    : QAbstractButton(parent), mark_(mark), radius_(radius), body_(new QHBoxLayout(this)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The mark's 16 px and its 10 px gap are added to the margin on its side, so a leading mark
    // gives a left margin of 40.
    const int lead = mark == Mark::leading ? markSide + markGap : 0;
    const int trail = mark == Mark::trailing ? markSide + markGap : 0;
    body_->setContentsMargins(14 + lead, 11, 14 + trail, 11);
    body_->setSpacing(12);
}

void PickRow::setPicked(bool on) {
    if (on != isChecked()) setChecked(on);
}

void PickRow::setDimmed(bool dimmed) {
    // Without this return, each repeated call would build another effect.
    if (dimmed == dimmed_) return;
    dimmed_ = dimmed;
    setEnabled(!dimmed);
    setCursor(dimmed ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (dimmed) {
        auto* fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.5);
        setGraphicsEffect(fade);
    } else {
        // The widget owns its effect, so setting null also deletes it.
        setGraphicsEffect(nullptr);
    }
}

QSize PickRow::sizeHint() const { return layout()->sizeHint(); }
QSize PickRow::minimumSizeHint() const { return layout()->minimumSize(); }

bool PickRow::event(QEvent* e) {
    // The content is read and clicked through the row.
    if (e->type() == QEvent::ChildPolished) {
        // The search goes through every level, so labels nested inside a child let the mouse
        // through too.
        for (QWidget* w : findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return QAbstractButton::event(e);
}

void PickRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue = Look::systemBlue(palette());
    const bool on = isChecked();
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    QColor fill = Look::pickedFill(palette());
    fill.setAlphaF(0.6f);
    p.fillPath(tile, on ? fill : Look::tileFill(palette()));
    QColor edge = on ? blue : Look::ink(palette(), 0.08);
    if (on) edge.setAlphaF(0.6f);
    p.setPen(QPen(edge, 1.0));
    p.drawPath(tile);
    // The focus ring shows only once the keyboard has moved the focus in this window, not after a
    // plain click.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(blue, 2.0));
        p.drawPath(tile);
    }
    if (mark_ == Mark::none) return;
    const QMargins pad = body_->contentsMargins();
    // The place is worked back from the margins, so changing them moves the mark. Leading: 40 - 16
    // - 10 = 14. Trailing in a 300 px row: 300 - 40 + 10 = 270, so it ends 14 px from the edge.
    const double x = mark_ == Mark::leading ? pad.left() - markSide - markGap : width() - pad.right() + markGap;
    const double y = mark_ == Mark::leading ? pad.top() + 1 : (height() - markSide) / 2.0;
    const QRectF circle(x + 0.75, y + 0.75, markSide - 1.5, markSide - 1.5);
    p.setPen(QPen(on ? blue : Look::ink(palette(), Look::secondary), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(circle.center(), 4.0, 4.0);
    }
}
