#pragma once
#include "VeskarModel/AppModel.h"

#include <QWidget>
#include <vector>

class StepButton;

// The bar of the five question pages. A click goes to that page through the
// model; a page the model would refuse is disabled. Left and Right move the
// focus along the bar.
class StepsBar : public QWidget {
    Q_OBJECT
public:
    StepsBar(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f);
    const std::vector<StepButton*>& buttons() const { return buttons_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppModel& model_;
    std::vector<StepButton*> buttons_;
};
