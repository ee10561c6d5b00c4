#pragma once
#include "WendleCore/Board/Section.h"
#include "WendleCore/Writing/HouseStyleFields.h"

#include <QString>
#include <QUuid>
#include <tuple>

namespace wendle {

// One box of a board that a client's brief can fill: the section holding it,
// the box's key in the section's texts, the key the writer's answer for it
// comes back under, and what the box is. Boxes of two sections that share a
// fill key take the same answer.
struct BriefTarget {
    QUuid sectionID;
    QString key;
    QString fillKey;
    HouseStyle::Field field;

    // The section's id in upper-case standard form, "-", and the key.
    QString id() const { return sectionID.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('-') + key; }
    // The box as the writer is asked for it: its field under the fill key.
    HouseStyle::Field asked() const {
        HouseStyle::Field f = field;
        f.key = fillKey;
        return f;
    }

    bool operator==(const BriefTarget&) const = default;
    bool operator<(const BriefTarget& o) const {
        const auto order = [](const BriefTarget& t) {
            return std::tie(t.sectionID, t.key, t.fillKey, t.field.key, t.field.label, t.field.shape, t.field.isList);
        };
        return order(*this) < order(o);
    }
};

}  // namespace wendle
