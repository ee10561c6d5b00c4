#pragma once
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Geometry.h"

#include <QUuid>
#include <optional>
#include <vector>

namespace wendle {

struct Board;

// A free card being moved by the pointer: alone, snapping its frame to the
// other top-level cards and the sections; with the marked things, by the raw
// translation; or copied. A card inside a column neither snaps nor copies.
// Nothing is written until the drag ends.
class CardDrag {
public:
    // A press that moves less than this (board points) is a click.
    static constexpr double kStart = 4;
    enum class Mode { single, group };

    CardDrag(const Board& board, const QUuid& card, const CardHeights& heights, Mode mode, Point start);
    const QUuid& card() const { return card_; }
    Mode mode() const { return mode_; }
    bool inColumn() const { return inColumn_; }
    // Follows the pointer; `reach` is the snap reach in board points, none
    // while snapping is held off. False while the drag has not begun.
    bool follow(Point at, std::optional<double> reach);
    bool started() const { return started_; }
    Point at() const { return at_; }
    // The pointer's translation, and the translation with the snap added.
    Point raw() const { return {at_.x - start_.x, at_.y - start_.y}; }
    Point offset() const;
    const std::vector<CardSnap::Guide>& guides() const { return snap_.guides; }

private:
    QUuid card_;
    Mode mode_;
    bool inColumn_ = false;
    Point start_;
    Point at_;
    bool started_ = false;
    Rect frame_;
    std::vector<Rect> targets_;
    CardSnap::Snap snap_;
};

}  // namespace wendle
