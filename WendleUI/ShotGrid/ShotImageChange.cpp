/*
 * Measures, paints and opens the button that changes a shot's image; rect() and paint() share one
 * label and font, so the words fit the place measured for them.
 */
#include "WendleUI/ShotGrid/ShotImageChange.h"

#include "WendleUI/ShotGrid/FrameButtonStyle.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

namespace wendle::ShotImageChange {

namespace {

QFont changeFont() { return planningFont(10.5, QFont::DemiBold); }

}  // namespace

QString label() { return QStringLiteral("Change"); }
QString help() { return QStringLiteral("Change this shot's image"); }

QRectF rect(QPointF at) {
    const QFontMetricsF metrics(changeFont());
    // The height never falls below 22: a font 15 high would ask for 19 and gets 22, one 20 high
    // gets 24.
    return QRectF(at, QSizeF(metrics.horizontalAdvance(label()) + 14, std::max(22.0, metrics.height() + 4)));
}

void paint(QPainter& p, const QRectF& rect) {
    FrameButtonStyle::paintDarkLabel(p, rect, label(), changeFont(), QColor(0, 0, 0, 158));
}

QMenu* menu(WendleModel& model, const QUuid& board, const Shot& shot, double shape, ShotImageMenu::AskForPhoto ask,
            QWidget* parent) {
    // Filled from the shot as it is now. A parent given here deletes the menu in its turn; without
    // one that is left to the caller.
    auto* pullDown = new QMenu(parent);
    ShotImageMenu::fill(*pullDown, model, board, shot, shape, std::move(ask));
    return pullDown;
}

}  // namespace wendle::ShotImageChange
