/*
 * Holds the shot grid's words, so that measuring and painting a label use the same text.
 */
#include "WendleUI/ShotGrid/ShotGridWords.h"

namespace wendle::ShotGridWords {

QString dropAFrame() { return QStringLiteral("Drop a frame"); }
QString describeShot() { return QStringLiteral("What happens in this shot"); }
QString nameScene() { return QStringLiteral("Name this scene"); }
QString sceneLabel(int index) { return QStringLiteral("SCENE %1").arg(index + 1); }
QString addShot() { return QStringLiteral("Add a shot"); }
QString addScene() { return QStringLiteral("Add a scene"); }
QString deleteShot() { return QStringLiteral("Delete Shot"); }
// The count picks the wording: none leaves the shots out, one is singular, and 3 gives "Remove
// Scene and Its 3 Shots".
QString removeScene(std::size_t shots) {
    if (shots == 0) return QStringLiteral("Remove Scene");
    if (shots == 1) return QStringLiteral("Remove Scene and Its Shot");
    return QStringLiteral("Remove Scene and Its %1 Shots").arg(shots);
}
QString badgeHelp() { return QStringLiteral("Click to pick this shot (Delete takes it off)"); }
QString cropHelp() { return QStringLiteral("Crop: pick the part of the photo to use"); }
QString removeHelp() { return QStringLiteral("Remove this photo (Undo brings it back)"); }
QString renameHelp() { return QStringLiteral("Click to rename this scene"); }
QString addShotHelp() { return QStringLiteral("Add a shot to this scene"); }
// Both texts go in with a single arg() call. With two calls in a row, a badge that itself holds
// "%2" would have the summary put into it.
QString shotName(const QString& badge, const QString& summary) {
    return QStringLiteral("Shot %1: %2").arg(badge, summary);
}

}  // namespace wendle::ShotGridWords
