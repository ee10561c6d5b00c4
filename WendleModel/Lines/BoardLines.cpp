#include "WendleModel/Lines/BoardLines.h"

#include "WendleCore/Board/CardMaking.h"

#include <cmath>

namespace wendle {

BoardLines::BoardLines(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {}

BoardLines::~BoardLines() = default;

void BoardLines::addLine(Point from, Point to, const CardHeights& heights, const QUuid& board) {
    if (std::hypot(to.x - from.x, to.y - from.y) <= LineSteps::kShortest) return;
    const QUuid id = QUuid::createUuid();
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { LineSteps::add(b, id, from, to, heights); });
    // A board that takes no change (away on the other computer) has no line to pick.
    // The line is the whole pick: cards marked before would otherwise go with it on Delete.
    const FeatureHost::BoardHandle drawn = host_.boardHandle(board);
    if (drawn && drawn->lines.firstWhere([&](const Line& l) { return l.id == id; })) {
        host_.setMarked({});
        host_.setSelection(id);
    }
    setLineMode(false);
}

void BoardLines::moveLineEnd(const QUuid& line, bool start, Point to, const CardHeights& heights, const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { LineSteps::moveEnd(b, line, start, to, heights); });
}

void BoardLines::styleLines(const std::set<QUuid>& lines, const QUuid& board, const std::function<void(Line&)>& change) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        b.lines.editWhere([&](const Line& line) { return lines.count(line.id) > 0; }, change);
    });
}

bool BoardLines::lineMode() const { return lineMode_; }

void BoardLines::setLineMode(bool value) {
    if (value == lineMode_) return;
    lineMode_ = value;
    emit changed();
}

}  // namespace wendle
