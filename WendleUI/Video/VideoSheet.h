#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Presenting/SheetPresenter.h"

#include <QDialog>

class QLabel;
class QVBoxLayout;
class QProgressBar;
class QPushButton;

namespace wendle {

class FrameResults;
class PlaceTile;
class PlanningLabel;

// "Add a video": the movie the user brought to a board, with its name and
// length, where it goes (the hero section or a card on the board), the offer
// to find its best frames, the search's progress and then its frames to tick
// and pick for GIFs, and Add. "Find the best frames" when only its frames are
// wanted. It keeps nothing of its own: it shows the model's current video
// job, writes its place and picks and calls the search and Add; Cancel (and
// Escape) closes the job, and the sheet closes when the job does.
class VideoSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 1040;

    VideoSheet(WendleModel& model, QWidget* parent = nullptr);
    // Shown while the model holds a video job, one sheet per job.
    static void registerWith(SheetPresenter& presenter);

    PlanningLabel* titleLabel() const { return title_; }
    PlanningLabel* fileLabel() const { return file_; }
    QLabel* failureLabel() const { return failed_; }
    QLabel* failureNoteLabel() const { return failedNote_; }
    PlaceTile* heroTile() const { return hero_; }
    PlaceTile* boardTile() const { return board_; }
    QLabel* copyingLabel() const { return copying_; }
    QWidget* placesRow() const { return places_; }
    QPushButton* findFramesButton() const { return findFrames_; }
    QWidget* offerRow() const { return offer_; }
    QWidget* searchingRow() const { return searching_; }
    QProgressBar* searchBar() const { return searchBar_; }
    QLabel* searchPhaseLabel() const { return phase_; }
    FrameResults* results() const { return results_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* addButton() const { return add_; }

protected:
    void paintEvent(QPaintEvent*) override;

public:
    // Add's rule: not while adding or searching, not before there are facts
    // or a report; for frames only, once something is ticked or picked for a GIF.
    static bool addAllowed(const VideoJob& job);

private:
    void follow();
    void buildFramesArea(QVBoxLayout& column);
    void fitHeight();
    int heightOfRows();

    WendleModel& model_;
    PlanningLabel* title_ = nullptr;
    PlanningLabel* file_ = nullptr;
    QWidget* failure_ = nullptr;
    QLabel* failed_ = nullptr;
    QLabel* failedNote_ = nullptr;
    PlaceTile* hero_ = nullptr;
    PlaceTile* board_ = nullptr;
    QWidget* places_ = nullptr;
    QWidget* offer_ = nullptr;
    QPushButton* findFrames_ = nullptr;
    QWidget* searching_ = nullptr;
    QProgressBar* searchBar_ = nullptr;
    QLabel* phase_ = nullptr;
    FrameResults* results_ = nullptr;
    QLabel* copying_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* add_ = nullptr;
};

}  // namespace wendle
