#include "WendleModel/Layouts/SavedLayouts.h"

#include "Common/Tasks.h"
#include "WendleModel/Documents/SaveQueue.h"
#include "WendleModel/Layouts/LayoutMaking.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace wendle {

SavedLayouts::SavedLayouts(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {
    if (host_.storage()) layouts_ = host_.storage()->loadLayouts();
}

void SavedLayouts::setNewProject(std::optional<NewProjectDraft> value) {
    newProject_ = std::move(value);
    emit draftChanged();
}

// Waits on the queue itself: waiting on the future would take a write that
// has not started off the queue and run it here, beside (and before) writes
// queued ahead of it.
SavedLayouts::~SavedLayouts() {
    while (!lastWrite_.isFinished()) SaveQueue::pool().waitForDone();
}

void SavedLayouts::write(QString (*problem)(const QString& reason)) {
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (!storage) return;
    // The save queue runs one job at a time, so the list written last is the one kept.
    lastWrite_ = QtConcurrent::run(&SaveQueue::pool(), [storage, layouts = layouts_]() -> std::optional<QString> {
        try {
            storage->saveLayouts(layouts);
            return std::nullopt;
        } catch (const std::exception& e) {
            qCWarning(lcModel) << "writing the saved layouts failed:" << e.what();
            return WendleWords::reason(e);
        }
    });
    Tasks::whenFinished<std::optional<QString>>(this, lastWrite_, [this, problem](const QFuture<std::optional<QString>>& f) {
        if (f.resultCount() && f.result()) host_.setProblem(problem(*f.result()));
    });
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
    write(&WendleWords::layoutNotSaved);
    return id;
}

void SavedLayouts::deleteLayout(const QUuid& layout) {
    std::erase_if(layouts_, [&](const SavedLayout& l) { return l.id == layout; });
    emit changed();
    write(&WendleWords::layoutNotRemoved);
}

}  // namespace wendle
