#pragma once
#include "VeskarUI/Setup/SetupPage.h"

// A question page whose own view is not built yet: its title and a line that
// says so. The layout keeps what it holds; Continue goes on through the model.
class PendingPage : public SetupPage {
    Q_OBJECT
public:
    PendingPage(AppModel::FolderSetup::Page page, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup&) override {}
};
