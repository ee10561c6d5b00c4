#pragma once
#include "VeskarUI/Intro/AllSetView.h"
#include "VeskarUI/Setup/SetupPage.h"

#include <QPointer>

// Where a folder set-up that the first-run intro started ends: the intro's
// all-set page for the set-up's drive, whose "Done" ends the set-up.
class AllSetStep : public SetupPage {
    Q_OBJECT
public:
    explicit AllSetStep(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f) override;
    AllSetView* page() const { return page_; }

private:
    AppModel& model_;
    QPointer<AllSetView> page_;
};
