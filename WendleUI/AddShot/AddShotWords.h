#pragma once
#include "WendleCore/Production/ShotList.h"

#include <QString>

namespace wendle {

// The add-shot sheet's sentences.
namespace AddShotWords {

QString title();
// "To Scene 2 · Kitchen": the scene's number counted from 1 and its title, also an empty one.
QString toScene(int number, const QString& sceneTitle);
QString whatsTheShot();
QString summaryPlaceholder();
QString scene();
// "Scene 3".
QString sceneChip(int number);
QString framing();
QString framingHelp();
QString movement();
QString frame();
QString fromTheBoard();
QString upload();
QString generateLater();
QString generateTip();
QString noPictures();
QString choosePhoto();
QString chooseAnother();
QString orDropOne();
QString chooseCaption();
// The open panel's filter of picture files.
QString pictureFilter();
QString cancel();
QString addShot();
// "Close-up · Drone".
QString footer(Framing framing, Movement movement);

}  // namespace AddShotWords
}  // namespace wendle
