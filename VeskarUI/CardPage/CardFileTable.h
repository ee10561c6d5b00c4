#pragma once
#include "VeskarUI/CardPage/CardRows.h"
#include "VeskarModel/AppModel.h"

#include <QAbstractItemModel>
#include <QSet>
#include <QTreeView>
#include <QWidget>
#include <optional>
#include <vector>

class QMenu;
class TableTuner;

// The card table's rows for a QTreeView: group rows at the top, file rows
// under them. Four columns: name, date shot, size, status. Every text is plain.
class CardRowsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Data roles beyond Qt's: the row's id, its status (an int of Status, or
    // nothing for no dot), its symbol name and its count (group rows).
    enum Role { IdRole = Qt::UserRole + 1, StatusRole, IconRole, CountRole };

    using QAbstractItemModel::QAbstractItemModel;
    // Replaces every row (a reset). `target` is the name the tooltips speak of.
    void setRows(std::vector<CardRows::Row> rows, const QString& target);
    // Rows of the same ids with new statuses (a copy's progress): the cells change in place, no reset.
    void setStatuses(std::vector<CardRows::Row> rows);
    const std::vector<CardRows::Row>& rows() const { return rows_; }
    static QStringList headers();

    const CardRows::Row* rowAt(const QModelIndex& index) const;
    // The name column's index of the row with this id; invalid when there is none.
    QModelIndex indexOf(const QString& id) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<CardRows::Row> rows_;
    QString target_;
};

// The card page's file table: the card check's groups, opening onto their
// files, with a row menu. It reads the card's check from the model and is
// built again only when that check changes; a copy's progress changes only the
// status cells of the rows it copies. Open groups and the selected row are
// kept by id across a rebuild.
class CardFileTable : public QWidget {
    Q_OBJECT
public:
    CardFileTable(AppModel& model, const DriveRecord& card, QWidget* parent = nullptr);

    // The page shows another card (or the same card's record again): open groups
    // close when the card changes; the selected id stays.
    void setCard(const DriveRecord& card);
    const DriveRecord& card() const { return card_; }

    // Ids of the open group rows, and of the selected row.
    const QSet<QString>& expanded() const { return expanded_; }
    const std::optional<QString>& selected() const { return selected_; }
    void setSelected(const std::optional<QString>& id);

    // The group the target line speaks of, from the shown check and the selection.
    std::optional<Check1Result::Group> focusGroup() const;

    // The row menu for a selected id, as the table shows it; none when it has no entries.
    QMenu* menuFor(const std::optional<QString>& selected, QWidget* parent);

    QTreeView* table() const { return table_; }
    CardRowsModel* rows() const { return rows_; }
    // How many times the rows were built (a progress tick leaves this alone).
    int rebuilds() const { return rebuilds_; }

signals:
    // The selected row changed (the group in focus may have changed with it).
    void selectedChanged(const std::optional<QString>& id);

private:
    void refresh();
    void rebuild();
    // The copy under way as the rows follow it; none while the card is not copying.
    std::optional<CardRows::CopyAlong> copyAlong() const;
    void followCopy();
    void restore();

    AppModel& model_;
    DriveRecord card_;
    QSet<QString> expanded_;
    std::optional<QString> selected_;
    std::optional<Check1Result> shown_;
    std::vector<CardRows::Row> checkedRows_;  // the rows as the shown check gives them
    std::optional<CardRows::CopyAlong> followed_;
    bool restoring_ = false;

    QTreeView* table_;
    CardRowsModel* rows_;
    TableTuner* tuner_;
    int rebuilds_ = 0;
};
