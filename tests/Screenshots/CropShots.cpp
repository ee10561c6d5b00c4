/*
 * Takes pictures of the crop sheet and of colours read from a picture on the canvas. PictureScene
 * paints a small harbour, stores it as media and puts it on a board. sheetStates then sets crop
 * jobs on the model and saves the dialog the root view's presenter puts up, while swatchStates
 * runs the colour task and saves the canvas. Both give the picture work fixed spells of time in
 * which events are processed.
 */
#include "CropShots.h"
#include "ShotStore.h"

#include "WendleCore/Layout/CropBox.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Pictures/CropSheet.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

namespace {
namespace crop_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;

// Lets the picture pool's work land.
void settleCropFor(int ms) {
    // Always waits the whole time, since it has no sign of completion to look for. The short sleep
    // keeps the loop from spinning at full load when no events are waiting.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// A harbour at dawn in five bands: sky, haze, hills, water, quay.
QByteArray harbour(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    const QColor bands[] = {QColor(0xF2, 0xB8, 0x8C), QColor(0xD9, 0x8F, 0x7A), QColor(0x4E, 0x5D, 0x6C),
                            QColor(0x2F, 0x5E, 0x7A), QColor(0x3A, 0x33, 0x2C)};
    const int heights[] = {34, 14, 14, 26, 12};
    int y = 0;
    for (int i = 0; i < 5; ++i) {
        // Percent of the height, rounded down; the last band takes what is left so no row stays
        // unpainted. At h = 801 the first four come to 704 and the quay gets 97, where 12 percent
        // would give 96.
        const int band = h * heights[i] / 100;
        p.fillRect(0, y, w, i == 4 ? h - y : band, bands[i]);
        y += band;
    }
    p.setBrush(QColor(0xF7, 0xE3, 0xB0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w * 0.7, h * 0.3), h * 0.08, h * 0.08);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct PictureScene {
    QTemporaryDir dir;
    std::unique_ptr<WendleModel> model;
    Board board{QUuid::createUuid(), QStringLiteral("Harbour launch film"), QString(), LayoutKind::blank, Date::now()};
    MediaItem picture;

    PictureScene() {
        auto store = shotStore(dir);
        // 1.5 is the painted picture's width over its height, 1200 / 800.
        picture = MediaItem(QUuid::createUuid(), store->saveMedia(harbour(1200, 800), "png"), 1.5, std::nullopt, false);
        BoardSection mood(QUuid::createUuid(), SectionKind::moodboard, QStringLiteral("Moodboard"));
        mood.items = {picture};
        board.sections = {mood};
        // The same item, id included, stands in the moodboard and on a free card: the crop states
        // name it by id, the colour state starts from the card.
        board.free = {FreeCard(QUuid::createUuid(), FreeKind::image, 160, 1200, 300, {}, {}, {}, {}, picture)};
        store->saveBoards({board});
        model = std::make_unique<WendleModel>(store);
    }
};

void sheetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    PictureScene scene;
    WendleRootView root(*scene.model);
    root.resize(1280, 800);
    root.show();
    scene.model->setScreen(WendleModel::Screen::board(scene.board.id));
    settleCropFor(100);
    scene.model->pictures().cropPicture(scene.picture.id, scene.board.id);
    settleCropFor(800);
    // Null when nothing is presented or the dialog is of another kind; the rest of the sheet
    // pictures is then skipped, the shot frame included.
    auto* sheet = qobject_cast<CropSheet*>(root.presenter().presented());
    if (!sheet) return;
    const auto& choices = CropBox::pictureChoices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        sheet->choiceButton(i)->click();
        settleCropFor(30);
        QString name = choices[i].label.toLower();
        name.replace(u':', u'x');
        save(*sheet, QStringLiteral("crop-sheet-") + name + suffix);
    }
    sheet->turnLeftButton()->click();
    sheet->flipButton()->click();
    settleCropFor(30);
    save(*sheet, QStringLiteral("crop-sheet-turned-flipped") + suffix);
    // The first job is cleared and given time to close its sheet, so the dialog presented after
    // the next job is the new one.
    scene.model->pictures().setCropJob(std::nullopt);
    settleCropFor(100);

    CropJob frame;
    frame.boardID = scene.board.id;
    frame.picture = scene.picture.id;
    frame.shot = QUuid::createUuid();
    frame.newFrame = scene.picture;
    scene.model->pictures().setCropJob(frame);
    settleCropFor(800);
    if (QDialog* shot = root.presenter().presented()) save(*shot, QStringLiteral("crop-sheet-shot-frame") + suffix);
    scene.model->pictures().setCropJob(std::nullopt);
    settleCropFor(100);
}

void swatchStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    PictureScene scene;
    scene.model->setScreen(WendleModel::Screen::board(scene.board.id));
    BoardCanvas canvas(*scene.model);
    canvas.resize(1280, 620);
    canvas.show();
    canvas.showBoard(scene.board.id);
    scene.model->setZoom(1);
    scene.model->setCamera({640, 1330});
    settleCropFor(300);
    const WendleModel::Task take = scene.model->colours().takeColours(scene.picture, scene.board.free[0], scene.board.id);
    // Gives up after 5 seconds and goes on to the picture either way, so a task that does not
    // finish cannot hold up the run.
    QDeadlineTimer deadline(5000);
    while (!take.isFinished() && !deadline.hasExpired()) settleCropFor(20);
    settleCropFor(800);
    save(canvas, QStringLiteral("colours-from-a-picture") + suffix);
}

}  // namespace crop_shots
}  // namespace

void cropAndColourStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace crop_shots;
    sheetStates(suffix, save);
    swatchStates(suffix, save);
}
