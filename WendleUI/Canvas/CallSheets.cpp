/*
 * Keeps a row sheet under each drawn logistics section and turns presses, menu choices and typing
 * into changes of the model. follow() carries the model's state to the items: it makes or deletes
 * sheets, hands them their facts and lets followEditor() match the text editor to the active box.
 * The other way, press() and the menu go through pick(), and the editor's callbacks go through
 * write() and done(). Row edits also run growToRows(), which raises a section's stored height to
 * what its rows need. Sections and rows are passed around by id and key, and looked up again when
 * used.
 */
#include "WendleUI/Canvas/CallSheets.h"

#include "WendleCore/Layout/SectionSize.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/CallSheet/CallSheetItem.h"
#include "WendleUI/CallSheet/CallSheetWords.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionTextEditor.h"

#include <QGraphicsView>
#include <QMenu>
#include <QMetaObject>
#include <QTextDocument>
#include <algorithm>

namespace wendle {

namespace {

// Looks at direct children only and gives the first sheet, or null; follow() relies on this to
// make no second sheet for a section.
CallSheetItem* callSheetOf(const QGraphicsItem& item) {
    for (QGraphicsItem* child : item.childItems())
        if (auto* sheet = dynamic_cast<CallSheetItem*>(child)) return sheet;
    return nullptr;
}

CallSheetLayout::SheetInks sheetInks(bool dark) {
    const CanvasLook look{dark};
    return {look.ink(), look.secondary(), look.dimInk(), look.hairline(), look.muted(), CanvasLook::pick()};
}

// The editor of the row typed in; one going (it has no row) is no longer it.
SectionTextEditor* sheetEditor(const CallSheetItem& sheet) {
    for (QGraphicsItem* child : sheet.childItems())
        if (auto* editor = dynamic_cast<SectionTextEditor*>(child); editor && editor->data(0).isValid()) return editor;
    return nullptr;
}

// The editor may be the one whose key ended the typing: it goes once that press is over.
void dropSheetEditor(SectionTextEditor& gone) {
    // The key is emptied first: deleteLater() leaves this editor among the sheet's children for a
    // while, and sheetEditor() passes over one without a key. Cutting the document's connections
    // keeps later document signals from reaching their receivers.
    gone.setData(0, QVariant());
    gone.document()->disconnect();
    gone.clearFocus();
    gone.hide();
    gone.deleteLater();
}

CallSheetLayout::Facts sheetFacts(const StudioSettings& settings, const BoardSection& section, const Board& board,
                                  bool readOnly) {
    // The active box is left unset here; callers that want a row measured or shown as picked or
    // typed in add it themselves.
    CallSheetLayout::Facts facts;
    facts.section = section;
    facts.readOnly = readOnly;
    facts.showShootDays = settings.showShootDays;
    facts.showTalentSizes = settings.showTalentSizes;
    facts.created = board.created;
    return facts;
}

bool rowsRunPast(const CallSheetItem& sheet) {
    const auto& rows = sheet.rows();
    // Looking at the last row is enough as rows run downwards; the 0.01 keeps rounding in the
    // heights from counting as an overrun.
    return !rows.empty() && rows.back().rect.bottom() > sheet.boundingRect().bottom() + 0.01;
}

}  // namespace

CallSheets::CallSheets(WendleModel& model, BoardScene& scene) : model_(model), scene_(scene) {}

void CallSheets::follow() {
    const WendleModel::BoardHandle handle = scene_.shownBoard();
    if (!handle) return;
    const Board& board = *handle;
    const bool readOnly = scene_.forClients();  // a board away on another computer keeps its rows, without clicks
    for (const BoardSection& stored : board.sections) {
        SectionItem* item = scene_.sectionItem(stored.id);
        if (!item) continue;
        CallSheetItem* sheet = callSheetOf(*item);
        // A section that is no longer of the logistics kind loses its sheet; deleting null does
        // nothing when it had none.
        if (stored.kind != SectionKind::logistics) {
            delete sheet;
            continue;
        }
        if (!sheet) {
            sheet = new CallSheetItem(item);
            // The menu callback keeps the section's id, not its item, and finds the sheet again
            // when it runs.
            const QUuid section = stored.id;
            sheet->setMenu([this, section](const QString& key, QPoint screenPos) {
                const QList<QGraphicsView*> views = scene_.views();
                if (QMenu* shown = menu(section, key, views.isEmpty() ? nullptr : views.first())) {
                    // popup() returns at once, so the menu has to delete itself when it closes.
                    shown->setAttribute(Qt::WA_DeleteOnClose);
                    shown->popup(screenPos);
                }
            });
        }
        const QSizeF size = item->frame().size();
        CallSheetItem::Shown shown;
        shown.facts = sheetFacts(model_.settings(), item->section(), board, readOnly);
        if (!readOnly) shown.facts.active = model_.activeBox();
        // The sheet sits below the title strip and gets the height that remains, held at zero for
        // a section shorter than the strip.
        shown.size = QSizeF(size.width(), std::max(0.0, size.height() - SectionItem::kStrip));
        shown.darkWindow = scene_.look().dark;
        shown.light = sheetInks(false);
        shown.dark = sheetInks(true);
        sheet->setPos(0, SectionItem::kStrip);
        sheet->show(std::move(shown));
        followEditor(*sheet);
        // A section that comes shorter than its rows (so in its file, or back
        // from the other computer) grows to them as it does while they are
        // written: once this drawing is over, without an undo step.
        if (!readOnly && !item->moving() && rowsRunPast(*sheet) && !model_.isAway(board.id))
            QMetaObject::invokeMethod(
                &scene_, [this, section = stored.id, id = board.id] {
                    // This runs from the event queue, when another board may already be shown; the
                    // growth is then dropped, and a later follow() of the first board can ask for
                    // it again.
                    if (scene_.board() == id) makeRoom(section, id);
                },
                Qt::QueuedConnection);
    }
}

SectionTextEditor* CallSheets::editor(const QUuid& section) const {
    const CallSheetItem* shown = sheet(section);
    return shown ? sheetEditor(*shown) : nullptr;
}

// Brings the editor in line with the row typed in: one for another row is dropped, one for the
// same row is moved and refreshed in place, and a missing one is made. Keeping the same editor
// between calls matters because write() changes the model at each edit, and a new editor each time
// would take the keyboard afresh.
void CallSheets::followEditor(CallSheetItem& sheet) {
    const CallSheetLayout::PlacedRow* typed = sheet.typedRow();
    SectionTextEditor* editor = sheetEditor(sheet);
    if (editor && (!typed || editor->data(0).toString() != typed->row->key)) {
        dropSheetEditor(*editor);
        editor = nullptr;
    }
    if (!typed) return;
    const QRectF words = typed->wordsRect();
    const QColor ink = sheet.inks().ink;
    if (editor) {
        editor->setPos(words.topLeft());
        return editor->follow(typed->value, ink, words.width());
    }
    const QUuid section = sheet.shown().facts.section.id;
    const QString key = typed->row->key;
    editor = new SectionTextEditor(
        typed->value, [this, section, key](const QString& text) { write(section, key, text); },
        [this, section, key] { done(section, key); }, &sheet);
    // This key is how sheetEditor() recognises a live editor and how the next call tells whether
    // it still belongs to the typed row.
    editor->setData(0, key);
    editor->setFont(CallSheetLayout::valueFont());
    editor->follow(typed->value, ink, words.width());
    editor->setPos(words.topLeft());
    editor->takeKeyboard(std::nullopt);
}

CallSheetItem* CallSheets::sheet(const QUuid& section) const {
    const SectionItem* item = scene_.sectionItem(section);
    return item ? callSheetOf(*item) : nullptr;
}

CallSheetItem* CallSheets::sheetAt(QPointF scenePoint) const {
    // The scene lists the items under a point topmost first, so of overlapping sheets the upper
    // visible one is taken.
    for (QGraphicsItem* item : scene_.items(scenePoint))
        if (auto* sheet = dynamic_cast<CallSheetItem*>(item); sheet && sheet->isVisible()) return sheet;
    return nullptr;
}

// Handles a press in one of three ways: a label picks its row, a value already typed in keeps its
// editor, and another value starts typing. A read-only sheet, a board that is away or a miss gives
// false and changes nothing.
bool CallSheets::press(QPointF scenePoint, bool& toEditor) {
    toEditor = false;
    CallSheetItem* sheet = sheetAt(scenePoint);
    if (!sheet || sheet->shown().facts.readOnly || model_.isAway(scene_.board())) return false;
    const std::optional<CallSheetItem::Hit> hit = sheet->hitAt(sheet->mapFromScene(scenePoint));
    if (!hit) return false;
    const QUuid section = sheet->shown().facts.section.id;
    const CallSheetLayout::PlacedRow* row = sheet->row(hit->key);
    if (hit->label) {
        pick(section, hit->key, false);
    } else if (SectionTextEditor* typing = row && row->typing ? sheetEditor(*sheet) : nullptr) {
        // Typing goes on: the caret moves where the press fell on the words.
        toEditor = typing->contains(typing->mapFromScene(scenePoint));
        // A press on the value but beside the editor isn't passed on; the editor just takes the
        // keyboard back.
        if (!toEditor) typing->takeKeyboard(std::nullopt);
    } else {
        pick(section, hit->key, true);
    }
    return true;
}

// Builds the menu for a row, or for the whole section with an empty key. The result is null when
// the sheet can't be edited or there is nothing to offer; otherwise showing and disposing of the
// menu is up to the caller.
QMenu* CallSheets::menu(const QUuid& section, const QString& key, QWidget* parent) {
    CallSheetItem* sheet = this->sheet(section);
    // A board away on the other computer keeps its rows as they are.
    if (!sheet || sheet->shown().facts.readOnly || model_.isAway(scene_.board())) return nullptr;
    const BoardSection& shown = sheet->shown().facts.section;
    auto* menu = new QMenu(parent);
    // The board's id is taken now, so an action changes the board the menu was built for even if
    // another is shown by then.
    const QUuid board = scene_.board();
    if (const CallSheetRow* row = callSheetRow(key); row && !key.isEmpty()) {
        menu->addAction(CallSheetWords::deleteRow(row->label), menu, [this, section, key, board] {
            pick(section, key, false);
            model_.sections().deleteRow(key, section, board);
        });
    }
    std::vector<const CallSheetRow*> deleted;
    // Walking the full row list, not removedRows, keeps the entries in the sheet's row order and
    // leaves out keys that match no known row.
    for (const CallSheetRow& row : callSheetRows())
        if (shown.removedRows && std::count(shown.removedRows->begin(), shown.removedRows->end(), row.key)) deleted.push_back(&row);
    if (!deleted.empty()) {
        QMenu* back = menu->addMenu(CallSheetWords::bringBack());
        for (const CallSheetRow* row : deleted)
            back->addAction(row->label, menu, [this, section, board, key = row->key] { bringBack(section, key, board); });
    }
    if (menu->isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void CallSheets::bringBack(const QUuid& section, const QString& key, const QUuid& board) {
    model_.sections().bringBackRow(key, section, board);
    // The row comes back below the others: the section makes room for it.
    makeRoom(section, board);
}

void CallSheets::makeRoom(const QUuid& section, const QUuid& board) {
    // The typed key counts only when the active box is a typed row of this very section; otherwise
    // it is empty. It is copied out before the update begins.
    const std::optional<ActiveBox>& active = model_.activeBox();
    const QString typed = active && active->section == section && active->typing ? active->key : QString();
    // Quietly, so that it joins the step just made: Undo takes both.
    model_.updateQuietly(board, [&](Board& b) {
        for (BoardSection& s : b.sections)
            if (s.id == section && s.kind == SectionKind::logistics) growToRows(s, b, typed);
    });
}

void CallSheets::pick(const QUuid& section, const QString& key, bool typing) {
    // Cards are let go of before the row becomes active, so the two are not left picked together.
    model_.setSelection(std::nullopt);
    model_.setEditing(std::nullopt);
    model_.setMarked({});
    model_.setActiveBox(ActiveBox{section, key, typing});
    if (!typing) return;
    // The empty line the editor keeps below the words may not fit yet: the
    // section makes room for it, as part of the board as it stands.
    model_.updateQuietly(scene_.board(), [&](Board& board) {
        for (BoardSection& s : board.sections)
            if (s.id == section) growToRows(s, board, key);
    });
}

void CallSheets::write(const QUuid& section, const QString& key, const QString& text) {
    model_.update(scene_.board(), [&](Board& board) {
        const auto found = std::find_if(board.sections.begin(), board.sections.end(),
                                        [&](const BoardSection& s) { return s.id == section; });
        if (found == board.sections.end()) return;
        // The text is stored before growing, since growToRows() measures a copy of the section as
        // it stands; both belong to one update.
        found->text[key] = text;
        growToRows(*found, board, key);
    });
}

void CallSheets::growToRows(BoardSection& section, const Board& board, const QString& typedKey) const {
    // The rows never run past the section's edge: a section shorter than them
    // grows to them, both while the row is typed in and as it shows once the
    // typing ends (day lines then become cells, often taller than their text).
    CallSheetLayout::Facts facts = sheetFacts(model_.settings(), section, board, false);
    facts.active = ActiveBox{section.id, typedKey, true};
    const double width = sectionWidth(section, board);
    // Heights are measured twice, with the row typed in and with no active row, and the larger
    // counts: 180 and 200 give 200 plus the title strip. A section already that tall is left
    // alone, so this never shrinks one.
    const double typing = CallSheetLayout::naturalHeight(facts, width);
    facts.active.reset();
    const double needed = std::max(typing, CallSheetLayout::naturalHeight(facts, width)) + SectionSize::titleStrip;
    if (sectionHeight(section, &board) < needed) section.height = needed;
}

// Works on a copy and leaves the given board as it was. Widths and current heights are read from
// the original board while the copy grows, and no row counts as typed in, so one measurement per
// section is enough.
Board CallSheets::withRoomForRows(const Board& board, const StudioSettings& settings, bool forClients) {
    Board shown = board;
    for (BoardSection& section : shown.sections) {
        if (section.kind != SectionKind::logistics) continue;
        const CallSheetLayout::Facts facts = sheetFacts(settings, section, board, forClients);
        const double needed =
            CallSheetLayout::naturalHeight(facts, sectionWidth(section, board)) + SectionSize::titleStrip;
        if (sectionHeight(section, &board) < needed) section.height = needed;
    }
    return shown;
}

void CallSheets::done(const QUuid& section, const QString& key) {
    const std::optional<ActiveBox>& active = model_.activeBox();
    // Typing may have moved to another row by the time this is called; only if this row is still
    // the active one does it go from typed in to picked.
    if (active && active->section == section && active->key == key) model_.setActiveBox(ActiveBox{section, key, false});
}

}  // namespace wendle
