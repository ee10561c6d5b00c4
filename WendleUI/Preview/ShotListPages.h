#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleUI/Preview/ShotListPrint.h"

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <vector>

namespace wendle {

// The shot list on A4 portrait pages, 595 × 842 points from the painter's
// origin, white, in the light planning colours: the board's title and
// "Shot list" on the first page; each scene with shots that are not blank
// under its heading and a line of location and day; one row per such shot
// (its frame 96 × 54, number, summary, framing · movement · lens, talent,
// "Must-have" and the done tick); rows flow onto the next page; the studio's
// mark and "n of N" at every foot. Blank shots are left out, and so are
// talent sizes unless the studio shows them. Also the shot list's preview
// picture: the title, then the first shots as a grid of frames. The painting
// reads only the print, so any thread may paint.
namespace ShotListPages {

inline constexpr double kPageWidth = 595;
inline constexpr double kPageHeight = 842;
inline constexpr double kFrameWidth = 96;
inline constexpr double kFrameHeight = 54;
inline constexpr int kPreviewWidth = 1200;
inline constexpr int kPreviewHeight = 630;

// One row of a page: a scene's heading (shot -1) or one of its shots, by
// their places in the board's scenes.
struct Row {
    int scene = 0;
    int shot = -1;
    double top = 0;
    double height = 0;
};
using Page = std::vector<Row>;

// The pages of the board's shot list; one page with its heading alone when
// no shot shows.
std::vector<Page> plan(const Board& board);
void paintPage(QPainter& painter, const ShotListPrint& print, const Page& page, int number, int of);
// The preview picture's drawing over (0, 0, 1200, 630).
void paintPreview(QPainter& painter, const ShotListPrint& print);
// A white picture of `width` × `height` points at `scale` pixels a point, its
// fonts measured at 72 dpi: paint on it after scaling the painter by `scale`.
QImage blankPicture(double width, double height, double scale = 1);

}  // namespace ShotListPages
}  // namespace wendle
