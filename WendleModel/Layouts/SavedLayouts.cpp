#include "WendleModel/Layouts/SavedLayouts.h"

#include "WendleModel/Layouts/LayoutMaking.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>

namespace wendle {

SavedLayouts::SavedLayouts(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {
    if (host_.storage()) layouts_ = host_.storage()->loadLayouts();
}

void SavedLayouts::setNewProject(std::optional<NewProjectDraft> value) {
    newProject_ = std::move(value);
    emit draftChanged();
}

bool SavedLayouts::write() {
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (!storage) return true;
    try {
        storage->saveLayouts(layouts_);
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcModel) << "writing the saved layouts failed:" << e.what();
        return false;
    }
}

std::optional<QUuid> SavedLayouts::createBoard(const QString& title, const QString& client, const QUuid& saved) {
    const auto layout = std::find_if(layouts_.begin(), layouts_.end(), [&](const SavedLayout& l) { return l.id == saved; });
    if (layout == layouts_.end()) return std::nullopt;
    const QUuid id = QUuid::createUuid();
    host_.addProject(std::make_shared<const Board>(LayoutMaking::boardFrom(*layout, id, title, client, host_.now())));
    return id;
}

std::optional<QUuid> SavedLayouts::saveLayout(const QUuid& board, const QString& name) {
    const FeatureHost::BoardHandle handle = host_.boardHandle(board);
    if (!handle) return std::nullopt;
    SavedLayout layout = LayoutMaking::layoutOf(*handle, name, host_.now());
    const QUuid id = layout.id;
    layouts_.push_back(std::move(layout));
    emit changed();
    if (!write()) host_.setProblem(WendleWords::layoutNotSaved());
    return id;
}

void SavedLayouts::deleteLayout(const QUuid& layout) {
    std::erase_if(layouts_, [&](const SavedLayout& l) { return l.id == layout; });
    emit changed();
    if (!write()) host_.setProblem(WendleWords::layoutNotRemoved());
}

}  // namespace wendle
