/*
 * Stacks a bar with a way back and a title over a canvas that takes the remaining height. The page
 * keeps no board of its own: showBoard() reads the title from the model and hands the id on to the
 * canvas. The back button only sets the model's screen and leaves the page itself as it is.
 */
#include "WendleUI/RootView/EmptyBoardPage.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

EmptyBoardPage::EmptyBoardPage(WendleModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("emptyBoardPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 12);
    back_ = new QPushButton(Look::icon(QStringLiteral("chevron.left")), HomeWords::allProjects(), this);
    back_->setObjectName(QStringLiteral("backToProjects"));
    back_->setFlat(true);
    bar->addWidget(back_);
    title_ = new PlanningLabel(QString(), planningFont(13, QFont::DemiBold), Planning::ink(), this);
    bar->addWidget(title_);
    bar->addStretch(1);
    column->addLayout(bar);
    canvas_ = new BoardCanvas(model_, this);
    column->addWidget(canvas_, 1);
    connect(back_, &QPushButton::clicked, this, [this] { model_.setScreen(WendleModel::Screen::home()); });
}

void EmptyBoardPage::showBoard(const QUuid& board) {
    const auto b = model_.board(board);
    // A board the model does not find and one with an empty title both get the untitled wording.
    const QString title = b && !b->title.isEmpty() ? b->title : HomeWords::untitledBoard();
    title_->setText(title);
    setAccessibleName(title);
    canvas_->showBoard(board);
}

}  // namespace wendle
