#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>

namespace wendle {

class StarterChoice;

// The home screen while there is nothing to show: the wordmark, "Your first
// board" and three ways to begin. "Pick a layout" asks for the new-project
// sheet, "Drop a hero video" takes files dragged in (a click does nothing),
// "Blank board" makes a blank board and opens it.
class StarterPage : public QWidget {
    Q_OBJECT
public:
    explicit StarterPage(WendleModel& model, QWidget* parent = nullptr);
    StarterChoice* choice(int i) const { return choices_[i]; }

private:
    StarterChoice* choices_[3] = {};
};

}  // namespace wendle
