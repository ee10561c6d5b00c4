/*
 * Keeps a copy of the downloads and of the picked paths, and works out each row's texts and tick
 * when the view asks. A tick is a lookup of the row's path in the picked set, so ticking changes
 * no download.
 */
#include "VeskarUI/Sorting/DownloadListModel.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Sorting/SortPickWording.h"

#include <QLocale>

// The clock is called each time an age is asked for, so it must hold a function: calling an empty
// std::function throws.
DownloadListModel::DownloadListModel(std::function<QDateTime()> now, QObject* parent)
    : QAbstractListModel(parent), now_(std::move(now)) {}

void DownloadListModel::set(const std::vector<SortDownloads::Download>& downloads, const QSet<QString>& picked) {
    // The same downloads mean that at most the ticks differ, so the rows are refreshed in place
    // and the view keeps its scroll position and current row.
    if (downloads == downloads_) {
        picked_ = picked;
        if (!downloads_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
        return;
    }
    beginResetModel();
    downloads_ = downloads;
    picked_ = picked;
    endResetModel();
}

int DownloadListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(downloads_.size());
}

QVariant DownloadListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SortDownloads::Download& d = downloads_[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole: return d.name;
        case Qt::ToolTipRole: return Look::plainTip(d.path);
        case Qt::AccessibleTextRole: return d.name + (picked_.contains(d.path) ? QStringLiteral(", ticked") : QString());
        case tickedRole: return picked_.contains(d.path);
        // As old as it is when the row is drawn, however long ago the list was loaded.
        case ageRole: return SortPickWording::ageText(d.modified.toQDateTime(), now_(), QLocale());
        // A download without a site gives an invalid QVariant, which a reader can tell from an
        // empty name.
        case siteRole: return d.site ? QVariant(*d.site) : QVariant();
        case symbolRole: return SortDownloads::symbol(d.kind);
        case pathRole: return d.path;
        default: return {};
    }
}
