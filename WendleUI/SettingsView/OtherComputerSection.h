#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>
#include <functional>

class QPushButton;

namespace wendle {

class PlanningLabel;

// The settings row for the user's other computer: whether this computer holds
// the key both share, and the buttons that make one, take one from the other
// computer, or forget it; a key file that cannot be read is replaced only
// once the user says so. It asks the model to look at the key each time it
// comes on screen.
class OtherComputerSection : public QWidget {
    Q_OBJECT
public:
    explicit OtherComputerSection(WendleModel& model, QWidget* parent = nullptr);
    QString stateText() const;
    QPushButton* makeButton() const { return make_; }
    QPushButton* useButton() const { return use_; }
    QPushButton* forgetButton() const { return forget_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showState();
    // Runs `replace` at once, or, while the key file cannot be read, once the
    // user says a new key may take its place.
    void askFirst(const std::function<void()>& replace);
    void makeKey();

    WendleModel& model_;
    PlanningLabel* state_;
    QPushButton* make_;
    QPushButton* use_;
    QPushButton* forget_;
};

}  // namespace wendle
