#pragma once
#include <QColor>
#include <QPalette>

class QWidget;

namespace wendle {

// A colour with one value for the light appearance and one for the dark. The
// appearance is read from the palette being drawn with (its window colour's
// lightness), so a view that paints with it follows a palette change at its
// next paint, without being rebuilt.
struct AppearanceColour {
    QColor light;
    QColor dark;

    QColor in(const QPalette& palette) const;
    QColor in(const QWidget* widget) const;
};

AppearanceColour appearanceColour(const QColor& light, const QColor& dark);

// The planning area's named colours, each made once on first use.
namespace Planning {
const AppearanceColour& ink();       // main text
const AppearanceColour& inkSoft();   // secondary text, captions, icons
const AppearanceColour& inkFaint();  // placeholders, counts, disabled text
const AppearanceColour& page();      // the page behind every planning screen
const AppearanceColour& paper();     // sheet pages of previews
const AppearanceColour& surface();   // cards, tiles and panels
const AppearanceColour& well();      // sunken places, empty pictures
const AppearanceColour& edge();      // half-point borders
const AppearanceColour& rule();      // one-point dividers
const AppearanceColour& dot();       // the board's dot grid
const AppearanceColour& pickFill();  // a picked item's fill
const AppearanceColour& pickInk();   // a picked item's text
// The platform's accents, which follow the palette themselves.
QColor systemBlue(const QPalette& palette);
QColor systemGreen(const QPalette& palette);
QColor systemGreen(bool dark);
QColor systemRed(const QPalette& palette);
QColor systemOrange(const QPalette& palette);
}  // namespace Planning

}  // namespace wendle
