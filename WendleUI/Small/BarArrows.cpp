#include "WendleUI/Small/BarArrows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QList>
#include <QWidget>
#include <optional>

namespace wendle {

namespace {

const char* const kBar = "keepsArrows";

// Which way an arrow goes along the bar; none for any other key.
std::optional<bool> forward(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Right:
    case Qt::Key_Down: return true;
    case Qt::Key_Left:
    case Qt::Key_Up: return false;
    default: return std::nullopt;
    }
}

// A control Tab stops at, or a button of a group of choices (Qt leaves Tab
// only the chosen one, the arrows reach the others).
bool reachable(const QWidget* w) {
    if (w->focusPolicy() & Qt::TabFocus) return true;
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && button->isCheckable() && button->group();
}

}  // namespace

void BarArrows::on(QAbstractButton* button) {
    if (button->findChild<BarArrows*>(QString(), Qt::FindDirectChildrenOnly)) return;
    button->installEventFilter(new BarArrows(button));
}

void BarArrows::keepIn(QWidget* bar) {
    bar->setProperty(kBar, true);
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) on(button);
}

QWidget* BarArrows::barOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kBar).toBool()) return w;
        if (w->isWindow()) return nullptr;  // a popup of the bar is a window of its own
    }
    return nullptr;
}

QWidget* BarArrows::along(QWidget* bar, QWidget* from, bool next) {
    // The bar's controls in Tab order: the chain runs from the bar through its children.
    QList<QWidget*> controls;
    for (QWidget* w = bar->nextInFocusChain(); w && w != bar; w = w->nextInFocusChain()) {
        if (barOf(w) != bar) continue;
        if (w == from || (reachable(w) && w->isVisible() && w->isEnabled())) controls << w;
    }
    const qsizetype at = controls.indexOf(from);
    if (at < 0) return nullptr;
    const qsizetype to = next ? at + 1 : at - 1;
    return to >= 0 && to < controls.size() ? controls[to] : nullptr;
}

bool BarArrows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<bool> next = forward(*key);
    auto* from = qobject_cast<QWidget*>(watched);
    QWidget* bar = next && from ? barOf(from) : nullptr;
    if (!bar) return false;
    key->accept();
    if (QWidget* to = along(bar, from, *next)) to->setFocus(*next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace wendle
