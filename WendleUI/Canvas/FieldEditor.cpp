/*
 * Puts a text item over one field of a card and passes each edit to write_ as it happens. The
 * owner calls follow() with the current face and value, which moves and restyles the item and
 * replaces its text only if that differs. The writing_ flag keeps such a replacement from coming
 * back out as an edit.
 */
#include "WendleUI/Canvas/FieldEditor.h"

#include "VeskarUI/Kit/FittedText.h"
#include "VeskarUI/Kit/LongWords.h"
#include "WendleUI/Small/PlainPaste.h"
#include "WendleUI/Small/TypedText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>

namespace wendle {

FieldEditor::FieldEditor(const FacePiece& piece, const QString& value, std::function<void(const QString&)> write,
                         std::function<void()> done, Lines lines)
    : field_(piece.field), row_(piece.row), write_(std::move(write)), done_(std::move(done)) {
    setTextInteractionFlags(Qt::TextEditorInteraction);
    keepPastesPlain(*this);
    if (lines == Lines::one) keepOnOneLine(*this);
    // The document's own margin would push the words off the place on the face that follow()
    // aligns the item with.
    document()->setDocumentMargin(0);
    wrapLongWordsAnywhere(*document());
    setFont(piece.font);
    setPlainText(value);
    // Above the cards and their pill.
    setZValue(2'500'000);
    // Connected after setPlainText(), so filling in the first value isn't reported as an edit.
    QObject::connect(document(), &QTextDocument::contentsChanged, document(), [this] {
        if (writing_) return;
        write_(typedText(*document()));
    });
}

void FieldEditor::follow(const FacePiece& piece, QPointF cardAt, const QString& value, const QColor& colour) {
    setPos(cardAt + piece.rect.topLeft());
    setTextWidth(piece.rect.width());
    if (font() != piece.font) setFont(piece.font);
    setDefaultTextColor(colour);
    if (typedText(*document()) != value) {
        writing_ = true;
        const int at = textCursor().position();
        setPlainText(value);
        QTextCursor cursor(document());
        // A shorter value pulls the cursor back to its end: from position 9 in a text now 4 long,
        // it lands on 4.
        cursor.setPosition(std::min(at, int(value.size())));
        setTextCursor(cursor);
        writing_ = false;
    }
}

void FieldEditor::setPrompt(const QString& words, const QColor& colour) {
    if (words == prompt_ && colour == promptColour_) return;
    prompt_ = words;
    promptColour_ = colour;
    update();
}

void FieldEditor::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Escape || enter) {
        // Accepted before done_ runs, and the editor isn't touched after that call.
        event->accept();
        done_();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
}

bool FieldEditor::sceneEvent(QEvent* event) {
    // Tab reaches the item here, before its text control, which would type it.
    if (event->type() == QEvent::KeyPress && tabbed_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            event->accept();
            // Shift+Tab may come as Backtab or as Tab with Shift held; both give false.
            tabbed_(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QGraphicsTextItem::sceneEvent(event);
}

void FieldEditor::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    // The base paint draws its frame when either state is set, so it gets a copy with both
    // cleared.
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (!prompt_.isEmpty() && document()->isEmpty()) {
        painter->save();
        painter->setFont(font());
        painter->setPen(promptColour_);
        const QRectF room = boundingRect();
        painter->drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          FittedText::elidedLine(prompt_, font(), room.width()));
        painter->restore();
    }
    QGraphicsTextItem::paint(painter, &plain, widget);
}

}  // namespace wendle
