/*
 * Builds a page once from its title and one line of text; nothing on it changes later, since
 * present is empty here.
 */
#include "VeskarUI/Setup/PendingPage.h"

#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Question.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QLabel>
#include <QVBoxLayout>

PendingPage::PendingPage(AppModel::FolderSetup::Page page, QWidget* parent) : SetupPage(parent) {
    setObjectName(QStringLiteral("pendingPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new Question(AppModel::FolderSetup::title(page), std::nullopt, this));
    QLabel* line = inkLabel(WizardTexts::pageNotBuilt(page), Look::font(13), Look::ink(palette(), Look::secondary), this);
    line->setObjectName(QStringLiteral("pendingText"));
    column->addWidget(line);
    // The stretch takes the spare height, so the title and the line stay together at the top.
    column->addStretch(1);
}
