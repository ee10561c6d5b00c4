#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Host/PlanningHost.h"

#include <QWidget>

class QStackedLayout;

namespace wendle {

class ProjectsPage;
class StarterPage;

// The planning area's home page: the first-board starter while there is no
// project and nothing waiting from the other computer, else "All projects".
// Each time it comes on screen it asks whether boards are waiting.
class HomeView : public QWidget {
    Q_OBJECT
public:
    HomeView(WendleModel& model, const PlanningHost& host, QWidget* parent = nullptr);
    bool showsStarter() const;
    StarterPage* starter() const { return starter_; }
    ProjectsPage* projectsPage() const { return projects_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void apply();
    WendleModel& model_;
    const PlanningHost& host_;
    QStackedLayout* faces_;
    StarterPage* starter_;
    ProjectsPage* projects_;
};

}  // namespace wendle
