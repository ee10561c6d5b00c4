/*
 * Keeps the saved layouts in memory and hands the whole list to the storage after each change. A
 * layout is made from a board, and a new board from a layout. The list is changed and announced
 * before it is written, so a failed write leaves the change in memory and sets a problem.
 */
#include "WendleModel/LayoutMaking.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>

namespace wendle {

bool WendleModel::writeLayouts() {
    // With no storage this counts as success, so callers set no problem.
    if (!storage_) return true;
    try {
        storage_->saveLayouts(layouts_);
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcModel) << "writing the saved layouts failed:" << e.what();
        return false;
    }
}

std::optional<QUuid> WendleModel::createBoard(const QString& title, const QString& client, const QUuid& saved) {
    onModelThread();
    const auto layout = std::find_if(layouts_.begin(), layouts_.end(), [&](const SavedLayout& l) { return l.id == saved; });
    if (layout == layouts_.end()) return std::nullopt;
    const QUuid id = QUuid::createUuid();
    openNewProject(std::make_shared<const Board>(LayoutMaking::boardFrom(*layout, id, title, client, now())));
    return id;
}

std::optional<QUuid> WendleModel::saveLayout(const QUuid& board, const QString& name) {
    onModelThread();
    const BoardHandle handle = boardHandle(board);
    if (!handle) return std::nullopt;
    SavedLayout layout = LayoutMaking::layoutOf(*handle, name, now());
    // Read before the move below, which may empty the layout.
    const QUuid id = layout.id;
    layouts_.push_back(std::move(layout));
    announce(Field::layouts);
    if (!writeLayouts()) setProblem(WendleWords::layoutNotSaved());
    return id;
}

void WendleModel::deleteLayout(const QUuid& layout) {
    onModelThread();
    // An unknown id removes nothing, yet the list is still announced and written.
    std::erase_if(layouts_, [&](const SavedLayout& l) { return l.id == layout; });
    announce(Field::layouts);
    if (!writeLayouts()) setProblem(WendleWords::layoutNotRemoved());
}

}  // namespace wendle
