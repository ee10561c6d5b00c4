#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>
#include <functional>

namespace wendle {

class StarterChoice;

// The home screen while there is nothing to show: the wordmark, "Your first
// board" and three ways to begin. "Pick a layout" asks for the new-project
// sheet, "Drop a hero video" takes files dragged in, or a movie chosen in the
// file chooser when it is clicked (or pressed from the keyboard), "Blank
// board" makes a blank board and opens it.
class StarterPage : public QWidget {
    Q_OBJECT
public:
    explicit StarterPage(WendleModel& model, QWidget* parent = nullptr);
    StarterChoice* choice(int i) const { return choices_[i]; }
    // Stands in for the file chooser of the hero choice; empty: cancelled.
    void setMovieChooser(std::function<QString()> choose) { chooseMovie_ = std::move(choose); }

private:
    StarterChoice* choices_[3] = {};
    std::function<QString()> chooseMovie_;
};

}  // namespace wendle
