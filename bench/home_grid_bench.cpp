// The planning home screen with 500 projects of 12 pictures each: the time to
// the first painted grid and the time of one scroll step (scroll, then paint),
// against a plain list view of 500 text rows in the same run. Goal: under
// 16 ms a scroll step and at most 3 times the plain list. Also prints how long
// the covers took to come in (their copies are made on the picture pool while
// the grid is already drawn). Release build; offscreen.
#include "WendleModel/WendleModel.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/HomeView/HomeView.h"
#include "WendleUI/HomeView/ProjectGrid.h"
#include "WendleUI/HomeView/ProjectsPage.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace wendle;

namespace {

constexpr int kProjects = 500;
constexpr int kPictures = 12;
constexpr int kFiles = 24;
constexpr int kSteps = 120;
const QSize kWindow(1100, 680);

QString storedPicture(Storage& store, int n) {
    QImage image(1600, 1067, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 140, 200));
    QPainter(&image).fillRect(QRect(200, 200, 600, 400), QColor::fromHsv((n * 37 + 120) % 360, 160, 120));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return store.saveMedia(bytes, QStringLiteral("jpg"));
}

struct Timing {
    double first = 0;    // ms to the first painted view
    double step = 0;     // mean ms a scroll step
    double slowest = 0;  // ms of the slowest step
};

// Shows the view, paints it once, then scrolls it down and up in steps, painting each.
Timing measure(QWidget& window, QAbstractScrollArea& scroller) {
    Timing t;
    QElapsedTimer clock;
    clock.start();
    window.resize(kWindow);
    window.show();
    window.repaint();
    t.first = clock.nsecsElapsed() / 1e6;
    QScrollBar* bar = scroller.verticalScrollBar();
    constexpr int stride = 40;
    double total = 0;
    for (int i = 0; i < kSteps; ++i) {
        const int down = (i / (kSteps / 2)) % 2 == 0 ? stride : -stride;
        clock.restart();
        bar->setValue(bar->value() + down);
        scroller.viewport()->repaint();
        const double ms = clock.nsecsElapsed() / 1e6;
        total += ms;
        t.slowest = std::max(t.slowest, ms);
    }
    t.step = total / kSteps;
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/store"));
    auto store = std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
    QStringList files;
    for (int i = 0; i < kFiles; ++i) files << storedPicture(*store, i);
    std::vector<Board> boards;
    const Date now = Date::now();
    for (int p = 0; p < kProjects; ++p) {
        Board b(QUuid::createUuid(), QStringLiteral("Project %1").arg(p + 1), QStringLiteral("Client"),
                LayoutKind::production, now);
        const std::size_t section = b.framesSectionIndex();
        for (int i = 0; i < kPictures; ++i) {
            MediaItem item;
            item.id = QUuid::createUuid();
            item.file = files[(p + i) % kFiles];
            item.aspect = 1.5;
            b.sections[section].items.push_back(item);
        }
        boards.push_back(std::move(b));
    }
    store->saveBoards(boards);
    WendleModel model(store);

    const PlanningHost host{};
    HomeView home(model, host);
    ProjectGrid& grid = *home.projectsPage()->grid();
    QElapsedTimer covers;
    covers.start();
    const Timing planning = measure(home, grid);
    QDeadlineTimer deadline(120000);
    while (grid.covers().pending() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double coversMs = covers.nsecsElapsed() / 1e6;

    QStringList rows;
    for (int i = 0; i < kProjects; ++i) rows << QStringLiteral("Project %1").arg(i + 1);
    QStringListModel plainRows(rows);
    QListView plain;
    plain.setModel(&plainRows);
    const Timing list = measure(plain, plain);

    std::printf("home grid, %d projects of %d pictures:\n", kProjects, kPictures);
    std::printf("  first paint      %8.2f ms (plain list %8.2f ms)\n", planning.first, list.first);
    std::printf("  scroll step mean %8.2f ms (plain list %8.2f ms), ratio %.2f\n", planning.step, list.step,
                list.step > 0 ? planning.step / list.step : 0.0);
    std::printf("  slowest step     %8.2f ms (plain list %8.2f ms)\n", planning.slowest, list.slowest);
    std::printf("  covers in after  %8.2f ms\n", coversMs);
    const bool met = planning.step < 16 && planning.step <= 3 * std::max(list.step, 0.001);
    std::printf("goal (step < 16 ms and <= 3x the plain list): %s\n", met ? "met" : "NOT met");
    return 0;
}
