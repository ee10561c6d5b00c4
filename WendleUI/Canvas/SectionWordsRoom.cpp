/*
 * Measures words as the editor lays them out and enlarges their section or box to hold them.
 * makeRoom() finds the place by its key, adds up caption, words and padding, and hands the total
 * to grow(), which changes the board it is given.
 */
#include "WendleUI/Canvas/SectionWordsRoom.h"

#include "VeskarUI/Kit/LongWords.h"
#include "WendleCore/Layout/BoxPlacing.h"
#include "WendleCore/Layout/SectionSize.h"
#include "WendleUI/Canvas/SectionPlaces.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace wendle::SectionWordsRoom {

namespace {

// The pointer leads into the board's own list, so it holds only until sections are added or
// removed.
BoardSection* sectionIn(Board& board, const QUuid& id) {
    const auto found = std::find_if(board.sections.begin(), board.sections.end(),
                                    [&](const BoardSection& s) { return s.id == id; });
    return found == board.sections.end() ? nullptr : &*found;
}

}  // namespace

double wordsTop() {
    return SectionPlaces::kPadding + QFontMetricsF(SectionPlaces::labelFont()).height() + SectionPlaces::kLabelGap;
}

double wordsHeight(const QString& text, double width) {
    // Set up as the editor sets up its document.
    QTextDocument document;
    document.setDocumentMargin(0);
    wrapLongWordsAnywhere(document);
    document.setDefaultFont(SectionPlaces::wordsFont());
    document.setPlainText(text);
    document.setTextWidth(width);
    return document.size().height();
}

void grow(Board& board, const QUuid& section, const QString& key, bool panel, double needs) {
    if (!panel) return growBox(board, key, section, std::ceil(needs));
    BoardSection* found = sectionIn(board, section);
    // A panel's section only grows, rounded up to a whole point: a need of 210.3 gives 211, while
    // a taller section keeps its height.
    if (found && sectionHeight(*found, &board) < needs) found->height = std::ceil(needs);
}

void makeRoom(Board& board, const QUuid& section, const QString& key) {
    const BoardSection* found = sectionIn(board, section);
    if (!found) return;
    // Asked for as editable, so blank places are found too. An unknown key changes nothing.
    for (const TextPlace& place : SectionPlaces::of(*found, board, sectionSize(*found, board), false)) {
        if (place.key != key) continue;
        const double width = std::max(10.0, place.rect.width() - 2 * SectionPlaces::kPadding);
        // A section's height includes the strip above the panel, so the panel's top of 34 is
        // added. A box's need counts from its own top edge.
        const double top = place.panel ? place.rect.top() : 0;
        return grow(board, section, key, place.panel,
                    top + wordsTop() + wordsHeight(place.text, width) + SectionPlaces::kPadding);
    }
}

}  // namespace wendle::SectionWordsRoom
