#pragma once
#include <QString>

namespace wendle {

// Every sentence of a section's picture tiles: badges, tips, the menu and the
// caption field.
namespace TileWords {

QString gif();
// Seconds into the video as "mm:ss", truncated to whole seconds.
QString time(double seconds);
QString coverTip();
QString removeTip();
QString viewFullSize();
QString makeShot();
QString setAsCover();
QString addCaption();
QString editCaption();
QString cropAndTurn();
QString takeColours();
QString remove();
QString caption();

}  // namespace TileWords
}  // namespace wendle
