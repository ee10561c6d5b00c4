/*
 * Works out where every part of the sample board goes and draws it there, all in design points
 * that the caller may scale. paint() fills the paper, draws the title, asks layout() for the
 * rectangles once and hands them to one method per column. Those methods share the small helpers
 * for headers, text blocks, tiles, badges and time codes. Text is measured and drawn by the same
 * wrapping helper, so a box is sized by the very lines that later fill it. The content tables are
 * matched to the rectangles by index, so their order and lengths must agree with Layout.
 */
#include "VeskarApp/Wendle/SampleBoardPainter.h"

#include "VeskarUI/Kit/Look.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

// The board's fixed colours.
QColor boardGrey(double level) { return QColor::fromRgbF(float(level), float(level), float(level)); }
const QColor boardMuted = boardGrey(0.43);
const QColor boardLinkBlue = QColor::fromRgbF(0.04f, 0.36f, 0.80f);
const QColor boardLabelGrey = boardGrey(0.23);
const QColor boardLabelCell = boardGrey(0.95);
const QColor boardRuleGrey = boardGrey(0.93);

// Column lefts and widths: 300, 250, 300 and 190 with gaps of 24 after a side padding of 24.
constexpr double boardFirstColumnX = 24, boardSecondColumnX = 348, boardThirdColumnX = 622, boardFourthColumnX = 946;
// Room between columnsTop and the contents of a column. The header's title, its gap of 5 and its
// rule of 2 have to fit in it.
constexpr double boardHeaderFrame = 30;
// Three columns reach this height by different sums: the visual grid divides it, the logistics
// rows take 420 plus four lines of 1, and the moodboard takes 147 + 122 + 149 plus two gaps of 3.
// Changing it alone leaves the columns ending at different heights.
constexpr double boardGridHeight = 424;
constexpr double boardGap = 3;

// One cell of the visual grid: which picture, which part of it survives the crop, the time code
// drawn on it, and whether it carries the GIF badge.
struct SampleVisualTile {
    SamplePictures::Picture picture;
    Qt::Alignment crop;
    const char* time;
    bool gif;
};

// Listed row by row, three to a row, in the order of Layout::visual. A picture that appears again
// has a different crop, so the repeats do not look alike.
const SampleVisualTile boardVisualTiles[12] = {
    {SamplePictures::athleteBlue, Qt::AlignCenter, "00:04", false},
    {SamplePictures::athleteProfile, Qt::AlignCenter, "00:05", false},
    {SamplePictures::sachet, Qt::AlignCenter, "00:09", false},
    {SamplePictures::glassware, Qt::AlignCenter, "00:11", true},
    {SamplePictures::athleteBowed, Qt::AlignCenter, "00:12", true},
    {SamplePictures::hero, Qt::AlignCenter, "00:14", false},
    {SamplePictures::athleteProfile, Qt::AlignTop | Qt::AlignLeft, "00:17", false},
    {SamplePictures::sachet, Qt::AlignBottom | Qt::AlignRight, "00:19", true},
    {SamplePictures::athleteBlue, Qt::AlignTop | Qt::AlignRight, "00:20", false},
    {SamplePictures::athleteBowed, Qt::AlignBottom | Qt::AlignLeft, "00:02", false},
    {SamplePictures::glassware, Qt::AlignRight | Qt::AlignVCenter, "00:22", false},
    {SamplePictures::sachet, Qt::AlignTop | Qt::AlignHCenter, "00:03", true},
};

// Sizes are in design points. The widths in a row plus its gaps must come to 190, as in 104 + 3 +
// 83, and the tiles of a row must share one height.
struct SampleMoodTile {
    SamplePictures::Picture picture;
    double width, height;
    Qt::Alignment crop;
};
// Three rows of 190 points with their gaps: 2, 3 and 2 tiles.
const SampleMoodTile boardMoodTiles[7] = {
    {SamplePictures::glassware, 104, 147, Qt::AlignTop | Qt::AlignHCenter},
    {SamplePictures::athleteBlue, 83, 147, Qt::AlignCenter},
    {SamplePictures::athleteBowed, 61, 122, Qt::AlignRight | Qt::AlignVCenter},
    {SamplePictures::athleteProfile, 62, 122, Qt::AlignBottom | Qt::AlignHCenter},
    {SamplePictures::sachet, 61, 122, Qt::AlignTop | Qt::AlignLeft},
    {SamplePictures::hero, 92, 149, Qt::AlignCenter},
    {SamplePictures::glassware, 95, 149, Qt::AlignBottom | Qt::AlignRight},
};
// The row of each moodboard tile. It must start at 0 and never go down, because layout() starts a
// new row whenever the number changes.
constexpr int boardMoodRowOf[7] = {0, 0, 1, 1, 1, 2, 2};

