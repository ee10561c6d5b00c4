#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>

class QPushButton;

namespace wendle {

class PlanningLabel;

// What an open board shows until the board screen draws it: the page colour,
// the board's title and a way back to all projects.
class EmptyBoardPage : public QWidget {
    Q_OBJECT
public:
    explicit EmptyBoardPage(WendleModel& model, QWidget* parent = nullptr);
    void showBoard(const QUuid& board);
    QPushButton* backButton() const { return back_; }

private:
    WendleModel& model_;
    QPushButton* back_;
    PlanningLabel* title_;
};

}  // namespace wendle
