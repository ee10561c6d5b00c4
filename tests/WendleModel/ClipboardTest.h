#pragma once
// The clipboard's fixture: boards 1 and 2 of a real model and store with a
// stand-in pasteboard, pictures stored and read back, and the notes and PNG
// pictures the clips are made of.
#include "FakePasteboard.h"
#include "Harness.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/SystemPasteboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <QThreadPool>
#include <chrono>
#include <thread>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace WendleHarness {

inline QByteArray pngBytes(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

class ClipboardTest : public ModelTest {
public:
    // Boards 1 and 2; board 1 in front.
    wendle::WendleModel& start(wendle::Board one, wendle::Board two = board(2)) {
        storeBoards({one, two});
        makeModel();
        model->setScreen(wendle::WendleModel::Screen::board(id(1)));
        model->setCamera({1000, 800});
        return *model;
    }
    wendle::Board one() const { return *model->board(id(1)); }
    // A picture stored in the model's store.
    wendle::MediaItem stored(const QByteArray& bytes, double aspect = 1.5) {
        return wendle::MediaItem(QUuid::createUuid(), openStore()->saveMedia(bytes, "jpg"), aspect, std::nullopt,
                                 false);
    }
    // A case of its own: a fresh store and clipboard, and picture card 650 at
    // (100, 100) showing `bytes`.
    wendle::FreeCard freshPictureCard(const QByteArray& bytes) {
        SetUp();
        pasteboard = std::make_shared<FakePasteboard>();
        wendle::FreeCard picture(id(650), wendle::FreeKind::image, 100, 100);
        picture.media = stored(bytes);
        return picture;
    }
    // The bytes of a stored file once it is there (pasted pictures are
    // written off the GUI thread).
    std::optional<QByteArray> written(const QString& file) {
        const auto store = openStore();
        waitFor([&] { return store->mediaData(file).has_value(); });
        return store->mediaData(file);
    }
    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
};

inline wendle::FreeCard note(int n, QString title, QString text, double x = 100, double y = 100) {
    wendle::FreeCard c(id(600 + n), wendle::FreeKind::note, x, y);
    c.title = std::move(title);
    c.text = std::move(text);
    return c;
}

}  // namespace WendleHarness
