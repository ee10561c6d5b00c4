#pragma once
#include "WendleModel/FeatureHost.h"

#include <QObject>
#include <QUuid>
#include <optional>

namespace wendle {

// The board trash: putting one item back where it came from, emptying a
// board's trash (all of it, undoably, or what is older than some days, for
// good), the purge of old trash at start-up, and the board whose trash sheet
// is shown. Files of emptied items only become candidates for deletion at quit.
class BoardTrash final : public QObject {
    Q_OBJECT

public:
    explicit BoardTrash(FeatureHost& host, QObject* parent = nullptr);

    // Puts one trashed item back on its board, as one undo step.
    void restore(const QUuid& item, const QUuid& board);
    // All of the board's trash (no days: one undo step), or the items trashed
    // more than `olderThanDays` days before `now` (not undoable).
    void emptyTrash(const QUuid& board, std::optional<int> olderThanDays, Date now);
    // The start-up purge: every board's trash older than 30 days.
    void emptyOldTrash();
    // The board whose trash sheet is shown; the views clear it when the sheet closes.
    const std::optional<QUuid>& trashFor() const { return trashFor_; }
    void setTrashFor(std::optional<QUuid> value);

signals:
    // trashFor was set.
    void changed();

private:
    FeatureHost& host_;
    std::optional<QUuid> trashFor_;
};

}  // namespace wendle
