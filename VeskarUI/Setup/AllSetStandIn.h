#pragma once
#include "VeskarUI/Setup/SetupPage.h"

class SetupButton;

// Where a set-up opened from the first-run intro ends while the intro's own
// last page is not built yet: a line that says so, and Done, which ends the
// set-up as the intro's page would.
class AllSetStandIn : public SetupPage {
    Q_OBJECT
public:
    AllSetStandIn(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup&) override {}
    SetupButton* doneButton() const { return done_; }

private:
    SetupButton* done_;
};
