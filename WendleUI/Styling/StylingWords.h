#pragma once
#include <QString>

// The sentences of the board's own menu (its edit items are the menu bar's) and its background choices.
namespace wendle::StylingWords {

QString background();
QString grid();
QString usual();
QString anyColour();
QString gridName(int index);  // Dots, Lines, None in the grid's order

QString addNote();
QString addHeading();
QString addList();
QString addLink();
QString addImage();
QString addVideo();
QString addColumn();
QString addColour();
QString addMore();
QString place();
QString talent();
QString shot();
QString board();
QString line();
QString search();
QString trash();

// The arrange items of a card's menu.
QString align();
QString leftEdges();
QString centres();
QString rightEdges();
QString tops();
QString middles();
QString bottoms();
QString distribute();
QString evenlyAcross();
QString evenlyDown();

}  // namespace wendle::StylingWords
