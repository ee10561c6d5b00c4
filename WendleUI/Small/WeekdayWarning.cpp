/*
 * Measures and paints one wrapped warning; size() and paint() share the font, the flags and the
 * shown text, so the height measured is the height drawn.
 */
#include "WendleUI/Small/WeekdayWarning.h"

#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace wendle {

QString WeekdayWarning::help() {
    return QStringLiteral("Veskar Wendle goes by the date. Fix the day or the date so the crew isn't confused.");
}

QFont WeekdayWarning::font() { return planningFont(11.5, QFont::Medium); }

QColor WeekdayWarning::colour() { return QColor(0xFF, 0x95, 0x00); }

QString WeekdayWarning::shown() const { return QStringLiteral("\u26A0 ") + text_; }

namespace {

constexpr int kWarningWrap = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

QSizeF WeekdayWarning::size(double width) const {
    // 1e6 is a height no warning reaches, so only the width decides the wrapping.
    return QFontMetricsF(font()).boundingRect(QRectF(0, 0, width, 1e6), kWarningWrap, shown()).size();
}

void WeekdayWarning::paint(QPainter& painter, const QPointF& at, double width) const {
    // Keeps the font and pen set here out of the caller's later painting.
    painter.save();
    painter.setFont(font());
    painter.setPen(colour());
    painter.drawText(QRectF(at, QSizeF(width, size(width).height())), kWarningWrap, shown());
    painter.restore();
}

}  // namespace wendle
