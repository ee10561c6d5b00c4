#pragma once
#include "WendleCore/Board/RichEdit.h"
#include "WendleUI/RichText/RichInk.h"

#include <QClipboard>
#include <QGraphicsTextItem>
#include <QPointer>
#include <QTextFormat>
#include <functional>
#include <optional>

class QGraphicsView;

namespace wendle {

// The editing surface of rich text on the canvas, in place at any zoom. Beside
// the usual editing it gives lists their Return (continue, or end on an empty
// item), turns "# ", "## ", "- " and "[ ] " typed at the start of a paragraph
// into a title, a heading, a bullet and a tick box, turns a straight quote
// typed (not pasted) into a curly one, ticks a box on a click
// without moving the caret, calls `escape` on Escape, takes Ctrl+B, Ctrl+I and
// Ctrl+U, opens its own menu (cut, copy, paste...) at the caret on the Menu
// key and Shift+F10, copies and cuts the characters the note holds, pastes
// only plain text in the typing looks (by key, by its menu or by a middle
// click, all one way, and no more than a paste on the board takes), and
// collects a colour wheel's stream of colours over one selection into one
// undo step. Undo while typing is the document's own.
class RichTextView : public QGraphicsTextItem {
public:
    explicit RichTextView(QGraphicsItem* parent = nullptr);
    ~RichTextView() override;

    // The view that last took the keyboard, while it exists.
    static RichTextView* current();

    void setInk(const RichInk& ink) { ink_ = ink; }
    const RichInk& ink() const { return ink_; }
    std::function<void()> escape = [] {};
    // A paste or a drop past what a paste takes (ClipboardText) was refused:
    // nothing went in.
    std::function<void()> pasteRefused = [] {};

    // The caret at a scene point, or the word there selected.
    void placeCaret(QPointF scenePoint, bool selectWord);
    // A colour from the wheel ("#RRGGBB") on the selection, or the typing looks.
    void paintColour(const QString& hex);
    // A format change on the selection's paragraphs or runs, or the typing looks.
    void apply(const RichEdit& edit);
    // Tells the looks at the typing point to `TextLooks` when this view is current.
    void publishLooks();
    // The text's own menu, below the caret, as the keyboard opens it; false
    // when none opened (the view is on no canvas, or has not the keyboard).
    bool openMenuAtCaret();

public:
    // The text alone: no dashed frame while it has the keyboard.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    bool sceneEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Range {
        int start = 0, end = 0;
        bool operator==(const Range&) const = default;
    };

    // Words written by a key or an input method (`edit`), which would come in
    // the looks `coming`.
    void writeIn(const std::function<void()>& edit, const QTextCharFormat& coming);
    // The view being typed in that shows these words, when they have the keyboard.
    QGraphicsView* typingView() const;
    // The Menu key's menu, asked of that view as the window system asks it.
    void askMenuOfTheView();
    // A key's own work, once the view has it.
    void takeKey(QKeyEvent* event);
    void insertNewline();
    void typedSpace();
    // A straight quote just typed before the caret turns curly (see `curlyQuote`).
    void typedQuote(QChar typed);
    bool clickedBox(QPointF at);
    void pastePlain(QClipboard::Mode mode);
    // The picked words as the note holds them.
    QString selectedWords() const;
    // After the text control copied the picked words: the clipboard's plain
    // text becomes `words`, as picked before it.
    void keepCopiedWords(const QString& words);
    void insertPlain(QTextCursor& cursor, QString text);
    // Words moved within the text, with their looks.
    void insertWords(QTextCursor& cursor, const RichText& words);
    // After anything that may have moved the selection.
    void selectionMoved();
    Range selection() const;

    void applySize(RichText::Para::Size size, int from, int to);
    void applyCentre();
    void toggleList(const RichEdit& edit);
    void applyInline(const RichEdit& edit);
    QTextCharFormat restyle(const QTextCharFormat& format, const RichEdit& edit, const QTextCharFormat& reference) const;
    QTextCharFormat formatAt(int position) const;

    static QPointer<RichTextView> current_;
    RichInk ink_ = RichInk::forAppearance(false);
    std::optional<Range> wheelStart_;
    // The document's undo steps once the wheel's last colour went on.
    int wheelStep_ = -1;
    // No undo step was added since the wheel's last colour.
    bool wheelLast_ = false;
    std::optional<Range> lastSelection_;
};

}  // namespace wendle
