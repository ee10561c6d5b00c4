/*
 * Looks up the add bar's and presets panel's texts through Qt's translator, under the context
 * "FreeCards". Nothing translated is kept between calls, so a text follows whichever translator is
 * installed when it is asked for.
 */
#include "WendleUI/Board/AddBarWords.h"

#include <QCoreApplication>

namespace wendle::AddBarWords {

namespace {

QString addBarText(const char* text) { return QCoreApplication::translate("FreeCards", text); }

}  // namespace

// The table holds the untranslated names, and only the one that matches is translated, on the way
// out: "swatch" gives "Colour". A tag that isn't in the table comes back unchanged.
QString toolName(const QString& tag) {
    static const std::pair<const char*, const char*> names[] = {
        {"note", "Note"},   {"heading", "Heading"}, {"image", "Image"}, {"video", "Video"}, {"link", "Link"},
        {"column", "Column"}, {"line", "Line"},     {"place", "Place"}, {"talent", "Talent"}, {"list", "List"},
        {"shot", "Shot"},   {"swatch", "Colour"},   {"board", "Board"}};
    for (const auto& [key, name] : names)
        if (tag == QLatin1String(key)) return addBarText(name);
    return tag;
}
QString toolHelp() { return addBarText("Click to add, or drag it onto the board"); }
QString lineHelp() { return addBarText("Line: click, then drag on the board"); }
QString presets() { return addBarText("Presets"); }
QString presetsHelp() { return addBarText("Empty sections to pull onto the board: Hero references, Visual references, Logistics, Moodboard, Shot list"); }
QString trashHelp() { return addBarText("Things you delete wait here for 30 days"); }
QString chooseAVideo() { return addBarText("Choose a video. It's only read, never changed."); }
QString presetsLead() { return addBarText("Drag one onto the board, or click to add it. Each one starts empty."); }
QString alreadyOnBoard() { return addBarText("Already on this board"); }
QString presetHelp() { return addBarText("Drag onto the board, or click to add"); }
// Zero and negative counts drop the number. The count goes in after translation, so translators
// see "Trash (%1)" and must keep the %1.
QString trash(long long n) { return n < 1 ? addBarText("Trash") : addBarText("Trash (%1)").arg(n); }
QString oneOnABoard(const QString& title) { return addBarText("A board has one %1 section").arg(title); }

}  // namespace wendle::AddBarWords
