#pragma once
#include <QAccessibleWidget>

namespace wendle {

class SidebarRow;

// What assistive programs see of a sidebar row: a button named by its title,
// with its count as the description, selected while it is the screen shown;
// pressing it clicks it.
class SidebarRowAccessible final : public QAccessibleWidget {
public:
    explicit SidebarRowAccessible(SidebarRow* row);
    // Installs the factory that gives every row this interface; once is enough.
    static void install();

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

}  // namespace wendle
