#include "WendleUI/RichText/RichTextView.h"
#include "WendleUI/Small/CopyDrop.h"

#include "VeskarUI/Kit/LongWords.h"
#include "WendleCore/Board/Palette.h"
#include "WendleModel/ClipboardText.h"
#include "WendleUI/RichText/RichDocument.h"
#include "WendleUI/RichText/TextLooks.h"
#include "WendleUI/RichText/TypedQuotes.h"
#include "WendleUI/Small/PlainPaste.h"
#include "WendleUI/Small/UndoStepEnd.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleOptionGraphicsItem>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace wendle {

namespace {

const QString kOpenBox = QStringLiteral("\u2610");
const QString kTickedBox = QStringLiteral("\u2611");

bool isMenuKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier));
}

bool isReturn(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The keys this view answers itself, before any shortcut of the window: its
// own, and every Ctrl key on a letter (undo, copy, select all... belong to the
// text while it is written, not to the board's cards).
bool ownKey(const QKeyEvent* event) {
    // Ctrl with a letter is the text's own (Ctrl+B, Ctrl+A...); with Shift too it
    // is a Format command's (strikethrough, highlight, lists), taken by its shortcut.
    // Find is the window's (searching the board), which the text has none of.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrlLetter = mods == Qt::ControlModifier && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z &&
                            !event->matches(QKeySequence::Find);
    return ctrlLetter || event->key() == Qt::Key_Escape || isReturn(event) || event->matches(QKeySequence::Paste) ||
           event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

}  // namespace

QPointer<RichTextView> RichTextView::current_;

RichTextView::RichTextView(QGraphicsItem* parent) : QGraphicsTextItem(parent) {
    setTextInteractionFlags(Qt::TextEditorInteraction);
    document()->setDocumentMargin(0);
    document()->setDefaultFont(RichDocument::baseFont(RichText::Para::Size::body));
    document()->setUndoRedoEnabled(true);
    wrapLongWordsAnywhere(*document());
    // Any edit after the wheel's colour (one the wheel did not see coming, as
    // after an Undo from the menu) ends its run.
    QObject::connect(document(), &QTextDocument::undoCommandAdded, this, [this] { wheelLast_ = false; });
    // Other programs' HTML (fonts, tables, pictures) has no place in a note:
    // the text control's own paste (its menu) takes plain text too.
    keepPastesPlain(*this);
}

RichTextView::~RichTextView() = default;

RichTextView* RichTextView::current() { return current_.data(); }

bool RichTextView::sceneEvent(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && ownKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QGraphicsTextItem::sceneEvent(event);
}

void RichTextView::focusInEvent(QFocusEvent* event) {
    QGraphicsTextItem::focusInEvent(event);
    current_ = this;
}

void RichTextView::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (isMenuKey(event)) {
        askMenuOfTheView();
        return;
    }
    // What is typed right after a stand-in for a stored character is typed as itself.
    if (QTextCursor caret = textCursor(); !caret.hasSelection() && caret.charFormat().hasProperty(RichDocument::keptKey)) {
        caret.setCharFormat(RichDocument::writingFormat(*document(), caret.position(), caret.charFormat()));
        setTextCursor(caret);
    }
    if (event->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    // An undone or redone step is as it was; a paste picks its own looks (and
    // brings stand-ins of its own).
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) takeKey(event);
    else if (event->matches(QKeySequence::Paste)) writeIn([&] { takeKey(event); }, QTextCharFormat());
    // A key writes in the caret's looks: over a selection, those before its moving end.
    else {
        writeIn([&] { takeKey(event); }, textCursor().charFormat());
        if (event->text().size() == 1) typedQuote(event->text().front());
    }
    selectionMoved();
}

void RichTextView::inputMethodEvent(QInputMethodEvent* event) {
    // An input method writes over the selection in the looks before its start.
    QTextCursor start(document());
    start.setPosition(textCursor().selectionStart());
    // A space it commits is a typed space, shortcuts and all.
    writeIn(
        [&] {
            QGraphicsTextItem::inputMethodEvent(event);
            if (event->commitString() == QStringLiteral(" ")) typedSpace();
        },
        start.charFormat());
    if (event->commitString().size() == 1) typedQuote(event->commitString().front());
    selectionMoved();
}

