/*
 * Draws the empty board's hint, an arrow and two texts above a dashed card, and handles the card's
 * keyboard press. The card's height is measured from its wrapped words, and cardRect(),
 * boundingRect() and paint() all build on that one measure. cardRect() answers in scene
 * coordinates, so code inside the item takes pos() off again. Mouse buttons are refused here;
 * Space, Return and Enter call press_ while the item has the focus.
 */
#include "WendleUI/Canvas/HeroHintItem.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/HoverHelpItem.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace wendle {

namespace {

// The hint and the card lie above the sections and under the cards.
constexpr double kHintLayer = -1'000'000;

QColor muted(const CanvasLook& look) { return look.dark ? QColor(0x98, 0x98, 0x9F) : QColor(0x6E, 0x6E, 0x73); }
QColor tint(const CanvasLook& look) { return look.dark ? QColor(0x16, 0x30, 0x4F) : QColor(0xE8, 0xF1, 0xFE); }

constexpr double kTitleGap = 2;
QFont titleFont() { return planningFont(14, QFont::DemiBold); }
QFont lineFont() { return planningFont(12.5); }

// The words beside the symbol: the title on one line, then the line wrapped to the card.
QRectF wordsRect(double width) {
    // With the card's 460 points, the words start at 16 + 20 + 14 = 50 and are 460 - 50 - 16 = 394
    // wide.
    const double left = HeroHintItem::kCardPadding + HeroHintItem::kCardSymbol + HeroHintItem::kCardSymbolGap;
    const double words = width - left - HeroHintItem::kCardPadding;
    // The huge height puts no limit on the wrapping, so the result is the full height of the
    // line's text.
    const double line = QFontMetricsF(lineFont())
                            .boundingRect(QRectF(0, 0, words, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                          CanvasWords::heroCardLine())
                            .height();
    return QRectF(left, HeroHintItem::kCardPadding, words, QFontMetricsF(titleFont()).height() + kTitleGap + line);
}

double cardHeight() { return wordsRect(HeroHintItem::kCardWidth).height() + 2 * HeroHintItem::kCardPadding; }

}  // namespace

HeroHintItem::HeroHintItem(const CanvasLook& look) : look_(look) {
    setPos(kX, kY);
    setZValue(kHintLayer);
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(QGraphicsItem::ItemIsFocusable);
    // The card alone says what a click does: a click on the words above it reaches the board.
    auto* help = new HoverHelpItem(Qt::PointingHandCursor, CanvasWords::heroCardTip(), this);
    // The area is set once: the card's place within the item depends on constants, fonts and
    // words, not on the look.
    help->setArea(cardRect().translated(-pos()));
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

void HeroHintItem::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
        QGraphicsItem::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key is accepted but presses only once; its repeats do nothing, and neither does a
    // press before setPress().
    if (!event->isAutoRepeat() && press_) press_();
}

void HeroHintItem::focusInEvent(QFocusEvent* event) {
    QGraphicsItem::focusInEvent(event);
    // The focus ring is part of paint(), so gaining or losing the keyboard needs a repaint.
    update();
}

void HeroHintItem::focusOutEvent(QFocusEvent* event) {
    QGraphicsItem::focusOutEvent(event);
    update();
}

QRectF HeroHintItem::cardRect() const {
    // The card is centred in the hint: (620 - 460) / 2 = 80, so its left edge is at 410 + 80 = 490
    // on the scene and its top at 380 + 146 = 526. Adding pos() gives scene coordinates only while
    // the item has no parent.
    return QRectF(pos() + QPointF((kWidth - kCardWidth) / 2, kCardTop), QSizeF(kCardWidth, cardHeight()));
}

// The 2 extra points hold the focus ring, whose 2-point pen runs 1 point outside the card and so
// reaches 2 below it.
QRectF HeroHintItem::boundingRect() const { return QRectF(0, 0, kWidth, kCardTop + cardHeight() + 2); }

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
    // Dash lengths count in pen widths, so dividing by 1.5 gives dashes of 5 points and gaps of 4.
    dashed.setDashPattern({5 / 1.5, 4 / 1.5});
    p->setPen(dashed);
    // Inset by half the pen's width, which keeps the whole stroke within the card.
    p->drawRect(card.adjusted(0.75, 0.75, -0.75, -0.75));
    if (hasFocus()) {
        // Reached with Tab: a ring just outside the card.
        p->save();
        p->setPen(QPen(blue, 2));
        p->setBrush(Qt::NoBrush);
        p->drawRect(card.adjusted(-1, -1, 1, 1));
        p->restore();
    }
    const qreal scale = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    p->drawPixmap(QPointF(card.left() + kCardPadding, card.center().y() - kCardSymbol / 2),
                  Look::tinted(QStringLiteral("film"), blue, int(kCardSymbol), scale));
    // The same function that gave the card its height places the words, so the wrapped line fits
    // the room measured for it.
    const QRectF words = wordsRect(card.width()).translated(card.topLeft());
    p->setPen(look_.ink());
    p->setFont(titleFont());
    p->drawText(words, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, CanvasWords::heroCardTitle());
    p->setPen(muted(look_));
    p->setFont(lineFont());
    const double below = QFontMetricsF(titleFont()).height() + kTitleGap;
    p->drawText(words.adjusted(0, below, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, CanvasWords::heroCardLine());
}

}  // namespace wendle
