/*
 * Draws a fixed 54-pixel progress ring: a faint full track, then a question mark while waiting, or
 * a coloured arc with the percentage. Busy outranks waiting and stops the painting after the
 * track. The painting reads value_, and both the constructor and setValue bring the spinner's
 * visibility and the accessible name in line with it.
 */
#include "VeskarUI/MenuBar/Ring.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/MenuBar/PopoverPresenter.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr double ringLine = 5.0;
constexpr int spinnerSide = 16;
constexpr int questionSide = 16;

}  // namespace

Ring::Ring(Value value, QWidget* parent) : QWidget(parent), spinner_(new Spinner(spinnerSide, this)) {
    setObjectName(QStringLiteral("popoverRing"));
    setFixedSize(side, side);
    spinner_->setGeometry((side - spinnerSide) / 2, (side - spinnerSide) / 2, spinnerSide, spinnerSide);
    // Applied directly, not through setValue: a default Value would equal value_ there and return
    // early, leaving the accessible name unset.
    value_ = value;
    spinner_->setVisible(value_.busy);
    setAccessibleName(PopoverPresenter::ringLabel(value_.waiting, value_.percent));
}

void Ring::setValue(const Value& value) {
    if (value == value_) return;
    value_ = value;
    spinner_->setVisible(value_.busy);
    setAccessibleName(PopoverPresenter::ringLabel(value_.waiting, value_.percent));
    update();
}

void Ring::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so the circle is inset by half the line (2.5): 49 wide in a
    // 54 widget, with no clipped edge.
    const QRectF circle = QRectF(rect()).adjusted(ringLine / 2, ringLine / 2, -ringLine / 2, -ringLine / 2);
    QPen track(Look::ink(palette(), 0.10), ringLine);
    track.setCapStyle(Qt::FlatCap);
    p.setPen(track);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
    // Busy: the spinner (a child) stands in the middle alone.
    if (value_.busy) return;
    if (value_.waiting) {
        const QPixmap mark = Look::tinted(QStringLiteral("externaldrive.badge.questionmark"),
                                          Look::ink(palette(), Look::secondary), questionSide, devicePixelRatioF());
        p.drawPixmap(QPointF((side - questionSide) / 2.0, (side - questionSide) / 2.0), mark);
        return;
    }
    const int percent = std::clamp(value_.percent, 0, 100);
    // Qt counts arcs in sixteenths of a degree, negative for clockwise: 25 percent gives -1440, a
    // quarter turn. At 0 the track and "0%" stand alone.
    if (percent > 0) {
        QPen arc(value_.status == Status::red ? Look::statusRed() : Look::statusGreen(), ringLine);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        // From twelve o'clock, clockwise.
        p.drawArc(circle, 90 * 16, -qRound(percent / 100.0 * 360 * 16));
    }
    p.setFont(Look::digitsFont(13, QFont::DemiBold));
    p.setPen(Look::ink(palette()));
    p.drawText(rect(), Qt::AlignCenter, QString::number(percent) + QLatin1Char('%'));
}