void RichTextView::writeIn(const std::function<void()>& edit, const QTextCharFormat& coming) {
    // Words that would come in a stand-in's looks take the looks words take
    // there, and a change of a paragraph holding a stored carriage return (or
    // joining one to it) sets the return's stand-in, right in the edit's own step.
    const QTextCursor before = textCursor();
    const bool marked = coming.hasProperty(RichDocument::keptKey);
    const QTextBlock block = document()->findBlock(before.selectionStart());
    const int from = block.previous().isValid() ? block.previous().position() : block.position();
    const bool keptReturns = RichDocument::holdsKeptReturns(*document(), from, before.selectionEnd());
    if (!marked && !keptReturns) return edit();
    // What was written ends at the caret: as many characters as the text grew
    // by, beside what the selection held.
    const QString text = document()->toRawText();
    const int kept = int(text.size()) - (before.selectionEnd() - before.selectionStart());
    QTextCursor step(document());
    step.beginEditBlock();
    edit();
    const int caret = textCursor().position();
    if (marked && document()->toRawText() != text)
        RichDocument::unmarkWritten(step, caret - (int(document()->toRawText().size()) - kept), caret);
    if (keptReturns) RichDocument::settleStandIns(step, std::min(from, caret), std::max(caret, before.selectionEnd()));
    step.endEditBlock();
}

void RichTextView::takeKey(QKeyEvent* event) {
    using K = RichEdit::Kind;
    if (isReturn(event)) {
        insertNewline();
    } else if (event->matches(QKeySequence::Bold)) {
        apply(RichEdit::of(K::bold));
    } else if (event->matches(QKeySequence::Italic)) {
        apply(RichEdit::of(K::italic));
    } else if (event->matches(QKeySequence::Underline)) {
        apply(RichEdit::of(K::underline));
    } else if (event->matches(QKeySequence::Paste)) {
        pastePlain(QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        const QString words = selectedWords();
        QGraphicsTextItem::keyPressEvent(event);
        keepCopiedWords(words);
    } else {
        QGraphicsTextItem::keyPressEvent(event);
        if (event->text() == QStringLiteral(" ")) typedSpace();
    }
}

void RichTextView::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::LeftButton && clickedBox(event->pos())) {
        event->accept();
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        // The selection pasted on release, as plain text.
        event->accept();
        return;
    }
    QGraphicsTextItem::mousePressEvent(event);
    selectionMoved();
}

void RichTextView::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        const int at = document()->documentLayout()->hitTest(event->pos(), Qt::FuzzyHit);
        QTextCursor cursor = textCursor();
        if (at >= 0) cursor.setPosition(at);
        setTextCursor(cursor);
        pastePlain(QClipboard::Selection);
        event->accept();
        return;
    }
    QGraphicsTextItem::mouseReleaseEvent(event);
    selectionMoved();
}

void RichTextView::dropEvent(QGraphicsSceneDragDropEvent* event) {
    if (!event->mimeData() || !event->mimeData()->hasText()) return event->ignore();
    // Words from another program come as a copy only: one that offers no copy changes nothing.
    if (!event->source() && !(event->possibleActions() & Qt::CopyAction)) return event->ignore();
    // Words let go here take no more than a paste does: past that the drop
    // is refused whole, and the program they came from keeps them.
    const ClipboardText words = ClipboardText::of(ClipboardText::bytesOf(*event->mimeData()));
    if (words.taken != ClipboardText::Taken::text) {
        if (words.taken == ClipboardText::Taken::tooMuch) pasteRefused();
        return event->ignore();
    }
    QTextCursor cursor = textCursor();
    int at = document()->documentLayout()->hitTest(event->pos(), Qt::FuzzyHit);
    if (at < 0) at = cursor.position();
    // Words dragged out of this text, as it is written, move: they leave where they were.
    const bool moved = hasFocus() && event->source() && event->source() == event->widget() &&
                       event->dropAction() == Qt::MoveAction && cursor.hasSelection();
    if (moved && at >= cursor.selectionStart() && at <= cursor.selectionEnd()) {
        event->acceptProposedAction();  // let go on themselves
        return;
    }
    // Moved, they are the words as the note holds them, with their looks,
    // not as the drag offers them.
    const RichText picked = moved ? RichDocument::readWords(*document(), cursor.selectionStart(), cursor.selectionEnd()) : RichText();
    cursor.beginEditBlock();
    if (moved) {
        if (at > cursor.selectionEnd()) at -= cursor.selectionEnd() - cursor.selectionStart();
        cursor.removeSelectedText();
    }
    cursor.setPosition(at);
    if (moved) insertWords(cursor, picked);
    else insertPlain(cursor, words.text);
    closeUndoStep(cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
    acceptAsCopy(event);
    selectionMoved();
}

void RichTextView::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    QGraphicsTextItem::contextMenuEvent(event);
    // The text control's own menu pastes past this view, and its document
    // takes the frame marks a note may hold (U+FDD0, U+FDD1) for paragraph
    // breaks: its Paste pastes as the paste key does.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    const QString words = selectedWords();
    for (QAction* action : menu->actions()) {
        // Its Copy and Cut put the words on the clipboard as the keys do.
        if (action->objectName() == QLatin1String("edit-copy") || action->objectName() == QLatin1String("edit-cut"))
            QObject::connect(action, &QAction::triggered, this, [this, words] { keepCopiedWords(words); });
        // Its Select All, Undo, Cut... move the selection as their keys do:
        // after the text control's own work, the looks follow.
        if (action->objectName() != QLatin1String("edit-paste")) {
            QObject::connect(action, &QAction::triggered, this, [this] { selectionMoved(); });
            continue;
        }
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, this, [this] {
            pastePlain(QClipboard::Clipboard);
            selectionMoved();
        });
    }
}

