#include "VeskarUI/Intro/Pill.h"

#include "VeskarUI/Kit/Look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {
constexpr double symbol = 12, gap = 6, sidePad = 10, topPad = 4;
}  // namespace

Pill::Pill(const QString& text, Status status, QWidget* parent) : QWidget(parent), text_(text), status_(status) {
    setObjectName(QStringLiteral("pill"));
    setAccessibleName(text);
    setFixedSize(sizeHint());
}

QSize Pill::sizeHint() const {
    const QFontMetricsF m(Look::font(12, QFont::DemiBold));
    return QSizeF(sidePad * 2 + symbol + gap + m.horizontalAdvance(text_), topPad * 2 + std::max(symbol, m.height()))
        .toSize() + QSize(1, 0);
}

void Pill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(status_ == Status::green ? Look::statusGreen() : Look::statusRed());
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const QString name = status_ == Status::green ? QStringLiteral("checkmark.circle.fill")
                                                  : QStringLiteral("exclamationmark.circle.fill");
    const QRectF mark(sidePad, (height() - symbol) / 2.0, symbol, symbol);
    p.drawPixmap(mark, Look::tinted(name, Qt::white, static_cast<int>(symbol), devicePixelRatioF()),
                 QRectF(0, 0, symbol * devicePixelRatioF(), symbol * devicePixelRatioF()));
    p.setPen(Qt::white);
    p.setFont(Look::font(12, QFont::DemiBold));
    p.drawText(QRectF(sidePad + symbol + gap, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
}
