#include "VeskarUI/Setup/AllSetStep.h"

#include "VeskarUI/Intro/AllSetView.h"

#include <QVBoxLayout>

AllSetStep::AllSetStep(AppModel& model, QWidget* parent) : SetupPage(parent), model_(model) {
    setObjectName(QStringLiteral("allSetStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void AllSetStep::present(const AppModel::FolderSetup& f) {
    // The page reads what it shows when it is made; the drive is the set-up's.
    if (page_) return;
    page_ = new AllSetView(model_, model_.drive(f.drive), [this] { model_.setup().finishFolderSetup(); }, this);
    layout()->addWidget(page_);
}
