#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleCore/Layout/Geometry.h"

#include <QUuid>
#include <optional>
#include <utility>

namespace wendle {

// A free card being sized by the handle at its bottom-right corner: wider,
// and taller for the kinds whose height is free. Nothing is written until the
// drag ends.
class CardSizing {
public:
    static constexpr double kStart = 10;  // board points before the size follows
    static constexpr double kMinWidth = 140;
    static constexpr double kMinHeight = 60;
    // Width and height (none: only the width changes).
    using Size = std::pair<double, std::optional<double>>;

    // Notes, links, lists, places, talent, shots, files, boards and columns; the others size in width only.
    static bool tall(FreeKind kind);

    // `height` is the card's laid-out height, taken when it stores none.
    CardSizing(const FreeCard& card, double height, Point start);
    const QUuid& card() const { return card_; }
    bool isTall() const { return tall_; }
    // The size for the pointer; false when it is the size shown already (or the drag has not begun).
    bool follow(Point at);
    const std::optional<Size>& live() const { return live_; }

private:
    QUuid card_;
    bool tall_;
    double width_;
    double height_;
    Point start_;
    bool started_ = false;
    std::optional<Size> live_;
};

}  // namespace wendle
