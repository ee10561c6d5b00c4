/*
 * Gives assistive programs a button whose press goes to the panel's own press(), so the panel's
 * phase check applies to it too. The factory must be installed before Qt is asked for the panel's
 * interface; the panel's constructor sees to that.
 */
#include "VeskarUI/MenuBar/OrbNudgeAccessible.h"

#include "VeskarUI/MenuBar/OrbNudgePanel.h"

namespace {

QAccessibleInterface* nudgeFactory(const QString& className, QObject* object) {
    // Null for other classes leaves them to Qt's other factories.
    if (className == QLatin1String("OrbNudgePanel") && object && object->isWidgetType())
        return new OrbNudgeAccessible(static_cast<OrbNudgePanel*>(object));
    return nullptr;
}

}  // namespace

OrbNudgeAccessible::OrbNudgeAccessible(OrbNudgePanel* panel) : QAccessibleWidget(panel, QAccessible::Button) {}

void OrbNudgeAccessible::install() {
    // The static's initializer runs once, however many panels are made.
    static const bool installed = [] {
        QAccessible::installFactory(nudgeFactory);
        return true;
    }();
    (void)installed;
}

QStringList OrbNudgeAccessible::actionNames() const { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

void OrbNudgeAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        static_cast<OrbNudgePanel*>(widget())->press();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList OrbNudgeAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction()) return {QStringLiteral("Space"), QStringLiteral("Return")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
