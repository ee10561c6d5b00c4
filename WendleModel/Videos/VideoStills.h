#pragma once
#include <QImage>
#include <QString>
#include <map>

namespace wendle {

// A still of each video a board shows, by the file the video plays
// (BoardVideos::videoFile: two videos of one path may each play a copy of
// another film), for drawing the board on paper; a video missing from it is
// drawn as a black box.
using VideoStills = std::map<QString, QImage>;

}  // namespace wendle
