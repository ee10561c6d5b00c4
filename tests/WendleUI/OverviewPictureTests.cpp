// Pictures on a real offscreen canvas far zoomed out, where letters are drawn
// as grey bars: an image card still shows its picture, from a small copy.
#include "PlanningFixture.h"

#include "WendleUI/Canvas/BoardCanvas.h"

#include <QBuffer>
#include <QImage>

using namespace wendle;
using namespace PlanningFixture;

TEST_F(PlanningTest, AnImageCardShowsItsPictureAtAnOverviewZoom) {
    Storage store(dir.path() + QStringLiteral("/store"), dir.path());
    QImage picture(1200, 800, QImage::Format_RGB32);
    picture.fill(QColor(220, 20, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    FreeCard image(id(3), FreeKind::image, 100, 100, 600);
    image.media = MediaItem(id(23), store.saveMedia(png, QStringLiteral("png")), 1.5, std::nullopt, false);
    b.free = {image};
    WendleModel& m = makeModel({b});
    m.setScreen(WendleModel::Screen::board(b.id));
    BoardCanvas canvas(m);
    showAt(canvas, {800, 600});
    canvas.showBoard(b.id);
    for (const double zoom : {0.25, 0.6}) {
        SCOPED_TRACE(zoom);
        m.setZoom(zoom);
        m.setCamera({400, 250});
        settle();
        // The middle of the picture's part of the card, on screen.
        const QPoint middle = canvas.mapFromScene(QPointF(400, 280));
        const auto red = [&] {
            const QColor seen = canvas.viewport()->grab().toImage().pixelColor(middle);
            return seen.red() > 180 && seen.green() < 80 && seen.blue() < 80;
        };
        EXPECT_TRUE(waitFor(red)) << canvas.viewport()->grab().toImage().pixelColor(middle).name().toStdString();
    }
}
