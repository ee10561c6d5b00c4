/*
 * Draws a capsule whose size is settled once, in the constructor, from the text just stored.
 * Painting places the symbol and the text with the same font and spacing constants that sizeHint()
 * measures with, so a change to either must be matched in the other.
 */
#include "VeskarUI/Intro/Pill.h"

#include "VeskarUI/Kit/Look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {
constexpr double pillSymbol = 12, pillGap = 6, sidePad = 10, topPad = 4;
}  // namespace

Pill::Pill(const QString& text, Status status, QWidget* parent) : QWidget(parent), text_(text), status_(status) {
    setObjectName(QStringLiteral("pill"));
    setAccessibleName(text);
    setFixedSize(sizeHint());
}

QSize Pill::sizeHint() const {
    const QFontMetricsF m(Look::font(12, QFont::DemiBold));
    // Rounding to whole pixels may drop a fraction of the text's width, so one pixel is added: a
    // text 40.4 wide gives 78.4, then 78, then 79.
    return QSizeF(sidePad * 2 + pillSymbol + pillGap + m.horizontalAdvance(text_), topPad * 2 + std::max(pillSymbol, m.height()))
        .toSize() + QSize(1, 0);
}

void Pill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor fill = status_ == Status::green ? Look::statusGreen() : Look::statusRed();
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const QString name = status_ == Status::green ? QStringLiteral("checkmark.circle.fill")
                                                  : QStringLiteral("exclamationmark.circle.fill");
    // Centred on the capsule's height. The source rectangle below is in device pixels: 24 a side
    // at a ratio of 2, drawn into these 12.
    const QRectF mark(sidePad, (height() - pillSymbol) / 2.0, pillSymbol, pillSymbol);
    // A white disc with its check or "!" in the pill's colour: white on white would leave a blank dot.
    p.drawPixmap(mark, Look::tinted(name, Qt::white, static_cast<int>(pillSymbol), devicePixelRatioF(), fill),
                 QRectF(0, 0, pillSymbol * devicePixelRatioF(), pillSymbol * devicePixelRatioF()));
    p.setPen(Qt::white);
    p.setFont(Look::font(12, QFont::DemiBold));
    p.drawText(QRectF(sidePad + pillSymbol + pillGap, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
}
