// The add-shot sheet opened on a stored board of 2,000 pictures, from the
// draft being set until the sheet's first paint, against the same on a board
// without pictures in the same run. Goal: at most 1.5 times the bare board
// and at most 150 ms; the thumbnails come in afterwards from the picture pool.
// Release build; offscreen.
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/AddShot/AddShotSheet.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace wendle;

namespace {

constexpr int kPictures = 2000;
constexpr int kFiles = 40;
constexpr int kRuns = 5;

QString storedStill(Storage& store, int n) {
    QImage image(1600, 900, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 29) % 360, 120, 210));
    QPainter(&image).fillRect(QRect(300, 200, 700, 400), QColor::fromHsv((n * 29 + 150) % 360, 160, 110));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return store.saveMedia(bytes, QStringLiteral("jpg"));
}

// Sets a draft and spins until its sheet has painted once: the milliseconds.
double openOnce(WendleModel& model, WendleRootView& root, const QUuid& board) {
    QElapsedTimer clock;
    clock.start();
    model.shots().setAddShot(AddShotDraft(board, 0));
    QDeadlineTimer deadline(30000);
    AddShotSheet* sheet = nullptr;
    while (!(sheet = qobject_cast<AddShotSheet*>(root.presenter().presented())) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (!sheet) return -1;
    // The grid lays its cells out once the events queued with the sheet have run.
    QCoreApplication::processEvents();
    sheet->repaint();
    return clock.nsecsElapsed() / 1e6;
}

void closeSheet(WendleModel& model, WendleRootView& root) {
    model.shots().setAddShot(std::nullopt);
    QDeadlineTimer deadline(5000);
    while (root.presenter().presented() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/store"));
    auto store = std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
    QStringList files;
    for (int i = 0; i < kFiles; ++i) files << storedStill(*store, i);
    const Date now = Date::now();
    Board large(QUuid::createUuid(), QStringLiteral("Big references"), QString(), LayoutKind::blank, now);
    BoardSection refs(QUuid::createUuid(), SectionKind::references, QStringLiteral("References"));
    for (int i = 0; i < kPictures; ++i)
        refs.items.emplace_back(QUuid::createUuid(), files[i % kFiles], 16.0 / 9, std::nullopt, false);
    large.sections = {refs};
    Board bare(QUuid::createUuid(), QStringLiteral("No pictures"), QString(), LayoutKind::blank, now);
    bare.sections.clear();
    store->saveBoards({large, bare});
    WendleModel model(store);

    WendleRootView root(model);
    root.resize(1280, 900);
    root.show();
    QCoreApplication::processEvents();
    double bareMs = 1e300, largeMs = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        model.setScreen(WendleModel::Screen::board(bare.id));
        QCoreApplication::processEvents();
        bareMs = std::min(bareMs, openOnce(model, root, bare.id));
        closeSheet(model, root);
        model.setScreen(WendleModel::Screen::board(large.id));
        QCoreApplication::processEvents();
        largeMs = std::min(largeMs, openOnce(model, root, large.id));
        closeSheet(model, root);
    }
    std::printf("add-shot sheet, best of %d:\n", kRuns);
    std::printf("  board of %d pictures %8.2f ms to the first paint\n", kPictures, largeMs);
    std::printf("  board without any    %8.2f ms, ratio %.2f\n", bareMs, bareMs > 0 ? largeMs / bareMs : 0.0);
    const bool met = largeMs >= 0 && largeMs <= 150 && largeMs <= 1.5 * std::max(bareMs, 0.001);
    std::printf("goal (<= 150 ms and <= 1.5x the bare board): %s\n", met ? "met" : "NOT met");
    return 0;
}
