// What the board canvas draws, offscreen: the grid on its lattice, a dark
// backdrop, the backdrop's parts laid band by band, the window after a
// zoom has rested, and a note far taller than any picture kept of it, drawn
// only where the screen shows it.
#include "CanvasTest.h"

#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/GridTile.h"
#include "WendleUI/Canvas/ViewBackdrop.h"
#include "WendleUI/Small/SteadyPicture.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegion>
#include <QScreen>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// The view's pixels, at a pixel ratio.
QImage renderedCanvas(BoardCanvas& canvas, double dpr) {
    QImage image((QSizeF(canvas.viewport()->size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    canvas.render(&painter, QRectF(QPointF(0, 0), canvas.viewport()->size()), canvas.viewport()->rect());
    return image;
}

// A note's text of `count` short lines.
QString shotLines(int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += QStringLiteral("Shot %1: the quay\n").arg(i);
    return text;
}

// Pixels visibly apart between two drawings of the same size; -1 when their sizes differ.
int pixelsApart(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 24;
    return count;
}

// A card painted into `device` as the view paints it with its whole face
// exposed, the device's origin at the viewport's point `origin`.
void paintAsTheView(const BoardCanvas& canvas, CardItem& item, QPaintDevice& device, QPointF origin = {}) {
    QPainter painter(&device);
    painter.setWorldTransform(item.sceneTransform() * canvas.viewportTransform() *
                              QTransform::fromTranslate(-origin.x(), -origin.y()));
    QStyleOptionGraphicsItem option;
    option.exposedRect = item.boundingRect();
    item.paint(&painter, &option, nullptr);
}

}  // namespace

TEST_F(CanvasTest, TheGridStaysOnItsLatticeAndADarkBackdropDarkensTheContent) {
    BoardCanvas& c = open(blankBoard({note(11, 300, 300, QString())}));
    // Far from the content, where only the backdrop shows.
    for (const double dpr : {1.0, 2.0}) {
        for (const double zoom : {1.0, 1.7}) {
            SCOPED_TRACE(dpr * 10 + zoom);
            model->setZoom(zoom);
            model->setCamera({-1200, -1200});
            const QImage image = renderedCanvas(c, dpr);
            const QRgb page = image.pixel(int(11 * dpr), int(11 * dpr));
            for (const int cell : {0, 1, 5, 17}) {
                EXPECT_NE(image.pixel(int(cell * 22 * dpr), int(cell * 22 * dpr)), page) << cell;
                EXPECT_EQ(image.pixel(int((cell * 22 + 11) * dpr), int(cell * 22 * dpr)), page) << cell;
            }
        }
    }
    EXPECT_FALSE(c.boardScene().look().dark);
    model->setZoom(1);
    model->setCamera({400, 350});  // the card's middle, board (400, 360), near the view's middle
    const QPoint face = c.mapFromScene(QPointF(400, 400));
    const QColor light = c.grab().toImage().pixelColor(face);
    model->update(id(1), [](Board& b) {
        b.backdrop = QStringLiteral("#102030");
        b.grid = Palette::Grid::lines;
    });
    EXPECT_TRUE(c.boardScene().look().dark);
    const QImage dark = c.grab().toImage();
    EXPECT_LT(dark.pixelColor(face).lightnessF(), 0.3);
    EXPECT_GT(light.lightnessF(), 0.8);
    // The lines grid on the dark backdrop: every 24 points, over the backdrop's colour.
    model->setCamera({-1200, -1200});
    const QImage lines = c.grab().toImage();
    EXPECT_EQ(lines.pixelColor(12, 12), QColor(0x10, 0x20, 0x30));
    EXPECT_NE(lines.pixelColor(24, 12), QColor(0x10, 0x20, 0x30));
}

// The grid shows on every backdrop in either appearance: on a light
// backdrop in a dark window the dots are the light appearance's, not the dark
// one's white, which vanishes on white; on the dark window's usual page the
// lines are light, as on a dark backdrop (black would vanish there).
TEST_F(CanvasTest, TheGridShowsOnEveryBackdropInEitherAppearance) {
    BoardCanvas& c = open(blankBoard());
    const QPalette light = window->palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x16, 0x16, 0x18));
    dark.setColor(QPalette::WindowText, QColor(0xF5, 0xF5, 0xF7));
    using Grid = Palette::Grid;
    const struct {
        const char* what;
        Grid grid;
        bool darkWindow;
        std::optional<QString> backdrop;
    } cases[] = {
        {"dots, the usual backdrop, light", Grid::dots, false, std::nullopt},
        {"dots, the usual backdrop, dark", Grid::dots, true, std::nullopt},
        {"dots, white, light", Grid::dots, false, QStringLiteral("white")},
        {"dots, white, dark", Grid::dots, true, QStringLiteral("white")},
        {"dots, paper, dark", Grid::dots, true, QStringLiteral("paper")},
        {"dots, charcoal, light", Grid::dots, false, QStringLiteral("charcoal")},
        {"lines, the usual backdrop, light", Grid::lines, false, std::nullopt},
        {"lines, the usual backdrop, dark", Grid::lines, true, std::nullopt},
        {"lines, white, dark", Grid::lines, true, QStringLiteral("white")},
        {"lines, charcoal, light", Grid::lines, false, QStringLiteral("charcoal")},
    };
    model->setCamera({-1200, -1200});
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        window->setPalette(k.darkWindow ? dark : light);
        model->update(id(1), [&](Board& b) {
            b.backdrop = k.backdrop;
            b.grid = k.grid == Grid::dots ? std::nullopt : std::optional(k.grid);
        });
        settle();
        const QImage image = renderedCanvas(c, 1);
        const int page = qGray(image.pixel(11, 11));
        // A dot at a cell's corner is darker or lighter by 8 grey steps; a
        // half-point line, half over its pixel, by 4.
        for (const int cell : {1, 5}) {
            const QPoint on = k.grid == Grid::dots ? QPoint(cell * 22, cell * 22) : QPoint(cell * 24, cell * 24 + 12);
            EXPECT_GE(std::abs(qGray(image.pixel(on)) - page), k.grid == Grid::dots ? 8 : 4) << cell;
        }
    }
}

