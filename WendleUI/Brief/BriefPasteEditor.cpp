#include "WendleUI/Brief/BriefPasteEditor.h"
#include "WendleUI/Small/CopyDrop.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace wendle {

BriefPasteEditor::BriefPasteEditor(QWidget* parent) : QPlainTextEdit(parent) { setAcceptDrops(true); }

namespace {

// Words from another program, taken by the editor itself, are a copy too: a
// drop that offers none changes nothing, and one taken is never a move.
template <class Event, class Base>
void wordsAsCopy(Event* event, Base&& base) {
    if (!event->source() && !(event->possibleActions() & Qt::CopyAction)) return event->ignore();
    base();
    if (!event->source() && event->isAccepted()) event->setDropAction(Qt::CopyAction);
}

}  // namespace

void BriefPasteEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        wordsAsCopy(event, [&] { QPlainTextEdit::dragEnterEvent(event); });
        return;
    }
    if (acceptAsCopy(event)) emit dragOver(true);
}

void BriefPasteEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        wordsAsCopy(event, [&] { QPlainTextEdit::dragMoveEvent(event); });
        return;
    }
    acceptAsCopy(event);
}

void BriefPasteEditor::dragLeaveEvent(QDragLeaveEvent* event) {
    emit dragOver(false);
    QPlainTextEdit::dragLeaveEvent(event);
}

void BriefPasteEditor::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        wordsAsCopy(event, [&] { QPlainTextEdit::dropEvent(event); });
        return;
    }
    emit dragOver(false);
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        if (acceptAsCopy(event)) emit fileDropped(url);
        return;
    }
    event->ignore();
}

}  // namespace wendle
