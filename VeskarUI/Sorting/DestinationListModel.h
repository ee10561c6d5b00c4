#pragma once
#include <QAbstractListModel>
#include <QString>
#include <vector>

// The put column's rows: the working drives plugged in, or a drive's projects.
class DestinationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        bool drive = false;  // a drive row (else a project row)
        QString key;         // the drive's uuid or the project's path
        QString title;
        QString detail;      // "Last used for …", or the project's trail
        QString symbol;      // a drive row's symbol
        bool chosen = false; // the project chosen
        bool operator==(const Row&) const = default;
    };
    enum Role { keyRole = Qt::UserRole + 1, detailRole, symbolRole, chosenRole, driveRole };

    using QAbstractListModel::QAbstractListModel;
    void set(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Row> rows_;
};
