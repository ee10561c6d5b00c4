/*
 * Gives the crop sheet and its picture area their texts, three of them worded by a flag.
 */
#pragma once
#include <QString>

// The crop-and-turn sheet's sentences.
namespace wendle::CropWords {

QString title(bool shotFrame);
QString note(bool shotFrame);
QString frameHint();
QString turnLeft();
QString turnRight();
QString flip();
QString aspect();
QString cropBox();
QString reset();
QString cancel();
QString done(bool newFrame);

}  // namespace wendle::CropWords
