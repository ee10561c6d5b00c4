/*
 * Declares the menu wording as plain functions, so a caller can use a text without spelling it
 * out. Each returns a QString by value and the texts themselves sit in the source file, so a
 * change of wording there doesn't make the callers recompile.
 */
#pragma once
#include <QString>

// The planning menus' titles and items.
namespace wendle::MenuWords {

QString file();
QString edit();
QString format();
QString arrange();
QString view();
QString help();
QString undo();
QString redo();
QString cut();
QString copy();
QString paste();
QString pasteAndMatchStyle();
QString duplicate();
QString deleteItem();
QString selectAll();
QString searchThisBoard();
QString addAnother();
QString bold();
QString italic();
QString underline();
QString strikethrough();
QString highlight();
QString title();
QString heading();
QString normal();
QString small();
QString bullets();
QString numbers();
QString centre();
QString alignLeft();
QString alignCentres();
QString alignRight();
QString alignTops();
QString alignMiddles();
QString alignBottoms();
QString distributeAcross();
QString distributeDown();
QString zoomIn();
QString zoomOut();
QString showWholeBoard();
QString shortcuts();

}  // namespace wendle::MenuWords
