#include "WendleUI/RootView/TitleStripReader.h"

#include <algorithm>

namespace wendle {

double TitleStripReader::height(const Facts& f) {
    if (!f.hasWindow || !f.fullScreen) return 0;
    if (f.menuBarHides && (f.toolbarHides || !f.hasToolbar)) return 0;
    if (!f.strip) return 0;
    const QRectF& t = *f.strip;
    const QRectF& w = f.window;
    if (t.right() <= w.left() || w.right() <= t.left()) return 0;
    // y grows upwards: the window's top is its largest y, the strip's bottom its smallest.
    const double top = w.top() + w.height();
    return std::clamp(top - t.top(), 0.0, kMost);
}

}  // namespace wendle
