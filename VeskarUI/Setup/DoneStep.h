#pragma once
#include "VeskarUI/Setup/SetupPage.h"

class QLabel;
class SetupButton;
class SetupHeading;

// The end of a folder set-up: the drive is set up, where new projects go, how
// camera folders are made, where to change it, and Done (Return).
class DoneStep : public SetupPage {
    Q_OBJECT
public:
    DoneStep(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f) override;
    SetupButton* doneButton() const { return done_; }

private:
    AppModel& model_;
    SetupHeading* heading_;
    QLabel *projects_, *cameras_, *change_;
    SetupButton* done_;
};
