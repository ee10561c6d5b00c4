/*
 * Builds scenes and shots from small numbers, stores them on board 1 of a model and shows that
 * board in an active window, so that real events can be sent to it. open() comes first, since the
 * other helpers reach through the canvas and the model it sets up. Input goes in as scene points
 * turned into viewport events; results are read back from the drawn items (grid, tile), from the
 * stored board (shown, stored) or from pixels (drawn, meanDifference). One number names a shot
 * throughout: gridShot, tile and stored pass it through the same id().
 */
#pragma once
// The shot list drawn in a shots section, on a canvas in a window: the
// fixture of the grid's tests.
#include "PlanningFixture.h"
#include "WendleCore/Layout/ShotGrid.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/FieldEditor.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/ShotGrids.h"
#include "WendleUI/ShotGrid/FrameButtonStyle.h"
#include "WendleUI/ShotGrid/SceneHeadingItem.h"
#include "WendleUI/ShotGrid/ShotGridButton.h"
#include "WendleUI/ShotGrid/ShotGridItem.h"
#include "WendleCore/Layout/ShotGridKeys.h"
#include "WendleUI/ShotGrid/ShotGridWords.h"
#include "WendleUI/ShotGrid/ShotImageMenu.h"
#include "WendleUI/ShotGrid/ShotPicture.h"
#include "WendleUI/ShotGrid/ShotTileItem.h"
#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <cstdlib>

namespace PlanningFixture {

using namespace wendle;

inline Shot gridShot(int n, const QString& summary, std::optional<MediaItem> frame = std::nullopt) {
    // What is not set here, the angle for instance, keeps the value of a blank shot. The number is
    // left to open().
    Shot shot = Board::blankShot();
    shot.id = id(n);
    shot.summary = summary;
    shot.frame = std::move(frame);
    return shot;
}

inline ShotScene gridScene(int n, const QString& title, std::vector<Shot> shots) {
    ShotScene scene;
    scene.id = id(n);
    scene.title = title;
    scene.shots = std::move(shots);
    return scene;
}

// A blank board holding one shots section (51) at 100, 100, on a canvas in a
// window; `others` are boards of the model besides it.
class ShotGridTest : public PlanningTest {
protected:
    void open(std::vector<ShotScene> scenes, std::vector<Board> others = {}) {
        Board b = board(1, QStringLiteral("Shoot"), LayoutKind::blank);
        BoardSection shots(id(51), SectionKind::shots, QStringLiteral("Shot list"));
        shots.x = 100;
        shots.y = 100;
        shots.width = 900;
        shots.height = 700;
        b.sections = {shots};
        b.scenes = std::move(scenes);
        // Numbers run on through the scenes: with one shot in each of two scenes, the second
        // scene's shot is 02.
        ShotList::renumber(b.scenes);
        others.insert(others.begin(), b);
        WendleModel& m = makeModel(others);
        m.setScreen(WendleModel::Screen::board(b.id));
        canvas = std::make_unique<BoardCanvas>(m);
        showAt(*canvas, {1300, 900});
        canvas->showBoard(b.id);
        canvas->activateWindow();
        canvas->setFocus();
        // A failed assertion leaves open() alone, not the test that called it, so the lines below
        // are then skipped and the test runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
        settle();
        m.setZoom(1);
        // The middle of the section: 100 + 900 / 2 = 550 and 100 + 700 / 2 = 450. At zoom 1 the
        // whole section fits in the 1300 by 900 window, so tiles inside it can be clicked.
        m.setCamera({550, 450});
        settle();
    }
    BoardScene& scene() const { return canvas->boardScene(); }
    // Null once the section is no longer a shots section, so it is asked for anew after a change.
    ShotGridItem* grid() const { return scene().shotGrids().grid(id(51)); }
    ShotTileItem* tile(int shot) const { return grid() ? grid()->tile(id(shot)) : nullptr; }
    // The view rendered into a picture over black: what nothing drew over stays black.
    QImage drawn() const {
        // One pixel for each viewport point, so a point from mapFromScene() indexes the picture
        // directly.
        QImage image(canvas->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        canvas->render(&p, QRectF(image.rect()), canvas->viewport()->rect());
        return image;
    }
    // The mean difference of the channels of two pictures of one size.
    static double meanDifference(const QImage& x, const QImage& y) {
        double sum = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                const QRgb a = x.pixel(col, row), c = y.pixel(col, row);
                sum += std::abs(qRed(a) - qRed(c)) + std::abs(qGreen(a) - qGreen(c)) + std::abs(qBlue(a) - qBlue(c));
            }
        // Three channels a pixel: a lone pixel differing by 3, 0 and 6 gives 9 / 3 = 3. The loops
        // follow the size of x, which must not be empty.
        return sum / (3.0 * x.width() * x.height());
    }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    const Shot* stored(int shot) const {
        // The first match in scene order; null tells a test that the shot was deleted.
        for (const ShotScene& s : shown().scenes)
            for (const Shot& one : s.shots)
                if (one.id == id(shot)) return &one;
        return nullptr;
    }
    void clickAt(QPointF scenePoint) {
        const QPoint at = canvas->mapFromScene(scenePoint);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // As in Qt's own events, the button being released is no longer among those held. No
            // double-click event is sent, so two calls in a row are two single clicks.
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(canvas->viewport(), &event);
        }
        settle();
    }
    static QPointF centreOf(const QGraphicsItem& item, const QRectF& local) { return item.mapToScene(local.center()); }
    // The tile is dereferenced unchecked: the shot must have one.
    void clickPicture(int shot) { clickAt(centreOf(*tile(shot), tile(shot)->pictureArea())); }
    void clickDescription(int shot) { clickAt(centreOf(*tile(shot), tile(shot)->descriptionArea())); }
    MediaItem storedPicture(const QString& name) {
        const QString path = dir.path() + u'/' + name;
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(image.save(path, "JPEG"));
        // The aspect matches the 400 by 300 image written above.
        return MediaItem(QUuid::createUuid(), path, 4.0 / 3.0, std::nullopt, false);
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.path() + u'/' + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The bytes are written as given whatever the name's ending, so a test can make a false
        // photo. The file is closed, and so flushed, when `out` goes at the return.
        out.write(bytes);
        return path;
    }
    // Drags the files over a scene point and lets go there; whether the drop was taken.
    bool dropAt(QPointF scenePoint, const QList<QUrl>& urls) {
        QWidget* port = canvas->viewport();
        const QPoint at = canvas->mapFromScene(scenePoint);
        QMimeData files;
        files.setUrls(urls);
        // Enter, move and drop are sent in the order of a real drag. Each is handled before
        // sendEvent() returns, so `files` may live on the stack.
        QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &drop);
        // Tells only that the drop was taken: the photo may be read later, so callers wait for the
        // frame or the problem to appear.
        return drop.isAccepted();
    }

    // Empty until open(). As a member of the derived class it is destroyed before the members of
    // PlanningTest.
    std::unique_ptr<BoardCanvas> canvas;
};

}  // namespace PlanningFixture
