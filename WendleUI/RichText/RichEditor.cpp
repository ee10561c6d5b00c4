#include "WendleUI/RichText/RichEditor.h"

#include "WendleUI/RichText/RichDocument.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace wendle {

RichEditor::RichEditor(QGraphicsItem* parent) : RichTextView(parent) {
    QObject::connect(document(), &QTextDocument::contentsChanged, this, [this] { edited(); });
}

void RichEditor::load(const RichText& text, const RichInk& ink) {
    const bool inkChanged = !(ink == this->ink());
    setInk(ink);
    if (last_ == text && !inkChanged) return;
    if (last_ == text) return reink(ink);
    const bool first = !last_.has_value();
    last_ = text;
    const int caret = textCursor().selectionStart();
    loading_ = true;
    RichDocument::write(*document(), text, ink);
    // The document's own history ends where another text came in.
    document()->clearUndoRedoStacks();
    loading_ = false;
    if (!first) ++reloads_;
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(first ? document()->characterCount() - 1 : caret, 0, document()->characterCount() - 1));
    // An empty last paragraph types in its own size and alignment.
    if (first && !text.paras.empty() && text.paras.back().runs.empty()) {
        const RichText::Para& lastPara = text.paras.back();
        cursor.setCharFormat(RichDocument::emptyRunFormat(lastPara.sized(), lastPara.centred.value_or(false), ink));
    }
    setTextCursor(cursor);
}

void RichEditor::reink(const RichInk& ink) {
    // The same words in another ink (the appearance switched while they are
    // written): every step of the document's history is written again in the
    // new ink, so Undo and Redo still go through what was typed, and what they
    // bring back reads in the ink of now.
    QTextDocument& doc = *document();
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    const int undos = doc.availableUndoSteps();
    const int redos = doc.availableRedoSteps();
    loading_ = true;
    for (int i = 0; i < undos; ++i) doc.undo();
    std::vector<RichText> steps{RichDocument::read(doc)};
    for (int i = 0; i < undos + redos; ++i) {
        doc.redo();
        steps.push_back(RichDocument::read(doc));
    }
    RichDocument::write(doc, steps.front(), ink);
    doc.clearUndoRedoStacks();
    for (std::size_t i = 1; i < steps.size(); ++i) RichDocument::write(doc, steps[i], ink);
    for (int i = 0; i < redos; ++i) doc.undo();
    loading_ = false;
    const int end = doc.characterCount() - 1;
    QTextCursor cursor(&doc);
    cursor.setPosition(std::clamp(anchor, 0, end));
    cursor.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void RichEditor::focus(const std::optional<Click>& click) {
    setFocus(Qt::OtherFocusReason);
    if (click) {
        placeCaret(click->at, click->selectWord);
    } else {
        QTextCursor cursor = textCursor();
        cursor.movePosition(QTextCursor::End);
        setTextCursor(cursor);
    }
    publishLooks();
}

void RichEditor::edited() {
    if (loading_) return;
    last_ = RichDocument::read(*document());
    changed(*last_);
}

}  // namespace wendle
