#pragma once
#include <QAccessibleWidget>

class OrbNudgePanel;

// What assistive programs see of the new-downloads nudge: one button, named
// by the nudge's label, whose press accepts the prompt as a click on the orb does.
class OrbNudgeAccessible final : public QAccessibleWidget {
public:
    explicit OrbNudgeAccessible(OrbNudgePanel* panel);
    // Installs the factory that gives every nudge this interface; once is enough.
    static void install();

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;
};
