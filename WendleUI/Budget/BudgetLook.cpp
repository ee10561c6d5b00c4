/*
 * Draws two things the budget's controls share: symbols, tinted once and then kept for the next
 * frame, and the ring around a focused control.
 */
#include "WendleUI/Budget/BudgetLook.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>

#include <map>
#include <tuple>

namespace wendle {

QPixmap BudgetLook::symbol(const QString& name, const QColor& colour, int px, qreal scale) {
    static std::map<std::tuple<QString, QRgb, int, qreal>, QPixmap> kept;
    const auto key = std::make_tuple(name, colour.rgba(), px, scale);
    auto found = kept.find(key);
    if (found == kept.end()) found = kept.emplace(key, Look::tinted(name, colour, px, scale)).first;
    return found->second;
}

// Moved in by 1, half the pen's width of 2, so the stroke's outer edge falls on `around` itself.
void BudgetLook::paintFocusRing(QPainter& p, const QRectF& around) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(accent(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(around.adjusted(1, 1, -1, -1), 4, 4);
    p.restore();
}

}  // namespace wendle
