/*
 * Strips a QPlainTextEdit of its frame, bars and background and sets its margins so that its text
 * lies where NoteWords paints. Edits go out through a callback, and the focus is requested at most
 * once, on the first show.
 */
#include "WendleUI/Small/NoteEditor.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/NoteWords.h"

#include <QPainter>
#include <QTextBlock>
#include <QTimer>

namespace wendle {

NoteEditor::NoteEditor(const QString& text, QString placeholder, bool startTyping,
                       std::function<void(const QString&)> changed, QWidget* parent)
    : QPlainTextEdit(parent), placeholder_(std::move(placeholder)), startTyping_(startTyping) {
    setFrameShape(QFrame::NoFrame);
    setFont(NoteWords::noteFont());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    // The document's own margin would add to the viewport margins below and push the text off the
    // shared inset.
    document()->setDocumentMargin(0);
    setViewportMargins(int(NoteWords::kInset.x()), int(NoteWords::kInset.y()), 0, 0);
    setAccessibleName(placeholder_);
    setPlainText(text);
    // Connected after the initial text is set, so construction reports no change.
    connect(this, &QPlainTextEdit::textChanged, this, [this, changed = std::move(changed)] {
        // The placeholder reaches beyond the edited line, so the whole viewport is redrawn for it
        // to appear or vanish cleanly.
        viewport()->update();
        if (changed) changed(toPlainText());
    });
}

QPointF NoteEditor::firstLine() const {
    // The content offset accounts for scrolling; adding the viewport's corner then turns viewport
    // coordinates into the editor's.
    const QRectF block = blockBoundingGeometry(document()->firstBlock()).translated(contentOffset());
    return viewport()->geometry().topLeft() + block.topLeft();
}

void NoteEditor::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    if (!startTyping_) return;
    // Cleared at once, so hiding and showing the editor again doesn't pull the focus back.
    startTyping_ = false;
    // On the next turn, once the editor is in its window.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void NoteEditor::paintEvent(QPaintEvent* event) {
    if (document()->isEmpty()) {
        QPainter p(viewport());
        p.setFont(font());
        p.setPen(Planning::inkFaint().in(this));
        p.drawText(QRectF(viewport()->rect()), Qt::AlignLeft | Qt::AlignTop, placeholder_);
    }
    QPlainTextEdit::paintEvent(event);
}

}  // namespace wendle
