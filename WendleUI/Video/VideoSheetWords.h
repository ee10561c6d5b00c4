#pragma once
#include "WendleModel/VideoJob.h"

#include <QString>
#include <optional>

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
QString add(VideoPlace place);

}  // namespace VideoSheetWords

}  // namespace wendle