// The backdrop is drawn band by band from a strip of the grid's rows: any
// part of the view, at any offset, shows what the grid's brush laid from the
// view's corner shows there, and nothing is drawn outside the parts asked for.
TEST(ViewBackdropTest, EveryPartShowsTheGridAsLaidFromTheViewsCorner) {
    const QSize view(301, 203);
    const QColor fill(0xF2, 0xF2, 0xF4), colour(0, 0, 0, 60);
    const QRect hole(37, 41, 120, 95);  // as a shot tile in view would leave
    for (const Palette::Grid grid : {Palette::Grid::dots, Palette::Grid::lines, Palette::Grid::none}) {
        for (const double dpr : {1.0, 2.0}) {
            SCOPED_TRACE(int(grid) * 10 + int(dpr));
            QImage laid(view * dpr, QImage::Format_RGB32);
            laid.setDevicePixelRatio(dpr);
            laid.fill(fill);
            if (const QPixmap tile = gridTile(grid, colour, dpr); !tile.isNull()) {
                QPainter p(&laid);
                p.fillRect(QRect(QPoint(0, 0), view), QBrush(tile));
            }
            ViewBackdrop backdrop;
            backdrop.follow(fill, grid, colour, view.width(), dpr);
            QImage drawn(view * dpr, QImage::Format_RGB32);
            drawn.setDevicePixelRatio(dpr);
            drawn.fill(Qt::red);
            {
                QPainter p(&drawn);
                for (const QRect& part : QRegion(QRect(QPoint(0, 0), view)) - QRegion(hole)) backdrop.paint(p, part);
            }
            const QRect holeInPixels(hole.topLeft() * dpr, hole.size() * dpr);
            int wrong = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb want = holeInPixels.contains(x, y) ? QColor(Qt::red).rgb() : laid.pixel(x, y);
                    wrong += drawn.pixel(x, y) != want;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// While the zoom moves, faces are drawn otherwise than at rest; once it rests,
// the window (its backing store, repainted step by step) must show what a
// fresh drawing of the whole view shows, in and out, into the grey bars and
// up to the largest zoom.
TEST_F(CanvasTest, AZoomThatRestsLeavesTheWindowAsAFreshDrawingWouldShowIt) {
    std::vector<FreeCard> cards;
    for (int i = 0; i < 12; ++i)
        cards.push_back(note(20 + i, 40 + (i % 4) * 230, 60 + (i / 4) * 170,
                             QStringLiteral("Card %1: a line of planning words that wraps").arg(i)));
    BoardCanvas& c = open(blankBoard(cards));
    model->setZoom(1);
    model->setCamera({480, 300});
    settle();  // the zoom reached the view
    ASSERT_TRUE(waitFor([&] { return c.atRest(); }));
    settle();
    QWidget* port = canvas->viewport();
    // The viewport's part of the window as shown, in device pixels. The
    // offscreen screen's grab of a window holds as many device pixels as the
    // window has points: at scale 2, the view's top left quarter.
    const double dpr = port->devicePixelRatioF();
    const QRect area(port->mapTo(window.get(), QPoint(0, 0)) * dpr, port->size() * dpr);
    const QRect seen = area & QRect(QPoint(0, 0), window->size());
    const auto shownNow = [&] {
        return port->screen()->grabWindow(window->winId()).toImage().copy(seen).convertToFormat(QImage::Format_RGB32);
    };
    // Pixels that differ visibly between the window and a fresh drawing of the
    // view. The view's border pixels are left out: a face cut by the edge is
    // cached only as far as the view, and its hairline may fall on either side.
    const auto stale = [&] {
        const QImage shown = shownNow();
        const QImage fresh = port->grab().toImage().copy(seen.translated(-area.topLeft()));
        if (shown.size() != fresh.size()) return -1;
        const QImage a = shown.convertToFormat(QImage::Format_RGB32), b = fresh.convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 1; y + 1 < a.height(); ++y)
            for (int x = 1; x + 1 < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 24)
                    ++count;
            }
        return count;
    };
    ASSERT_EQ(stale(), 0);
    // While the zoom moves, the faces are pictures scaled into place, less
    // sharp than at rest: the 8 × 8 blocks of the window whose mean colour
    // changes visibly at the rest, as a face of the wrong size or place
    // leaves them, are counted.
    const auto blocksApart = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int top = 0; top + 8 <= a.height(); top += 8)
            for (int left = 0; left + 8 <= a.width(); left += 8) {
                std::array<int, 3> sum{};
                for (int y = top; y < top + 8; ++y)
                    for (int x = left; x < left + 8; ++x) {
                        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                        sum[0] += qRed(p) - qRed(q);
                        sum[1] += qGreen(p) - qGreen(q);
                        sum[2] += qBlue(p) - qBlue(q);
                    }
                if (std::max({std::abs(sum[0]), std::abs(sum[1]), std::abs(sum[2])}) > 40 * 64) ++count;
            }
        return count;
    };
    // Ctrl+touchpad strokes about a card, each step repainted before the
    // next: out into grey bars, in to the largest zoom, and back out a little.
    const QPointF at = c.viewportPoint({300, 150});
    for (const auto& [pixels, steps] : {std::pair(-60, 6), std::pair(60, 10), std::pair(-60, 3)}) {
        SCOPED_TRACE(pixels * steps);
        for (int i = 0; i < steps; ++i) {
            wheel(at, {0, pixels}, {0, pixels * 2}, Qt::ControlModifier);
            settle();
        }
        const QImage moving = shownNow();
        ASSERT_TRUE(waitFor([&] { return c.atRest(); }));
        settle();
        EXPECT_EQ(stale(), 0) << model->zoom();
        EXPECT_EQ(blocksApart(moving, shownNow()), 0) << model->zoom();
    }
}

