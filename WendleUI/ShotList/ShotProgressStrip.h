#pragma once
#include "WendleCore/Board/Board.h"

#include <QWidget>
#include <vector>

class QLabel;

namespace wendle {

class PlanningLabel;

// The strip at the foot of the Shots tab: a segment per shot (green done,
// blue for the first shot not done, the line colour otherwise), the count
// of done shots, and "Shared to phones" while the board's phone link is on
// and has been sent. It has no controls.
class ShotProgressStrip final : public QWidget {
    Q_OBJECT
public:
    enum class Segment { done, next, open };
    explicit ShotProgressStrip(QWidget* parent = nullptr);
    void follow(const Board& board);
    const std::vector<Segment>& segments() const { return segments_; }
    QLabel* count() const;
    QLabel* shared() const;
    // Where the segments go, at most 520 wide.
    QRectF barRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Segment> segments_;
    QWidget* bar_ = nullptr;
    PlanningLabel* count_ = nullptr;
    QWidget* shared_ = nullptr;
    PlanningLabel* sharedWords_ = nullptr;
};

}  // namespace wendle
