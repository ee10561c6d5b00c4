#include "VeskarApp/Wendle/PlanningSettingsWindow.h"

#include "VeskarUI/Centring.h"
#include "WendleUI/SettingsView/SettingsView.h"
#include "WendleUI/SettingsView/SettingsWords.h"
#include "WendleUI/Spelling/SpellChecker.h"
#include "WendleUI/Spelling/SpellingWatcher.h"

#include <QVBoxLayout>

PlanningSettingsWindow::PlanningSettingsWindow(wendle::WendleModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("planningSettingsWindow"));
    setWindowTitle(wendle::SettingsWords::windowTitle());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    view_ = new wendle::SettingsView(model, wendle::SettingsView::Page::main, this);
    column->addWidget(view_);
    setFixedSize(500, 620);
    new wendle::SpellingWatcher(this, wendle::SpellChecker::shared());
}

void PlanningSettingsWindow::open() {
    KeepCentred::opening(this);
    show();
    raise();
    activateWindow();
}
