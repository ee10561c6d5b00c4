#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>

class QLineEdit;

namespace wendle {

class PlanningLabel;

// The settings' row for the share service's address: an https address with
// only a host is kept (empty switches sharing off); anything else is refused
// with a line that says what is wanted, the address kept before staying, and
// so is one the settings file cannot keep, with a line that says so.
class ShareServerField final : public QWidget {
    Q_OBJECT
public:
    explicit ShareServerField(WendleModel& model, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    PlanningLabel* problem() const { return problem_; }

private:
    void take();
    void showProblem();

    WendleModel& model_;
    QLineEdit* field_;
    PlanningLabel* problem_;
    bool refused_ = false;  // what was typed last is not an address
};

}  // namespace wendle
