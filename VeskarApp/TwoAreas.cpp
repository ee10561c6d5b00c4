#include "VeskarApp/TwoAreas.h"

#include "VeskarApp/PlanningSettingsWindow.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/Sidebar.h"
#include "WendleUI/Chrome/SidebarFooter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSettings>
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

TwoAreas::TwoAreas(AppModel& model, wendle::WendleModel& planning, std::function<void()> offloadSettings,
                   QWidget* parent)
    : QStackedWidget(parent), planningModel_(planning) {
    setObjectName(QStringLiteral("twoAreas"));
    const std::optional<QString> note =
        model.scope() == DriveScope::fake ? std::optional<QString>(QStringLiteral("Test mode: FAKE drives")) : std::nullopt;

    const QPointer<TwoAreas> self(this);
    wendle::PlanningHost host;
    host.sidebarWidth = 196;
    host.note = note;
    host.openVeskar = [self] {
        if (self) self->showArea(Area::veskar);
    };
    host.openSettings = [self] {
        if (self) self->openPlanningSettings();
    };

    offload_ = new MainView(model, this);
    wendle::SidebarFooter::Facts facts;
    facts.to = Area::wendle;  // the sidebar's own test-mode note stays under it
    auto* footer = new wendle::SidebarFooter(facts, std::move(offloadSettings), [self] {
        if (self) self->showArea(Area::wendle);
    });
    footer->setFixedWidth(kFooterWidth);
    putUnderTheDrives(*offload_, footer);
    addWidget(offload_);

    planning_ = new wendle::WendleRootView(planning, std::move(host), this);
    addWidget(planning_);
    showArea(QSettings().value(QString::fromLatin1(kSetting), false).toBool() ? Area::wendle : Area::veskar);
}

void TwoAreas::showArea(Area area) {
    setCurrentWidget(area == Area::wendle ? static_cast<QWidget*>(planning_) : offload_);
    QSettings().setValue(QString::fromLatin1(kSetting), area == Area::wendle);
    // The window is named after what is in front: the planning area, or the offload area's drive or card.
    if (area == Area::wendle) window()->setWindowTitle(wendle::AreaSwitch::title(Area::wendle));
    else offload_->applyTitle();
    emit areaShown(area);
}

void TwoAreas::openPlanningSettings() {
    if (!planningSettings_) planningSettings_ = new PlanningSettingsWindow(planningModel_, this);
    planningSettings_->open();
}

TwoAreas::Area TwoAreas::shownArea() const { return currentWidget() == planning_ ? Area::wendle : Area::veskar; }
