#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/RootView/Presenter.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace wendle {

class PlaceTile;
class PlanningLabel;

// "Add a video": the movie the user brought to a board, with its name and
// length, where it goes (the hero section or a card on the board) and Add. It
// keeps nothing of its own: it shows the model's current video job, writes
// its place and calls Add; Cancel (and Escape) closes the job, and the sheet
// closes when the job does.
class VideoSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 1040;

    VideoSheet(WendleModel& model, QWidget* parent = nullptr);
    // Shown while the model holds a video job, one sheet per job.
    static Presenter::Row presenterRow();

    PlanningLabel* titleLabel() const { return title_; }
    PlanningLabel* fileLabel() const { return file_; }
    QLabel* failureLabel() const { return failed_; }
    QLabel* failureNoteLabel() const { return failedNote_; }
    PlaceTile* heroTile() const { return hero_; }
    PlaceTile* boardTile() const { return board_; }
    QLabel* copyingLabel() const { return copying_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* addButton() const { return add_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void follow();

    WendleModel& model_;
    PlanningLabel* title_ = nullptr;
    PlanningLabel* file_ = nullptr;
    QWidget* failure_ = nullptr;
    QLabel* failed_ = nullptr;
    QLabel* failedNote_ = nullptr;
    PlaceTile* hero_ = nullptr;
    PlaceTile* board_ = nullptr;
    QLabel* copying_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* add_ = nullptr;
};

}  // namespace wendle
