/*
 * Lays out and paints two words and a dot from one set of rectangles. pieces() works them out from
 * the font, sizeHint() sizes the widget by them and paintEvent() draws at them, so a change of
 * spacing belongs in pieces() alone.
 */
#include "WendleUI/Small/Wordmark.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace wendle {

namespace {
const QString first = QStringLiteral("veskar");
const QString second = QStringLiteral("wendle");
}  // namespace

Wordmark::Wordmark(double size, QColor dot, QWidget* parent) : QWidget(parent), size_(size), dot_(std::move(dot)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(first + u' ' + second);
}

QFont Wordmark::markFont() const { return planningFont(size_, QFont::ExtraBold, -0.05 * size_); }

Wordmark::Pieces Wordmark::pieces() const {
    const QFontMetricsF m(markFont());
    Pieces p;
    p.baseline = m.ascent();
    p.first = QRectF(0, 0, m.horizontalAdvance(first), m.height());
    p.second = QRectF(p.first.right() + 0.2 * size_, 0, m.horizontalAdvance(second), m.height());
    // At size 50 the dot is 12 across and starts 3 after the second word, its top 12 above the
    // baseline.
    const double d = 0.24 * size_;
    p.dot = QRectF(p.second.right() + 0.06 * size_, p.baseline - d, d, d);
    return p;
}

QSize Wordmark::sizeHint() const {
    const Pieces p = pieces();
    // The extra 1 leaves room past the dot, as toSize() rounds and may round down.
    return QSizeF(p.dot.right() + 1, p.first.height()).toSize();
}

void Wordmark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(markFont());
    const Pieces p = pieces();
    painter.setPen(Planning::ink().in(this));
    painter.drawText(QPointF(p.first.left(), p.baseline), first);
    painter.setPen(Planning::inkSoft().in(this));
    painter.drawText(QPointF(p.second.left(), p.baseline), second);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot_);
    painter.drawEllipse(p.dot);
}

}  // namespace wendle
