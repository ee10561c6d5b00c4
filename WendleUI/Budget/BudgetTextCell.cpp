/*
 * Edits one line of text in the scene and passes each change to a callback as it is typed. Changes
 * from outside come in through `follow`, which leaves a focused cell's text alone and mutes the
 * callback while it replaces the text. Text, width and caret changes all end in
 * `window_.follow()`, which keeps the caret in view, and painting clips to that same window.
 */
#include "WendleUI/Budget/BudgetTextCell.h"

#include "WendleUI/Budget/BudgetLook.h"
#include "WendleUI/Small/PlainPaste.h"
#include "WendleUI/Small/TypedText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>
#include <QTextOption>

namespace wendle {

BudgetTextCell::BudgetTextCell(const QString& value, std::function<void(const QString&)> write, QGraphicsItem* parent)
    : QGraphicsTextItem(parent), write_(std::move(write)) {
    setTextInteractionFlags(Qt::TextEditorInteraction);
    keepPastesPlain(*this);
    keepOnOneLine(*this);
    setCacheMode(DeviceCoordinateCache);
    document()->setDocumentMargin(0);
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    document()->setDefaultTextOption(option);
    setPlainText(value);
    // Connected after the first `setPlainText`, so filling in the starting value is not written
    // back as an edit.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!writing_ && write_) write_(typedText(*document()));
        window_.follow();
    });
}

void BudgetTextCell::follow(const QString& value, const QFont& font, const QColor& colour, double width) {
    if (font != this->font()) setFont(font);
    if (colour != defaultTextColor()) setDefaultTextColor(colour);
    if (width != textWidth()) setTextWidth(width);
    // Replacing the text resets the caret and the undo history, so it is done only when the text
    // differs and nobody is typing.
    if (!hasFocus() && value != typedText(*document())) {
        // `setPlainText` emits `contentsChanged` before it returns; the flag keeps the outside
        // value from being written back.
        writing_ = true;
        setPlainText(value);
        writing_ = false;
    }
    window_.follow();
}

bool BudgetTextCell::sceneEvent(QEvent* event) {
    // The base class handles the event first, since the window can only follow a caret that has
    // already moved.
    const bool taken = QGraphicsTextItem::sceneEvent(event);
    window_.follow();
    return taken;
}

void BudgetTextCell::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Losing the focus runs `focusOutEvent`, so Return reaches `ended_` the same way as a
        // click elsewhere.
        clearFocus();
        event->accept();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
}

void BudgetTextCell::focusInEvent(QFocusEvent* event) {
    QGraphicsTextItem::focusInEvent(event);
    update();
}

void BudgetTextCell::focusOutEvent(QFocusEvent* event) {
    QGraphicsTextItem::focusOutEvent(event);
    update();
    if (ended_ && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) ended_();
}

void BudgetTextCell::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    QStyleOptionGraphicsItem plain(*option);
    // Without these states the base class leaves out its dashed frame; the focus ring below
    // replaces it.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // The text within the window alone (and the caret at its edge); the ring in the room around it.
    painter->save();
    painter->setClipRect(window_.window(2), Qt::IntersectClip);
    QGraphicsTextItem::paint(painter, &plain, widget);
    painter->restore();
    if (hasFocus()) BudgetLook::paintFocusRing(*painter, window_.window(BudgetLook::kRingRoom));
}

QRectF BudgetTextCell::boundingRect() const {
    constexpr double room = BudgetLook::kRingRoom;
    return QGraphicsTextItem::boundingRect().adjusted(-room, -room, room, room);
}

QPainterPath BudgetTextCell::shape() const { return window_.shape(BudgetLook::kRingRoom); }

}  // namespace wendle
