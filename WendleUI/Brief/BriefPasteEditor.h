#pragma once
#include <QPlainTextEdit>
#include <QUrl>

namespace wendle {

// The paste box's editor: plain text typed or pasted, and drags of URLs, of
// which the first file dropped is handed on; a drop without a file is refused.
// Other drags (text) are the editor's own.
class BriefPasteEditor final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit BriefPasteEditor(QWidget* parent = nullptr);

signals:
    // A drag of URLs came over the box (true) or left it (false).
    void dragOver(bool over);
    void fileDropped(const QUrl& file);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace wendle