// The weight is the row's share of the table's height, so a row with more lines of text needs a
// larger one. A line feed in the value starts a new line.
struct SampleLogisticsRow {
    const char* label;
    const char* value;
    double weight;
};
const SampleLogisticsRow boardLogisticsTable[5] = {
    {"SHOOT DAYS", "Tue 4 & Wed 5\nMarch 2027", 1.0},
    {"LOCATIONS", "Training track \u00b7 first light\nStudio \u00b7 product", 1.0},
    {"TALENT", "Maya Okafor \u00b7 athlete\nJonas Lind \u00b7 runner\nPriya Castell \u00b7 runner", 1.4},
    {"KIT", "Cans and cups \u00b7 training gear", 1.0},
    {"TONE", "energetic \u00b7 premium \u00b7 elevated \u00b7 bold", 1.2},
};

const char* const boardGoalText =
    "A high-energy launch campaign for a new coffee, showing the product and the athlete side by side, made for the "
    "people who train early and move fast. It should feel energetic, premium and elevated: big movement, bold product "
    "moments and clean, confident hero shots.";
const char* const boardDeliverablesText = "1 \u00d7 16:9 hero film \u00b7 60 sec\n3 \u00d7 9:16 cut-downs \u00b7 15 sec each\n20 stills";

// Tracking is added between letters in absolute units, not as a percentage. Zero leaves the
// spacing that Look::font gave.
QFont boardFont(double px, QFont::Weight weight, double tracking = 0) {
    QFont f = Look::font(px, weight);
    if (tracking != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}

QFont boardTitleFont() { return boardFont(44, QFont::ExtraBold, -1.4); }
QFont boardBlockLabelFont() { return boardFont(9.5, QFont::DemiBold, 0.6); }
QFont boardBlockLinkFont() { return boardFont(9.5, QFont::Medium); }
QFont boardBlockBodyFont() { return boardFont(10.5, QFont::Normal); }

// Lines of `text` wrapped to `width`, with `extra` points between lines; drawn
// from `topLeft` when a painter is given. Answers the height.
double boardWrappedText(QPainter* painter, const QString& text, const QFont& font, double width, double extra,
                   const QPointF& topLeft) {
    QString laid = text;
    // QTextLayout lays out a single paragraph and does not break at a line feed, but it does break
    // at a line separator.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The extra goes between lines and not before the first: three lines of height 14 with an
        // extra of 2 come to 46. Empty spacing after the last line would make the boxes too tall.
        if (y > 0) y += extra;
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // Without a painter this is a measurement alone. With one, the text takes the painter's
    // current pen, so callers set the colour first.
    if (painter) layout.draw(painter, topLeft);
    return y;
}

double boardLineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

// A text block's height for `body` at the column's width.
double boardTextBlockHeight(const QString& body, double width) {
    // The label and the link share one row, so the taller of their fonts decides its height.
    const double row = std::max(boardLineHeight(boardBlockLabelFont()), boardLineHeight(boardBlockLinkFont()));
    // Mirrors the spacing in boardTextBlock: 10 above, 7 under the label row, 10 below, and 14 at
    // each side, hence the 28. Both must change together, or the text no longer fits its box.
    return 10 + row + 7 + boardWrappedText(nullptr, body, boardBlockBodyFont(), width - 28, 2, {}) + 10;
}

void boardTextBlock(QPainter& p, const QRectF& box, const QString& label, const QString& body) {
    p.fillRect(box, Qt::white);
    const double row = std::max(boardLineHeight(boardBlockLabelFont()), boardLineHeight(boardBlockLinkFont()));
    // The label is drawn at the left of this row and the link at its right, so both are centred on
    // the same height.
    const QRectF labelRow(box.left() + 14, box.top() + 10, box.width() - 28, row);
    p.setFont(boardBlockLabelFont());
    p.setPen(boardMuted);
    p.drawText(labelRow, Qt::AlignLeft | Qt::AlignVCenter, label);
    p.setFont(boardBlockLinkFont());
    p.setPen(boardLinkBlue);
    p.drawText(labelRow, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Write it up"));
    p.setPen(SampleBoardPainter::ink());
    boardWrappedText(&p, body, boardBlockBodyFont(), box.width() - 28, 2, QPointF(labelRow.left(), labelRow.bottom() + 7));
}

// Draws a column's title with a rule under it across the column's width. A count of 0 means no
// number is shown.
void boardHeader(QPainter& p, double x, double y, double width, const QString& title, int count) {
    const QFont titleAt = boardFont(15, QFont::DemiBold);
    const QFontMetricsF metrics(titleAt);
    // The smaller count is drawn on the title's baseline, so the two sizes of text line up at the
    // foot.
    const double baseline = y + metrics.ascent();
    p.setPen(SampleBoardPainter::ink());
    p.setFont(titleAt);
    p.drawText(QPointF(x, baseline), title);
    if (count > 0) {
        p.setFont(boardFont(11, QFont::Medium));
        p.setPen(boardMuted);
        p.drawText(QPointF(x + metrics.horizontalAdvance(title) + 8, baseline), QString::number(count));
    }
    p.fillRect(QRectF(x, y + metrics.height() + 5, width, 2), SampleBoardPainter::ink());
}

// The picture scaled to fill `box`, the part the alignment names kept; white where it does not decode.
void boardTile(QPainter& p, const QRectF& box, const QImage& image, Qt::Alignment crop) {
    if (image.isNull()) {
        p.fillRect(box, Qt::white);
        return;
    }
    // The larger ratio makes the picture cover the box with no empty strip. A 200 × 100 picture in
    // a 100 × 100 box gets max(0.5, 1) = 1, stays 200 wide and loses 100 of its width to the crop.
    const double scale = std::max(box.width() / image.width(), box.height() / image.height());
    const double w = image.width() * scale, h = image.height() * scale;
    // Centred unless a flag below moves it, so an alignment that names one direction leaves the
    // other centred. In the example above x starts 50 left of the box; AlignRight makes it 100
    // left and keeps the right half.
    double x = box.left() + (box.width() - w) / 2, y = box.top() + (box.height() - h) / 2;
    if (crop & Qt::AlignLeft) x = box.left();
    if (crop & Qt::AlignRight) x = box.right() - w;
    if (crop & Qt::AlignTop) y = box.top();
    if (crop & Qt::AlignBottom) y = box.bottom() - h;
    p.save();
    // Intersecting keeps a clip the caller has already set, such as the rounded frame of
    // SampleBoard. Replacing it would let tiles paint outside that frame.
    p.setClipRect(box, Qt::IntersectClip);
    p.drawImage(QRectF(x, y, w, h), image);
    p.restore();
}

// A dark rounded badge 6 points in from a top corner of the tile.
void boardBadge(QPainter& p, const QRectF& tile, const QString& text, bool trailing, double extraTrailing = 0) {
    const QFont font = boardFont(9, QFont::Bold);
    const QFontMetricsF metrics(font);
    // The badge grows with its text: 5 points of room at each side and 2 above and below.
    const QSizeF size(metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
    // extraTrailing moves a right-hand badge further in: with 2, its right edge is 8 points from
    // the tile's instead of 6.
    const double x = trailing ? tile.right() - 6 - extraTrailing - size.width() : tile.left() + 6;
    const QRectF badge(QPointF(x, tile.top() + 6), size);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 128));
    p.drawRoundedRect(badge, 3, 3);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, text);
}

