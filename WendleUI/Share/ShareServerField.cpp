#include "WendleUI/Share/ShareServerField.h"

#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleUI/Share/ShareWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace wendle {

ShareServerField::ShareServerField(WendleModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("shareServerField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 6, 2, 6);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new PlanningLabel(ShareWords::serviceTitle(), planningFont(13), Planning::ink(), this));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("shareServer"));
    field_->setPlaceholderText(ShareWords::servicePlaceholder());
    field_->setAccessibleName(ShareWords::serviceTitle());
    field_->setText(model_.sharing().serverAddress());
    row->addWidget(field_, 1);
    column->addLayout(row);
    problem_ = new PlanningLabel(ShareWords::notAnAddress(), planningFont(11), Planning::inkSoft(), this);
    problem_->setObjectName(QStringLiteral("shareServerProblem"));
    problem_->setWordWrap(true);
    problem_->setColour(appearanceColour(QColor(0xb4, 0x23, 0x18), QColor(0xff, 0x6b, 0x5e)));
    problem_->hide();
    column->addWidget(problem_);
    connect(field_, &QLineEdit::editingFinished, this, &ShareServerField::take);
    connect(&model_.sharing(), &BoardSharing::changed, this, &ShareServerField::showProblem);
}

void ShareServerField::take() {
    BoardSharing& sharing = model_.sharing();
    const std::optional<QString> clean = BoardSharing::cleanServerAddress(field_->text());
    refused_ = !sharing.setServerAddress(field_->text());
    // The clean form at once; it is written off the GUI thread, and a write
    // the settings file refuses is said once it lands.
    if (!refused_ && *clean != field_->text()) field_->setText(*clean);
    showProblem();
}

void ShareServerField::showProblem() {
    const BoardSharing& sharing = model_.sharing();
    const bool notKept = !sharing.keepingServer() && sharing.serverNotKept();
    // What was typed last tells which: an address refused, or a good one the file could not keep.
    if (refused_) problem_->setText(ShareWords::notAnAddress());
    else if (notKept) problem_->setText(ShareWords::addressNotKept());
    problem_->setVisible(refused_ || notKept);
}

}  // namespace wendle
