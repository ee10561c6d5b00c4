/*
 * Holds the grid's rows as board handles, together with the moment their "edited" lines are
 * written against. Both change together, in reload() when the boards change and in rewrite() when
 * time alone alters a line, and each path then sets the next wake-up.
 */
#include "WendleUI/HomeView/ProjectItems.h"

#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/HomeView/ProjectCard.h"

#include <algorithm>

namespace wendle {

ProjectItems::ProjectItems(WendleModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(model), boards_(model.projects()), written_(model.clock()) {
    wakeAtTheNextStep();
}

int ProjectItems::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(boards_.size()); }

QVariant ProjectItems::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(boards_.size())) return {};
    const Board& b = *boards_[std::size_t(index.row())];
    const QString title = b.title.isEmpty() ? HomeWords::untitledBoard() : b.title;
    switch (role) {
    case Qt::DisplayRole: return title;
    case Qt::AccessibleTextRole: return HomeWords::openBoard(title);
    case boardId: return b.id;
    default: return {};
    }
}

Qt::ItemFlags ProjectItems::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Null for a row out of range, which the painting and the menu test for.
WendleModel::BoardHandle ProjectItems::board(int row) const {
    return row >= 0 && row < int(boards_.size()) ? boards_[std::size_t(row)] : nullptr;
}

int ProjectItems::rowOf(const QUuid& id) const {
    for (std::size_t i = 0; i < boards_.size(); ++i)
        if (boards_[i]->id == id) return int(i);
    return -1;
}

void ProjectItems::reload() {
    WendleModel::Boards now = model_.projects();
    // Order counts: the same boards in another order are a reset too.
    const bool sameRows = now.size() == boards_.size() &&
                          std::equal(now.begin(), now.end(), boards_.begin(),
                                     [](const auto& a, const auto& b) { return a->id == b->id; });
    if (!sameRows) {
        // Announced before boards_ changes, so that listeners can still read the old rows; the
        // grid notes its current board then.
        beginResetModel();
        boards_ = std::move(now);
        written_.take();
        endResetModel();
        wakeAtTheNextStep();
        return;
    }
    rewrite(std::move(now));
}

// Needs the same boards in the same order as boards_. Taken by value, since the timer passes
// boards_ itself and the loop moves out of one while filling the other.
void ProjectItems::rewrite(WendleModel::Boards boards) {
    const Date before = written_.at();
    written_.take();
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const bool alike = ProjectCard::drawnAlike(*boards[i], written_.at(), *boards_[i], before);
        boards_[i] = std::move(boards[i]);
        // Sent after the row is replaced, so a listener reads the new board.
        if (!alike) emit dataChanged(index(int(i)), index(int(i)));
    }
    wakeAtTheNextStep();
}

// Away boards are left out, as their status line shows no edit time. The callback goes through
// rewrite(), which comes back here for the following step.
void ProjectItems::wakeAtTheNextStep() {
    std::vector<Date> edited;
    for (const WendleModel::BoardHandle& board : boards_)
        if (!board->away) edited.push_back(board->edited);
    written_.wakeAtTheNextStep(edited, [this] { rewrite(boards_); });
}

}  // namespace wendle
