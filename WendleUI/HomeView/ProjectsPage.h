#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Host/PlanningHost.h"

#include <QWidget>

class QPushButton;

namespace wendle {

class FromOtherMac;
class PlanningLabel;
class ProjectGrid;

// "All projects": the heading with the project count and "New project", then
// the boards waiting from the other computer, then the grid of project cards. Files dropped anywhere on it start a new board.
class ProjectsPage : public QWidget {
    Q_OBJECT
public:
    ProjectsPage(WendleModel& model, const PlanningHost& host, QWidget* parent = nullptr);
    ProjectGrid* grid() const { return grid_; }
    FromOtherMac* fromOtherMac() const { return fromOtherMac_; }
    QPushButton* newProjectButton() const { return newProject_; }
    QString countText() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void apply();
    WendleModel& model_;
    PlanningLabel* count_;
    QPushButton* newProject_;
    FromOtherMac* fromOtherMac_;
    ProjectGrid* grid_;
};

}  // namespace wendle
