/*
 * Switches the home page between two faces that are both built once and kept. The model's board
 * list and the handoff's waiting boards decide which is shown, and a change in either runs the
 * same check again. Coming on screen asks the model to look for waiting boards.
 */
#include "WendleUI/HomeView/HomeView.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/HomeView/ProjectsPage.h"
#include "WendleUI/HomeView/StarterPage.h"

#include <QStackedLayout>

namespace wendle {

HomeView::HomeView(WendleModel& model, const PlanningHost& host, QWidget* parent)
    : QWidget(parent), model_(model), host_(host) {
    setObjectName(QStringLiteral("homeView"));
    faces_ = new QStackedLayout(this);
    starter_ = new StarterPage(model, this);
    projects_ = new ProjectsPage(model, host, this);
    faces_->addWidget(starter_);
    faces_->addWidget(projects_);
    // Projects that come or go, or all go, change the face.
    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] { apply(); });
    connect(&model_.handoff(), &BoardHandoff::changed, this, [this](BoardHandoff::Field f) {
        if (f == BoardHandoff::Field::waitingBoards) apply();
    });
    // Neither signal has fired yet, so the first face is chosen here.
    apply();
}

bool HomeView::showsStarter() const { return faces_->currentWidget() == starter_; }

void HomeView::apply() {
    // One waiting board is enough for the projects page, even with no project of the user's own.
    const bool empty = model_.projects().empty() && model_.handoff().waitingBoards().empty();
    QWidget* face = empty ? static_cast<QWidget*>(starter_) : projects_;
    if (faces_->currentWidget() != face) faces_->setCurrentWidget(face);
}

// Qt also sends this event when a minimised window is restored, so the check runs then too.
void HomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.checkOtherMac();
}

}  // namespace wendle
