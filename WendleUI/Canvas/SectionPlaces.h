#pragma once
#include "WendleCore/Board/Board.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace wendle {

// One place where a section's words are written on the canvas: the text panel
// of a text section (key "body"), or one text box of a hero, cover or brief
// section. Rectangles are in the section's own coordinates, (0, 0) being the
// top-left corner of its title strip.
struct TextPlace {
    QString key;
    QRectF rect;
    QString label;
    QString placeholder;
    QString text;
    std::optional<QString> fill;
    bool panel = false;    // the panel filling a text section's body; else a box
    bool bullets = false;  // read-only deliverables and wants: one bullet a line
    // A box's place in the free cards' stacking order: its stored one, else
    // under every card.
    double z = -1;

    bool operator==(const TextPlace&) const = default;
};

namespace SectionPlaces {

// The kinds whose body is one text panel.
using wendle::isTextPanel;
// The section's text places for a section of `size` (title strip included).
// Read-only: blank places are left out, and a brief section never placed by
// hand shows its boxes stacked, each as tall as its words.
std::vector<TextPlace> of(const BoardSection& section, const Board& board, QSizeF size, bool readOnly);
// A copy of the board whose briefs never placed by hand, drawn read-only, are
// at least as tall as their boxes stacked (a read-only view cannot make that
// room on the board itself).
Board withRoomForStackedBoxes(const Board& board);

// How far the title strip's rule runs for a section of `size`: its width, or
// on to the right edge of a box that starts inside the section and sticks out.
double stripWidth(const BoardSection& section, const Board& board, QSizeF size, bool readOnly);

// The caption over a place, the words' font, and the room inside the edge.
QFont labelFont();
QFont wordsFont();
inline constexpr double kPadding = 14;
inline constexpr double kLabelGap = 8;
// Read-only words: the lines a bullet place shows (blank ones left out), and
// the words trimmed at both ends.
QStringList bulletLines(const QString& text);
QString trimmedWords(const QString& text);
// The height a read-only place needs at a width, words unshrunk.
double readOnlyHeight(const TextPlace& place, double width);

}  // namespace SectionPlaces
}  // namespace wendle
