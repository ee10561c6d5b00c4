#include "WendleUI/Canvas/CardItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

namespace wendle {

CardItem::CardItem(const FreeCard& card, std::size_t index, const CanvasLook& look, const FaceContext& context)
    : card_(card), look_(look), context_(context), links_(linksOf(card, context)) {
    setCacheMode(DeviceCoordinateCache);
    setZValue(card.z.value_or(double(index)));
    setPos(card.x, card.y);
    face_ = CardFaces::layOut(card_, context_);
}

CardItem::Links CardItem::linksOf(const FreeCard& card, const FaceContext& context) {
    Links links;
    links.shot = CardFaces::linkedShot(card, context.board.get());
    if (card.kind == FreeKind::column && context.board)
        for (const FreeCard& child : context.board->free)
            if (child.parent == card.id) links.children.push_back(child);
    if (context.inside) links.inside = std::pair(context.inside->title, context.inside->free.size() + context.inside->allMedia().size());
    return links;
}

bool CardItem::sameFace(const FreeCard& card, const FaceContext& context, const Links& links) const {
    const bool toolsShown = card.kind == FreeKind::swatch;  // a picked swatch shows its tools
    return card == card_ && links == links_ && context.readOnly == context_.readOnly &&
           context.editing == context_.editing && context.showTalentSizes == context_.showTalentSizes &&
           context.inColumn == context_.inColumn && context.shownHeight == context_.shownHeight &&
           (!toolsShown || context.picked == context_.picked);
}

bool CardItem::show(const FreeCard& card, std::size_t index, bool picked, const CanvasLook& look,
                    const FaceContext& context) {
    const double z = card.z.value_or(double(index));
    Links links = linksOf(card, context);
    const bool same = sameFace(card, context, links);
    context_ = context;
    if (same && picked == picked_ && look == look_ && z == zValue()) return false;
    if (!same) {
        prepareGeometryChange();
        card_ = card;
        links_ = std::move(links);
        face_ = CardFaces::layOut(card_, context_);
    }
    picked_ = picked;
    look_ = look;
    setZValue(z);
    setPos(card.x, card.y);
    update();
    return true;
}

QRectF CardItem::boundingRect() const { return QRectF(-2, -2, card_.width + 4, face_.height + 4); }

void CardItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) {
    const double dpr = widget ? widget->devicePixelRatioF() : painter->device()->devicePixelRatioF();
    const double devicePerPoint = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()) * dpr;
    CardFaces::paint(*painter, card_, face_, look_, devicePerPoint < kLodLimit, context_.editing);
    if (picked_) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(CanvasLook::pick(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(0, 0, card_.width, face_.height).adjusted(1, 1, -1, -1));
    }
}

}  // namespace wendle