// A white time code with a soft shadow in a bottom corner of the tile.
void boardTimeCode(QPainter& p, const QRectF& tile, const QString& text, bool trailing) {
    const QFont font = boardFont(10, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double x = trailing ? tile.right() - 7 - width : tile.left() + 7;
    // drawText takes a baseline, so the descent is subtracted to leave the letters' lowest parts 5
    // points above the tile's edge.
    const QPointF baseline(x, tile.bottom() - 5 - metrics.descent());
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 92));
    // The soft shadow is built from three faint copies set slightly apart and a darker one
    // straight below. The white text must come last, on top of them.
    for (const QPointF& spread : {QPointF(-0.6, 1), QPointF(0.6, 1), QPointF(0, 1.6)}) p.drawText(baseline + spread, text);
    p.setPen(QColor(0, 0, 0, 153));
    p.drawText(baseline + QPointF(0, 1), text);
    p.setPen(Qt::white);
    p.drawText(baseline, text);
}

}  // namespace

QColor SampleBoardPainter::paper() { return boardGrey(0.961); }
QColor SampleBoardPainter::ink() { return boardGrey(0.11); }

std::array<double, 5> SampleBoardPainter::logisticsRowHeights() {
    double total = 0;
    // The weights add up to 5.6, so one unit is 420 / 5.6 = 75 points and the rows are 75, 75,
    // 105, 75 and 90 high. Dividing by the total keeps the sum at 420 when a weight changes.
    for (const SampleLogisticsRow& row : boardLogisticsTable) total += row.weight;
    std::array<double, 5> heights{};
    for (int i = 0; i < 5; ++i) heights[i] = 420 * boardLogisticsTable[i].weight / total;
    return heights;
}

