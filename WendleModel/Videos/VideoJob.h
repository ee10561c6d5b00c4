#pragma once
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/FrameExtractor.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QUuid>
#include <optional>
#include <set>

namespace wendle {

// Where a video job puts its movie.
enum class VideoPlace {
    hero,   // appended to the board's hero videos, at the top of the board
    board,  // a new video card on the free board, picked
    frames, // no video on the board: only the stills and loops chosen from it
};

// One movie the user brought to a board, on its way there: its facts once
// read, and how adding it stands. The model holds at most one (video()); the
// video sheet shows it, changes its place and picks its frames.
struct VideoJob {
    // How the movie's file stood: another file saved at its path tells apart.
    struct FileStamp {
        qint64 size = 0;
        QDateTime modified;
        QDateTime changed;
        bool operator==(const FileStamp&) const = default;
        // Reads the disk: never on the GUI thread. None when no file is there.
        static std::optional<FileStamp> of(const QString& movie) {
            const QFileInfo file(movie);
            if (!file.isFile()) return std::nullopt;
            return FileStamp{file.size(), file.lastModified(), file.metadataChangeTime()};
        }
    };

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
    bool extracting = false;               // the frame search started; stays after it succeeds
    double progress = 0;                   // of the frame search, 0 to 1
    std::optional<FrameExtractor::Report> report;  // the frame search's result
    std::set<int> picked;                  // frames of the report to add as stills
    std::set<int> loopPicked;              // frames of the report around which loops are made
    double loopProgress = 0;               // loops made ÷ loops asked, while adding
    std::optional<FileStamp> read;         // the movie's file as its facts were read
};

}  // namespace wendle
