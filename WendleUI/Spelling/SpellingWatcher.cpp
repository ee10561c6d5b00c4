/*
 * Follows the keyboard focus through the host's window, gives the editors it reaches a
 * highlighter, and answers their context-menu events. Text widgets go from focusChanged straight
 * to mark; text items get there through followScene and checkItem. mark records the editor in
 * marked_ and filters its widgets, and eventFilter later finds the editor there to open a menu or
 * recolour the wave. stop undoes all this and is final: watching_ is not set again.
 */
#include "WendleUI/Spelling/SpellingWatcher.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Spelling/SpellChecker.h"
#include "WendleUI/Spelling/SpellingHighlighter.h"
#include "WendleUI/Spelling/SpellingMenu.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <algorithm>

namespace wendle {

namespace {

// A character position in the document, a menu the receiver must delete or hand on, and a point in
// global coordinates.
struct Spot {
    int position = -1;
    QMenu* menu = nullptr;
    QPoint at;
};

// Where the menu of a text editor is asked for: the word under the pointer,
// or, when the menu key opened it, the caret's, with the menu under the
// caret; and the editor's own menu.
template <class Edit>
Spot editorSpot(Edit* edit, QWidget* watched, QContextMenuEvent* event) {
    // The event's position is in the watched widget's coordinates, and cursorForPosition wants the
    // viewport's, so the pointer counts only when the viewport got the event.
    if (event->reason() == QContextMenuEvent::Mouse && watched == edit->viewport())
        return {edit->cursorForPosition(event->pos()).position(), edit->createStandardContextMenu(), event->globalPos()};
    return {edit->textCursor().position(), edit->createStandardContextMenu(),
            edit->viewport()->mapToGlobal(edit->cursorRect().bottomLeft())};
}

// The text item's own menu (Cut, Copy, Paste and the rest, with what the item
// makes of them), opened as a press at `scenePoint` would open it; none when
// the item opens none.
QMenu* itemsOwnMenu(QGraphicsView* view, QGraphicsTextItem* text, const QPointF& scenePoint, const QPoint& screen,
                    bool pointed) {
    // Remembered so that a popup open before the event is not taken for the item's own. The item's
    // menu is found only if it is still open when sendEvent returns.
    QWidget* before = QApplication::activePopupWidget();
    QGraphicsSceneContextMenuEvent ask(QEvent::GraphicsSceneContextMenu);
    ask.setScenePos(scenePoint);
    ask.setPos(text->mapFromScene(scenePoint));
    ask.setScreenPos(screen);
    ask.setReason(pointed ? QGraphicsSceneContextMenuEvent::Mouse : QGraphicsSceneContextMenuEvent::Keyboard);
    ask.setWidget(view->viewport());
    view->scene()->sendEvent(text, &ask);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu != before ? menu : nullptr;
}

// The spelling entries put in front of a menu already open, which grows to
// hold them and stays whole on its screen.
void offerOnOpen(QMenu& menu, SpellingHighlighter& highlighter, int position) {
    SpellingMenu::offer(menu, highlighter, position);
    menu.resize(menu.sizeHint());
    const QRect room = menu.screen()->availableGeometry();
    QRect placed = menu.geometry();
    // Bottom and right are pulled in first, top and left last, so a menu too big for the screen
    // keeps its top left corner in view. On a screen 800 high from 0, a menu 300 high at 700 moves
    // to 500; one 900 high would land at -100 and is put at 0.
    if (placed.bottom() > room.bottom()) placed.moveBottom(room.bottom());
    if (placed.right() > room.right()) placed.moveRight(room.right());
    placed.moveTopLeft({std::max(placed.left(), room.left()), std::max(placed.top(), room.top())});
    menu.move(placed.topLeft());
}

// Takes over the menu. With nothing to offer it is deleted, and the false returned lets the event
// go on to the editor, which opens its usual menu. Otherwise it deletes itself on closing, as
// popup returns while it is still open.
bool openMenu(QMenu* menu, SpellingHighlighter& highlighter, int position, const QPoint& at) {
    if (!SpellingMenu::offer(*menu, highlighter, position)) {
        delete menu;
        return false;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
    return true;
}

}  // namespace

SpellingWatcher::SpellingWatcher(QWidget* host, SpellChecker& checker)
    : QObject(host), host_(host), checker_(checker) {
    setObjectName(QStringLiteral("spellingWatcher"));
    focus_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    // The editor that has the keyboard already.
    focusChanged(QApplication::focusWidget());
}

// The highlighters are children of their documents, so they would outlive the watcher if stop did
// not delete them.
SpellingWatcher::~SpellingWatcher() { stop(); }

void SpellingWatcher::stop() {
    if (!watching_) return;
    watching_ = false;
    disconnect(focus_);
    for (const QMetaObject::Connection& scene : scenes_) disconnect(scene);
    scenes_.clear();
    followed_.clear();
    // Deleting a highlighter takes its marks off the document. One that went with its document
    // reads as null here, and deleting null does nothing.
    for (Marked& marked : marked_) delete marked.highlighter.data();
    marked_.clear();
    for (const QPointer<QWidget>& widget : filtered_) {
        if (widget) widget->removeEventFilter(this);
    }
    filtered_.clear();
}

QList<QObject*> SpellingWatcher::marking() const {
    QList<QObject*> out;
    for (const Marked& marked : marked_) {
        if (marked.editor && marked.highlighter) out << marked.editor.data();
    }
    return out;
}

bool SpellingWatcher::inWindow(const QWidget* widget) const {
    if (!host_ || !widget) return false;
    if (widget == host_ || host_->isAncestorOf(widget)) return true;
    // A dialog counts when the host's part of the window opened it, or the
    // window itself while the host is in front (sheets are shown on the
    // window), directly or through another such dialog.
    const QWidget* window = widget->window();
    const QWidget* home = host_->window();
    // isAncestorOf does not look past a window's edge, so dialogs need this climb, one opener a
    // round. For a dialog opened from a second dialog that the host opened, the first round moves
    // to the second dialog and the next finds the host. A widget in the host's own window but
    // outside the host skips the loop and gets false.
    while (window != home) {
        const QWidget* opener = window->parentWidget();
        if (!opener) return false;
        if (opener == host_ || host_->isAncestorOf(opener)) return true;
        if (opener == home) return host_->isVisible();
        window = opener->window();
    }
    return false;
}

void SpellingWatcher::focusChanged(QWidget* now) {
    // The focus widget is null when the focus leaves the application; inWindow refuses null, so
    // the code below can use the pointer.
    if (!watching_ || !inWindow(now)) return;
    if (auto* edit = qobject_cast<QTextEdit*>(now)) {
        if (!edit->isReadOnly()) mark(edit, edit->document(), {edit, edit->viewport()});
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(now)) {
        if (!plain->isReadOnly()) mark(plain, plain->document(), {plain, plain->viewport()});
        return;
    }
    auto* view = qobject_cast<QGraphicsView*>(now);
    if (!view) {
        // The focus may be on the viewport instead of the view. Another child widget of the view
        // is not taken for it.
        view = qobject_cast<QGraphicsView*>(now->parentWidget());
        if (view && view->viewport() != now) view = nullptr;
    }
    if (view) followScene(view);
}

void SpellingWatcher::followScene(QGraphicsView* view) {
    QGraphicsScene* scene = view->scene();
    if (!scene) return;
    // Each scene is connected once, however often its views get the focus. An entry whose scene
    // was deleted reads as null, so a new scene at the same address is still connected.
    if (std::find(followed_.begin(), followed_.end(), scene) == followed_.end()) {
        followed_.emplace_back(scene);
        scenes_.push_back(connect(scene, &QGraphicsScene::focusItemChanged, this,
                                  [this, scene](QGraphicsItem* now) { checkItem(scene, now); }));
    }
    // The signal tells only of later changes, so the item that has the focus already is checked by
    // hand.
    checkItem(scene, scene->focusItem());
}

void SpellingWatcher::checkItem(QGraphicsScene* scene, QGraphicsItem* item) {
    if (!watching_ || !item) return;
    auto* text = qobject_cast<QGraphicsTextItem*>(item->toGraphicsObject());
    if (!text || !(text->textInteractionFlags() & Qt::TextEditable)) return;
    const QList<QGraphicsView*> views = scene->views();
    // One scene can be shown by several views, in other windows too. The focused one in this
    // window lends its palette and takes the menu.
    const auto focused = std::find_if(views.begin(), views.end(), [this](QGraphicsView* view) {
        return view->hasFocus() && inWindow(view);
    });
    if (focused != views.end()) mark(text, text->document(), {*focused, (*focused)->viewport()});
}

SpellingHighlighter* SpellingWatcher::highlighterOf(const QObject* editor) const {
    for (const Marked& marked : marked_) {
        if (marked.editor == editor && marked.highlighter) return marked.highlighter.data();
    }
    return nullptr;
}

void SpellingWatcher::mark(QObject* editor, QTextDocument* document, const QList<QWidget*>& menuWidgets) {
    if (highlighterOf(editor)) return;
    // When a document is deleted its highlighter goes with it. Dropping such entries lets the
    // editor be marked afresh on its present document.
    std::erase_if(marked_, [](const Marked& marked) { return !marked.editor || !marked.highlighter; });
    // Marked already (by another window's watcher) or highlighted by its owner.
    if (!document->findChildren<QSyntaxHighlighter*>(Qt::FindDirectChildrenOnly).isEmpty()) return;
    QWidget* look = menuWidgets.front();
    marked_.push_back({editor, new SpellingHighlighter(document, checker_, Planning::systemRed(look->palette())), look});
    for (QWidget* widget : menuWidgets) {
        // Text items in one view bring the same two widgets each time, which are listed once.
        if (std::find(filtered_.begin(), filtered_.end(), widget) != filtered_.end()) continue;
        widget->installEventFilter(this);
        filtered_.emplace_back(widget);
    }
}

void SpellingWatcher::followAppearance(QWidget* look) {
    // Goes on after a match, since several text items can share one view as their look.
    for (const Marked& marked : marked_) {
        if (marked.look == look && marked.highlighter) marked.highlighter->setWave(Planning::systemRed(look->palette()));
    }
}

bool SpellingWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::PaletteChange && watching_ && watched->isWidgetType())
        followAppearance(static_cast<QWidget*>(watched));
    // A palette change is only noted and still reaches the widget. Only a context-menu event can
    // be held back, when a spelling menu was opened for it.
    if (event->type() != QEvent::ContextMenu || !watching_) return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    if (!widget) return false;
    // The scroll area itself (the menu key) or its viewport (the pointer).
    QWidget* owner = qobject_cast<QAbstractScrollArea*>(widget) ? widget : widget->parentWidget();
    // Views are sorted out first because marked_ holds their text items, not the view, so
    // editorMenu would find no highlighter for one.
    if (auto* view = qobject_cast<QGraphicsView*>(owner)) return itemMenu(view, widget, menuEvent);
    return editorMenu(owner, widget, menuEvent);
}

