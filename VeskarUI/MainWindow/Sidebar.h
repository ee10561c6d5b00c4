#pragma once
#include "VeskarModel/AppModel.h"

#include <QAbstractItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

class QLabel;
class QMenu;
class QTimer;

// The sidebar of drives: four sections ("Plugged in", then the folding
// "Working drives", "Backup drives" and "Recently checked") over the model's
// drive lists, each drive a row with its icon, name, state and, on a plugged-in
// backup drive, an eject button.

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

// What a drive row shows, worked out from the model.
struct DriveRowFacts {
    enum class Indicator { none, busy, dot, backup };
    QString name;
    QString symbol;          // "laptopcomputer", "sdcard" or "externaldrive"
    bool dimmed = false;     // unplugged and not a card
    bool notReadYet = false; // a backup drive never read and not busy
    Indicator indicator = Indicator::none;
    Status status = Status::grey;
    bool eject = false;      // a plugged-in backup drive
    std::optional<double> backupDone;  // backup: the share of the running backup done; none before its total
};
Q_DECLARE_METATYPE(DriveRowFacts)

DriveRowFacts driveRowFacts(AppModel& model, const DriveRecord& drive);

// The row's context menu: the role submenu and, while plugged in, "Check again".
QMenu* driveMenu(AppModel& model, const DriveRecord& drive, QWidget* parent);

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

class SidebarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Where a row's eject button is.
    static QRect ejectRect(const QRect& row);
    // Where a drive row's name is drawn: between its icon and what stands at its right.
    static QRect nameRect(const QRect& row, const DriveRowFacts& facts);
};

class SidebarList : public QTreeView {
    Q_OBJECT
public:
    SidebarList(AppModel& model, QWidget* parent = nullptr);
    SidebarItems& items() { return *items_; }
    // Applies the model's state: rows, folds, selection.
    void apply();

protected:
    // Return and Space on a folding heading are the heading's, before any
    // shortcut of the window (a page's Return for its primary button).
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    void applyFolds();
    void applySelection();
    void chosen(const QModelIndex& index);
    // The drive menu of a row at a place on the screen; nothing for a heading or a text row.
    void popUpMenu(const QModelIndex& row, const QPoint& at);
    // Folds or unfolds the section of a folding heading; false for any other row.
    bool fold(const QModelIndex& heading);
    static bool foldKey(const QKeyEvent* event);
    bool folds(const QModelIndex& heading) const;

    AppModel& model_;
    SidebarItems* items_;
    QTimer* spin_;
    bool applying_ = false;
};

class Sidebar : public QWidget {
    Q_OBJECT
public:
    explicit Sidebar(AppModel& model, QWidget* parent = nullptr);
    SidebarList* list() const { return list_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void apply();

    AppModel& model_;
    SidebarList* list_;
    QWidget* asleepSpace_;
    QLabel* testNote_;
    QStringList backupsShown_;  // the drives whose rows show a backup ring
};
