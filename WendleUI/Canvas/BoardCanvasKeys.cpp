// The board's keys: an application filter while the canvas is shown, standing
// aside under a modal dialog and while text is typed.
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/Videos/VideoControl.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Keys/KeyBindings.h"
#include "WendleUI/Small/KeyboardFocus.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/CardActions.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/CardVideo.h"
#include "WendleUI/Canvas/HeroVideoBox.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/VideoPlayer/PlayingVideoItem.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace wendle {

namespace {

bool typesText(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// The keys a button the keyboard is on answers itself (or lets go unanswered).
bool keptByButton(int key) {
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// A card is being written: its note's editor or its fields are open. A card
// with nothing to type in (a video) that was double-clicked is the edited
// card with no editor, and takes the board's keys as when only picked.
bool writingACard(const WendleModel& model, const BoardScene& scene) {
    return model.editing() && (scene.notes().editor() || !scene.editors().empty());
}

constexpr Qt::KeyboardModifiers kCommandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The player of the video picked on this board's scene (the hero video whose
// box is picked, else the picked video card); none when the scene shows none.
// The film's own player, not the newest one of its file: the same file may
// play in several places.
VideoControl* pickedVideoPlayer(WendleModel& model, const BoardScene& scene, const QUuid& board) {
    const PlayingVideoItem* video = nullptr;
    if (model.picking().pickedHeroVideo(board)) {
        if (const HeroVideoBox* box = scene.heroBoxes().box(model.activeBox()->section, model.activeBox()->key))
            video = box->video();
    } else if (model.selection()) {
        if (const CardItem* card = scene.cardItem(*model.selection())) video = CardVideo::of(*card);
    }
    return video ? video->control() : nullptr;
}

}  // namespace

bool BoardCanvas::standsAside(QObject* receiver) const {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != window() || !isVisible()) return true;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return true;
    // The client preview lies over the board: its keys are not the board's.
    if (model_.printing().clientPreview()) return true;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && typesText(focus)) return true;
    // A panel laid over the board (the share panel) keeps its keys.
    for (const QWidget* w = focus; w; w = w->parentWidget())
        if (w->property("keepsItsKeys").toBool()) return true;
    // Text typed in place on the board (the title, a card being written).
    if (focus == this) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(scene_->focusItem());
        if (text && (text->textInteractionFlags() & Qt::TextEditable)) return true;
    }
    return false;
}

bool BoardCanvas::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The window minimised or back. Coming back, it may have been shown again
    // while still minimised: its videos look again once it no longer is.
    if (type == QEvent::WindowStateChange && watched == window()) scene_->followVideosSeen();
    if (type == QEvent::FocusIn && qobject_cast<QAbstractButton*>(watched)) {
        const bool byKeyboard = focusByKeyboard(static_cast<QFocusEvent*>(event)->reason(), watched == tabbedButton_);
        tabbedButton_ = byKeyboard ? watched : nullptr;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return QGraphicsView::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // A space released always ends the panning hold, whoever has the keyboard.
    if (type == QEvent::KeyRelease) {
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat() && spaceHeld_ && qobject_cast<QWidget*>(watched)) {
            spaceHeld_ = false;
            panStart_.reset();
            updateCursor();
        }
        return false;
    }
    // Escape lets go of a drag on the board also when the words being written
    // take it (to end the writing).
    if (key->key() == Qt::Key_Escape && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == window()) {
            letGoOfCardDrag();
            letGoOfOtherDrags();
        }
    }
    // Escape from a control the keyboard reached in a section, also from a
    // cell being typed in: back to the section, picked.
    if (key->key() == Qt::Key_Escape && watched == this && !QApplication::activeModalWidget() &&
        !QApplication::activePopupWidget() && leaveControl())
        return true;
    if (standsAside(watched)) return false;
    // A button of the window the user tabbed to (the toolbar's, the add bar's)
    // presses with Space and Return itself, and its arrows and Escape are its
    // own, also as they go up to its parents; one that has the keyboard
    // otherwise (the window gave it on opening) leaves Space to pan the board.
    if (tabbedButton_ && QApplication::focusWidget() == tabbedButton_.data() && keptByButton(key->key())) return false;
    return takeKey(key);
}

