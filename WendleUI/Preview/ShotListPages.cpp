/*
 * Lays a board's shots out on fixed pages and paints them, in two steps. plan() works from
 * constant row heights alone, without a painter, and gives rows that hold indices into the board's
 * scenes and shots; paintPage() then draws one such page and looks those indices up again. The
 * print's board must therefore be the one that was planned, unchanged. paintPreview() skips the
 * plan and sets its own grid, sharing the frame and text helpers. Positions are in points from the
 * page's top left.
 */
#include "WendleUI/Preview/ShotListPages.h"

#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleCore/Production/TalentText.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Preview/PreviewWords.h"
#include "WendleUI/ShotGrid/ShotPicture.h"
#include "WendleUI/Small/PaperInk.h"
#include "WendleUI/Small/StudioMark.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace wendle {
namespace ShotListPages {

namespace {

constexpr double kPadding = 40;
constexpr double kHeading = 64;  // the title and "Shot list" on the first page
// Kept free above the bottom padding, so rows end by 842 - 40 - 24 = 778 and the foot is drawn
// below them.
constexpr double kFoot = 24;
constexpr double kSceneRow = 40;
// Ten more than the frame's 54, which leaves 5 points above and below it.
constexpr double kShotRow = 64;
constexpr double kNumberWidth = 30;
constexpr double kTickSide = 14;

// Text in `box`, one line cut short with an ellipsis, or wrapped onto at most
// `lines` lines, the last cut short when the text goes on: only the words
// shown go into the page, so the file's text is what the page shows.
void pageText(QPainter& painter, const QRectF& box, QString text, Qt::Alignment align, int lines = 1) {
    // Measured for the painter's own device: a PDF or picture can differ from the screen in
    // resolution, and the text would then be cut at the wrong place.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double width = std::max(0.0, box.width());
    if (lines <= 1) {
        // A line break would otherwise sit inside what is drawn as a single line.
        text.replace(u'\n', u' ');
        const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
        painter.drawText(box, int(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
        return;
    }
    const double lineHeight = metrics.height();
    // The box can allow fewer lines than asked for: 26 points hold two lines of 12 but only one of
    // 14. One line is drawn even when the box is too low for it.
    const int fit = std::max(1, std::min(lines, int(std::floor(box.height() / lineHeight))));
    const QStringList shown = LineLimitedLabel::limitedLines(text, painter.font(), width, fit, painter.device());
    for (int i = 0; i < shown.size(); ++i)
        painter.drawText(QRectF(box.left(), box.top() + i * lineHeight, width, lineHeight),
                         int(align | Qt::AlignTop | Qt::TextSingleLine), shown[i]);
}

QString sceneHeading(int number, const ShotScene& scene) { return PreviewWords::scene(number, scene.title); }

// Either part may be missing, and the separator appears only between two. Empty when both are
// blank, which paintSceneRow takes as no second line.
QString placeAndDay(const ShotScene& scene) {
    QStringList parts;
    if (!scene.location.trimmed().isEmpty()) parts << scene.location.trimmed();
    if (!scene.day.trimmed().isEmpty()) parts << scene.day.trimmed();
    return parts.join(QStringLiteral(" \u00b7 "));
}

// Framing and movement are named for every shot; only the lens can drop out.
QString cameraLine(const Shot& shot) {
    QStringList parts{name(shot.framing), name(shot.movement)};
    if (!shot.lens.trimmed().isEmpty()) parts << shot.lens.trimmed();
    return parts.join(QStringLiteral(" \u00b7 "));
}

QString talentLine(const Shot& shot, bool sizes) {
    return sizes ? shot.talent.trimmed() : TalentText::withoutSizes(shot.talent).trimmed();
}

void paintFrame(QPainter& painter, const QRectF& box, const ShotListPrint& print, const Shot& shot) {
    // Filled first, so a shot without a frame, or one whose picture is null, still shows an empty
    // box and the row keeps its shape.
    painter.fillRect(box, PaperInk::well());
    if (!shot.frame) return;
    const QImage picture = print.frame(*shot.frame);
    if (picture.isNull()) return;
    painter.save();
    // Intersecting keeps a clip the caller may have set, and the restore below ends this one
    // before the row's text is drawn.
    painter.setClipRect(box, Qt::IntersectClip);
    ShotPicture::paint(painter, box, picture, *shot.frame);
    painter.restore();
}

void paintTick(QPainter& painter, const QRectF& box, bool done) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green = Planning::systemGreen(false);
    painter.setPen(QPen(done ? green : PaperInk::faint(), 1.2));
    painter.setBrush(done ? QBrush(green) : Qt::NoBrush);
    // Half the 1.2 pen width is taken off each side, so the outline stays inside the box.
    painter.drawEllipse(box.adjusted(0.6, 0.6, -0.6, -0.6));
    if (done) {
        QPainterPath check;
        // The points are fractions of the box, so the check grows with it: in a 14-point box it
        // starts 3.92 across and 7.28 down.
        check.moveTo(box.left() + box.width() * 0.28, box.top() + box.height() * 0.52);
        check.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.68);
        check.lineTo(box.left() + box.width() * 0.72, box.top() + box.height() * 0.36);
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    }
    painter.restore();
}

// The frame is centred in the row and everything else hangs from the frame's top: summary from 0
// to 26, camera line from 27 to 40, talent from 40 to 53, all within the frame's 54. A change to
// one of these heights has to keep that sum.
void paintShotRow(QPainter& painter, const ShotListPrint& print, const Shot& shot, const QRectF& row) {
    const QRectF frame(row.left(), row.top() + (row.height() - kFrameHeight) / 2, kFrameWidth, kFrameHeight);
    paintFrame(painter, frame, print, shot);
    const double textLeft = frame.right() + 12;
    painter.setPen(PaperInk::ink());
    painter.setFont(PaperInk::font(11, QFont::Bold));
    pageText(painter, QRectF(textLeft, frame.top(), kNumberWidth, 16), shot.number, Qt::AlignLeft);
    // The tick's 14 points and a gap of 8 are kept free on the right, whether or not the shot is
    // done.
    const double right = row.right() - kTickSide - 8;
    const QFont mustFont = PaperInk::font(8, QFont::DemiBold, 0.2);
    // The 10 extra points split into 4 on the right of the label and 6 of slack on its left, so it
    // is not cut short in its own box. Without the label the summary gets the whole width.
    const double mustWidth =
        shot.mustHave ? QFontMetricsF(mustFont, painter.device()).horizontalAdvance(PreviewWords::mustHave()) + 10 : 0;
    const QRectF words(textLeft + kNumberWidth, frame.top(), right - mustWidth - textLeft - kNumberWidth, kFrameHeight);
    painter.setFont(PaperInk::font(10, QFont::Medium));
    pageText(painter, QRectF(words.left(), words.top(), words.width(), 26), shot.summary.trimmed(), Qt::AlignLeft, 2);
    painter.setFont(PaperInk::font(8.5, QFont::Normal));
    painter.setPen(PaperInk::soft());
    pageText(painter, QRectF(words.left(), words.top() + 27, words.width(), 13), cameraLine(shot), Qt::AlignLeft);
    const QString talent = talentLine(shot, print.studio.showTalentSizes);
    if (!talent.isEmpty())
        pageText(painter, QRectF(words.left(), words.top() + 40, words.width(), 13), talent, Qt::AlignLeft);
    if (shot.mustHave) {
        painter.setFont(mustFont);
        // The palette is built from white rather than taken from the application, so the paper's
        // orange does not follow the window's colours.
        painter.setPen(Planning::systemOrange(QPalette(QColor(Qt::white))));
        pageText(painter, QRectF(right - mustWidth, frame.top(), mustWidth - 4, 16), PreviewWords::mustHave(),
                 Qt::AlignRight);
    }
    paintTick(painter, QRectF(row.right() - kTickSide, frame.top() + 1, kTickSide, kTickSide), shot.done);
    // Drawn inside the row's last half point, so the next row does not paint over it.
    painter.fillRect(QRectF(row.left(), row.bottom() - 0.5, row.width(), 0.5), PaperInk::rule());
}

void paintSceneRow(QPainter& painter, int number, const ShotScene& scene, const QRectF& row) {
    painter.setPen(PaperInk::ink());
    painter.setFont(PaperInk::font(12.5, QFont::Bold, -0.2));
    pageText(painter, QRectF(row.left(), row.top() + 8, row.width(), 17), sceneHeading(number, scene), Qt::AlignLeft);
    const QString line = placeAndDay(scene);
    // The row keeps its full height without a second line, as plan() has already placed what
    // follows.
    if (line.isEmpty()) return;
    painter.setPen(PaperInk::soft());
    painter.setFont(PaperInk::font(9, QFont::Normal));
    pageText(painter, QRectF(row.left(), row.top() + 25, row.width(), 13), line, Qt::AlignLeft);
}

void paintFoot(QPainter& painter, const ShotListPrint& print, int number, int of, const QRectF& content) {
    const StudioMark::Style mark{12, PaperInk::font(9, QFont::Normal), 0, Planning::inkFaint(), QString()};
    // The content ends at 802, so the middle is at 790 and the 12-point mark runs from 784 to 796,
    // clear of the rows' limit of 778.
    const double middle = content.bottom() - kFoot / 2;
    const QString page = PreviewWords::pageOf(number, of);
    // The mark gives way to the page number.
    StudioMark::paint(painter, QPointF(content.left(), middle - mark.height / 2), print.studio, print.logo, mark,
                      PaperInk::faint(), StudioMark::widestBeside(content.width(), page, mark, painter.device()));
    painter.setFont(mark.font);
    painter.setPen(PaperInk::faint());
    pageText(painter, QRectF(content.left(), middle - 8, content.width(), 16), page, Qt::AlignRight);
}

QString shownTitle(const Board& board) {
    return board.title.trimmed().isEmpty() ? PreviewWords::untitledBoard() : board.title;
}

}  // namespace

// Walks the scenes with `y` as the next free top. Rows on the first page start at 104, on later
// ones at 40, and must end by 778. With one long scene, the heading takes 104 to 144 and nine
// shots reach 720; a tenth would end at 784, so it opens page two, which holds eleven. The heading
// is not repeated there.
std::vector<Page> plan(const Board& board) {
    const double first = kPadding + kHeading;
    const double bottom = kPageHeight - kPadding - kFoot;
    std::vector<Page> pages(1);
    double y = first;
    const auto room = [&](double height) {
        // A page that has no rows yet is never left behind, even for a row too tall for it;
        // otherwise blank pages would appear. On the first page that means `y` is still at
        // `first`, on later ones at the padding.
        if (y + height <= bottom || (y == first && pages.size() == 1) || y == kPadding) return;
        pages.emplace_back();
        y = kPadding;
    };
    for (int s = 0; s < int(board.scenes.size()); ++s) {
        const ShotScene& scene = board.scenes[std::size_t(s)];
        bool headed = false;
        for (int i = 0; i < int(scene.shots.size()); ++i) {
            if (scene.shots[std::size_t(i)].isBlank()) continue;
            // The heading waits for the scene's first shot that is not blank, so a scene of blank
            // shots leaves no trace. Scenes keep their place in the board as their number: with
            // the second left out, the headings read 1 and 3.
            if (!headed) {
                // A heading never stands alone at the foot of a page.
                room(kSceneRow + kShotRow);
                pages.back().push_back(Row{s, -1, y, kSceneRow});
                y += kSceneRow;
                headed = true;
            }
            room(kShotRow);
            pages.back().push_back(Row{s, i, y, kShotRow});
            y += kShotRow;
        }
    }
    return pages;
}

// `number` counts from 1, and only page 1 gets the title block, matching the lower start plan()
// gives it. Row tops are already page positions, so only the left edge and width are added here.
// `print.board` is followed without a check and has to be set.
void paintPage(QPainter& painter, const ShotListPrint& print, const Page& page, int number, int of) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
    const QRectF content(kPadding, kPadding, kPageWidth - 2 * kPadding, kPageHeight - 2 * kPadding);
    const Board& board = *print.board;
    if (number == 1) {
        painter.setPen(PaperInk::ink());
        painter.setFont(PaperInk::font(22, QFont::ExtraBold, -0.6));
        pageText(painter, QRectF(content.left(), content.top(), content.width(), 30), shownTitle(board), Qt::AlignLeft);
        painter.setPen(PaperInk::soft());
        painter.setFont(PaperInk::font(11, QFont::Normal));
        pageText(painter, QRectF(content.left(), content.top() + 32, content.width(), 16), PreviewWords::shotList(),
                 Qt::AlignLeft);
        // At 40 + 64 - 8 = 96, which leaves 8 points before the first row at 104.
        painter.fillRect(QRectF(content.left(), content.top() + kHeading - 8, content.width(), 1), PaperInk::rule());
    }
    for (const Row& row : page) {
        const ShotScene& scene = board.scenes[std::size_t(row.scene)];
        const QRectF box(content.left(), row.top, content.width(), row.height);
        if (row.shot < 0) paintSceneRow(painter, row.scene + 1, scene, box);
        else paintShotRow(painter, print, scene.shots[std::size_t(row.shot)], box);
    }
    paintFoot(painter, print, number, of, content);
    painter.restore();
}

