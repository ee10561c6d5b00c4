/*
 * Turns a format command into one edit and applies it in a single place. The hook is offered the
 * edit first; if it declines, the picked notes of the board in front take it.
 */
#include "WendleModel/Formatting/BoardFormatting.h"

#include <algorithm>
#include <set>

namespace wendle {

BoardFormatting::BoardFormatting(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {}

BoardFormatting::~BoardFormatting() = default;

void BoardFormatting::setFormatHook(std::function<bool(const RichEdit&)> hook) { formatHook_ = std::move(hook); }

bool BoardFormatting::format(RichFormatCommand command) {
    const RichEdit edit = editFor(command);
    if (formatHook_ && formatHook_(edit)) return true;
    const std::optional<QUuid> board = host_.boardInFront();
    // While a card is being edited, a declined edit does not fall through to the picked notes.
    if (!board || host_.editing()) return false;
    return formatCards(edit, *board);
}

bool BoardFormatting::formatCards(const RichEdit& edit, const QUuid& boardId) {
    // Joins the marks and the selection in a set, so a card that is in both is still edited once.
    std::set<QUuid> picked = host_.marked();
    if (const std::optional<QUuid>& selected = host_.selection()) picked.insert(*selected);
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    if (!board) return false;
    const auto isPickedNote = [&](const FreeCard& card) { return card.kind == FreeKind::note && picked.count(card.id) > 0; };
    // Checked before the undo record is touched, so a command that finds no note leaves the
    // history alone.
    if (std::none_of(board->free.begin(), board->free.end(), isPickedNote)) return false;
    // A command of its own: never merged into the typing before it.
    host_.clearLastRecord();
    host_.update(boardId, [&](Board& b) {
        b.free.editWhere(isPickedNote, [&](FreeCard& card) { storeNoteText(card, edit.apply(noteText(card))); });
    });
    return true;
}

}  // namespace wendle