// Depends on the fonts as well as the constants: the title's height sets where the columns start,
// and the measured goal text sets where the deliverables begin.
SampleBoardPainter::Layout SampleBoardPainter::layout() {
    Layout at;
    // Whole points at the design size, so the table's lines fall on pixels there.
    at.columnsTop = 22 + std::ceil(boardLineHeight(boardTitleFont())) + 16;
    const double below = at.columnsTop + boardHeaderFrame;
    const double bottom = below + boardGridHeight;  // the grid, the table and the moodboard are the tallest columns

    at.hero = QRectF(boardFirstColumnX, below + 8, 300, 169);
    at.goal = QRectF(boardFirstColumnX, at.hero.bottom() + 8, 300, boardTextBlockHeight(QString::fromUtf8(boardGoalText), 300));
    const double deliverablesTop = at.goal.bottom() + 8;
    // Fills what is left of the column, so it ends level with the others. The parts above take 193
    // points plus the goal's height: a goal of 110 leaves 424 - 303 = 121. If the text needs more
    // than that, the block grows past the common bottom rather than cutting it off.
    const double deliverablesHeight =
        std::max(boardTextBlockHeight(QString::fromUtf8(boardDeliverablesText), 300), bottom - deliverablesTop);
    at.deliverables = QRectF(boardFirstColumnX, deliverablesTop, 300, deliverablesHeight);

    // Three tiles and two gaps fill the 250 across, about 81.3 each; four tiles and three gaps
    // fill the 424 down, 103.75 each.
    const double tileWidth = (250 - 2 * boardGap) / 3, tileHeight = (boardGridHeight - 3 * boardGap) / 4;
    for (int i = 0; i < 12; ++i) {
        // Tile 5 gives r = 1 and c = 2, the last place in the second row.
        const int r = i / 3, c = i % 3;
        at.visual[i] = QRectF(boardSecondColumnX + c * (tileWidth + boardGap), below + r * (tileHeight + boardGap), tileWidth, tileHeight);
    }

    double y = below;
    const std::array<double, 5> heights = logisticsRowHeights();
    for (int i = 0; i < 5; ++i) {
        if (i > 0) y += 1;  // the line before every row but the first
        at.logisticsRows[i] = QRectF(boardThirdColumnX, y, 300, heights[i]);
        y += heights[i];
    }
    // y has passed four lines and five rows by now, so the height is 420 + 4 = 424.
    at.logistics = QRectF(boardThirdColumnX, below, 300, y - below);

    double rowTop = below, x = boardFourthColumnX;
    int row = 0;
    for (int i = 0; i < 7; ++i) {
        if (boardMoodRowOf[i] != row) {
            // The finished row's height is read from its last tile. Both rows start at 0, so this
            // cannot run for i = 0 and i - 1 stays in range. The rows start 0, 150 and 275 points
            // below the header.
            rowTop += boardMoodTiles[i - 1].height + boardGap;
            row = boardMoodRowOf[i];
            x = boardFourthColumnX;
        }
        at.moodboard[i] = QRectF(x, rowTop, boardMoodTiles[i].width, boardMoodTiles[i].height);
        x += boardMoodTiles[i].width + boardGap;
    }
    return at;
}

