#include "VeskarApp/Wendle/TwoAreas.h"

#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/Sidebar.h"
#include "WendleUI/Chrome/SidebarFooter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <utility>

namespace {

// Marks a dialog that belongs to neither area.
constexpr const char* neitherArea = "ofNeitherArea";

// The footer sits 10 in from the leading and bottom edges of the offload
// sidebar, below its drives, over the sidebar's own test-mode note: the
// footer's note line is there but hidden, so the sidebar's note shows through
// it, under the area switch as in the planning sidebar.
void putUnderTheDrives(MainView& view, QWidget* footer) {
    auto* sidebar = view.findChild<Sidebar*>(QStringLiteral("sidebar"));
    auto* column = sidebar ? qobject_cast<QVBoxLayout*>(sidebar->layout()) : nullptr;
    if (!column) return;
    auto* foot = new QGridLayout;
    foot->setContentsMargins(0, 0, 0, 0);
    auto* place = new QHBoxLayout;
    place->setContentsMargins(TwoAreas::kFooterInset, 0, 0, TwoAreas::kFooterInset);
    place->addWidget(footer);
    place->addStretch();
    foot->addLayout(place, 0, 0, Qt::AlignBottom);
    QLayoutItem* note = column->takeAt(column->count() - 1);
    if (QLayout* row = note ? note->layout() : nullptr) {
        foot->addLayout(row, 0, 0, Qt::AlignBottom);  // a layout is its own item
    } else if (note) {
        column->addItem(note);
    }
    column->addLayout(foot);
    footer->raise();
}

}  // namespace

TwoAreas::TwoAreas(Wendle& wendle, AppModel& model, wendle::PlanningHost host, std::function<void()> offloadSettings,
                   QWidget* parent)
    : QStackedWidget(parent) {
    setObjectName(QStringLiteral("twoAreas"));
    offload_ = new MainView(model, this);
    wendle::SidebarFooter::Facts facts;
    facts.to = Area::wendle;
    facts.note = host.note;  // the same note the planning sidebar shows
    facts.showNote = false;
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
    QWidget* coming = area == Area::wendle ? static_cast<QWidget*>(planning_) : offload_;
    if (coming != currentWidget()) {
        // Each area's presenter hides its own sheets as the area goes behind;
        // whatever else of the area is still over the window waits with it,
        // as the user left it, typed text included.
        const Area leaving = shownArea();
        const std::vector<QDialog*> over = dialogsOverTheWindow();
        setCurrentWidget(coming);
        for (QDialog* dialog : over) {
            if (!dialog->isVisible()) continue;
            dialog->hide();
            waiting_[leaving].emplace_back(dialog);
        }
        for (const QPointer<QDialog>& dialog : std::exchange(waiting_[area], {}))
            if (dialog && !dialog->isVisible()) dialog->show();
    }
    // The window is named after what is in front: the planning area, or the offload area's drive or card.
    if (area == Area::wendle) window()->setWindowTitle(wendle::AreaSwitch::title(Area::wendle));
    else offload_->applyTitle();
}

void TwoAreas::ofNeitherArea(QDialog& dialog) { dialog.setProperty(neitherArea, true); }

std::vector<QDialog*> TwoAreas::dialogsOverTheWindow() const {
    std::vector<QDialog*> over;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        // A sheet of the window; a chooser waited for (application-modal) stays as it is.
        if (!dialog || !dialog->isVisible() || dialog->windowModality() != Qt::WindowModal) continue;
        if (dialog->property(neitherArea).toBool()) continue;
        for (QWidget* under = dialog->parentWidget(); under; under = under->parentWidget()) {
            if (under->window() == window()) {
                over.push_back(dialog);
                break;
            }
        }
    }
    return over;
}

TwoAreas::Area TwoAreas::shownArea() const { return currentWidget() == planning_ ? Area::wendle : Area::veskar; }
