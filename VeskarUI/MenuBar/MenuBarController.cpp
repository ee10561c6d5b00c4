#include "VeskarUI/MenuBar/MenuBarController.h"

#include "VeskarModel/AppModel.h"
#include "VeskarUI/Kit/DesktopLook.h"
#include "VeskarUI/MenuBar/MenuBarIcon.h"
#include "VeskarUI/MenuBar/OrbNudgePanel.h"

#include <QTimer>

MenuBarController::MenuBarController(AppModel& model, std::unique_ptr<StatusItem> item, NudgePrompt prompt,
                                     DesktopLook* look, QObject* parent)
    : QObject(parent),
      model_(model),
      item_(std::move(item)),
      nudgePrompt_(std::move(prompt)),
      look_(look ? *look : DesktopLook::session()),
      pop_(new QTimer(this)) {
    pop_->setInterval(int(MenuBarIcon::popSeconds * 1000 / MenuBarIcon::popFrames));
    connect(pop_, &QTimer::timeout, this, [this] {
        ++popFrame_;
        const double t = MenuBarIcon::popSeconds * popFrame_ / MenuBarIcon::popFrames;
        drawIcon(MenuBarIcon::popScale(t));
        if (popFrame_ >= MenuBarIcon::popFrames) pop_->stop();
    });
    // The model announces every change; the item is brought up to date once,
    // after the burst, reading the values as they then are.
    connect(&model_, &AppModel::modelChanged, this, [this] {
        if (refreshQueued_) return;
        refreshQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshQueued_ = false;
            refresh();
        });
    });
    // The desktop's answer about its panel lands after the first icon: the
    // glyph is drawn again in the colour it calls for (a pop under way takes
    // it up with its next picture).
    connect(&look_, &DesktopLook::changed, this, [this] {
        if (dark_ && *dark_ != look_.darkPanel() && !pop_->isActive()) drawIcon(1.0);
    });
    refresh();
}

MenuBarController::~MenuBarController() { delete prompt_; }

void MenuBarController::setItem(std::unique_ptr<StatusItem> item) {
    pop_->stop();
    item_ = std::move(item);
    shown_.reset();
    dark_.reset();
    refresh();
}

void MenuBarController::refresh() {
    if (!item_) return;
    const MenuBarState state = model_.summary().menuBarState().rounded();
    if (shown_ != state) {
        const bool pop = state.kind() == MenuBarState::Kind::backed && shown_.has_value();
        shown_ = state;
        pop_->stop();
        if (pop) {
            popFrame_ = 0;
            drawIcon(MenuBarIcon::popScale(0));
            pop_->start();
        } else {
            drawIcon(1.0);
        }
        item_->setTexts(state.toolTip(), state.spokenLabel());
    }
    // Shown only once it has its icon and texts: a tray takes in an item as
    // it is when it appears.
    const bool visible = !model_.asleep();
    if (item_->isVisible() != visible) item_->setVisible(visible);
}

void MenuBarController::drawIcon(double markScale) {
    if (!item_ || !shown_) return;
    dark_ = look_.darkPanel();
    item_->setIcon(MenuBarIcon::trayIcon(*shown_, *dark_, markScale));
}

void MenuBarController::showDownloadPrompt() {
    if (!prompt_) prompt_ = new OrbNudgePanel(nudgePrompt_);
    prompt_->showNudge();
}

void MenuBarController::hideDownloadPrompt(bool opened) {
    if (prompt_) prompt_->hideNudge(opened);
}

OrbNudgePanel* MenuBarController::prompt() const { return prompt_; }

bool MenuBarController::popping() const { return pop_->isActive(); }
