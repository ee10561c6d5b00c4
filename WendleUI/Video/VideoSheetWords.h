#pragma once
#include "WendleModel/Videos/VideoJob.h"

#include <QString>
#include <optional>
#include <utility>

namespace wendle {

// The sentences of the video sheet.
namespace VideoSheetWords {

QString title();
// The file's name, its length once known, and that it is only read.
QString fileLine(const QString& name, std::optional<double> seconds);
QString heroTitle();
// `hasHero`: the board shows a hero video already.
QString heroLine(bool hasHero);
QString boardTitle();
// `dropped`: the movie was dropped at a point of the board.
QString boardLine(bool dropped);
QString keepingCopy();
QString cancel();
// The Add button: the place, then the ticked frames and GIF picks once there is a report.
QString add(VideoPlace place, std::optional<std::pair<int, int>> counts);
// Only frames wanted: the sheet's title.
QString framesTitle();
QString findFrames();
QString findFramesNote();
// The search's phase: finding scene cuts below 0.7, then picking the sharpest.
QString searchPhase(double progress);
QString searchPrivacy();
// The results.
QString frameCounts(int frames, int ticked);
QString bestTicked();
QString gifLegend();
QString gif();
// `allTicked`: every frame is ticked, so the button unticks them.
QString tickAll(bool allTicked);
QString noGifs();
QString makingLoops(int loops);
// "Scene 4 · 2:05": the tile's position from 1 and the frame's time.
QString sceneCaption(int position, double seconds);
QString tickTip(bool ticked);
QString gifTip(bool looped);

}  // namespace VideoSheetWords

}  // namespace wendle
