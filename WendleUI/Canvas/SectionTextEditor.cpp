/*
 * Passes words both ways between a text document and its owner. Typing goes out through write_,
 * and stored text comes back in through follow(), which raises following_ so that its own change
 * is not written out again. Escape only calls done_; taking the editor away is left to the owner.
 */
#include "WendleUI/Canvas/SectionTextEditor.h"

#include "VeskarUI/Kit/LongWords.h"
#include "WendleUI/Canvas/SectionPlaces.h"
#include "WendleUI/Small/PlainPaste.h"
#include "WendleUI/Small/TypedText.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>

namespace wendle {

SectionTextEditor::SectionTextEditor(const QString& text, std::function<void(const QString&)> write,
                                     std::function<void()> done, QGraphicsItem* parent)
    : QGraphicsTextItem(parent), write_(std::move(write)), done_(std::move(done)) {
    setTextInteractionFlags(Qt::TextEditorInteraction);
    keepPastesPlain(*this);
    document()->setDocumentMargin(0);
    wrapLongWordsAnywhere(*document());
    setFont(SectionPlaces::wordsFont());
    setPlainText(text);
    // Connected after the first setPlainText, so filling the editor writes nothing. The document
    // is also the context object, which ends the connection when the document goes.
    QObject::connect(document(), &QTextDocument::contentsChanged, document(), [this] {
        if (!following_) write_(typedText(*document()));
    });
}

void SectionTextEditor::follow(const QString& text, const QColor& ink, double width) {
    if (textWidth() != width) setTextWidth(width);
    if (defaultTextColor() != ink) setDefaultTextColor(ink);
    // Typed words that were written out come back here unchanged and stop at this test. Without it
    // each keystroke would reset the document, and setPlainText also clears its undo history.
    if (typedText(*document()) == text) return;
    // An undo or another window changed the words: they show, the caret stays put.
    following_ = true;
    // Read before setPlainText, which moves the caret to the start. It is then held within the new
    // text: a caret at 12 in words now 8 long lands at 8.
    const int at = textCursor().position();
    setPlainText(text);
    QTextCursor cursor(document());
    cursor.setPosition(std::min(at, int(text.size())));
    setTextCursor(cursor);
    following_ = false;
}

void SectionTextEditor::takeKeyboard(const std::optional<QPointF>& scenePoint) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (scenePoint) {
        // A fuzzy hit takes the nearest position, and -1 means none was found, which leaves the
        // caret at the end.
        const int hit = document()->documentLayout()->hitTest(mapFromScene(*scenePoint), Qt::FuzzyHit);
        if (hit >= 0) cursor.setPosition(hit);
    }
    setTextCursor(cursor);
    setFocus(Qt::MouseFocusReason);
}

void SectionTextEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        done_();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
}

void SectionTextEditor::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    // The words alone: no dashed frame while it has the keyboard.
    QStyleOptionGraphicsItem plain(*option);
    // Qt draws the dashed frame from these two flags, so they are cleared on a copy of the option.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QGraphicsTextItem::paint(painter, &plain, widget);
}

}  // namespace wendle
