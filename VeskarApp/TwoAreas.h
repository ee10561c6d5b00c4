#pragma once
#include "VeskarModel/AppModel.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Host/PlanningHost.h"
#include "WendleUI/Chrome/AreaSwitch.h"

#include <QStackedWidget>
#include <functional>

class MainView;
class PlanningSettingsWindow;
namespace wendle {
class WendleRootView;
}

// The main window's content: the offload area and the planning area, one at a
// time. Both sidebars end in a footer whose switch shows the other area; the
// area shown is kept for the next start. Making it fills the planning model's
// host hooks (the sidebar width, the test-mode note, the switch back).
class TwoAreas : public QStackedWidget {
    Q_OBJECT
public:
    using Area = wendle::AreaSwitch::Area;
    // The setting that holds whether the planning area was shown last.
    static constexpr const char* kSetting = "wendleArea";
    static constexpr int kFooterWidth = 176;

    TwoAreas(AppModel& model, wendle::WendleModel& planning, std::function<void()> offloadSettings,
             QWidget* parent = nullptr);
    void showArea(Area area);
    Area shownArea() const;
    MainView* offload() const { return offload_; }
    wendle::WendleRootView* planning() const { return planning_; }
    // The planning settings window, once opened: made the first time, then kept.
    PlanningSettingsWindow* planningSettings() const { return planningSettings_; }
    void openPlanningSettings();

signals:
    // The area in front changed, or was shown again.
    void areaShown(Area area);

private:
    MainView* offload_;
    wendle::WendleRootView* planning_;
    wendle::WendleModel& planningModel_;
    PlanningSettingsWindow* planningSettings_ = nullptr;
};
