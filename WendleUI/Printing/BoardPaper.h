#pragma once
#include "WendleModel/Drawings.h"

namespace wendle {

class WendleModel;

// The board's sheet drawn for paper and for the shared page's preview: the
// video stills and the pictures are read first, off the GUI thread; the
// drawing itself happens on it, where scenes live.
namespace BoardPaper {

inline constexpr int kPreviewWidth = 1200;
inline constexpr int kPreviewHeight = 630;
inline constexpr int kPreviewQuality = 80;

Drawings::PaperBytes boardPDF(WendleModel& model, const QUuid& board, const CardHeights& heights);
Drawings::Bytes boardPreviewJPEG(WendleModel& model, const QUuid& board, const CardHeights& heights);
// Both, as the hooks the root view installs.
Drawings drawings(WendleModel& model);

}  // namespace BoardPaper
}  // namespace wendle
