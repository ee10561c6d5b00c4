#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarApp/Wendle/Wendle.h"
#include "WendleUI/Host/PlanningHost.h"

#include <QPointer>
#include <QStackedWidget>
#include <functional>
#include <map>
#include <vector>

class MainView;
class QDialog;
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
    // The offload footer's distance from the sidebar's leading and bottom edges.
    static constexpr int kFooterInset = 10;

    TwoAreas(Wendle& wendle, AppModel& model, wendle::PlanningHost host, std::function<void()> offloadSettings,
             QWidget* parent = nullptr);
    // A question of the whole program (a quit's), of neither area: it stays
    // over the window whichever area is in front.
    static void ofNeitherArea(QDialog& dialog);
    Area shownArea() const;
    MainView* offload() const { return offload_; }
    wendle::WendleRootView* planning() const { return planning_; }
    // The foot of the offload sidebar.
    wendle::SidebarFooter* offloadFooter() const { return footer_; }

private:
    void showPage(Area area);
    // The dialogs shown over the window now, its own and those over them.
    std::vector<QDialog*> dialogsOverTheWindow() const;

    MainView* offload_;
    wendle::SidebarFooter* footer_;
    wendle::WendleRootView* planning_;
    // What an area opened over the window by itself, outside its presenter,
    // hidden while the other area is in front and shown again when it is back.
    std::map<Area, std::vector<QPointer<QDialog>>> waiting_;
};
