#pragma once
#include "VeskarUI/Setup/SetupPage.h"

class QLabel;
class SetupButton;
class SetupError;
class SetupHeading;

// Asks before the one folder Veskar ever makes at the top of a drive: the
// folder and the drive, the promises, the failure of the last try, and Cancel
// (Escape) or Create (Return); Create only while the drive is plugged in.
class CreateTopStep : public SetupPage {
    Q_OBJECT
public:
    CreateTopStep(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f) override;
    SetupButton* cancelButton() const { return cancel_; }
    SetupButton* createButton() const { return create_; }

private:
    AppModel& model_;
    SetupHeading* heading_;
    QLabel *drive_, *folder_, *plugIn_;
    SetupError* error_;
    SetupButton *cancel_, *create_;
};
