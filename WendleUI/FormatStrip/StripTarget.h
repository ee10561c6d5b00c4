#pragma once
#include "WendleCore/Board/Board.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

class WendleModel;

// What the format strip works on, decided once from the model: the active
// box when it takes a fill, else the card being typed in, else the picked
// cards. With none of them the add bar shows its tools.
struct StripTarget {
    struct Box {
        BoardSection section;
        QString fillKey;
    };
    QUuid board;
    std::vector<FreeCard> cards;
    bool typing = false;
    std::optional<Box> box;

    static std::optional<StripTarget> of(const WendleModel& model, const QUuid& board);

    std::set<QUuid> cardIDs() const;
    // Text tools show only for note cards, never for a box.
    bool allNotes() const;
    // The one fill of the box or of every card ("" for none); none when the cards differ.
    std::optional<QString> currentFill() const;
    // "CARD", "2 CARDS", or the box's name in capitals.
    QString columnTitle() const;
    // The colour panel's keys for the fill and for the typed words.
    QString fillKey() const;
    QString wordsKey() const;
    QString panelKey() const { return typing ? wordsKey() : fillKey(); }
};

}  // namespace wendle
