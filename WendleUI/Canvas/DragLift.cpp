#include "WendleUI/Canvas/DragLift.h"

#include "WendleUI/Canvas/CardItem.h"

#include <QGraphicsDropShadowEffect>

namespace wendle {

bool DragLift::lifted(bool inGroup, bool grabbed, QSizeF group) {
    if (!inGroup) return grabbed;
    // Not-a-number compares unequal to zero, so it counts as moved.
    return grabbed || group.width() != 0 || group.height() != 0;
}

void DragLift::apply(CardItem& item, bool lifted) {
    if (lifted == (item.graphicsEffect() != nullptr)) return;
    item.setTransformOriginPoint(QRectF(0, 0, item.card().width, item.laidOutHeight()).center());
    item.setScale(lifted ? kScale : 1.0);
    if (!lifted) {
        item.setGraphicsEffect(nullptr);  // deletes the shadow
        return;
    }
    auto* shadow = new QGraphicsDropShadowEffect;
    QColor black(Qt::black);
    black.setAlphaF(float(kShadowOpacity));
    shadow->setColor(black);
    shadow->setBlurRadius(kShadowRadius);
    shadow->setOffset(kShadowOffset);
    item.setGraphicsEffect(shadow);
}

}  // namespace wendle
