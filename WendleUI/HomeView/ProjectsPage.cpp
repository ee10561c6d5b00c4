/*
 * Stacks the home screen: a header with the project count and the new project button, the
 * FromOtherMac widget, and the grid. The page changes no project itself; the button and a drop
 * pass their requests to the model, and the count follows the model's boards.
 */
#include "WendleUI/HomeView/ProjectsPage.h"
#include "WendleUI/Small/CopyDrop.h"

#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Handoff/FromOtherMac.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleUI/HomeView/HomeDrop.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/HomeView/ProjectGrid.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

ProjectsPage::ProjectsPage(WendleModel& model, const PlanningHost& host, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("projectsPage"));
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    // No margin at the bottom, so the cards scroll right down to the page's edge.
    column->setContentsMargins(22, 22, 22, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(new PlanningLabel(HomeWords::allProjects(), planningFont(30, QFont::ExtraBold, -1.2),
                                        Planning::ink(), this));
    count_ = new PlanningLabel(QString(), planningFont(12.5), Planning::inkSoft(), this);
    titles->addWidget(count_);
    header->addLayout(titles);
    header->addStretch(1);
    newProject_ = new QPushButton(Look::icon(QStringLiteral("plus")), HomeWords::newProject(), this);
    newProject_->setObjectName(QStringLiteral("newProject"));
    newProject_->setDefault(true);
    newProject_->setMinimumHeight(30);
    newProject_->setFont(planningFont(13, QFont::DemiBold));
    header->addWidget(newProject_, 0, Qt::AlignBottom);
    column->addLayout(header);
    column->addSpacing(22);
    fromOtherMac_ = new FromOtherMac(model, this);
    column->addWidget(fromOtherMac_);

    grid_ = new ProjectGrid(model, host, this);
    // The stretch gives the grid the height that the rows above leave over.
    column->addWidget(grid_, 1);

    // Just puts an empty draft into the model's layouts; no board is made here.
    connect(newProject_, &QPushButton::clicked, this, [this] { model_.layouts().setNewProject(NewProjectDraft{}); });
    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] { apply(); });
    // Fills in the count at once, without waiting for the first change.
    apply();
}

QString ProjectsPage::countText() const { return count_->text(); }

void ProjectsPage::apply() {
    const QString text = HomeWords::projectCount(qint64(model_.projects().size()));
    // A change of the boards that leaves the count's wording alone does not touch the label.
    if (count_->text() != text) count_->setText(text);
}

// Qt sends the moves and the drop to a widget that accepted the enter, so a drag without places
// ends here.
void ProjectsPage::dragEnterEvent(QDragEnterEvent* event) {
    if (carriesPlaces(event->mimeData())) acceptAsCopy(event);
}

void ProjectsPage::dragMoveEvent(QDragMoveEvent* event) {
    if (carriesPlaces(event->mimeData())) acceptAsCopy(event);
}

void ProjectsPage::dropEvent(QDropEvent* event) {
    // The order matters: homeDrop() does the work, so it runs last, after the content is checked
    // and the copy accepted. If one of the three fails, the drop is marked as not taken.
    if (!carriesPlaces(event->mimeData()) || !acceptAsCopy(event) || !homeDrop(model_, event->mimeData()->urls()))
        event->ignore();
}

}  // namespace wendle
