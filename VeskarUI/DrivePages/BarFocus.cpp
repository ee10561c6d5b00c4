/*
 * Moves the keyboard focus from a bar of buttons to the one that replaces it. retire() notes the
 * focused button and removes the old bar; carry() then looks for its match in the new bar.
 */
#include "VeskarUI/DrivePages/BarFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QWidget>

namespace BarFocus {

namespace {

QList<QAbstractButton*> buttonsOf(const QWidget* bar) {
    return bar->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

bool takesFocus(const QWidget* w) { return w->isEnabled() && (w->focusPolicy() & Qt::TabFocus); }

}  // namespace

std::optional<Held> retire(QLayout* layout, QWidget* bar) {
    if (!bar) return std::nullopt;
    std::optional<Held> held;
    if (QWidget* focus = QApplication::focusWidget(); focus && bar->isAncestorOf(focus)) {
        // The place is -1 when the focus is on something other than a direct button of the bar;
        // carry() then finds no match and goes on to the first button.
        held = Held{buttonsOf(bar).indexOf(qobject_cast<QAbstractButton*>(focus)), focus->objectName(),
                    focus->accessibleName()};
        // Let go here rather than passed on along the chain by hiding: the
        // table taking it would pick its current row.
        focus->clearFocus();
    }
    layout->removeWidget(bar);
    bar->hide();
    bar->setParent(nullptr);
    bar->deleteLater();
    return held;
}

void carry(const std::optional<Held>& held, QWidget* bar, QWidget* fallback) {
    if (!held) return;
    // A new bar may not be shown yet, and a hidden widget would not take the focus at once.
    bar->show();
    const QList<QAbstractButton*> buttons = buttonsOf(bar);
    if (QAbstractButton* same = buttons.value(held->place);
        same && takesFocus(same) && same->objectName() == held->name && same->accessibleName() == held->text)
        return same->setFocus(Qt::OtherFocusReason);
    for (QAbstractButton* b : buttons) {
        if (takesFocus(b)) return b->setFocus(Qt::OtherFocusReason);
    }
    fallback->setFocus(Qt::OtherFocusReason);
}

}  // namespace BarFocus
