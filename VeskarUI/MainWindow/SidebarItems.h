#pragma once
#include "VeskarUI/MainWindow/DriveRowFacts.h"

#include <QAbstractItemModel>
#include <vector>

// The sidebar's rows: a heading for each section, then its drives.
namespace SidebarRoles {
enum Role {
    kind = Qt::UserRole + 1,  // RowKind
    driveId,                  // QString, drive rows
    sectionKey,               // QString, headings ("" for "Plugged in")
    open,                     // bool, headings
    facts,                    // DriveRowFacts, drive rows
};
enum class RowKind { heading, drive, text };
}  // namespace SidebarRoles

// The rows of the sidebar's sections, read from the model's drive lists.
class SidebarItems : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit SidebarItems(AppModel& model, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Reads the model's lists again; true when rows came or went (the view rebuilds).
    bool reload();
    QModelIndex indexOf(const QString& driveId) const;
    QModelIndex heading(const QString& key) const;

private:
    struct Section {
        QString key;
        QString title;
        std::vector<DriveRecord> drives;
        std::vector<DriveRowFacts> facts;
    };
    std::vector<Section> read() const;

    AppModel& model_;
    std::vector<Section> sections_;
};
