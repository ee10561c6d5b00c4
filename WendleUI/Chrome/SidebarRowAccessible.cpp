/*
 * Connects sidebar rows to Qt's accessibility through a factory, and answers from the row's
 * current facts and enabled state, so no copy has to be kept up to date.
 */
#include "WendleUI/Chrome/SidebarRowAccessible.h"

#include "WendleUI/Chrome/SidebarRow.h"

namespace wendle {

namespace {

QAccessibleInterface* rowFactory(const QString& className, QObject* object) {
    // The name must include the namespace, as the meta-object reports it; other classes get null,
    // which leaves them to other factories.
    if (className == QLatin1String("wendle::SidebarRow") && object && object->isWidgetType())
        return new SidebarRowAccessible(static_cast<SidebarRow*>(object));
    return nullptr;
}

SidebarRow* rowOf(QWidget* widget) { return static_cast<SidebarRow*>(widget); }

}  // namespace

SidebarRowAccessible::SidebarRowAccessible(SidebarRow* row) : QAccessibleWidget(row, QAccessible::Button) {}

void SidebarRowAccessible::install() {
    // A static local is initialised once, so the factory is registered once however many rows are
    // made.
    static const bool installed = [] {
        QAccessible::installFactory(rowFactory);
        return true;
    }();
    (void)installed;
}

QAccessible::State SidebarRowAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.selected = rowOf(widget())->facts().on;
    return s;
}

QStringList SidebarRowAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled()) names.prepend(pressAction());
    return names;
}

void SidebarRowAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        if (widget()->isEnabled()) rowOf(widget())->click();
        // Returns for a disabled row too, so its press is dropped and not handed to the base
        // class.
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

}  // namespace wendle