QGraphicsView* RichTextView::typingView() const {
    QGraphicsScene* canvas = scene();
    const QList<QGraphicsView*> views = canvas ? canvas->views() : QList<QGraphicsView*>();
    const auto typing = std::find_if(views.begin(), views.end(), [](const QGraphicsView* v) { return v->hasFocus(); });
    return hasFocus() && typing != views.end() ? *typing : nullptr;
}

void RichTextView::askMenuOfTheView() {
    // Asked of the view the words are written in, below the caret, as the
    // window system asks for a menu from the keyboard: what watches the view
    // (the spelling's suggestions for the word at the caret) sees it first,
    // and the view's own answer opens the words' menu here.
    QGraphicsView* view = typingView();
    if (!view) return;
    const QRectF caret = inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const QPoint below = view->mapFromScene(mapToScene(caret.bottomLeft()));
    QContextMenuEvent ask(QContextMenuEvent::Keyboard, view->viewport()->mapTo(view, below),
                          view->viewport()->mapToGlobal(below));
    QApplication::sendEvent(view, &ask);
    if (!QApplication::activePopupWidget()) openMenuAtCaret();
}

bool RichTextView::openMenuAtCaret() {
    QGraphicsView* typing = typingView();
    if (!typing) return false;
    QGraphicsView& view = *typing;
    QGraphicsScene* canvas = scene();
    const QRectF caret = inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    QGraphicsSceneContextMenuEvent ask(QEvent::GraphicsSceneContextMenu);
    ask.setPos(caret.bottomLeft());
    ask.setScenePos(mapToScene(ask.pos()));
    ask.setScreenPos(view.viewport()->mapToGlobal(view.mapFromScene(ask.scenePos())));
    ask.setReason(QGraphicsSceneContextMenuEvent::Keyboard);
    ask.setWidget(view.viewport());
    canvas->sendEvent(this, &ask);
    return QApplication::activePopupWidget() != nullptr;
}