bool SpellingWatcher::editorMenu(QWidget* editor, QWidget* watched, QContextMenuEvent* event) {
    SpellingHighlighter* highlighter = highlighterOf(editor);
    // The filter stays on a widget until stop, even after its highlighter has gone; the editor
    // then handles the event itself.
    if (!highlighter) return false;
    Spot spot;
    if (auto* edit = qobject_cast<QTextEdit*>(editor)) spot = editorSpot(edit, watched, event);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) spot = editorSpot(plain, watched, event);
    else return false;
    return openMenu(spot.menu, *highlighter, spot.position, spot.at);
}

bool SpellingWatcher::itemMenu(QGraphicsView* view, QWidget* watched, QContextMenuEvent* event) {
    QGraphicsScene* scene = view->scene();
    if (!scene) return false;
    const bool pointed = event->reason() == QContextMenuEvent::Mouse && watched == view->viewport();
    const QPointF at = view->mapToScene(event->pos());
    for (const Marked& marked : marked_) {
        auto* text = qobject_cast<QGraphicsTextItem*>(marked.editor.data());
        if (!text || !marked.highlighter || text->scene() != scene || !(text->textInteractionFlags() & Qt::TextEditable))
            continue;
        int position = -1;
        // A fuzzy hit snaps to the nearest character, so the item must contain the point first, or
        // a click beside it would pick a word.
        if (pointed && text->contains(text->mapFromScene(at)))
            position = text->document()->documentLayout()->hitTest(text->mapFromScene(at), Qt::FuzzyHit);
        else if (!pointed && scene->focusItem() == text)
            position = text->textCursor().position();
        if (position < 0) continue;
        // Asked before the item's own menu is opened: by the time offer could refuse, that menu
        // would already be showing.
        if (marked.highlighter->misspeltAt(position).isNull()) return false;
        // The menu key asks at the caret.
        const QPointF from =
            pointed ? at : view->mapToScene(view->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft());
        if (QMenu* own = itemsOwnMenu(view, text, from, event->globalPos(), pointed)) {
            offerOnOpen(*own, *marked.highlighter, position);
            return true;
        }
        // The item opened no menu, so one with the spelling entries alone is shown.
        return openMenu(new QMenu(view), *marked.highlighter, position, event->globalPos());
    }
    return false;
}

}  // namespace wendle
