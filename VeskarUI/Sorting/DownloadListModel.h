#pragma once
#include "VeskarCore/Copy/SortDownloads.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QSet>
#include <functional>
#include <vector>

// The downloads column's rows over the sort state: one per listed download,
// with its tick, kind symbol, age and site. Filled anew on each change.
class DownloadListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { tickedRole = Qt::UserRole + 1, ageRole, siteRole, symbolRole, pathRole };

    explicit DownloadListModel(std::function<QDateTime()> now, QObject* parent = nullptr);
    void set(const std::vector<SortDownloads::Download>& downloads, const QSet<QString>& picked);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::function<QDateTime()> now_;
    std::vector<SortDownloads::Download> downloads_;
    QSet<QString> picked_;
};
