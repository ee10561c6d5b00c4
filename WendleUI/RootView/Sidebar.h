#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Host/PlanningHost.h"

#include <QWidget>

class QVBoxLayout;

namespace wendle {

class SidebarFooter;
class SidebarRow;

// The floating panel on the left of the planning window's four list screens:
// the wordmark, the "Projects" rows that switch the model's screen, and a foot
// that depends on the host (fixed when the sidebar is made): with one, the shared footer (settings and the
// switch back to the offload area); alone, a Settings row and a dimmed card
// announcing the offload area.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 236;  // without a host
    static constexpr int kMargin = 8;   // around the panel

    Sidebar(WendleModel& model, const PlanningHost& host, QWidget* parent = nullptr);
    // The panel's width: the host's, else kWidth.
    int panelWidth() const;

    SidebarRow* projectsRow() const { return rows_[0]; }
    SidebarRow* sharedRow() const { return rows_[1]; }
    SidebarRow* layoutsRow() const { return rows_[2]; }
    // The Settings row of either foot.
    SidebarRow* settingsRow() const { return settings_; }
    // The shared footer, when hosted.
    SidebarFooter* footer() const { return footer_; }
    // The dimmed offload card, when alone.
    QWidget* offloadCard() const { return offloadCard_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void apply();
    void buildFoot();
    void settingsClicked();

    WendleModel& model_;
    const PlanningHost& host_;
    QVBoxLayout* column_;
    SidebarRow* rows_[3] = {};
    SidebarRow* settings_ = nullptr;
    SidebarFooter* footer_ = nullptr;
    QWidget* offloadCard_ = nullptr;
};

}  // namespace wendle
