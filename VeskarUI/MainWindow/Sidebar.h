#pragma once
#include "VeskarUI/MainWindow/DriveMenu.h"
#include "VeskarUI/MainWindow/SidebarDelegate.h"
#include "VeskarUI/MainWindow/SidebarList.h"

#include <QStringList>
#include <QWidget>

class QLabel;

// The sidebar of drives: four sections ("Plugged in", then the folding
// "Working drives", "Backup drives" and "Recently checked") over the model's
// drive lists, each drive a row with its icon, name, state and, on a plugged-in
// backup drive, an eject button.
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
