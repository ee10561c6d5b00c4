#include "VeskarApp/Wendle/TwoAreas.h"

#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/Sidebar.h"
#include "WendleUI/Chrome/SidebarFooter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The footer goes at the foot of the drives, above the sidebar's own test-mode
// note, which so reads under the area switch as the planning sidebar's does.
void putUnderTheDrives(MainView& view, QWidget* footer) {
    auto* sidebar = view.findChild<Sidebar*>(QStringLiteral("sidebar"));
    auto* column = sidebar ? qobject_cast<QVBoxLayout*>(sidebar->layout()) : nullptr;
    if (!column) return;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->addWidget(footer);
    column->insertLayout(column->count() - 1, row);
}

}  // namespace

TwoAreas::TwoAreas(Wendle& wendle, AppModel& model, wendle::PlanningHost host, std::function<void()> offloadSettings,
                   QWidget* parent)
    : QStackedWidget(parent) {
    setObjectName(QStringLiteral("twoAreas"));
    offload_ = new MainView(model, this);
    wendle::SidebarFooter::Facts facts;
    facts.to = Area::wendle;  // the sidebar's own test-mode note stays under it
    const QPointer<Wendle> owner(&wendle);
    footer_ = new wendle::SidebarFooter(facts, std::move(offloadSettings), [owner] {
        if (owner) owner->setArea(Area::wendle);
    });
    footer_->setFixedWidth(kFooterWidth);
    putUnderTheDrives(*offload_, footer_);
    addWidget(offload_);

    planning_ = new wendle::WendleRootView(wendle.model(), std::move(host), this);
    addWidget(planning_);
    connect(&wendle, &Wendle::areaChanged, this, &TwoAreas::showPage);
    showPage(wendle.area());
}

void TwoAreas::showPage(Area area) {
    setCurrentWidget(area == Area::wendle ? static_cast<QWidget*>(planning_) : offload_);
    // The window is named after what is in front: the planning area, or the offload area's drive or card.
    if (area == Area::wendle) window()->setWindowTitle(wendle::AreaSwitch::title(Area::wendle));
    else offload_->applyTitle();
}

TwoAreas::Area TwoAreas::shownArea() const { return currentWidget() == planning_ ? Area::wendle : Area::veskar; }
