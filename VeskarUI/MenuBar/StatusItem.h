#pragma once
#include <QIcon>
#include <QRect>
#include <QString>
#include <functional>

// The program's item in the desktop's system tray, as the controller sees it:
// an icon, a tooltip and a spoken label, shown or hidden, reporting clicks.
// The real one is SystemTrayItem; tests put in one that records.
class StatusItem {
public:
    virtual ~StatusItem() = default;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setTexts(const QString& toolTip, const QString& spokenLabel) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // The icon's place on the screen; invalid when the tray does not say.
    virtual QRect geometry() const { return {}; }

    // The user clicked the item (not its menu).
    std::function<void()> activated = [] {};
};
