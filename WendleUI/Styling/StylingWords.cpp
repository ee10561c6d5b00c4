/*
 * Holds the texts of the board's and cards' menus as fixed English strings. QStringLiteral lays
 * the characters out at compile time, so a call allocates nothing, and no translation is looked
 * up. The grid names are the exception in form: they are picked by index from a table.
 */
#include "WendleUI/Styling/StylingWords.h"

#include <array>

namespace wendle::StylingWords {

QString background() { return QStringLiteral("Background"); }
QString grid() { return QStringLiteral("Grid"); }
QString usual() { return QStringLiteral("Usual"); }
QString anyColour() { return QStringLiteral("Any colour\u2026"); }
// BackdropItems passes a position in Palette::allGrids, so a grid added there needs a name at the
// same place here, or its menu item has an empty label.
QString gridName(int index) {
    static const std::array<const char*, 3> names{"Dots", "Lines", "None"};
    // The range is tested while the index is still signed, as a negative one would turn huge in
    // the cast. 2 gives "None"; -1 and 3 give an empty string.
    return index >= 0 && index < int(names.size()) ? QString::fromLatin1(names[std::size_t(index)]) : QString();
}

QString addNote() { return QStringLiteral("Add Note"); }
QString addHeading() { return QStringLiteral("Add Heading"); }
QString addList() { return QStringLiteral("Add To-do List"); }
QString addLink() { return QStringLiteral("Add Link"); }
QString addImage() { return QStringLiteral("Add Image\u2026"); }
QString addVideo() { return QStringLiteral("Add Video\u2026"); }
QString addColumn() { return QStringLiteral("Add Column"); }
QString addColour() { return QStringLiteral("Add Colour"); }
QString addMore() { return QStringLiteral("Add More"); }
QString place() { return QStringLiteral("Place"); }
QString talent() { return QStringLiteral("Talent"); }
QString shot() { return QStringLiteral("Shot"); }
QString board() { return QStringLiteral("Board"); }
QString line() { return QStringLiteral("Line"); }
QString search() { return QStringLiteral("Search\u2026"); }
QString trash() { return QStringLiteral("Trash"); }

QString align() { return QStringLiteral("Align"); }
QString leftEdges() { return QStringLiteral("Left edges"); }
QString centres() { return QStringLiteral("Centres"); }
QString rightEdges() { return QStringLiteral("Right edges"); }
QString tops() { return QStringLiteral("Tops"); }
QString middles() { return QStringLiteral("Middles"); }
QString bottoms() { return QStringLiteral("Bottoms"); }
QString distribute() { return QStringLiteral("Distribute"); }
QString evenlyAcross() { return QStringLiteral("Evenly across"); }
QString evenlyDown() { return QStringLiteral("Evenly down"); }

}  // namespace wendle::StylingWords
