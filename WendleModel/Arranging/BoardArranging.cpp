#include "WendleModel/Arranging/BoardArranging.h"

#include "WendleCore/Layout/BoardTidy.h"
#include "WendleCore/Layout/BoxPlacing.h"
#include "WendleCore/Layout/CardArrange.h"

#include <QStringList>

namespace wendle {

namespace {

// What a run of nudges moves: the cards picked (a set, so in one order
// whatever the order picked), so that nudging other cards is a step of its own.
QString nudged(const std::set<QUuid>& picked) {
    QStringList ids{QStringLiteral("nudge")};
    for (const QUuid& card : picked) ids.push_back(card.toString(QUuid::WithoutBraces));
    return ids.join(QLatin1Char(' '));
}

}  // namespace

BoardArranging::BoardArranging(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {}

BoardArranging::~BoardArranging() = default;

bool BoardArranging::nudge(double dx, double dy, const QUuid& board, const std::set<QUuid>& picked) {
    // The keys move the caret, or belong to the box picked or typed in.
    if (host_.editing() || host_.activeBox()) return false;
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b || !canNudge(*b, picked)) return false;
    const Date at = host_.now();
    if (!lastNudge_ || at.secondsSince(*lastNudge_) > FeatureHost::kMergeWindow) host_.clearLastRecord();
    lastNudge_ = at;
    host_.updateMerging(board, nudged(picked), [&](Board& changed) { nudgeCards(changed, picked, dx, dy); });
    emit changed();
    return true;
}

const std::optional<Date>& BoardArranging::lastNudge() const { return lastNudge_; }

// False without moves (fewer than two picked cards); no undo step when
// nothing is to move.
bool BoardArranging::applyMoves(const QUuid& board, const std::optional<CardSnap::Moves>& moves) {
    if (!moves) return false;
    if (moves->empty()) return true;
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { wendle::moveCards(b, *moves); });
    return true;
}

bool BoardArranging::align(CardSnap::Edge edge, const QUuid& board, const std::set<QUuid>& picked,
                           const CardHeights& heights) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    return b && applyMoves(board, alignMoves(*b, picked, heights, edge));
}

bool BoardArranging::distribute(bool across, const QUuid& board, const std::set<QUuid>& picked,
                                const CardHeights& heights) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    return b && applyMoves(board, distributeMoves(*b, picked, heights, across));
}

void BoardArranging::tidyBoard(const CardHeights& heights, const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { tidyBoardChange(b, heights); });
}

void BoardArranging::tidyCards(const CardHeights& heights, double top, const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { layOutCardRows(b, heights, top); });
}

void BoardArranging::placeBox(const QString& key, const QUuid& section, const Rect& frame, bool resized,
                              const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { wendle::placeBox(b, key, section, frame, resized, b.nextZ()); });
    host_.growIfNeeded(board);
}

void BoardArranging::resetBoxes(const QUuid& section, const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { wendle::resetBoxes(b, section); });
}

}  // namespace wendle
