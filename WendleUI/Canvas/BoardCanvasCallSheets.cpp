// Presses on the call sheets of logistics sections, and the keyboard on their rows.
#include "WendleModel/WendleModel.h"
#include "WendleUI/CallSheet/CallSheetItem.h"
#include "WendleUI/Canvas/CallSheets.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace wendle {

// The sheets get the press first, in scene points, and a false answer leaves it for others. When
// they set `toEditor`, the view's own mouse handling passes the press on to the item under it. The
// event is accepted last, so it counts as taken either way.
bool BoardCanvas::pressCallSheet(QMouseEvent* event) {
    bool toEditor = false;
    if (!scene_->callSheets().press(mapToScene(event->position().toPoint()), toEditor)) return false;
    if (toEditor) QGraphicsView::mousePressEvent(event);
    event->accept();
    return true;
}

namespace {

// Where the row picked on a sheet stands among its rows; the end when none of them is.
std::size_t pickedRowOf(const CallSheetItem& sheet, const std::optional<ActiveBox>& active) {
    const auto& rows = sheet.rows();
    if (!active || active->section != sheet.shown().facts.section.id) return rows.size();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.row->key == active->key; });
    // No match leaves `found` at the end, so this gives `rows.size()`, the same "none" as above.
    return static_cast<std::size_t>(found - rows.begin());
}

}  // namespace

void BoardCanvas::tabToRow(CallSheetItem& sheet, std::size_t index, bool next) {
    if (index >= sheet.rows().size()) return;
    const CallSheetLayout::PlacedRow& row = sheet.rows()[index];
    // False picks the row without typing in it; `typeInPickedRow` passes true.
    scene_->callSheets().pick(sheet.shown().facts.section.id, row.row->key, false);
    sheet.setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    bringIntoSight(sheet.mapRectToScene(row.rect));
}

bool BoardCanvas::tabWithinCallSheet(CallSheetItem& sheet, bool next) {
    const std::size_t at = pickedRowOf(sheet, model_.activeBox());
    // False lets Tab leave the sheet. With three rows, Tab at 2 and Backtab at 0 both stop here,
    // as does a sheet with no picked row.
    if (at == sheet.rows().size() || (next ? at + 1 == sheet.rows().size() : at == 0)) return false;
    tabToRow(sheet, next ? at + 1 : at - 1, next);
    return true;
}

bool BoardCanvas::typeInPickedRow(CallSheetItem& sheet, QKeyEvent* event) {
    const std::optional<ActiveBox>& active = model_.activeBox();
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // The row check comes first: with no active box it yields `rows.size()`, so `active->typing`
    // is never read from an empty optional.
    if (pickedRowOf(sheet, active) == sheet.rows().size() || active->typing) return false;
    // A held key is swallowed without picking again.
    if (!event->isAutoRepeat()) scene_->callSheets().pick(active->section, active->key, true);
    return true;
}

}  // namespace wendle
