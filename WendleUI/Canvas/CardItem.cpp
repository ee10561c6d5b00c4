#include "WendleUI/Canvas/CardItem.h"

#include "WendleCore/Board/Palette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>

namespace wendle {

namespace {

QColor fillOf(const FreeCard& card, const CanvasLook& look) {
    if (const auto swatch = Palette::fill(card.fill))
        if (const auto rgb = Palette::rgb(swatch->hex)) return QColor::fromRgbF(float(rgb->r), float(rgb->g), float(rgb->b));
    return look.raised();
}

}  // namespace

CardItem::CardItem(const FreeCard& card, std::size_t index, const CanvasLook& look) : card_(card), look_(look) {
    setCacheMode(DeviceCoordinateCache);
    setZValue(card.z.value_or(double(index)));
    setPos(card.x, card.y);
    layOut();
}

bool CardItem::show(const FreeCard& card, std::size_t index, bool picked, const CanvasLook& look) {
    const double z = card.z.value_or(double(index));
    if (card == card_ && picked == picked_ && look == look_ && z == zValue()) return false;
    const bool relaid = card.text != card_.text || card.title != card_.title || card.width != card_.width ||
                        card.height != card_.height || card.kind != card_.kind;
    if (relaid) prepareGeometryChange();
    card_ = card;
    picked_ = picked;
    look_ = look;
    setZValue(z);
    setPos(card.x, card.y);
    if (relaid) layOut();
    update();
    return true;
}

QString CardItem::shownText() const {
    if (card_.title.isEmpty()) return card_.text;
    if (card_.text.isEmpty()) return card_.title;
    return card_.title + QLatin1Char('\n') + card_.text;
}

void CardItem::layOut() {
    text_ = QStaticText(shownText().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    text_.setTextFormat(Qt::RichText);
    text_.setTextWidth(std::max(card_.width - 2 * kPadding, 10.0));
    text_.prepare(QTransform(), planningFont(13));
    const double laid = text_.size().height() + 2 * kPadding;
    height_ = card_.height.value_or(std::max(laid, estimatedHeight(card_.kind)));
}

QRectF CardItem::boundingRect() const { return QRectF(-2, -2, card_.width + 4, height_ + 4); }

void CardItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) {
    const QRectF face(0, 0, card_.width, height_);
    const bool bare = card_.fill == Palette::noCard;
    painter->setRenderHint(QPainter::Antialiasing);
    if (!bare) {
        painter->setPen(QPen(look_.hairline(), 0.5));
        painter->setBrush(fillOf(card_, look_));
        painter->drawRoundedRect(face, 8, 8);
    }
    const double dpr = widget ? widget->devicePixelRatioF() : painter->device()->devicePixelRatioF();
    const double devicePerPoint = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()) * dpr;
    const QRectF textArea = face.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (devicePerPoint < kLodLimit) {
        // Unreadable at this size: one bar per line of text.
        const double lines = std::clamp(std::floor(text_.size().height() / 17), 0.0, std::floor(textArea.height() / 17));
        painter->setPen(Qt::NoPen);
        painter->setBrush(look_.bars());
        for (int i = 0; i < int(lines); ++i)
            painter->drawRect(QRectF(textArea.left(), textArea.top() + i * 17 + 3, textArea.width() * (i % 2 ? 0.7 : 1), 10));
    } else {
        painter->setPen(look_.ink());
        painter->setFont(planningFont(13));
        painter->setClipRect(face);
        painter->drawStaticText(textArea.topLeft(), text_);
        painter->setClipping(false);
    }
    if (picked_) {
        painter->setPen(QPen(CanvasLook::pick(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(face.adjusted(-1, -1, 1, 1), 9, 9);
    }
}

}  // namespace wendle
