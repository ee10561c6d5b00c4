#include "WendleUI/Canvas/NoteEditing.h"

#include "WendleCore/Board/RichEdit.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Formatting/BoardFormatting.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/KindFaces.h"
#include "WendleUI/RichText/RichEditor.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

bool typingInField(const QWidget* focus) {
    if (const auto* line = qobject_cast<const QLineEdit*>(focus)) return !line->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(focus)) return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(focus)) return !edit->isReadOnly();
    return false;
}

// The editing whose hooks each model holds: a scene going takes back only its
// own, never those of the live canvas that came after it.
QHash<const QObject*, const NoteEditing*>& hookHolders() {
    static QHash<const QObject*, const NoteEditing*> holders;
    return holders;
}

}  // namespace

NoteEditing::NoteEditing(WendleModel& model, BoardScene& scene) : model_(model), scene_(scene), modelAlive_(&model) {}

void NoteEditing::takeModelHooks() {
    hookHolders().insert(&model_, this);
    // The model may outlive the scene (and the scene the model): the hooks
    // hold the editing weakly.
    const QPointer<NoteEditing> self(this);
    model_.formatting().setFormatHook([self](const RichEdit& edit) {
        RichEditor* editor = self ? self->editor() : nullptr;
        if (!editor || !editor->hasFocus()) return false;
        editor->apply(edit);
        return true;
    });
    // Typing merges into one board undo step while it goes on: a text on the
    // board has the keyboard (the note being written, a card's field, the
    // board's title), or an editable text field does (a line's label).
    model_.setIsTyping([self] {
        if (!self) return false;
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(self->scene_.focusItem());
        if (text && text->hasFocus() && text->textInteractionFlags().testFlag(Qt::TextEditable)) return true;
        return typingInField(QApplication::focusWidget());
    });
    // A project leaving for the other computer ends the typing first: the
    // keyboard leaves the text on the board or the field, which keeps what
    // was typed.
    model_.handoff().setEndTyping([self] {
        if (!self) return;
        if (QGraphicsItem* item = self->scene_.focusItem()) item->clearFocus();
        QWidget* focus = QApplication::focusWidget();
        if (focus && typingInField(focus)) focus->clearFocus();
    });
}

NoteEditing::~NoteEditing() {
    const auto held = hookHolders().constFind(&model_);
    if (held == hookHolders().cend() || *held != this) return;
    hookHolders().erase(held);
    // A model gone first has no hooks to take back.
    if (!modelAlive_) return;
    model_.formatting().setFormatHook(nullptr);
    model_.setIsTyping(nullptr);
    model_.handoff().setEndTyping(nullptr);
}


void NoteEditing::follow() {
    const std::optional<QUuid>& editing = model_.editing();
    CardItem* item = editing ? scene_.cardItem(*editing) : nullptr;
    const bool writable = item && item->card().kind == FreeKind::note && !scene_.readOnly();
    if (!writable || (editor_ && (card_ != *editing || board_ != scene_.board()))) close();
    if (!writable) return;
    const bool opening = !editor_;
    if (opening) open(*editing);
    const FreeCard& card = item->card();
    // A new width lays the whole text out again: only when it changed.
    const double width = std::max(card.width - 2 * TextFaces::kNotePadding, 10.0);
    if (editor_->textWidth() != width) editor_->setTextWidth(width);
    editor_->load(noteText(card), RichInk::forCard(card.fill, CardFaces::contentLook(card, scene_.look()).dark));
    // The card's face measures the text being written. Typing changes the
    // card, whose face then measures the editor anew; a reload or a new width
    // changes the height after the face was laid out.
    const double height = writingHeight(editor_);
    if (opening || item != writingItem_ || height != writingHeight_) {
        writingItem_ = item;
        writingHeight_ = height;
        item->setWriting([editor = editor_] { return writingHeight(editor); });
    }
    if (!opening) return;
    // The keyboard comes to the board with the writing, wherever it was (a tool of the add bar, say).
    if (const QList<QGraphicsView*> shown = scene_.views(); !shown.isEmpty()) shown.front()->setFocus(Qt::OtherFocusReason);
    editor_->focus(takeClick());
}

double NoteEditing::writingHeight(const QPointer<RichEditor>& editor) {
    if (!editor) return 0.0;
    const double line = QFontMetricsF(editor->document()->defaultFont()).height();
    return std::ceil(std::max(editor->document()->size().height(), line));
}

void NoteEditing::open(const QUuid& card) {
    CardItem* item = scene_.cardItem(card);
    card_ = card;
    board_ = scene_.board();
    auto* editor = new RichEditor(item);
    editor_ = editor;
    editor->setPos(TextFaces::kNotePadding, TextFaces::kNotePadding);
    editor->changed = [this, card, board = board_](const RichText& text) {
        model_.cards().updateCard(card, board, [&](FreeCard& c) { storeNoteText(c, text); });
    };
    editor->escape = [this] { model_.setEditing(std::nullopt); };
    editor->pasteRefused = [this] { model_.setProblem(WendleWords::tooMuchToPaste()); };
}

void NoteEditing::close() {
    if (CardItem* item = scene_.cardItem(card_)) item->setWriting(nullptr);
    if (RichEditor* editor = editor_.data()) {
        // Closing may come from the editor's own key (Escape): it goes once that is over.
        editor->changed = [](const RichText&) {};
        editor->escape = [] {};
        editor->pasteRefused = [] {};
        editor->clearFocus();
        editor->hide();
        editor->deleteLater();
    }
    editor_.clear();
    card_ = QUuid();
    writingItem_ = nullptr;
}

std::optional<RichEditor::Click> NoteEditing::takeClick() const {
    const auto caret = RichEditor::takePendingClick();
    const QList<QGraphicsView*> shown = scene_.views();
    if (!caret || shown.isEmpty()) return std::nullopt;
    QWidget* port = shown.front()->viewport();
    const QPointF at = shown.front()->mapToScene(port->mapFrom(port->window(), caret->windowPoint.toPoint()));
    return RichEditor::Click{at, caret->selectWord};
}

RichEditor* NoteEditing::editor() const { return editor_.data(); }

bool NoteEditing::writingAt(QPointF scenePoint) const {
    return editor_ && editor_->contains(editor_->mapFromScene(scenePoint));
}

}  // namespace wendle
