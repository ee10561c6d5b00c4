/*
 * Sorts drags by whether they carry URLs: those with URLs are handled here and reported by
 * signals, while the rest go to QPlainTextEdit's own handlers inside wordsAsCopy.
 */
#include "WendleUI/Brief/BriefPasteEditor.h"
#include "WendleUI/Small/CopyDrop.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace wendle {

BriefPasteEditor::BriefPasteEditor(QWidget* parent) : QPlainTextEdit(parent) { setAcceptDrops(true); }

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
    // A drop brings no leave event, so the end of the drag is told here, before the file is handed
    // on or the drop refused.
    emit dragOver(false);
    for (const QUrl& url : event->mimeData()->urls()) {
        // Given a web link and two local files, the link is passed over, the first file is offered
        // and the return leaves the second.
        if (!url.isLocalFile()) continue;
        if (acceptAsCopy(event)) emit fileDropped(url);
        return;
    }
    event->ignore();
}

}  // namespace wendle
