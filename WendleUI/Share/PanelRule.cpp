/*
 * Paints a rule one pixel high across whatever width the layout gives it, and makes the
 * soft-coloured wrapping labels that panels place around such a rule.
 */
#include "WendleUI/Share/PanelRule.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>

namespace wendle {

PanelRule::PanelRule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

PlanningLabel* PanelRule::line(const QString& text, double size, QWidget* parent) {
    auto* label = new PlanningLabel(text, planningFont(size), Planning::inkSoft(), parent);
    label->setWordWrap(true);
    return label;
}

void PanelRule::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::rule().in(this));
}

}  // namespace wendle
