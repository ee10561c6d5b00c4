// Sections on the canvas moved by their body or title strip and sized by
// their corner, snapping to the other sections; the strip's menu.
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SectionSnap.h"
#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CallSheets.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/HeroHintItem.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SectionWriting.h"
#include "WendleUI/Canvas/ShotGrids.h"
#include "WendleUI/Small/MovieChooser.h"

#include <QContextMenuEvent>
#include <QLineF>
#include <QMenu>
#include <QMouseEvent>

namespace wendle {

namespace {

Rect rectOf(const QRectF& r) { return Rect(r.x(), r.y(), r.width(), r.height()); }

}  // namespace

// The corner handle lies over what the section's body holds there (a call
// sheet's last row, a picture) and reaches past the section's edge; a section
// lying over it hides it.
bool BoardCanvas::pressSectionHandle(QMouseEvent* event) {
    const WendleModel::BoardHandle board = model_.boardHandle(this->board());
    if (!board || model_.isAway(board->id)) return false;
    const Point at = boardPoint(event->position());
    for (QGraphicsItem* under : items(event->position().toPoint())) {
        QGraphicsItem* top = under;
        while (top && !dynamic_cast<SectionItem*>(top)) top = top->parentItem();
        if (!top) continue;
        const auto* item = static_cast<SectionItem*>(top);
        if (!SectionDrag::onHandle(rectOf(item->frame()), at)) return false;
        sectionDrag_.emplace(*board, item->section().id, true, at);
        event->accept();
        return true;
    }
    return false;
}

bool BoardCanvas::pressSection(QMouseEvent* event, const std::optional<QUuid>& thing) {
    const WendleModel::BoardHandle board = model_.boardHandle(this->board());
    if (!board || model_.isAway(board->id)) return false;
    const Point at = boardPoint(event->position());
    // The words of a text panel or box take their own clicks.
    const QPointF scenePoint = mapToScene(event->position().toPoint());
    if (SectionTextItem* place = scene_->writing().placeAt(scenePoint)) {
        if (scene_->writing().press(*place, scenePoint)) QGraphicsView::mousePressEvent(event);
        event->accept();
        return true;
    }
    if (!thing || !scene_->sectionItem(*thing)) return false;
    model_.sections().pickSection(*thing);
    sectionDrag_.emplace(*board, *thing, false, at);
    event->accept();
    return true;
}

QString BoardCanvas::askForMovie(const QString& message) {
    if (chooseMovie_) return chooseMovie_();
    return MovieChooser::ask(window(), message);
}

bool BoardCanvas::pressHeroCard(QMouseEvent* event) {
    HeroHintItem* hint = scene_->heroHint();
    if (!hint->isVisible() || model_.isAway(board())) return false;
    const Point at = boardPoint(event->position());
    if (!hint->cardRect().contains(QPointF(at.x, at.y))) return false;
    event->accept();
    chooseHeroVideo();
    return true;
}

void BoardCanvas::chooseHeroVideo() {
    if (!scene_->heroHint()->isVisible() || model_.isAway(board())) return;
    const QUuid boardId = board();
    const QString movie = askForMovie(CanvasWords::chooseHeroVideo());
    if (!movie.isEmpty()) model_.videos().startHeroVideo(movie, boardId);
}

bool BoardCanvas::dragSection(QMouseEvent* event) {
    if (!sectionDrag_) return false;
    const double reach = SectionSnap::reach(model_.zoom(), event->modifiers() & Qt::ControlModifier);
    const std::optional<Rect> live = sectionDrag_->follow(boardPoint(event->position()), reach);
    SectionItem* item = scene_->sectionItem(sectionDrag_->section());
    if (!item || !live) return true;
    const QSizeF before = item->frame().size();
    item->setLive(live, !sectionDrag_->resizing());
    // The words and boxes find their places at each size the corner gives.
    if (item->frame().size() != before) {
        scene_->writing().follow(sectionDrag_->section());
        scene_->shotGrids().follow();  // the tiles find their places too
        scene_->callSheets().follow();  // and the call sheet's rows their width
    }
    return true;
}

bool BoardCanvas::releaseSection(QMouseEvent* event) {
    if (!sectionDrag_ || event->button() != Qt::LeftButton) return false;
    dragSection(event);
    const SectionDrag drag = *sectionDrag_;
    sectionDrag_.reset();
    dropSectionLive(drag.section());
    if (const std::optional<Rect> frame = drag.result()) {
        model_.sections().placeSection(drag.section(), *frame, drag.resizing(), board());
        // A call sheet made narrower wraps its rows onto more lines.
        if (drag.resizing()) scene_->callSheets().makeRoom(drag.section(), board());
    }
    return true;
}

void BoardCanvas::dropSectionLive(const QUuid& section) {
    SectionItem* item = scene_->sectionItem(section);
    if (!item || !item->moving()) return;
    const QSizeF before = item->frame().size();
    item->setLive(std::nullopt);
    if (item->frame().size() != before) {
        scene_->writing().follow(section);
        scene_->shotGrids().follow();
        scene_->callSheets().follow();
    }
}

QMenu* BoardCanvas::sectionMenu(const QUuid& section, QWidget* parent) {
    const WendleModel::BoardHandle board = model_.boardHandle(this->board());
    SectionItem* item = scene_->sectionItem(section);
    // A board away on the other computer is only read: nothing here could act.
    if (!board || !item || model_.isAway(board->id)) return nullptr;
    const QUuid boardId = board->id;
    auto* menu = new QMenu(parent);
    connect(menu->addAction(CanvasWords::deleteSection()), &QAction::triggered, this, [this, section, boardId] {
        model_.sections().pickSection(section);
        model_.sections().deleteSection(section, boardId);
    });
    menu->addSeparator();
    if (item->section().boxes)
        connect(menu->addAction(CanvasWords::stackBoxes()), &QAction::triggered, this,
                [this, section, boardId] { model_.arranging().resetBoxes(section, boardId); });
    QAction* row = menu->addAction(CanvasWords::sectionsBackInRow());
    row->setEnabled(sectionsArePlaced(board->sections));
    connect(row, &QAction::triggered, this, [this, boardId] {
        model_.sections().resetSections(boardId);
        // A call sheet grown past the default height keeps room for its rows.
        std::vector<QUuid> sheets;
        if (const WendleModel::BoardHandle reset = model_.boardHandle(boardId))
            for (const BoardSection& s : reset->sections)
                if (s.kind == SectionKind::logistics) sheets.push_back(s.id);
        for (const QUuid& sheet : sheets) scene_->callSheets().makeRoom(sheet, boardId);
    });
    return menu;
}

void BoardCanvas::contextMenuEvent(QContextMenuEvent* event) {
    // The window system asks for a menu from the keyboard as the Menu key goes
    // down, before the key itself, which then goes to the menu it opened.
    if (event->reason() == QContextMenuEvent::Keyboard && openKeyboardMenu()) return;
    // A secondary click on the words of the note being written is theirs: the
    // text's own menu (cut, copy, paste...); around them the card's.
    if (event->reason() == QContextMenuEvent::Mouse && scene_->notes().writingAt(mapToScene(event->pos())))
        return QGraphicsView::contextMenuEvent(event);
    const std::optional<QUuid> thing = thingAt(event->pos());
    if (thing && scene_->cardItem(*thing) && openCardMenu(thing, event->globalPos())) return;
    if (thing && scene_->lineItem(*thing)) {
        if (QMenu* menu = lineMenu(*thing, this)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(event->globalPos());
        }
        return;
    }
    if (PictureTile* tile = tileAt(event->pos()); tile && openTileMenu(tile->item().id, event->globalPos())) return;
    if (openShotGridMenu(event->pos(), event->globalPos())) return;
    // The board's add items come where it was clicked, even when the board
    // moved under a mouse that stood still (a scroll, a zoom, keys). A click
    // where the pointer rests keeps the point it hovered (the click's is in
    // whole pixels).
    const auto openBoardMenuHere = [this, event] {
        if (event->reason() == QContextMenuEvent::Mouse &&
            QLineF(viewportPoint(model_.viewport().pointer()), QPointF(event->pos())).length() > 1)
            model_.viewport().setPointer(boardPoint(QPointF(event->pos())));
        return openBoardMenu(event->pos());
    };
    if (!thing && openBoardMenuHere()) return;
    SectionItem* item = thing ? scene_->sectionItem(*thing) : nullptr;
    // The title strip alone carries the section's menu.
    if (item && boardPoint(event->pos()).y - item->frame().top() <= SectionItem::kStrip) {
        QMenu* menu = sectionMenu(*thing, this);
        if (!menu) return QGraphicsView::contextMenuEvent(event);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        return;
    }
    // What the body holds there may have a menu of its own (a call sheet's
    // row, a budget's line); elsewhere on the body the board's, as around it.
    QGraphicsView::contextMenuEvent(event);
    if (item && !event->isAccepted()) openBoardMenuHere();
}

}  // namespace wendle
