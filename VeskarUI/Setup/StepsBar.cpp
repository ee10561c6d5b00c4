/*
 * Lays out one StepButton per folder set-up page, joined by short lines, and keeps them in page
 * order in buttons_. A click asks the model to go to the page; the buttons themselves change only
 * when present() is called with the resulting set-up. The bar filters its buttons' key presses to
 * move the focus.
 */
#include "VeskarUI/Setup/StepsBar.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Setup/StepButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>

StepsBar::StepsBar(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("stepsBar"));
    setAccessibleName(QStringLiteral("Steps"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const WizardTexts::Page page : WizardTexts::FolderSetup::pages) {
        // The place page comes first and gets no line before it, so five pages have four lines.
        if (page != WizardTexts::Page::place) {
            auto* connector = new QFrame(this);
            connector->setFixedSize(10, 1);
            connector->setAutoFillBackground(true);
            QPalette pal = connector->palette();
            pal.setColor(QPalette::Window, Look::ink(pal, 0.15));
            connector->setPalette(pal);
            row->addWidget(connector, 0, Qt::AlignVCenter);
        }
        auto* button = new StepButton(page, this);
        button->setObjectName(QStringLiteral("step%1").arg(static_cast<int>(page) + 1));
        button->installEventFilter(this);
        connect(button, &QAbstractButton::clicked, this, [this, page] { model_.setup().setupGo(page); });
        buttons_.push_back(button);
        row->addWidget(button);
    }
    row->addStretch(1);
}

// The reachable page is asked for once, so every button is judged against the same limit.
void StepsBar::present(const AppModel::FolderSetup& f) {
    const WizardTexts::Page reachable = model_.setup().setupReachable();
    for (StepButton* b : buttons_) b->setItem(WizardTexts::stepItem(b->page(), f.page, f.visited, reachable));
}

bool StepsBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right) return QWidget::eventFilter(watched, event);
    const auto at = std::find(buttons_.begin(), buttons_.end(), watched);
    if (at == buttons_.end()) return false;
    const int step = key == Qt::Key_Right ? 1 : -1;
    // Walks from the focused button in the arrow's direction, skips disabled ones and stops at
    // either end without wrapping. From index 0, Right with index 1 disabled and index 2 enabled
    // focuses index 2.
    for (auto i = (at - buttons_.begin()) + step; i >= 0 && i < static_cast<int>(buttons_.size()); i += step) {
        if (buttons_[static_cast<size_t>(i)]->isEnabled()) {
            buttons_[static_cast<size_t>(i)]->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // The key counts as used even if no button could take the focus, which keeps QAbstractButton's
    // own arrow handling from moving it.
    return true;
}
