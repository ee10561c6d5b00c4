/*
 * Finds the boards above a given one and writes CSV text to the clipboard. The copy methods return
 * false and leave the clipboard alone when the board has nothing to export.
 */
#include "WendleCore/Production/ShotList.h"
#include "WendleModel/WendleModel.h"

#include <QLocale>

// What the board screen's Export menu puts on the clipboard, and the path to a board.
namespace wendle {

// Outermost board first, direct parent last: for C inside B inside A, the path of C is A, B.
std::vector<QUuid> WendleModel::ancestors(const QUuid& board) const {
    const UndoHistory::ParentLinks links = UndoHistory::parentLinks(boards());
    std::vector<QUuid> path;
    std::set<QUuid> seen{board};
    for (auto up = links.parents.constFind(board); up != links.parents.cend(); up = links.parents.constFind(*up)) {
        // Stops at a board already met, so parent links that form a loop can't keep the walk
        // going.
        if (!seen.insert(*up).second) break;
        path.insert(path.begin(), *up);
    }
    return path;
}

bool WendleModel::copyShotListCSV(const QUuid& board, Pasteboard& pasteboard) const {
    const BoardHandle b = boardHandle(board);
    if (!b || b->shots().empty()) return false;
    Pasteboard::Contents contents;
    contents.text = ShotList::csv(b->scenes);
    pasteboard.write(contents);
    return true;
}

bool WendleModel::copyBudgetCSV(const QUuid& board, Pasteboard& pasteboard) const {
    const BoardHandle b = boardHandle(board);
    if (!b) return false;
    for (const BoardSection& s : b->sections) {
        if (s.kind != SectionKind::budget) continue;
        Pasteboard::Contents contents;
        // The first budget section decides; one without a stored budget exports an empty default
        // Budget.
        contents.text = (s.budget ? *s.budget : Budget()).csv(QLocale());
        pasteboard.write(contents);
        return true;
    }
    return false;
}

}  // namespace wendle
