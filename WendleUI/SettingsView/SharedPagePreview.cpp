/*
 * Composes the miniature from two halves that must agree: the constructor lays out live child
 * widgets for the top line, and paintEvent() fills the ground, rule, wells and border around them.
 * They share no constants, so the margins of 18 and 16, the gaps of 14 and the well height of 54
 * stand in both and have to change together.
 */
#include "WendleUI/SettingsView/SharedPagePreview.h"

#include "WendleUI/SettingsView/SettingsWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/StudioMark.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace wendle {

SharedPagePreview::SharedPagePreview(WendleModel& model, QWidget* parent) : QWidget(parent) {
    setAccessibleName(SettingsWords::previewName());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(14);
    auto* top = new QHBoxLayout;
    StudioMark::Style style;
    style.height = 22;
    style.font = planningFont(15, QFont::ExtraBold, -0.4);
    style.colour = Planning::ink();
    style.placeholder = SettingsWords::yourStudio();
    auto* mark = new StudioMark(model, style, this);
    mark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    top->addWidget(mark);
    top->addSpacing(8);
    top->addStretch(1);
    auto* title = new PlanningLabel(SettingsWords::sampleTitle(), planningFont(11), Planning::inkSoft(), this);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(title, 1);
    column->addLayout(top);
    column->addStretch(1);  // the rule and the wells, painted
    // Top margin, mark, gap, rule, gap, wells and bottom margin: 137 in all.
    setFixedHeight(16 + 22 + 14 + 1 + 14 + 54 + 16);
    // The page's width, whatever the mark's: a long name is cut at the card's edge.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A faint shadow below, as a printed page lying on the window.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.07));
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
}

void SharedPagePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF r = rect();
    p.fillRect(r, Planning::surface().in(this));
    const QColor rule = Planning::rule().in(this);
    const QRectF inner = r.adjusted(18, 16, -18, -16);
    // Measured up from the bottom: at height 137 the wells start at 67 and the rule at 52, which
    // is 14 below the mark's end at 38.
    const double wellsTop = inner.bottom() - 54;
    p.fillRect(QRectF(inner.left(), wellsTop - 14 - 1, inner.width(), 1), rule);
    // Two gaps of 8 come off before dividing: a width of 352 gives wells of 100, starting at 18,
    // 126 and 234.
    const double w = (inner.width() - 16) / 3;
    for (int i = 0; i < 3; ++i) p.fillRect(QRectF(inner.left() + i * (w + 8), wellsTop, w, 54), Planning::well().in(this));
    p.setPen(QPen(rule, 1));
    // The half-pixel inset centres the one-pixel pen on the outermost pixels, so no side is
    // clipped.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace wendle
