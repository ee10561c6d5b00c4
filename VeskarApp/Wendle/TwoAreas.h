#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarApp/Wendle/Wendle.h"
#include "WendleUI/Host/PlanningHost.h"

#include <QStackedWidget>
#include <functional>

class MainView;
namespace wendle {
class SidebarFooter;
class WendleRootView;
}  // namespace wendle

// The main window's content: the offload area and the planning area, one at a
// time, as the Wendle's area says. The offload sidebar ends in the footer
// whose switch shows the planning area; the planning sidebar has its own.
class TwoAreas : public QStackedWidget {
    Q_OBJECT
public:
    using Area = Wendle::Area;
    static constexpr int kFooterWidth = 176;

    TwoAreas(Wendle& wendle, AppModel& model, wendle::PlanningHost host, std::function<void()> offloadSettings,
             QWidget* parent = nullptr);
    Area shownArea() const;
    MainView* offload() const { return offload_; }
    wendle::WendleRootView* planning() const { return planning_; }
    // The foot of the offload sidebar.
    wendle::SidebarFooter* offloadFooter() const { return footer_; }

private:
    void showPage(Area area);

    MainView* offload_;
    wendle::SidebarFooter* footer_;
    wendle::WendleRootView* planning_;
};
