#include "WendleUI/Budget/MoneyFieldItem.h"

#include "WendleUI/Budget/BudgetLook.h"
#include "WendleUI/Small/PlainPaste.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace wendle {

MoneyFieldItem::MoneyFieldItem(std::optional<double> value, MoneyEntry::Format money, Set set, QString placeholder,
                               Qt::Alignment alignment, QGraphicsItem* parent)
    : QGraphicsTextItem(parent), entry_(value, std::move(money)), set_(std::move(set)),
      placeholder_(std::move(placeholder)), alignment_(alignment) {
    setTextInteractionFlags(Qt::TextEditorInteraction);
    keepPastesPlain(*this);
    keepOnOneLine(*this);
    setCacheMode(DeviceCoordinateCache);
    document()->setDocumentMargin(0);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment_);
    option.setWrapMode(QTextOption::NoWrap);
    document()->setDefaultTextOption(option);
    showText();
    connect(document(), &QTextDocument::contentsChanged, this, [this] { typed(); });
}

void MoneyFieldItem::showText() {
    if (toPlainText() == entry_.text()) return;
    writing_ = true;
    setPlainText(entry_.text());
    writing_ = false;
}

void MoneyFieldItem::typed() {
    // The whole field is drawn again: the text's own update covers only part of
    // a right-aligned field, which would leave its kept drawing as it was.
    update();
    window_.follow();
    if (writing_) return;
    if (const auto store = entry_.type(toPlainText()); store && set_) set_(store->value);
}

void MoneyFieldItem::follow(std::optional<double> value, MoneyEntry::Format money, const QFont& font,
                            const QColor& colour, double width) {
    if (font != this->font()) setFont(font);
    if (colour != colour_) {
        colour_ = colour;
        setDefaultTextColor(colour);
    }
    if (width != textWidth()) setTextWidth(width);
    entry_.setFormat(std::move(money));
    entry_.setValue(value);
    if (!entry_.focused()) showText();
    window_.follow();
}

void MoneyFieldItem::focusInEvent(QFocusEvent* event) {
    // Back from a popup or another window: the typing goes on where it was.
    const bool back = entry_.focused();
    entry_.focus();
    showText();
    QGraphicsTextItem::focusInEvent(event);
    update();
    if (back) return;
    // Typing goes after the plain number; a click then puts the cursor where it lands.
    QTextCursor end = textCursor();
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
}

void MoneyFieldItem::focusOutEvent(QFocusEvent* event) {
    // A popup (the field's own menu among them) or another window takes the
    // keyboard for a while: the typed text and what is picked in it stay.
    const bool forAWhile = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!forAWhile) {
        entry_.unfocus();
        showText();
    }
    QGraphicsTextItem::focusOutEvent(event);
    update();
    if (ended_ && !forAWhile) ended_();
}

bool MoneyFieldItem::sceneEvent(QEvent* event) {
    // Tab reaches an item here, before its key handling, which would send the
    // keyboard out of the scene.
    if (event->type() == QEvent::KeyPress && tabbed_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            event->setAccepted(tabbed_(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)));
            return true;
        }
    }
    // Keys, presses and drags that move the caret slide the text after it.
    const bool taken = QGraphicsTextItem::sceneEvent(event);
    window_.follow();
    return taken;
}

void MoneyFieldItem::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        clearFocus();
        event->accept();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
}

void MoneyFieldItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    if (toPlainText().isEmpty() && !placeholder_.isEmpty()) {
        QColor faint = colour_;
        faint.setAlphaF(0.45f);
        painter->setPen(faint);
        painter->setFont(font());
        painter->drawText(QGraphicsTextItem::boundingRect(), int(alignment_ | Qt::AlignVCenter), placeholder_);
    }
    // The text alone: no dashed frame while it has the keyboard.
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // The text within the window alone (and the caret at its edge); the ring in the room around it.
    painter->save();
    painter->setClipRect(window_.window(2), Qt::IntersectClip);
    QGraphicsTextItem::paint(painter, &plain, widget);
    painter->restore();
    if (hasFocus()) BudgetLook::paintFocusRing(*painter, window_.window(BudgetLook::kRingRoom));
}

QRectF MoneyFieldItem::boundingRect() const {
    constexpr double room = BudgetLook::kRingRoom;
    return QGraphicsTextItem::boundingRect().adjusted(-room, -room, room, room);
}

QPainterPath MoneyFieldItem::shape() const { return window_.shape(BudgetLook::kRingRoom); }

}  // namespace wendle
