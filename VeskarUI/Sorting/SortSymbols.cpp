/*
 * Draws the symbols kept here as SVG text and passes any other name on to Look::tinted. The colour
 * goes in by replacing text before the SVG is parsed, and its alpha by the painter's opacity. The
 * table is built on first use and shared by later calls, but each call renders afresh: nothing
 * drawn is cached here.
 */
#include "VeskarUI/Sorting/SortSymbols.h"

#include "VeskarUI/Kit/Look.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The body has to be a string literal, since the pieces are joined at compile time; the table can
// then hold bare pointers that stay valid for the whole run.
#define SVG(body) "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>" body "</svg>"

// 24 × 24 drawings in black, tinted when drawn.
const QHash<QString, const char*>& drawings() {
    // Black must be spelled exactly #000, the text that draw replaces: #000000 would become the
    // colour followed by three zeros. The tick's #fff is not touched and stays white on the tinted
    // box.
    static const QHash<QString, const char*> table{
        {"music.note", SVG("<path d='M9 17.5V5l11-2v12.5' fill='none' stroke='#000' stroke-width='2'/><circle cx='6.5' cy='17.5' r='3' fill='#000'/><circle cx='17.5' cy='15.5' r='3' fill='#000'/>")},
        {"camera.filters", SVG("<circle cx='9' cy='9' r='6' fill='none' stroke='#000' stroke-width='1.8'/><circle cx='15' cy='9' r='6' fill='none' stroke='#000' stroke-width='1.8'/><circle cx='12' cy='15' r='6' fill='none' stroke='#000' stroke-width='1.8'/>")},
        {"doc.zipper", SVG("<path d='M5 2.5h9l5 5v14H5z' fill='none' stroke='#000' stroke-width='1.8'/><path d='M11 4v2M13 7v2M11 10v2M13 13v2' stroke='#000' stroke-width='1.8'/>")},
        {"textformat", SVG("<path d='M3 19L8.5 5h1L15 19M5 14.5h8' fill='none' stroke='#000' stroke-width='2'/><path d='M16 19v-5.5a2.5 2.5 0 0 1 5 0V19M16 16h5' fill='none' stroke='#000' stroke-width='1.8'/>")},
        {"square.stack.3d.up", SVG("<path d='M12 3l9 4.5-9 4.5-9-4.5z' fill='none' stroke='#000' stroke-width='1.8' stroke-linejoin='round'/><path d='M3 12l9 4.5 9-4.5M3 16.5L12 21l9-4.5' fill='none' stroke='#000' stroke-width='1.8' stroke-linejoin='round'/>")},
        {"trash", SVG("<path d='M4 6h16M9 6V4h6v2M6 6l1 15h10l1-15' fill='none' stroke='#000' stroke-width='1.8' stroke-linejoin='round'/>")},
        {"square", SVG("<rect x='3.5' y='3.5' width='17' height='17' rx='4' fill='none' stroke='#000' stroke-width='1.8'/>")},
        {"checkmark.square.fill", SVG("<rect x='2.5' y='2.5' width='19' height='19' rx='4.5' fill='#000'/><path d='M7 12.5l3.3 3.3L17 8.5' fill='none' stroke='#fff' stroke-width='2.4' stroke-linecap='round' stroke-linejoin='round'/>")},
        {"circle", SVG("<circle cx='12' cy='12' r='9' fill='none' stroke='#000' stroke-width='1.8'/>")},
        {"largecircle.fill.circle", SVG("<circle cx='12' cy='12' r='9' fill='none' stroke='#000' stroke-width='1.8'/><circle cx='12' cy='12' r='5' fill='#000'/>")},
        {"exclamationmark.triangle", SVG("<path d='M12 3l10 18H2z' fill='none' stroke='#000' stroke-width='1.8' stroke-linejoin='round'/><path d='M12 9.5v5' stroke='#000' stroke-width='2' stroke-linecap='round'/><circle cx='12' cy='17.6' r='1.2' fill='#000'/>")},
    };
    return table;
}

#undef SVG

}  // namespace

namespace SortSymbols {

QPixmap draw(const QString& symbol, const QColor& colour, int px, qreal scale) {
    const auto it = drawings().find(symbol);
    if (it == drawings().end()) return Look::tinted(symbol, colour, px, scale);
    // 15 at scale 1.5 is 22.5 and rounds to 23 pixels. The floor of 1 keeps the image from being
    // null, which could not be painted on.
    const int side = qMax(1, qRound(px * scale));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A copy, so the replacement leaves the shared text as it was.
    QByteArray svg(*it);
    // HexRgb writes #rrggbb without the alpha, so a half transparent red goes in as #ff0000 and
    // gets its 0.5 from setOpacity.
    svg.replace("#000", colour.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QPainter p(&image);
    p.setOpacity(colour.alphaF());
    // With no target rectangle the view box is stretched over the whole image; both are square, so
    // the shape keeps its proportions.
    renderer.render(&p);
    p.end();
    QPixmap out = QPixmap::fromImage(image);
    // At scale 2 a 15 px symbol has 30 pixels, and this makes it still lay out as 15.
    out.setDevicePixelRatio(scale);
    return out;
}

}  // namespace SortSymbols