// The save and restore pair gives the caller back its own hints, font, pen and brush.
void SampleBoardPainter::paint(QPainter& p) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The pictures are drawn at other sizes than their own, and this smooths the scaling.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRectF(0, 0, designWidth, designHeight), paper());
    const QFont title = boardTitleFont();
    p.setFont(title);
    p.setPen(ink());
    // The 22 is the same top margin that layout() counts before the title's height.
    p.drawText(QPointF(24, 22 + QFontMetricsF(title).ascent()), QStringLiteral("Launch film"));

    const Layout at = layout();
    paintFirstColumn(p, at);
    paintVisualReferences(p, at);
    paintLogistics(p, at);
    paintMoodboard(p, at);
    p.restore();
}

void SampleBoardPainter::paintFirstColumn(QPainter& p, const Layout& at) const {
    boardHeader(p, boardFirstColumnX, at.columnsTop, 300, QStringLiteral("Hero references"), 0);
    boardTile(p, at.hero, pictures_.image(SamplePictures::hero), Qt::AlignCenter);
    boardBadge(p, at.hero, QStringLiteral("Hero 01"), false);
    boardBadge(p, at.hero, QStringLiteral("Find frames"), true, 2);
    boardTimeCode(p, at.hero, QStringLiteral("0:31"), true);
    boardTextBlock(p, at.goal, QStringLiteral("GOAL"), QString::fromUtf8(boardGoalText));
    boardTextBlock(p, at.deliverables, QStringLiteral("DELIVERABLES"), QString::fromUtf8(boardDeliverablesText));
}

void SampleBoardPainter::paintVisualReferences(QPainter& p, const Layout& at) const {
    boardHeader(p, boardSecondColumnX, at.columnsTop, 250, QStringLiteral("Visual references"), 12);
    for (int i = 0; i < 12; ++i) {
        const SampleVisualTile& tile = boardVisualTiles[i];
        boardTile(p, at.visual[i], pictures_.image(tile.picture), tile.crop);
        if (tile.gif) boardBadge(p, at.visual[i], QStringLiteral("GIF"), false);
        boardTimeCode(p, at.visual[i], QString::fromLatin1(tile.time), false);
    }
}

void SampleBoardPainter::paintLogistics(QPainter& p, const Layout& at) const {
    boardHeader(p, boardThirdColumnX, at.columnsTop, 300, QStringLiteral("Logistics"), 0);
    // The white goes down first and also lies under the gaps between rows, where the rules are
    // drawn.
    p.fillRect(at.logistics, Qt::white);
    const QFont label = boardFont(9, QFont::Bold, 0.5);
    for (int i = 0; i < 5; ++i) {
        const QRectF row = at.logisticsRows[i];
        // Lands in the 1-point gap that layout() leaves above each row after the first, so it
        // covers no row.
        if (i > 0) p.fillRect(QRectF(row.left(), row.top() - 1, row.width(), 1), boardRuleGrey);
        const QRectF cell(row.left(), row.top(), 96, row.height());
        p.fillRect(cell, boardLabelCell);
        p.setFont(label);
        p.setPen(boardLabelGrey);
        p.drawText(QPointF(cell.left() + 10, cell.top() + 11 + QFontMetricsF(label).ascent()),
                   QString::fromLatin1(boardLogisticsTable[i].label));
        p.setPen(ink());
        // The first row's value is set heavier than the rest.
        const QFont value = boardFont(11, i == 0 ? QFont::DemiBold : QFont::Normal);
        // The label cell takes 96 and the value has 12 at each side, leaving 300 - 96 - 24 = 180
        // to wrap in. The values hold characters outside ASCII, hence UTF-8 here and Latin-1 for
        // the plain labels.
        boardWrappedText(&p, QString::fromUtf8(boardLogisticsTable[i].value), value, row.width() - 96 - 24, 3,
                    QPointF(cell.right() + 12, row.top() + 10));
    }
}

void SampleBoardPainter::paintMoodboard(QPainter& p, const Layout& at) const {
    boardHeader(p, boardFourthColumnX, at.columnsTop, 190, QStringLiteral("Moodboard"), 7);
    for (int i = 0; i < 7; ++i) boardTile(p, at.moodboard[i], pictures_.image(boardMoodTiles[i].picture), boardMoodTiles[i].crop);
}
