#pragma once
#include <QString>
#include <cstddef>

namespace wendle::ShotGridWords {

QString dropAFrame();        // "Drop a frame"
QString describeShot();      // "What happens in this shot"
QString nameScene();         // "Name this scene"
QString sceneLabel(int index);  // "SCENE 2" for index 1
QString addShot();           // "Add a shot"
QString addScene();          // "Add a scene"
QString deleteShot();        // "Delete Shot"
QString removeScene(std::size_t shots);
QString badgeHelp();
QString cropHelp();
QString removeHelp();
QString renameHelp();
QString addShotHelp();
QString shotName(const QString& badge, const QString& summary);

}  // namespace wendle::ShotGridWords