// A pasted note of thousands of lines is a card some 100,000 points tall: a
// picture of its whole face at 4 device pixels a point would be gigabytes.
// The pictures made of its face, at rest and while the zoom moves, stay within
// the largest side a picture is kept at, and the card is drawn while the zoom
// moves as it is at rest.
TEST_F(CanvasTest, AVeryTallNoteKeepsNoPictureLargerThanTheLargestSide) {
    BoardCanvas& c = open(blankBoard({note(1, 0, 0, shotLines(6000))}));
    model->setZoom(2);
    model->setCamera({100, 200});
    settle();
    ASSERT_TRUE(waitFor([&] { return c.atRest(); }));
    const CardItem* item = c.boardScene().cardItem(id(1));
    ASSERT_NE(item, nullptr);
    ASSERT_GT(item->laidOutHeight(), 90'000);
    const auto withinLargest = [&]() -> ::testing::AssertionResult {
        const QSize made = item->faces().largestMade();
        if (made.width() <= SteadyPicture::kLargest && made.height() <= SteadyPicture::kLargest)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a picture of " << made.width() << " x " << made.height() << " was made";
    };
    EXPECT_TRUE(withinLargest());
    // Dark pixels (the note's words), and pixels visibly apart between two drawings.
    const auto ink = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 100;
        return count;
    };
    const QPointF at = c.viewportPoint({100, 200});
    for (const int pixels : {-60, 60}) {
        SCOPED_TRACE(pixels);
        // Drawn before the event loop runs again: the zoom cannot have rested.
        const double before = model->zoom();
        wheel(at, {0, pixels}, {0, pixels * 2}, Qt::ControlModifier);
        ASSERT_NE(model->zoom(), before);
        ASSERT_FALSE(c.atRest());
        const QImage moving = port()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(withinLargest());
        ASSERT_TRUE(waitFor([&] { return c.atRest(); }));
        settle();
        const QImage rested = port()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(ink(rested), 1000);
        EXPECT_EQ(pixelsApart(moving, rested), 0) << model->zoom();
        EXPECT_TRUE(withinLargest());
    }
}

