#include "WendleModel/WendleModel.h"

#include <algorithm>

// Format commands: to the note being typed in, else to the picked notes.
namespace wendle {

void WendleModel::setFormatHook(std::function<bool(const RichEdit&)> hook) {
    onModelThread();
    formatHook_ = std::move(hook);
}

bool WendleModel::format(RichFormatCommand command) {
    onModelThread();
    const RichEdit edit = editFor(command);
    if (formatHook_ && formatHook_(edit)) return true;
    const std::optional<QUuid> board = boardInFront();
    if (!board || editing_) return false;
    return formatCards(edit, *board);
}

bool WendleModel::formatCards(const RichEdit& edit, const QUuid& boardId) {
    onModelThread();
    std::set<QUuid> picked = marked_;
    if (selection_) picked.insert(*selection_);
    const BoardHandle board = boardHandle(boardId);
    if (!board) return false;
    const auto isPickedNote = [&](const FreeCard& card) { return card.kind == FreeKind::note && picked.count(card.id) > 0; };
    if (std::none_of(board->free.begin(), board->free.end(), isPickedNote)) return false;
    // A command of its own: never merged into the typing before it.
    clearLastRecord();
    update(boardId, [&](Board& b) {
        b.free.editWhere(isPickedNote, [&](FreeCard& card) { storeNoteText(card, edit.apply(noteText(card))); });
    });
    return true;
}

}  // namespace wendle
