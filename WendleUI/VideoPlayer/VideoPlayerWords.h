#pragma once
#include <QString>

namespace wendle {

// The sentences of a video playing on the board: its buttons' help and its notices.
namespace VideoPlayerWords {
QString play();
QString soundOn();
QString soundOff();
QString barPlay();
QString barPause();
QString track();
QString missingTitle();
QString missingLine();
QString unplayableTitle();
QString unplayableLine();
// A card's label: its name, " · " and the length.
QString cardLabel(const QString& name, const QString& length);
}  // namespace VideoPlayerWords

}  // namespace wendle
