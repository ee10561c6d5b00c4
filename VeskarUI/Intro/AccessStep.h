#pragma once
#include "VeskarUI/Intro/IntroPage.h"

class IntroButtons;
class KitButton;
class QLabel;
class ToggleSwitch;

// The intro's second page: notifications (allowed, or a button to allow
// them), opening at login (always on after the intro) and the switch for
// sorting downloads, then the promise that cards are only read.
class AccessStep : public IntroPage {
    Q_OBJECT
public:
    explicit AccessStep(AppModel& model, QWidget* parent = nullptr);
    void refresh(AppModel::Field field) override;
    IntroButtons* buttons() const { return buttons_; }
    QWidget* allowed() const { return allowed_; }
    KitButton* allow() const { return allow_; }
    ToggleSwitch* sortSwitch() const { return sort_; }
    QLabel* lockLine() const { return lock_; }
    // Why "Allow" got nothing: no notification server answers; shown once the answer was no.
    QLabel* noServerLine() const { return noServer_; }
    // The line under the sort switch.
    QLabel* sortLine() const { return sortLine_; }

private:
    void showSortLine();

    AppModel& model_;
    IntroButtons* buttons_;
    QWidget* allowed_;
    KitButton* allow_;
    ToggleSwitch* sort_;
    QLabel* lock_;
    QLabel* sortLine_ = nullptr;
    QLabel* noServer_;
};
