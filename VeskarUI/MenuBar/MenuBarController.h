#pragma once
#include "VeskarModel/MenuBarState.h"
#include "VeskarUI/MenuBar/NudgePrompt.h"
#include "VeskarUI/MenuBar/StatusItem.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class AppModel;
class DesktopLook;
class OrbNudgePanel;
class QTimer;

// Keeps the program's tray item in step with the app model: after each burst
// of changes, one refresh on the next turn of the event loop redraws the icon
// only when the rounded state differs from the one shown, pops the green dot
// when every card has just become backed up, and hides the item while checks
// are off. It also owns the new-downloads nudge, made on first use.
class MenuBarController : public QObject {
    Q_OBJECT
public:
    // `item` none: the desktop has no tray; the controller still keeps the nudge.
    // `look` tells whether the tray's panel is dark (a white glyph); the icon is
    // drawn again when that changes. None: this session's (DesktopLook::session()).
    MenuBarController(AppModel& model, std::unique_ptr<StatusItem> item, NudgePrompt prompt,
                      DesktopLook* look = nullptr, QObject* parent = nullptr);
    ~MenuBarController() override;

    StatusItem* item() const { return item_.get(); }
    // The item for a tray that came after the controller was made (the panel
    // started after the program): drawn for the state as it is now and shown.
    void setItem(std::unique_ptr<StatusItem> item);
    // The rounded state the icon shows; none before the first refresh.
    const std::optional<MenuBarState>& shown() const { return shown_; }
    // Brings the item up to date now.
    void refresh();

    void showDownloadPrompt();
    void hideDownloadPrompt(bool opened);
    OrbNudgePanel* prompt() const;

    // The green mark's pop is still being drawn.
    bool popping() const;

private:
    void drawIcon(double markScale);

    AppModel& model_;
    std::unique_ptr<StatusItem> item_;
    NudgePrompt nudgePrompt_;
    std::optional<MenuBarState> shown_;
    bool refreshQueued_ = false;
    DesktopLook& look_;
    std::optional<bool> dark_;  // as the icon shown was drawn
    QTimer* pop_;
    int popFrame_ = 0;
    QPointer<OrbNudgePanel> prompt_;
};
