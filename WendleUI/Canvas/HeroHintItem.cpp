#include "WendleUI/Canvas/HeroHintItem.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <QPainterPath>

namespace wendle {

namespace {

// The hint and the card lie above the sections and under the cards.
constexpr double kHintLayer = -1'000'000;

QColor muted(const CanvasLook& look) { return look.dark ? QColor(0x98, 0x98, 0x9F) : QColor(0x6E, 0x6E, 0x73); }
QColor tint(const CanvasLook& look) { return look.dark ? QColor(0x16, 0x30, 0x4F) : QColor(0xE8, 0xF1, 0xFE); }

}  // namespace

HeroHintItem::HeroHintItem(const CanvasLook& look) : look_(look) {
    setPos(kX, kY);
    setZValue(kHintLayer);
    setAcceptedMouseButtons(Qt::NoButton);
    setToolTip(CanvasWords::heroCardTip());
}

void HeroHintItem::setLook(const CanvasLook& look) {
    if (look == look_) return;
    look_ = look;
    update();
}

void HeroHintItem::setLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    update();
}

QRectF HeroHintItem::cardRect() const {
    return QRectF(pos() + QPointF((kWidth - kCardWidth) / 2, kCardTop), QSizeF(kCardWidth, kCardHeight));
}

QRectF HeroHintItem::boundingRect() const { return QRectF(0, 0, kWidth, kCardTop + kCardHeight + 2); }

void HeroHintItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    p->setRenderHint(QPainter::Antialiasing);
    const QColor blue = CanvasLook::pick();
    // The pointer symbol.
    QPainterPath arrow;
    const double ax = kWidth / 2 - 9, ay = 2;
    arrow.moveTo(ax, ay);
    arrow.lineTo(ax, ay + 26);
    arrow.lineTo(ax + 7, ay + 19);
    arrow.lineTo(ax + 12, ay + 30);
    arrow.lineTo(ax + 16, ay + 28);
    arrow.lineTo(ax + 11, ay + 18);
    arrow.lineTo(ax + 20, ay + 18);
    arrow.closeSubpath();
    p->setPen(Qt::NoPen);
    p->setBrush(blue);
    p->drawPath(arrow);
    p->setPen(look_.ink());
    p->setFont(planningFont(26, QFont::Black, -0.9));
    p->drawText(QRectF(0, 40, kWidth, 36), Qt::AlignCenter, CanvasWords::buildItYourWay());
    p->setPen(muted(look_));
    p->setFont(planningFont(13));
    p->drawText(QRectF(0, 84, kWidth, 40), Qt::AlignHCenter | Qt::AlignTop, CanvasWords::buildItLines());

    const QRectF card = cardRect().translated(-pos());
    p->setBrush(lit_ ? tint(look_) : look_.raised());
    QPen dashed(lit_ ? blue : look_.hairline(), 1.5);
    dashed.setDashPattern({5 / 1.5, 4 / 1.5});
    p->setPen(dashed);
    p->drawRect(card.adjusted(0.75, 0.75, -0.75, -0.75));
    const qreal scale = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    p->drawPixmap(QPointF(card.left() + 16, card.center().y() - 10), Look::tinted(QStringLiteral("film"), blue, 20, scale));
    const QRectF words = card.adjusted(16 + 20 + 14, 16, -16, -16);
    p->setPen(look_.ink());
    p->setFont(planningFont(14, QFont::DemiBold));
    p->drawText(words, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, CanvasWords::heroCardTitle());
    p->setPen(muted(look_));
    p->setFont(planningFont(12.5));
    p->drawText(words.adjusted(0, 20, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, CanvasWords::heroCardLine());
}

}  // namespace wendle
