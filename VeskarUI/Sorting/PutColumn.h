#pragma once
#include <QWidget>

class AppModel;
class DestinationListModel;
class LinkButton;
class QLabel;
class QLineEdit;
class SortRowList;

// The sort window's right column: where the ticked downloads go. With no
// working drive plugged in it asks for one; else the drives to choose from,
// or the chosen drive's projects (the three most recent, "Another project…"
// for the searchable full list). It reads the model's sort state once per
// change (the drives' last use is read then, never while painting) and calls
// one model action per control.
class PutColumn : public QWidget {
    Q_OBJECT
public:
    PutColumn(AppModel& model, QWidget* parent = nullptr);
    void refresh();

    LinkButton* backLink() const { return back_; }
    QLabel* title() const { return title_; }
    QLabel* driveName() const { return name_; }
    QLabel* message() const { return message_; }
    SortRowList* list() const { return list_; }
    const DestinationListModel& rows() const { return *rows_; }
    LinkButton* anotherLink() const { return another_; }
    QLabel* hint() const { return hint_; }
    QLineEdit* search() const { return search_; }

private:
    void showProjects(const QString& drive, int drivesPlugged);

    AppModel& model_;
    LinkButton* back_;
    QLabel *title_, *name_, *message_, *hint_;
    QLineEdit* search_;
    SortRowList* list_;
    DestinationListModel* rows_;
    LinkButton* another_;
};
