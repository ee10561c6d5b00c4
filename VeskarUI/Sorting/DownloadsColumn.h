#pragma once
#include <QDateTime>
#include <QWidget>
#include <functional>

class AppModel;
class DownloadListModel;
class LinkButton;
class QAction;
class QLabel;
class QMenu;
class QToolButton;
class SortRowList;

// The sort window's left column: the recent downloads of the chosen source
// folder with their ticks, "Select all" or the count ticked with "Unselect
// all", and the source menu with "Show all files". It reads the model's sort
// state on each change and calls one model action per control.
class DownloadsColumn : public QWidget {
    Q_OBJECT
public:
    DownloadsColumn(AppModel& model, std::function<QDateTime()> now, QWidget* parent = nullptr);
    void refresh();

    LinkButton* selectAllButton() const { return selectAll_; }
    LinkButton* unselectAllButton() const { return unselectAll_; }
    QLabel* countLabel() const { return count_; }
    QLabel* dot() const { return dot_; }
    QLabel* message() const { return message_; }
    QToolButton* sourceButton() const { return source_; }
    QMenu* sourceMenu() const { return menu_; }
    QAction* everythingAction() const { return everything_; }
    SortRowList* list() const { return list_; }

private:
    AppModel& model_;
    LinkButton *selectAll_, *unselectAll_;
    QLabel *count_, *dot_, *message_;
    QToolButton* source_;
    QMenu* menu_;
    QAction* everything_;
    SortRowList* list_;
    DownloadListModel* rows_;
};