void RichTextView::insertNewline() {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (cursor.hasSelection()) {
        // Words picked from an empty list item on go first, as any key typed
        // over them; Return then acts on the line they leave.
        const QString first = document()->findBlock(cursor.selectionStart()).text();
        if (const auto marker = RichText::listMarker(first); marker && first == *marker) cursor.removeSelectedText();
    }
    const QTextBlock block = document()->findBlock(cursor.selectionStart());
    const QString line = block.text();
    const auto marker = RichText::listMarker(line);
    if (const auto next = RichText::continuation(line);
        next && !cursor.hasSelection() && marker && cursor.position() - block.position() < int(marker->size())) {
        // A caret on the item's marker never breaks the line through it: the
        // item goes down whole, its box ticked or not, below an empty line.
        cursor.setPosition(block.position());
        cursor.insertBlock();
    } else if (next) {
        cursor.removeSelectedText();
        cursor.insertBlock();
        cursor.insertText(*next);
    } else if (marker && line == *marker) {
        // Return on an empty list item ends the list.
        QTextCursor item(block);
        item.setPosition(block.position() + int(marker->size()), QTextCursor::KeepAnchor);
        item.removeSelectedText();
    } else {
        cursor.removeSelectedText();
        const RichText::Para::Size size = RichDocument::sizedOf(cursor.charFormat());
        if (size == RichText::Para::Size::title || size == RichText::Para::Size::heading) {
            // The line after a title or heading starts as body text; words
            // after the caret go down in their paragraph's alignment.
            const QTextCharFormat body = RichDocument::emptyRunFormat(RichText::Para::Size::body, false, ink_);
            cursor.insertBlock(cursor.atBlockEnd() ? RichDocument::paraFormat(false) : cursor.blockFormat(), body);
            cursor.setCharFormat(body);
        } else {
            cursor.insertBlock();
        }
    }
    closeUndoStep(cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void RichTextView::typedSpace() {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) return;
    const int caret = cursor.position();
    const QTextBlock block = document()->findBlock(caret - 1);
    const int start = block.position();
    const QString prefix = block.text().left(caret - start);
    if (prefix.size() < 1 || prefix.size() > 4) return;
    const auto shortcut = RichText::shortcut(prefix);
    if (!shortcut) return;
    QTextCursor typed(document());
    typed.setPosition(start);
    typed.setPosition(caret, QTextCursor::KeepAnchor);
    const QTextCharFormat looks = formatAt(start);
    // One step with the size it gives: Undo gives back what was typed.
    typed.beginEditBlock();
    typed.removeSelectedText();
    typed.insertText(shortcut->first, looks);
    cursor.setPosition(start + int(shortcut->first.size()));
    setTextCursor(cursor);
    if (shortcut->second) apply(RichEdit::sized(*shortcut->second));
    closeUndoStep(typed);
    typed.endEditBlock();
}

void RichTextView::typedQuote(QChar typed) {
    QTextCursor cursor = textCursor();
    const int caret = cursor.position();
    if (cursor.hasSelection() || caret < 1 || document()->characterAt(caret - 1) != typed) return;
    const auto curly = curlyQuote(typed, caret > 1 ? std::optional(document()->characterAt(caret - 2)) : std::nullopt);
    if (!curly) return;
    // A step of its own after the typing: Undo gives back the straight quote typed.
    cursor.setPosition(caret - 1, QTextCursor::KeepAnchor);
    const QTextCharFormat looks = cursor.charFormat();
    cursor.beginEditBlock();
    cursor.insertText(QString(*curly), looks);
    closeUndoStep(cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

bool RichTextView::clickedBox(QPointF at) {
    const int index = document()->documentLayout()->hitTest(at, Qt::FuzzyHit);
    if (index < 0 || index >= document()->characterCount()) return false;
    const QTextBlock block = document()->findBlock(index);
    const QString text = block.text();
    const bool open = text.startsWith(kOpenBox + u' ');
    if (!(open || text.startsWith(kTickedBox + u' ')) || index > block.position() + 1) return false;
    const QTextCursor before = textCursor();
    QTextCursor box(document());
    box.setPosition(block.position());
    box.setPosition(block.position() + 1, QTextCursor::KeepAnchor);
    box.insertText(open ? kTickedBox : kOpenBox, box.charFormat());
    // The caret stays where it was, with its typing looks; a selection stays
    // as it was (a format set on it would restyle the picked words).
    QTextCursor caret(document());
    caret.setPosition(before.anchor());
    caret.setPosition(before.position(), QTextCursor::KeepAnchor);
    if (!caret.hasSelection()) caret.setCharFormat(before.charFormat());
    setTextCursor(caret);
    return true;
}

void RichTextView::pastePlain(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (!data) return;
    const ClipboardText plain = ClipboardText::of(ClipboardText::bytesOf(*data));
    switch (plain.taken) {
    case ClipboardText::Taken::none:
        return;
    case ClipboardText::Taken::tooMuch:
        return pasteRefused();
    case ClipboardText::Taken::text:
        break;
    }
    QTextCursor cursor = textCursor();
    insertPlain(cursor, plain.text);
    setTextCursor(cursor);
}

void RichTextView::insertPlain(QTextCursor& cursor, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.remove(QChar::ObjectReplacementCharacter);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int start = cursor.position();
    const QTextCharFormat looks = RichDocument::writingFormat(*document(), start, cursor.charFormat());
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) cursor.insertBlock();
        RichDocument::insertText(cursor, lines[i], looks);
    }
    QTextCursor step(document());
    RichDocument::settleStandIns(step, start, cursor.position());
    closeUndoStep(cursor);
    cursor.endEditBlock();
}

void RichTextView::insertWords(QTextCursor& cursor, const RichText& words) {
    // In the size and alignment of the paragraph they land in, as they would
    // be stored there; a title's or a heading's face keeps no bold of its own.
    const int start = cursor.position();
    const RichText::Para::Size size = RichDocument::sizedOf(QTextCursor(cursor.block()).charFormat());
    const bool centred = cursor.blockFormat().alignment().testFlag(Qt::AlignHCenter);
    const bool boldFace = size == RichText::Para::Size::title || size == RichText::Para::Size::heading;
    for (std::size_t k = 0; k < words.paras.size(); ++k) {
        if (k > 0) cursor.insertBlock();
        for (RichText::Run run : words.paras[k].runs) {
            if (boldFace) run.b.reset();
            RichDocument::insertText(cursor, run.text, RichDocument::runFormat(run, size, centred, ink_));
        }
    }
    QTextCursor step(document());
    RichDocument::settleStandIns(step, start, cursor.position());
}

QString RichTextView::selectedWords() const {
    const QTextCursor cursor = textCursor();
    return RichDocument::readWords(*document(), cursor.selectionStart(), cursor.selectionEnd()).plain();
}

void RichTextView::keepCopiedWords(const QString& words) {
    // The text control's copy writes the words' plain text as the document
    // shows them (a no-break space as a space, a line separator as a line
    // feed, a stand-in as itself); the rest of what it offers stays.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* offered = clipboard->mimeData();
    if (words.isEmpty() || !offered || !offered->hasText()) return;
    auto* data = new QMimeData;
    for (const QString& format : offered->formats()) data->setData(format, offered->data(format));
    data->setText(words);
    clipboard->setMimeData(data);
}

void RichTextView::placeCaret(QPointF scenePoint, bool selectWord) {
    const int length = document()->characterCount() - 1;
    int at = document()->documentLayout()->hitTest(mapFromScene(scenePoint), Qt::FuzzyHit);
    at = std::clamp(at < 0 ? length : at, 0, length);
    QTextCursor cursor(document());
    cursor.setPosition(at);
    if (selectWord && length > 0) cursor.select(QTextCursor::WordUnderCursor);
    setTextCursor(cursor);
    selectionMoved();
}

void RichTextView::paintColour(const QString& hex) {
    const QTextCharFormat colour = [&] {
        QTextCharFormat f;
        const auto rgb = Palette::rgb(hex);
        f.setForeground(rgb ? QColor::fromRgbF(float(rgb->r), float(rgb->g), float(rgb->b)) : QColor(Qt::white));
        f.setProperty(RichDocument::colourKey, hex);
        return f;
    }();
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        // Every colour of one run of the wheel over one selection is one undo
        // step: each takes the place of the one before while that step is the
        // last (the same characters changed again and again in one step would
        // put the caret Undo leaves past the end of the text).
        const Range range = selection();
        if (wheelLast_ && wheelStart_ == range && wheelStep_ == document()->availableUndoSteps() &&
            document()->availableRedoSteps() == 0)
            document()->undo();
        cursor.beginEditBlock();
        cursor.mergeCharFormat(colour);
        cursor.endEditBlock();
        wheelLast_ = true;
        wheelStart_ = range;
        wheelStep_ = document()->availableUndoSteps();
    } else {
        cursor.mergeCharFormat(colour);
        setTextCursor(cursor);
    }
    lastSelection_ = selection();
    TextLooks::shared().publishColour(hex);
}

RichTextView::Range RichTextView::selection() const {
    const QTextCursor cursor = textCursor();
    return Range{cursor.selectionStart(), cursor.selectionEnd()};
}

void RichTextView::selectionMoved() {
    const Range now = selection();
    if (lastSelection_ != now) wheelStart_.reset();
    lastSelection_ = now;
    publishLooks();
}

void RichTextView::publishLooks() {
    if (current() != this) return;
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return TextLooks::shared().publish(cursor.charFormat(), cursor.blockFormat());
    // A selection looks like its start, as the format changes read it.
    const int start = cursor.selectionStart();
    TextLooks::shared().publish(formatAt(start), document()->findBlock(start).blockFormat());
}

QTextCharFormat RichTextView::formatAt(int position) const {
    QTextCursor at(document());
    at.setPosition(std::min(position + 1, document()->characterCount() - 1));
    return at.charFormat();
}

void RichTextView::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QGraphicsTextItem::paint(painter, &plain, widget);
}

}  // namespace wendle
