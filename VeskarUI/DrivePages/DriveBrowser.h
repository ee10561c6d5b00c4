#pragma once
#include "VeskarModel/AppModel.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QStackedLayout;
class QVBoxLayout;
class QLabel;
class TableTuner;

// The path of the row picked in a drive browser (relative to the drive's top
// folder); shared by a page with the views that act on the picked row.
class BrowsePick : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const std::optional<QString>& path() const { return path_; }
    void setPath(const std::optional<QString>& path);

signals:
    void changed();

private:
    std::optional<QString> path_;
};

// The extra column of a drive browser's table: the working drive's backup
// marks, the other drives holding the same files, or none.
struct BrowseColumn {
    enum class Kind { backup, none, alsoOn };
    Kind kind = Kind::none;
    std::optional<BackupMarks> marks;  // backup only; none when the model has none for the drive
    bool operator==(const BrowseColumn&) const = default;
};

// The rows of one folder of a drive's tree, unfolding in place; children are
// only looked at when a row is unfolded. Holds its own share of the tree.
class BrowseTableModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;
    // The "Backup" cell's mark: the dot's Status as an int, -1 for a mark
    // without a dot; nothing without a mark.
    static constexpr int markRole = Qt::UserRole + 1;
    // Replaces everything: the rows are `rows` of `tree` (pointers into it).
    void setContent(std::shared_ptr<const AppModel::DriveTree> tree, const std::vector<BrowseNode>* rows,
                    BrowseColumn column);
    static QStringList headers(BrowseColumn::Kind kind);
    const BrowseNode* nodeAt(const QModelIndex& index) const;
    QModelIndex indexOfTopRow(const QString& path) const;
    // The row of a path at any depth (through the folders that hold it); invalid when it is not in the rows.
    QModelIndex indexOfPath(const QString& path) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<BrowseNode>& siblingsOf(const BrowseNode* node) const;
    // A cell's text as it is, before it is drawn or given as a tip.
    QString cellText(int column, const BrowseResult::Item& item, const std::optional<BackupMarks::Mark>& mark) const;

    std::shared_ptr<const AppModel::DriveTree> tree_;
    const std::vector<BrowseNode>* rows_ = nullptr;
    BrowseColumn column_;
    mutable QHash<const BrowseNode*, const BrowseNode*> parents_;  // filled as rows unfold
};

// What a drive holds, folder by folder, from the catalog: plugged in or not.
// The tree is wanted from the model while the browser is on screen.
class DriveBrowser : public QWidget {
    Q_OBJECT
public:
    DriveBrowser(AppModel& model, const DriveRecord& drive, int64_t free, BrowseColumn column, BrowsePick* pick,
                 QWidget* parent = nullptr);
    ~DriveBrowser() override;

    // The host page's figures, given again on every change.
    void setFigures(const DriveRecord& drive, int64_t free, BrowseColumn column);
    // The row menu of a node, as the table shows it.
    QMenu* menuFor(const BrowseNode& node, QWidget* parent);
    QTreeView* table() const { return table_; }
    BrowseTableModel* rows() const { return rows_; }
    // How many times the table was reset (the model's other changes leave it alone).
    int resets() const { return resets_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The row menu's "Back up “…” to …" item: the same backup the page's button offers.
    void addBackUpItem(const BrowseNode& node, QMenu* menu);
    struct TableKey {
        Date built;
        bool plugged = false;
        QString place;
        BrowseColumn column;
        size_t rows = 0;
        bool operator==(const TableKey&) const = default;
    };
    void refresh();
    // Puts the bars made again back in their places for Tab: above and under the table.
    void placeBarsForTab();
    void open(const BrowseNode& node);
    void up();
    void openFolder(const QString& path);
    void openPicked(const QString& path);
    // A navigation from the browser: the pick cleared, then `go`; the browser
    // is drawn once, where it ends up, so that the focus on a bar is carried
    // from the bar it was on.
    void navigate(const std::function<void()>& go);
    bool plugged() const;
    void want();
    void unwant();

    AppModel& model_;
    DriveRecord drive_;
    int64_t free_;
    BrowseColumn column_;
    BrowsePick* pick_;
    std::optional<bool> wanted_;  // the alsoOn wish sent to the model's trees while shown

    QStackedLayout* content_;
    QWidget* loading_;
    QLabel* loadingText_;
    QWidget* browsing_;
    QVBoxLayout* browsingColumn_;
    QWidget* folderBar_ = nullptr;
    QString folderBarKey_;
    QWidget* placeholder_ = nullptr;
    QTreeView* table_;
    BrowseTableModel* rows_;
    TableTuner* tuner_;
    QVBoxLayout* pathSlot_;
    QWidget* pathBar_ = nullptr;
    QString pathBarKey_;
    QLabel* statusBar_;

    std::shared_ptr<const AppModel::DriveTree> held_;
    std::optional<TableKey> shownKey_;
    QSet<QString> unfolded_;  // paths of the rows unfolded in the folder shown, kept across resets
    bool restoring_ = false;
    bool navigating_ = false;
    QString folder_;
    int resets_ = 0;
};
