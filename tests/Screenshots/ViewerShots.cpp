/*
 * Opens the picture viewer on five items of one moodboard section, then once more under a very
 * long section title, and saves the whole root view each time. The stills and the loop are painted
 * here and written to a temporary store before the model is made over it. The viewer is driven
 * through the model's shots(), never directly; the ViewerView found in the root is only asked
 * whether its picture has been shown. After each change the code waits for that picture first and
 * for the easing second.
 */
#include "ViewerShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleMedia/GifWriter.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Pictures/AnimatedPicture.h"
#include "WendleUI/Pictures/GifPlayer.h"
#include "WendleUI/ViewerView/ViewerPicture.h"
#include "WendleUI/ViewerView/ViewerView.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

namespace {
namespace viewer_shots {

using namespace wendle;

void settleViewerUntil(const std::function<bool()>& done) {
    spinUntil(done);
    settleEasing();
}

// `sun` is the disc's centre in pixels from the left; the other measures follow the height. At 960
// by 540 the disc sits at y 180 with radius 60, and the ground fills the rows from 360 down.
QImage viewerScene(QSize size, const QColor& sky, const QColor& ground, int sun) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fall(0, 0, 0, size.height());
    fall.setColorAt(0, sky);
    fall.setColorAt(1, sky.darker(160));
    p.fillRect(image.rect(), fall);
    p.setBrush(QColor(0xff, 0xd2, 0x7a));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(sun, size.height() / 3), size.height() / 9, size.height() / 9);
    p.fillRect(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 3), ground);
    return image;
}

QByteArray viewerJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 88);
    return bytes;
}

}  // namespace viewer_shots
}  // namespace

void pictureViewerStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace viewer_shots;
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const QSize size(960, 540);
    // The ratio is written as 16:9 and not worked out, so it holds only while `size` keeps that
    // shape. An empty `time` makes an ordinary photo.
    const auto photo = [&](const QColor& sky, const QColor& ground, int sun, std::optional<double> time) {
        return MediaItem(QUuid::createUuid(), store->saveMedia(viewerJpeg(viewerScene(size, sky, ground, sun)), "jpg"),
                         16.0 / 9.0, time, false);
    };
    // Six frames that differ only in the sun, which moves from x 80 to 380 in steps of 60. Its
    // radius is 30 at this height, so it stays inside the 480-pixel width.
    std::vector<QImage> loopFrames;
    for (int i = 0; i < 6; ++i)
        loopFrames.push_back(viewerScene({480, 270}, QColor(0x3a, 0x6e, 0xa5), QColor(0x2c, 0x4a, 0x2a), 80 + i * 60));
    MediaItem loop(QUuid::createUuid(), store->saveMedia(GifWriter::write(loopFrames, 0.12), "gif"), 16.0 / 9.0,
                   std::nullopt, true);
    const MediaItem first = photo(QColor(0x6a, 0x8f, 0xc0), QColor(0x4b, 0x3a, 0x2a), 200, std::nullopt);
    const MediaItem framed = photo(QColor(0xd9, 0x7b, 0x4a), QColor(0x33, 0x2a, 0x24), 700, 65.9);
    const MediaItem cover = photo(QColor(0x24, 0x3b, 0x55), QColor(0x1e, 0x2d, 0x24), 480, std::nullopt);
    const MediaItem last = photo(QColor(0x8a, 0xb8, 0xa0), QColor(0x50, 0x60, 0x3a), 820, std::nullopt);
    Board board(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QString(), LayoutKind::blank, Date::now());
    // The order here decides which items are the first and last pictures, and the list of states
    // below follows it.
    board.sections = {BoardSection(QUuid::createUuid(), SectionKind::moodboard, QStringLiteral("Moodboard"),
                                   {first, framed, loop, cover, last})};
    board.cover = cover.id;
    store->saveBoards({board});
    WendleModel m(store);
    WendleRootView root(m);
    root.resize(1280, 860);
    root.show();
    m.setScreen(WendleModel::Screen::board(board.id));
    settle();
    auto* viewer = root.findChild<ViewerView*>();
    // Without a viewer in the root there is nothing to wait on, so the function ends with no
    // pictures saved.
    if (!viewer) return;
    const std::vector<std::pair<MediaItem, QString>> states = {
        {first, "viewer-first"}, {framed, "viewer-video-time"}, {loop, "viewer-loop"},
        {cover, "viewer-cover"}, {last, "viewer-last"}};
    for (const auto& [item, name] : states) {
        m.shots().setViewer(Viewer{board.id, item.id});
        // A loop counts as ready once its player has frames. A still is ready once it has been
        // painted, so repaint(), which paints at once, runs before the question is asked.
        settleViewerUntil([&] {
            ViewerPicture* picture = viewer->picture();
            if (item.isLoop) return picture->loop()->player().count() > 0;
            picture->repaint();
            return picture->showedPicture();
        });
        save(root, name + suffix);
    }
    // A section title far longer than the room beside the close button.
    m.update(board.id, [](Board& b) {
        // Changes the model's board; the local `board` keeps its old title and from here on lends
        // only its id.
        b.sections.front().title = QStringLiteral("Moodboard for the harbour launch film, second unit, dawn and dusk "
                                                  "exteriors along the north quay and the old lighthouse");
    });
    m.shots().setViewer(Viewer{board.id, framed.id});
    settleViewerUntil([&] {
        viewer->picture()->repaint();
        return viewer->picture()->showedPicture();
    });
    save(root, "viewer-long-title" + suffix);
    // Closes the viewer and lets it ease out before the root view and the model are destroyed.
    m.shots().setViewer(std::nullopt);
    settleEasing();
}
