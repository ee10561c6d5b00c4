#include "WendleUI/RichText/RichEditor.h"

#include "WendleUI/RichText/RichDocument.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace wendle {

RichEditor::RichEditor(QGraphicsItem* parent) : RichTextView(parent) {
    QObject::connect(document(), &QTextDocument::contentsChanged, this, [this] { edited(); });
}

void RichEditor::load(const RichText& text, const RichInk& ink) {
    const bool inkChanged = !(ink == this->ink());
    setInk(ink);
    if (last_ == text && !inkChanged) return;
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
