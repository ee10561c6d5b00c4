#include "WendleUI/Canvas/BoardTitleItem.h"

#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Small/PlainPaste.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/TypedText.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>

namespace wendle {

namespace {
constexpr double kTitleLayer = -3'000'000;
}  // namespace

BoardTitleItem::BoardTitleItem(std::function<void(const QString&)> changed) : changed_(std::move(changed)) {
    setFont(planningFont(84, QFont::Black, -4.5));
    setTextInteractionFlags(Qt::TextEditorInteraction);
    keepPastesPlain(*this);
    keepOnOneLine(*this);
    // Tab leaves the one-line name, typing no tab into it.
    setTabChangesFocus(true);
    setZValue(kTitleLayer);
    document()->setDocumentMargin(0);
    // The look it starts with is drawn in too, never the application's text colour.
    setDefaultTextColor(look_.ink());
    QObject::connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!showing_ && changed_) changed_(typedText(*document()));
    });
}

void BoardTitleItem::show(const QString& title, QPointF at, const CanvasLook& look) {
    if (!(look == look_)) {
        look_ = look;
        setDefaultTextColor(look.ink());
    }
    if (!typing() && typedText(*document()) != title) {
        showing_ = true;
        setPlainText(title);
        showing_ = false;
        // A long name given elsewhere wraps at the field's width, as one typed here does.
        setTextWidth(QFontMetricsF(font()).horizontalAdvance(title) > kMaxWidth ? kMaxWidth : -1);
    }
    // The line stands at the bottom of its 100-point band.
    const double line = document()->size().height();
    setPos(at.x(), at.y() + kHeight - line);
}

bool BoardTitleItem::typing() const { return hasFocus(); }

void BoardTitleItem::setHinting(bool hinting) {
    if (hinting == hinting_) return;
    prepareGeometryChange();
    hinting_ = hinting;
    update();
}

void BoardTitleItem::keyPressEvent(QKeyEvent* event) {
    // One line: Return and Enter end typing, nothing else.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        clearFocus();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
    wrapWhenLong();
}

void BoardTitleItem::dropEvent(QGraphicsSceneDragDropEvent* event) {
    QGraphicsTextItem::dropEvent(event);
    wrapWhenLong();
}

void BoardTitleItem::wrapWhenLong() {
    if (document()->size().width() > kMaxWidth) setTextWidth(kMaxWidth);
}

QRectF BoardTitleItem::boundingRect() const {
    QRectF bounds = QGraphicsTextItem::boundingRect();
    if (hinting_ && document()->isEmpty()) bounds.setWidth(std::max(bounds.width(), QFontMetricsF(font()).horizontalAdvance(CanvasWords::nameThisBoard())));
    return bounds;
}

void BoardTitleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    if (hinting_ && document()->isEmpty()) {
        painter->setFont(font());
        painter->setPen(look_.dimInk());
        painter->drawText(QPointF(0, QFontMetricsF(font()).ascent()), CanvasWords::nameThisBoard());
    }
    QGraphicsTextItem::paint(painter, option, widget);
}

}  // namespace wendle
