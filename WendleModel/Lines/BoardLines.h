#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/FeatureHost.h"

#include <QObject>
#include <QUuid>
#include <functional>
#include <set>

namespace wendle {

// Lines and arrows on a board: drawing one while line mode is on, moving one
// end, restyling some; one undo step each through the host's change path.
class BoardLines final : public QObject {
    Q_OBJECT

public:
    explicit BoardLines(FeatureHost& host, QObject* parent = nullptr);
    ~BoardLines() override;

    // A line between the points, attached to the cards under its ends; nothing
    // for 12 points or less. The line becomes the whole pick, nothing marked (a
    // board that takes no change, away on the other computer, keeps its pick)
    // and line mode ends.
    void addLine(Point from, Point to, const CardHeights& heights, const QUuid& board);
    void moveLineEnd(const QUuid& line, bool start, Point to, const CardHeights& heights, const QUuid& board);
    void styleLines(const std::set<QUuid>& lines, const QUuid& board, const std::function<void(Line&)>& change);
    // Whether a drag on the canvas draws a line.
    bool lineMode() const;
    void setLineMode(bool value);

signals:
    // Line mode went on or off.
    void changed();

private:
    FeatureHost& host_;
    bool lineMode_ = false;
};

}  // namespace wendle