bool BoardCanvas::takeKey(QKeyEvent* event) {
    if (board().isNull()) return false;
    if (takeControlKey(event)) return true;
    // A button reached with Tab takes Space and Return itself.
    if (hasFocus() && takesItsOwnPress(scene_->focusItem())) {
        const int key = event->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) return false;
    }
    if (takeMenuKey(event)) return true;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods & kCommandKeys) return false;
    const bool onBoardTab = model_.tab() == WendleModel::BoardTab::board;
    if (event->key() == Qt::Key_Space) return !(mods & Qt::ShiftModifier) ? takeSpace(event) : false;
    using Command = KeyBindings::Command;
    switch (KeyBindings::commandFor(*event).value_or(Command::gesture)) {
    case Command::deletePicked:
        return takeDelete();
    case Command::escape:
        escape();
        return true;
    case Command::writeNote:
        return writePicked();
    case Command::nudge: {
        if (!onBoardTab) return false;
        const double step = (mods & Qt::ShiftModifier) ? 10 : 1;
        const double dx = event->key() == Qt::Key_Left ? -step : event->key() == Qt::Key_Right ? step : 0;
        const double dy = event->key() == Qt::Key_Up ? -step : event->key() == Qt::Key_Down ? step : 0;
        std::set<QUuid> picked = model_.marked();
        if (model_.selection()) picked.insert(*model_.selection());
        return model_.arranging().nudge(dx, dy, board(), picked);
    }
    default:
        return false;
    }
}

bool BoardCanvas::takeSpace(QKeyEvent* event) {
    if (event->isAutoRepeat()) return true;
    if (model_.tab() == WendleModel::BoardTab::board && !writingACard(model_, *scene_)) {
        if (VideoControl* player = pickedVideoPlayer(model_, *scene_, board())) {
            player->togglePlay();
            return true;
        }
        if (model_.picking().togglePickedVideo(board())) return true;
    }
    spaceHeld_ = true;
    updateCursor();
    return true;
}

// Delete and Backspace remove whatever is picked, cards included; never while a card is written.
bool BoardCanvas::takeDelete() {
    if (writingACard(model_, *scene_)) return false;
    if (model_.pickedShot() && !model_.shots().askDeleteShot()) {
        model_.picking().deletePicked(board());
        return true;
    }
    if (model_.tab() != WendleModel::BoardTab::board) return false;
    const bool somethingPicked = model_.selection() || !model_.marked().empty() || model_.pickedSection() ||
                                 model_.activeBox() || model_.shots().focusedShotFrame();
    if (!somethingPicked) return false;
    model_.picking().deletePicked(board());
    return true;
}

// Return on a picked card that holds text starts typing in it, as a second
// click does: a note with the caret at its end, a card of fields in its first.
// A swatch's name is typed in too, though a second click leaves it picked.
bool BoardCanvas::writePicked() {
    if (model_.tab() != WendleModel::BoardTab::board || !model_.selection() || model_.editing() || model_.isAway(board()))
        return false;
    const CardItem* item = scene_->cardItem(*model_.selection());
    const bool holdsText = item && (CardActions::opensForEditing(item->card().kind) || item->card().kind == FreeKind::swatch);
    if (!holdsText) return false;
    model_.setEditing(*model_.selection());
    return true;
}

void BoardCanvas::escape() {
    letGoOfCardDrag();
    letGoOfOtherDrags();
    model_.setEditing(std::nullopt);
    model_.setSelection(std::nullopt);
    model_.setMarked({});
    model_.lines().setLineMode(false);
    model_.setActiveBox(std::nullopt);
    model_.setPickedSection(std::nullopt);
    model_.setPickedShot(std::nullopt);
}

}  // namespace wendle