void paintPreview(QPainter& painter, const ShotListPrint& print) {
    constexpr double pad = 48, gap = 16, columns = 4, rows = 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRectF(0, 0, kPreviewWidth, kPreviewHeight), Planning::paper().light);
    const Board& board = *print.board;
    const StudioMark::Style mark{24, PaperInk::font(16, QFont::Black, -0.4), -0.4, Planning::ink(), QString()};
    StudioMark::paint(painter, QPointF(pad, pad - 8), print.studio, print.logo, mark, PaperInk::ink(),
                      kPreviewWidth - 2 * pad);
    painter.setPen(PaperInk::ink());
    painter.setFont(PaperInk::font(40, QFont::ExtraBold, -1));
    pageText(painter, QRectF(pad, pad + 24, kPreviewWidth - 2 * pad, 54), shownTitle(board), Qt::AlignLeft);
    // Holds every shot that is not blank because the line below the title counts them all, though
    // the grid draws eight at most.
    std::vector<Shot> shown;
    for (const Shot& shot : board.shots())
        if (!shot.isBlank()) shown.push_back(shot);
    painter.setPen(PaperInk::soft());
    painter.setFont(PaperInk::font(17, QFont::Medium));
    pageText(painter, QRectF(pad, pad + 80, kPreviewWidth - 2 * pad, 24),
             PreviewWords::shotList() + QStringLiteral(" \u00b7 ") +
                 (shown.empty() ? PreviewWords::noShots() : PreviewWords::shotCount(int(shown.size()))),
             Qt::AlignLeft);
    const double top = pad + 124;
    // Works out at (1200 - 96 - 48) / 4 = 264, so a 16:9 frame is 148.5 high. The cells are (630 -
    // 172 - 48 - 16) / 2 = 197 high.
    const double width = (kPreviewWidth - 2 * pad - gap * (columns - 1)) / columns;
    const double frameHeight = width * 9 / 16;
    const double cell = (kPreviewHeight - top - pad - gap * (rows - 1)) / rows;
    for (std::size_t i = 0; i < shown.size() && i < std::size_t(columns * rows); ++i) {
        // Filled row by row: the sixth shot, i = 5, lands in the second column of the second row,
        // at x = 328. The 4 here and below stands for `columns` and has to change with it.
        const double x = pad + double(i % 4) * (width + gap);
        const double y = top + double(i / 4) * (cell + gap);
        // Keeps 26 points of the cell for the caption, which takes 4 of gap and 20 of text.
        const double framed = std::min(frameHeight, cell - 26);
        paintFrame(painter, QRectF(x, y, width, framed), print, shown[i]);
        painter.setPen(PaperInk::ink());
        painter.setFont(PaperInk::font(13, QFont::DemiBold));
        const QString caption = shown[i].number + QStringLiteral("  ") + shown[i].summary.trimmed();
        pageText(painter, QRectF(x, y + framed + 4, width, 20), caption, Qt::AlignLeft);
    }
    painter.restore();
}

QImage blankPicture(double width, double height, double scale) {
    QImage picture(int(std::lround(width * scale)), int(std::lround(height * scale)), QImage::Format_RGB32);
    // 72 / 0.0254 rounds to 2835 dots a metre, so a point of font size is one unit before scaling.
    // It stays the same at any `scale`, since the painter's own scaling enlarges the text: an A4
    // page at 2 is 1190 × 1684 pixels.
    const int dotsPerMetre = qRound(72 / 0.0254);
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    picture.fill(Qt::white);
    return picture;
}

}  // namespace ShotListPages
}  // namespace wendle
