/*
 * Holds the put column's rows and answers the view and the row delegate by role. set() replaces
 * all rows at once and picks the gentlest signal that fits the change.
 */
#include "VeskarUI/Sorting/DestinationListModel.h"

#include "VeskarUI/Kit/Look.h"

void DestinationListModel::set(std::vector<Row> rows) {
    if (rows == rows_) return;
    // With the same number of rows the view is told that their data changed, which keeps its
    // current row and scroll position. A reset would drop the current row, so it is left for a
    // changed count.
    if (rows.size() == rows_.size()) {
        rows_ = std::move(rows);
        if (!rows_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
        return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int DestinationListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a row has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DestinationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& r = rows_[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole: return r.title;
        // A drive's name cut short on its row is read whole here, as a project's path is.
        case Qt::ToolTipRole: return Look::plainTip(r.drive ? r.title : r.key);
        case Qt::AccessibleTextRole:
            return r.title + QStringLiteral(", ") + r.detail + (r.chosen ? QStringLiteral(", chosen") : QString());
        case keyRole: return r.key;
        case detailRole: return r.detail;
        case symbolRole: return r.symbol;
        case chosenRole: return r.chosen;
        case driveRole: return r.drive;
        default: return {};
    }
}
