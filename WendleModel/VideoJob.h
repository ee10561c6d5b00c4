#pragma once
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/FrameExtractor.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace wendle {

// Where a video job puts its movie.
enum class VideoPlace {
    hero,   // appended to the board's hero videos, at the top of the board
    board,  // a new video card on the free board, picked
};

// One movie the user brought to a board, on its way there: its facts once
// read, and how adding it stands. The model holds at most one (video()); the
// video sheet shows it and changes its place.
struct VideoJob {
    QUuid id;                              // every step of the job compares it with the current job's
    QUuid boardID;                         // the board to change
    QString url;                           // the user's movie file
    std::optional<Point> at;               // the board point it was dropped at
    VideoPlace place = VideoPlace::hero;
    std::optional<FrameExtractor::Info> info;  // once read
    std::optional<QString> failed;         // headline of the last failure
    std::optional<QString> failedNote;     // the sentence under it
    bool adding = false;                   // the user confirmed and adding runs
    bool copying = false;                  // the store's own copy is being made
};

}  // namespace wendle
