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

QSizeF WeekdayWarning::size() const {
    const QFontMetricsF metrics(font());
    return {metrics.horizontalAdvance(shown()), metrics.height()};
}

void WeekdayWarning::paint(QPainter& painter, const QPointF& at, double width) const {
    painter.save();
    painter.setFont(font());
    painter.setPen(colour());
    const QFontMetricsF metrics(font());
    painter.drawText(QRectF(at, QSizeF(width, metrics.height())), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(shown(), Qt::ElideRight, width));
    painter.restore();
}

}  // namespace wendle
