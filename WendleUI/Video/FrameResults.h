#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>
#include <vector>

class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace wendle {

class FrameTile;

// The frames a search found, in the video sheet: the counts, Tick all (or
// Untick all) and No GIFs, a scrolling grid of the frames to tick and pick
// for GIFs, and the GIF-making progress while adding. It keeps nothing of its
// own: it shows the job and writes its ticks and GIF picks.
class FrameResults final : public QWidget {
    Q_OBJECT
public:
    FrameResults(WendleModel& model, QWidget* parent = nullptr);
    // Shows the job's report (its tiles made once per report) and picks.
    void follow(const VideoJob& job);

    static int columnsFor(double aspect) { return aspect < 1 ? 7 : 5; }
    // The grid's height as its frames need it, and the least it is held at
    // where the screen has no room for that: a row of frames and part of the next.
    static constexpr int kGridLeast = 380;
    static constexpr int kGridMost = 520;
    static constexpr int kGridSmallest = 160;
    // Holds the grid `by` points shorter than its frames would have it (down to
    // kGridSmallest); 0 lets it be as tall as they need again.
    void shortenGrid(int by);

    QLabel* countsLabel() const { return counts_; }
    QPushButton* tickAllButton() const { return tickAll_; }
    QPushButton* noGifsButton() const { return noGifs_; }
    QScrollArea* grid() const { return scroll_; }
    const std::vector<FrameTile*>& tiles() const { return tiles_; }
    QWidget* makingRow() const { return making_; }
    QLabel* makingLabel() const { return makingWords_; }

private:
    void build(const FrameExtractor::Report& report);

    WendleModel& model_;
    QLabel* counts_ = nullptr;
    QPushButton* tickAll_ = nullptr;
    QPushButton* noGifs_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QGridLayout* cells_ = nullptr;
    std::vector<FrameTile*> tiles_;
    QWidget* making_ = nullptr;
    QProgressBar* makingBar_ = nullptr;
    QLabel* makingWords_ = nullptr;
    qint64 builtFor_ = 0;  // the first frame's picture the tiles were made for
    QUuid builtJob_;
};

}  // namespace wendle
