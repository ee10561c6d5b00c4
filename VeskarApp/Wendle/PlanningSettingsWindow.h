#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>

namespace wendle {
class SettingsView;
}

// The planning area's settings in a window of their own: 500 × 620, titled
// "Veskar Wendle Settings", closable only, kept when closed and centred each
// time it is opened.
class PlanningSettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlanningSettingsWindow(wendle::WendleModel& model, QWidget* parent = nullptr);
    wendle::SettingsView* view() const { return view_; }
    // Shows the window centred, in front and active.
    void open();

private:
    wendle::SettingsView* view_;
};
