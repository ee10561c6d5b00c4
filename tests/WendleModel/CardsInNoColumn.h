#pragma once
#include "WendleCore/Board/FreeCard.h"

#include <QUuid>
#include <functional>
#include <iterator>
#include <vector>

namespace WendleHarness {

// Cards no screen shows, beside a note `note` and a column `column` of the
// same board: a note and a picture in that note, a column in that column with
// a note in it, and two columns in each other with a note in the second.
// Numbered from `first` on in that order, each in a place of its own; only the
// two notes in columns (`first` + 3 and `first` + 6) sit in a column once set
// right.
inline std::vector<wendle::FreeCard> cardsInNoColumn(const std::function<QUuid(int)>& id, int first, int note,
                                                     int column) {
    using wendle::FreeKind;
    const struct {
        FreeKind kind;
        int parent;
    } cards[] = {{FreeKind::note, note},       {FreeKind::image, note},      {FreeKind::column, column},
                 {FreeKind::note, first + 2},  {FreeKind::column, first + 5}, {FreeKind::column, first + 4},
                 {FreeKind::note, first + 5}};
    std::vector<wendle::FreeCard> out;
    for (int i = 0; i < int(std::size(cards)); ++i) {
        wendle::FreeCard card(id(first + i), cards[i].kind, 400.0 * i, 600);
        card.parent = id(cards[i].parent);
        out.push_back(card);
    }
    return out;
}

}  // namespace WendleHarness
