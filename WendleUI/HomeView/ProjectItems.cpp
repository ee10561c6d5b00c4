#include "WendleUI/HomeView/ProjectItems.h"

#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/HomeView/ProjectCard.h"
#include "WendleCore/RelativeDate.h"

#include <QPointer>
#include <algorithm>

namespace wendle {

ProjectItems::ProjectItems(WendleModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(model), clock_(model.clock()) {
    boards_ = model_.projects();
    writtenAt_ = clock_.now();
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
    const bool sameRows = now.size() == boards_.size() &&
                          std::equal(now.begin(), now.end(), boards_.begin(),
                                     [](const auto& a, const auto& b) { return a->id == b->id; });
    if (!sameRows) {
        beginResetModel();
        boards_ = std::move(now);
        writtenAt_ = clock_.now();
        endResetModel();
        wakeAtTheNextStep();
        return;
    }
    rewrite(std::move(now));
}

void ProjectItems::rewrite(WendleModel::Boards boards) {
    const Date at = clock_.now();
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const bool alike = ProjectCard::drawnAlike(*boards[i], at, *boards_[i], writtenAt_);
        boards_[i] = std::move(boards[i]);
        if (!alike) emit dataChanged(index(int(i)), index(int(i)));
    }
    writtenAt_ = at;
    wakeAtTheNextStep();
}

void ProjectItems::wakeAtTheNextStep() {
    const int wake = ++wakes_;
    std::optional<double> next;
    for (const WendleModel::BoardHandle& board : boards_) {
        if (board->away) continue;
        if (const auto step = secondsToNextWording(board->edited, writtenAt_)) next = std::min(next.value_or(*step), *step);
    }
    if (!next) return;
    clock_.after(*next, [self = QPointer<ProjectItems>(this), wake] {
        if (self && self->wakes_ == wake) self->rewrite(self->boards_);
    });
}

}  // namespace wendle
