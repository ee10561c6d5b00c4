/*
 * Runs page painters into a PDF held in memory and wraps widgets and scenes as such painters. One
 * painter unit is one point throughout, and all pages of a file share one size. The wrapped widget
 * or scene is held by reference, so it must live until renderPDF has run its page.
 */
#include "WendleUI/Printing/PdfPages.h"

#include "WendleUI/Canvas/BoardScene.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QWidget>
#include <algorithm>

namespace wendle {
namespace PdfPages {

QSizeF readableSize(const QSizeF& size) {
    const double longest = std::max(size.width(), size.height());
    // A 1000 × 28800 sheet is halved to 500 × 14400; a size within the limit comes back unchanged.
    return longest > kLongestSide ? size * (kLongestSide / longest) : size;
}

std::optional<QByteArray> renderPDF(const std::vector<Page>& pages, double width, double height) {
    // Written as a negated comparison so that a NaN size is refused too.
    if (pages.empty() || !(width > 0) || !(height > 0)) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) return std::nullopt;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // The writer starts with a page already open, so a new one is asked for only from the
            // second on.
            if (i > 0 && !writer.newPage()) return std::nullopt;
            // Saved and restored around each painter, so a pen, clip or transform left by one page
            // does not reach the next.
            painter.save();
            painter.setClipRect(QRectF(0, 0, width, height));
            pages[i](painter);
            painter.restore();
        }
        // The end of the file is written here, so the bytes are complete only after this.
        if (!painter.end()) return std::nullopt;
    }
    buffer.close();
    if (bytes.isEmpty()) return std::nullopt;
    return bytes;
}

Page widgetPage(QWidget& widget, double width, double height) {
    return [&widget, width, height](QPainter& painter) {
        widget.resize(qRound(width), qRound(height));
        // DrawChildren alone leaves out the widget's window background.
        widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    };
}

Page scenePage(QGraphicsScene& scene, const QRectF& area, double width, double height) {
    return [&scene, area, width, height](QPainter& painter) {
        auto* board = qobject_cast<BoardScene*>(&scene);
        if (board) board->setCaching(false);
        scene.render(&painter, QRectF(0, 0, width, height), area, Qt::KeepAspectRatio);
    };
}

}  // namespace PdfPages
}  // namespace wendle
