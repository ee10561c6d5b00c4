#pragma once
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <vector>

class QContextMenuEvent;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsTextItem;
class QGraphicsView;
class QTextDocument;
class QWidget;

namespace wendle {

class SpellChecker;
class SpellingHighlighter;

// Marks misspelt words as the user types anywhere in one planning window: in
// the host widget's part of its window and in the dialogs that part opens, or
// that open on the window while the host is in front.
// Each editable QTextEdit or QPlainTextEdit that takes the keyboard focus
// there, and each text item being edited (its interaction flags hold
// editing) that takes the focus of a focused QGraphicsView there, gets a
// SpellingHighlighter; a right-click on a marked word (or the menu key with
// the caret in it) offers the spelling menu. The wave is the red of the
// editor's appearance, and turns with it. Read-only editors and documents
// that already have a highlighter are left alone. One-line fields cannot be
// marked. Made watching; stop() (or the watcher going, with its host) takes
// every mark and menu away from the editors it changed.
class SpellingWatcher : public QObject {
    Q_OBJECT
public:
    SpellingWatcher(QWidget* host, SpellChecker& checker);
    ~SpellingWatcher() override;
    void stop();
    bool watching() const { return watching_; }
    // The editors it marks now (widgets and text items) that are still there.
    QList<QObject*> marking() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Marked {
        QPointer<QObject> editor;
        QPointer<SpellingHighlighter> highlighter;
        // Whose palette gives the wave its red.
        QPointer<QWidget> look;
    };

    void focusChanged(QWidget* now);
    void followScene(QGraphicsView* view);
    void checkItem(QGraphicsScene* scene, QGraphicsItem* item);
    bool inWindow(const QWidget* widget) const;
    // `menuWidgets` take the spelling menu; the first one's palette gives the wave its red.
    void mark(QObject* editor, QTextDocument* document, const QList<QWidget*>& menuWidgets);
    void followAppearance(QWidget* look);
    SpellingHighlighter* highlighterOf(const QObject* editor) const;
    bool editorMenu(QWidget* editor, QWidget* watched, QContextMenuEvent* event);
    bool itemMenu(QGraphicsView* view, QWidget* watched, QContextMenuEvent* event);

    QPointer<QWidget> host_;
    SpellChecker& checker_;
    bool watching_ = true;
    QMetaObject::Connection focus_;
    std::vector<QMetaObject::Connection> scenes_;
    std::vector<QPointer<QGraphicsScene>> followed_;
    std::vector<Marked> marked_;
    std::vector<QPointer<QWidget>> filtered_;  // whose context-menu and palette events it takes
};

}  // namespace wendle
