/*
 * Edits a board's lines and arrows and holds the flag for drawing them. Each of the three edits
 * clears lastRecord_ before it hands its change to update. Drawing also selects the new line and
 * ends line mode.
 */
#include "WendleCore/Board/CardMaking.h"
#include "WendleModel/WendleModel.h"

#include <cmath>

// Lines and arrows: drawing one, moving one end, restyling some; one undo step each.
namespace wendle {

void WendleModel::addLine(Point from, Point to, const CardHeights& heights, const QUuid& board) {
    onModelThread();
    // A line of exactly kShortest is refused too, and the early return leaves the selection and
    // line mode as they were.
    if (std::hypot(to.x - from.x, to.y - from.y) <= LineSteps::kShortest) return;
    // Made outside the change, so that setSelection can name the same line afterwards.
    const QUuid id = QUuid::createUuid();
    lastRecord_.reset();
    update(board, [&](Board& b) { LineSteps::add(b, id, from, to, heights); });
    setSelection(id);
    setLineMode(false);
}

void WendleModel::moveLineEnd(const QUuid& line, bool start, Point to, const CardHeights& heights, const QUuid& board) {
    onModelThread();
    lastRecord_.reset();
    update(board, [&](Board& b) { LineSteps::moveEnd(b, line, start, to, heights); });
}

void WendleModel::styleLines(const std::set<QUuid>& lines, const QUuid& board, const std::function<void(Line&)>& change) {
    onModelThread();
    lastRecord_.reset();
    update(board, [&](Board& b) {
        b.lines.editWhere([&](const Line& line) { return lines.count(line.id) > 0; }, change);
    });
}

bool WendleModel::lineMode() const {
    onModelThread();
    return lineMode_;
}

void WendleModel::setLineMode(bool value) {
    onModelThread();
    publish(lineMode_, value, Field::lineMode);
}

}  // namespace wendle
