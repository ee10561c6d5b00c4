#pragma once
#include <QByteArray>
#include <QPainter>
#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

class QGraphicsScene;
class QWidget;

namespace wendle {

// Pages drawn into one PDF in memory: each drawing paints one page of
// width × height points, (0, 0) at its top left.
namespace PdfPages {

using Page = std::function<void(QPainter&)>;

// The longest side a page may have and still open in every PDF reader: 200
// inches. A board's sheet can be taller than that.
inline constexpr double kLongestSide = 14400;
// The size shrunk, with its aspect kept, so that no side is longer than kLongestSide.
QSizeF readableSize(const QSizeF& size);

// The file's bytes; none when there is no page or the writer fails.
std::optional<QByteArray> renderPDF(const std::vector<Page>& pages, double width, double height);
// A page of a widget drawn at width × height.
Page widgetPage(QWidget& widget, double width, double height);
// A page of a scene's area drawn at width × height; the scene's cards draw
// their faces anew (not from pictures), so their texts stay texts.
Page scenePage(QGraphicsScene& scene, const QRectF& area, double width, double height);

}  // namespace PdfPages
}  // namespace wendle
