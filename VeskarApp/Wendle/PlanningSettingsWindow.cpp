/*
 * Puts one wendle::SettingsView, opened on its main page, into a fixed-size window that two
 * keyboard shortcuts can close. Closing hides the window, so the next open() brings back the same
 * view.
 */
#include "VeskarApp/Wendle/PlanningSettingsWindow.h"

#include "VeskarUI/Centring.h"
#include "WendleUI/SettingsView/SettingsView.h"
#include "WendleUI/SettingsView/SettingsWords.h"
#include "WendleUI/Spelling/SpellChecker.h"
#include "WendleUI/Spelling/SpellingWatcher.h"

#include <QShortcut>
#include <QVBoxLayout>

// Qt::Window makes this a window in its own right even when it has a parent, which still owns it.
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
    // Closed from the keyboard as the offload settings are.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* close = new QShortcut(keys, this);
        // Works whichever widget inside the window has the focus.
        close->setContext(Qt::WindowShortcut);
        connect(close, &QShortcut::activated, this, &QWidget::close);
    }
}

void PlanningSettingsWindow::open() {
    KeepCentred::opening(this);
    show();
    // show() does nothing for a window already open behind another, so it is also raised and
    // activated.
    raise();
    activateWindow();
}
