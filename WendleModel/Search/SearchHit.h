#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/Geometry.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace wendle {

// One find of the board search: what was found, the small label above it,
// what is shown for it, and where the camera goes when it is chosen (none for
// shots and other boards). Hits hold identifiers, never references.
struct SearchHit {
    struct Place {
        enum class Kind { card, picture, section, shot, line, board };
        Kind kind = Kind::card;
        QUuid id;
        bool operator==(const Place&) const = default;
    };

    Place place;
    QString kind;
    QString text;
    std::optional<Point> at;

    // The hit's identity in lists: "card(ID)|kind|text".
    QString id() const;
    // Same place and same text; the label and the point take no part.
    bool operator==(const SearchHit& o) const { return place == o.place && text == o.text; }
};

}  // namespace wendle
