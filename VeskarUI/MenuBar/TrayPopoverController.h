#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

class AppModel;
class OutsidePresses;
class StatusItem;
class TrayPopover;

// Opens, places and closes the tray popover. Opened by the user (the tray
// item's click or its "Show status"), it is activated and placed by the
// icon; opened by the program (a card needs attention), it is never
// activated: it goes to the built-in display, at the icon's last place
// there, else at its top right. A press anywhere outside it, in any program's
// window, closes it. The model's `popoverShown` follows it.
class TrayPopoverController : public QObject {
    Q_OBJECT
public:
    // The screens as this controller sees them; tests give their own.
    struct Screen {
        QString name;
        QRect frame, available;
    };
    struct Screens {
        std::function<QList<Screen>()> all;
        std::function<int()> primary;
        // The pointer, where the tray gives no icon place.
        std::function<QPoint()> pointer;
    };
    static Screens desktopScreens();
    // A toggle this soon after a press closed the popover was that same click
    // (tunable by tests; the program's own value).
    static inline qint64 sameClickMs = 500;

    TrayPopoverController(AppModel& model, StatusItem* item, Screens screens = desktopScreens(),
                          QObject* parent = nullptr);
    ~TrayPopoverController() override;

    // Shows the popover unless it is shown.
    void show(bool onBuiltInScreen);
    // The tray item's click: closes a shown popover, else shows it for the user.
    void toggle();
    void closePopover();
    bool isShown() const;
    // The popover's frame while it is shown.
    std::optional<QRect> popoverFrame() const;
    TrayPopover* popover() const;
    // The watcher of presses outside the popover (on while it is shown).
    OutsidePresses* outsidePresses() const { return presses_; }

private:
    // The screen holding the rectangle (by its centre), if any.
    std::optional<Screen> screenOf(const QRect& r, const QList<Screen>& all) const;
    // A press somewhere on the display while the popover is shown.
    void pressedAt(const QPoint& where);

    AppModel& model_;
    StatusItem* item_;
    Screens screens_;
    QPointer<TrayPopover> popover_;
    // Where the icon was when the user last opened the popover.
    std::optional<QRect> lastIcon_;
    OutsidePresses* presses_;
    // Since a press outside last closed the popover: a tray that gives no
    // icon place sends the click on its icon as that press, then as the
    // toggle, which must not open it again.
    QElapsedTimer closedByPress_;
};
