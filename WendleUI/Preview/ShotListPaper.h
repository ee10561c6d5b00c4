#pragma once
#include "WendleModel/Drawings.h"

namespace wendle {

class WendleModel;

// The shot list drawn for paper and for the shoot day's preview picture: the
// frames are read first, off the GUI thread; the pages are painted on it.
namespace ShotListPaper {

inline constexpr int kPreviewQuality = 80;

Drawings::PaperBytes shotListPDF(WendleModel& model, const QUuid& board);
Drawings::Bytes shotListPreviewJPEG(WendleModel& model, const QUuid& board);
// Both put into the drawings the model hands out.
void install(Drawings& drawings, WendleModel& model);

}  // namespace ShotListPaper
}  // namespace wendle
