#pragma once
#include "WendleCore/Board/SavedLayout.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/NewProjectDraft.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace wendle {

// The saved layouts: the list read from the store when the model starts,
// keeping a board's arrangement as a new layout, removing one, and starting a
// project from one, and the new-project sheet's draft. Each change of the list
// is written at once off the GUI thread, on the process's save queue, one
// write after the other; a failed write is said with the store's reason in the
// model's problem and the list in memory keeps the change.
class SavedLayouts final : public QObject {
    Q_OBJECT

public:
    // Reads the list from the host's store (none: an empty list).
    explicit SavedLayouts(FeatureHost& host, QObject* parent = nullptr);
    // Waits for the list's last write: no change is lost.
    ~SavedLayouts() override;

    // In the order they were saved.
    const std::vector<SavedLayout>& all() const { return layouts_; }
    // Makes a project from the saved layout as the model's createBoard does
    // from a built-in one; none, with nothing changed, when no saved layout
    // has the id.
    std::optional<QUuid> createBoard(const QString& title, const QString& client, const QUuid& saved);
    // Keeps the board's arrangement as a new layout at the end of the list;
    // none for an unknown board. Any board may be saved, a sub-board too.
    std::optional<QUuid> saveLayout(const QUuid& board, const QString& name);
    // Removes every layout with the id; the list is written also when none had it.
    void deleteLayout(const QUuid& layout);

    // The new-project sheet, shown while it holds a draft; every assignment is
    // said by draftChanged.
    const std::optional<NewProjectDraft>& newProject() const { return newProject_; }
    void setNewProject(std::optional<NewProjectDraft> value);

signals:
    // The list changed (also by a removal that found nothing).
    void changed();
    // The new-project draft was set.
    void draftChanged();

private:
    // Writes the list as it is now; when that fails, `problem` of the store's
    // reason is said.
    void write(QString (*problem)(const QString& reason));

    FeatureHost& host_;
    QFuture<std::optional<QString>> lastWrite_;  // the reason it failed, if it did
    std::vector<SavedLayout> layouts_;
    std::optional<NewProjectDraft> newProject_;
};

}  // namespace wendle
