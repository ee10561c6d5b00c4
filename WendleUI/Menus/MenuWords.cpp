/*
 * Gives each planning menu title and item its fixed English text. The functions take no arguments,
 * keep no state and don't go through tr(), so the wording is the same in every locale and they can
 * be called in any order. QStringLiteral lays the characters out at compile time, so a call copies
 * none of them.
 */
#include "WendleUI/Menus/MenuWords.h"

namespace wendle::MenuWords {

QString file() { return QStringLiteral("File"); }
QString edit() { return QStringLiteral("Edit"); }
QString format() { return QStringLiteral("Format"); }
QString arrange() { return QStringLiteral("Arrange"); }
QString view() { return QStringLiteral("View"); }
QString help() { return QStringLiteral("Help"); }
QString undo() { return QStringLiteral("Undo"); }
QString redo() { return QStringLiteral("Redo"); }
QString cut() { return QStringLiteral("Cut"); }
QString copy() { return QStringLiteral("Copy"); }
QString paste() { return QStringLiteral("Paste"); }
QString pasteAndMatchStyle() { return QStringLiteral("Paste and Match Style"); }
QString duplicate() { return QStringLiteral("Duplicate"); }
// The plain word can't be the function's name, since delete is a C++ keyword.
QString deleteItem() { return QStringLiteral("Delete"); }
QString selectAll() { return QStringLiteral("Select All"); }
QString searchThisBoard() { return QStringLiteral("Search This Board"); }
QString addAnother() { return QStringLiteral("Add Another Card Like This"); }
QString bold() { return QStringLiteral("Bold"); }
QString italic() { return QStringLiteral("Italic"); }
QString underline() { return QStringLiteral("Underline"); }
QString strikethrough() { return QStringLiteral("Strikethrough"); }
QString highlight() { return QStringLiteral("Highlight"); }
QString title() { return QStringLiteral("Title"); }
QString heading() { return QStringLiteral("Heading"); }
QString normal() { return QStringLiteral("Normal"); }
QString small() { return QStringLiteral("Small"); }
QString bullets() { return QStringLiteral("Bullets"); }
QString numbers() { return QStringLiteral("Numbers"); }
// A text of its own beside alignCentres, which reads "Align Centres": changing one leaves the
// other as it is.
QString centre() { return QStringLiteral("Centre"); }
QString alignLeft() { return QStringLiteral("Align Left Edges"); }
QString alignCentres() { return QStringLiteral("Align Centres"); }
QString alignRight() { return QStringLiteral("Align Right Edges"); }
QString alignTops() { return QStringLiteral("Align Tops"); }
QString alignMiddles() { return QStringLiteral("Align Middles"); }
QString alignBottoms() { return QStringLiteral("Align Bottoms"); }
QString distributeAcross() { return QStringLiteral("Distribute Across"); }
QString distributeDown() { return QStringLiteral("Distribute Down"); }
QString zoomIn() { return QStringLiteral("Zoom In"); }
QString zoomOut() { return QStringLiteral("Zoom Out"); }
QString showWholeBoard() { return QStringLiteral("Show Whole Board"); }
// The one text here that holds the application's name, so a renaming has to reach it too.
QString shortcuts() { return QStringLiteral("Veskar Wendle Keyboard Shortcuts"); }

}  // namespace wendle::MenuWords
