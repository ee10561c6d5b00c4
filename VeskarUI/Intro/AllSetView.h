#pragma once
#include "VeskarUI/Intro/IntroPage.h"

#include <functional>

class KitButton;
class QLabel;
class SetupButton;
class SetupHeading;

// The intro's closing page: the orb (or a green check), where Veskar lives,
// the working drive and its folder layout with "Change…", a hint about backup
// drives, and "Done" (or the dots and "Continue" when extra pages follow).
// Shown by the intro and by a folder set-up that the intro started.
class AllSetView : public IntroPage {
    Q_OBJECT
public:
    AllSetView(AppModel& model, const std::optional<DriveRecord>& drive, std::function<void()> done,
               QWidget* parent = nullptr);
    SetupHeading* heading() const { return heading_; }
    QWidget* trayPanel() const { return tray_; }
    QWidget* drivePanel() const { return drivePanel_; }
    QLabel* layoutWords() const { return layout_; }
    KitButton* change() const { return change_; }
    QLabel* backupHint() const { return backupHint_; }
    QWidget* badge() const { return badge_; }
    SetupButton* forward() const { return forward_; }

    // Whether the orb can be drawn, and whether the desktop shows a system
    // tray; tests set their own.
    static std::function<bool()> orbAvailable;
    static std::function<bool()> trayAvailable;

private:
    QWidget* badge_;
    SetupHeading* heading_;
    QWidget* tray_;
    QWidget* drivePanel_ = nullptr;
    QLabel* layout_ = nullptr;
    KitButton* change_ = nullptr;
    QLabel* backupHint_ = nullptr;
    SetupButton* forward_;
};
