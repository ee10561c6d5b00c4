#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>

class QPushButton;

namespace wendle {

class BoardCanvas;
class PlanningLabel;

// An open board until the board screen frames it: a way back to all
// projects, the board's title, and the board's canvas below them.
class EmptyBoardPage : public QWidget {
    Q_OBJECT
public:
    explicit EmptyBoardPage(WendleModel& model, QWidget* parent = nullptr);
    void showBoard(const QUuid& board);
    QPushButton* backButton() const { return back_; }
    BoardCanvas* canvas() const { return canvas_; }

private:
    WendleModel& model_;
    QPushButton* back_;
    PlanningLabel* title_;
    BoardCanvas* canvas_;
};

}  // namespace wendle