// A screenful of a note of 6,000 lines (100,000 letters) asks the painter for
// about as much as a screenful of a note of 120 lines: the lines on the
// screen, not all of them, zoomed out and in.
TEST_F(CanvasTest, AVeryTallNoteIsDrawnOnlyWhereTheScreenShowsIt) {
    BoardCanvas& c = open(blankBoard({note(1, 0, 0, shotLines(6000)), note(2, 400, 0, shotLines(120))}));
    CardItem* tall = c.boardScene().cardItem(id(1));
    CardItem* shorter = c.boardScene().cardItem(id(2));
    ASSERT_TRUE(tall && shorter);
    ASSERT_GT(tall->laidOutHeight(), 90'000);
    // What painting the card at rest, with the view's camera on the point,
    // asks the painter for, in bytes recorded.
    const auto asked = [&](CardItem& item, double zoom, Point camera) -> uint {
        model->setZoom(zoom);
        model->setCamera(camera);
        settle();
        if (!waitFor([&] { return c.atRest(); })) return 0;
        QPicture picture;
        picture.setBoundingRect(port()->rect());
        paintAsTheView(c, item, picture);
        return picture.size();
    };
    for (const double zoom : {0.5, 1.0, 2.5}) {
        SCOPED_TRACE(zoom);
        // The shorter note fills the view from its top; the tall one is seen at its middle.
        const double half = port()->height() / 2.0 / zoom;
        ASSERT_GT(shorter->laidOutHeight(), 2 * half);
        const uint screenful = asked(*shorter, zoom, {500, half});
        const uint middle = asked(*tall, zoom, {100, 50'000});
        EXPECT_GT(screenful, 1000u);
        EXPECT_LT(middle, screenful * 3 / 2);
    }
}

// What the screen shows of a very tall note is what a drawing of it three
// screens tall shows there: at rest, scrolled by a few points (the cached
// face drawn in part), while the zoom moves, zoomed out to its grey bars and
// in, at its middle and at its ends.
TEST_F(CanvasTest, AVeryTallNoteShowsWhatADrawingOfMoreOfItShows) {
    BoardCanvas& c = open(blankBoard({note(1, 0, 0, shotLines(6000))}));
    CardItem* item = c.boardScene().cardItem(id(1));
    ASSERT_NE(item, nullptr);
    const double bottom = item->laidOutHeight();
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        const QImage shown = port()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double dpr = shown.devicePixelRatio();
        const QSize view = port()->size();
        QImage more(QSize(view.width(), view.height() * 3) * dpr, QImage::Format_ARGB32_Premultiplied);
        more.setDevicePixelRatio(dpr);
        more.fill(Qt::transparent);
        paintAsTheView(c, *item, more, QPointF(0, -view.height()));
        // The card's inside on the screen, in device pixels (the face is opaque there).
        const QRectF card = (item->sceneTransform() * c.viewportTransform()).mapRect(QRectF(0, 0, 200, bottom));
        const QRect inside = QRect((card.topLeft() * dpr).toPoint(), (card.bottomRight() * dpr).toPoint())
                                 .adjusted(4, 4, -4, -4) &
                             shown.rect();
        ASSERT_GT(inside.width() * inside.height(), 2000) << step;
        const QImage drawn = more.copy(inside.translated(0, int(std::lround(view.height() * dpr))))
                                 .convertToFormat(QImage::Format_RGB32);
        // Words (or their bars) there, apart from the face's ground.
        QImage ground(drawn.size(), drawn.format());
        ground.fill(drawn.pixel(0, 0));
        EXPECT_GT(pixelsApart(drawn, ground), 200);
        EXPECT_EQ(pixelsApart(shown.copy(inside), drawn), 0);
    };
    const auto rest = [&](double zoom, Point camera, const char* step) {
        model->setZoom(zoom);
        model->setCamera(camera);
        settle();
        ASSERT_TRUE(waitFor([&] { return c.atRest(); }));
        settle();
        check(step);
    };
    rest(1, {100, 50'000}, "middle");
    rest(1, {100, 50'037}, "scrolled");
    rest(2.5, {100, 50'000}, "zoomed in");
    rest(0.6, {100, 50'000}, "zoomed out");
    rest(0.25, {100, 50'000}, "bars");
    rest(1, {100, 150}, "top");
    rest(1, {100, bottom - 150}, "bottom");
    for (const int pixels : {-60, 60}) {
        wheel(c.viewportPoint({100, bottom - 150}), {0, pixels}, {0, pixels * 2}, Qt::ControlModifier);
        ASSERT_FALSE(c.atRest());
        check(pixels < 0 ? "zoom moving out" : "zoom moving in");
        ASSERT_TRUE(waitFor([&] { return c.atRest(); }));
    }
}
