/*
 * Turns the painter's fixed design into a widget: the width alone settles the size, and each paint
 * clips to the rounded frame, scales the painter and lets SampleBoardPainter draw in design
 * points.
 */
#include "VeskarApp/Wendle/SampleBoard.h"

#include "VeskarApp/Wendle/SampleBoardPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

SampleBoard::SampleBoard(double width, QWidget* parent) : SampleBoard(width, SamplePictures::shared(), parent) {}

// The pictures are held by reference, so the set must outlive the widget.
SampleBoard::SampleBoard(double width, const SamplePictures& pictures, QWidget* parent)
    : QWidget(parent), width_(width), pictures_(pictures) {
    setObjectName(QStringLiteral("sampleBoard"));
    setFixedSize(sizeHint());
    setAccessibleName(accessibleLabel);
    setFocusPolicy(Qt::NoFocus);
}

QSizeF SampleBoard::sizeFor(double width) {
    // At a width of 580, half the design's 1160, the height is 560 × 580 / 1160 = 280.
    return {width, SampleBoardPainter::designHeight * width / SampleBoardPainter::designWidth};
}

QSize SampleBoard::sizeHint() const {
    const QSizeF size = sizeFor(width_);
    return {static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height()))};
}

void SampleBoard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(QPointF(0, 0), sizeFor(width_));
    QPainterPath rounded;
    rounded.addRoundedRect(frame, 8, 8);
    painter.save();
    painter.setClipPath(rounded);
    const double scale = width_ / SampleBoardPainter::designWidth;
    painter.scale(scale, scale);
    SampleBoardPainter(pictures_).paint(painter);
    // Drops the clip and the scale, so the border stays 1 wide at any board width.
    painter.restore();
    // The border, inside the same rounded frame: the board's ink at a tenth.
    painter.setPen(QPen(QColor(0, 0, 0, 26), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a point in, the 1-wide stroke stays inside the frame.
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
}
