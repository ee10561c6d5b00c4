#pragma once
#include <QString>

namespace wendle {

// Every sentence of the board canvas.
namespace CanvasWords {

QString nameThisBoard();
// The canvas's accessible name and description.
QString canvasName();
QString canvasHelp();
// A card without text, by its kind's name.
QString untitledCard(const QString& kind);
// The empty board's hint and hero-video card.
QString buildItYourWay();
QString buildItLines();
QString heroCardTitle();
QString heroCardLine();
QString heroCardTip();
QString chooseHeroVideo();

// The section strip's menu and handles.
QString sectionStripTip();
QString resizeTip();
QString resizeBoxTip();
QString deleteSection();
QString stackBoxes();
QString sectionsBackInRow();

}  // namespace CanvasWords

}  // namespace wendle
