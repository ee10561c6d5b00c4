#pragma once
// What the canvas drag benchmarks share: a stored board of 200 placed
// sections in a grid and 5,000 cards in rows below, the pointer's events, its
// path across the grid, and the median and p95 of the step times.
#include "WendleCore/Board/Board.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace CanvasDragSteps {

inline constexpr int kSections = 200;
inline constexpr int kAcross = 20;
inline constexpr double kWidth = 600, kHeight = 500, kGap = 60;
inline constexpr int kCards = 5000;
inline constexpr int kSteps = 120;

// The sections take the kinds in turn, each with a few words in its body, goal and wants.
inline wendle::Board gridBoard(std::initializer_list<wendle::SectionKind> kinds) {
    using namespace wendle;
    Board b(QUuid::createUuid(), QStringLiteral("Big board"), QString(), LayoutKind::blank, Date::now());
    b.sections.clear();
    b.scenes.clear();
    const std::vector<SectionKind> turn(kinds);
    for (int i = 0; i < kSections; ++i) {
        BoardSection s(QUuid::createUuid(), turn[std::size_t(i) % turn.size()], QStringLiteral("Section %1").arg(i));
        s.x = 100 + (i % kAcross) * (kWidth + kGap);
        s.y = 300 + (i / kAcross) * (kHeight + kGap);
        s.width = kWidth;
        s.height = kHeight;
        s.text[QStringLiteral("body")] = QStringLiteral("Warm light, quiet rooms, a few words for the feel of section %1").arg(i);
        s.text[QStringLiteral("goal")] = QStringLiteral("Sell the new shoes to people who walk to work");
        s.text[QStringLiteral("wants")] = QStringLiteral("Bright daylight\nCandid, relaxed talent\nLabels clear");
        b.sections.push_back(s);
    }
    const double top = 300 + (kSections / kAcross) * (kHeight + kGap) + 200;
    for (int i = 0; i < kCards; ++i)
        b.free.push_back(FreeCard(QUuid::createUuid(), FreeKind::note, 100 + (i % 100) * 240, top + (i / 100) * 180, 200,
                                  QStringLiteral("Card %1: a line of planning words that wraps onto a second line").arg(i)));
    return b;
}

// The board stored in a temporary store and open on a canvas of this size.
struct OpenBoard {
    OpenBoard(const wendle::Board& board, QSize view) {
        using namespace wendle;
        QDir().mkpath(dir.path() + QStringLiteral("/store"));
        store = std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
        store->saveBoards({board});
        model = std::make_unique<WendleModel>(store);
        model->setScreen(WendleModel::Screen::board(board.id));
        canvas = std::make_unique<BoardCanvas>(*model);
        canvas->resize(view);
        canvas->show();
        canvas->showBoard(board.id);
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    std::shared_ptr<wendle::Storage> store;
    std::unique_ptr<wendle::WendleModel> model;
    std::unique_ptr<wendle::BoardCanvas> canvas;
};

struct Stats {
    double median = 0, p95 = 0;
};

inline Stats stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, std::size_t(std::ceil(ms.size() * 0.95)) - 1)]};
}

// A left-button press, move or release at a viewport point.
inline void mouse(wendle::BoardCanvas& canvas, QEvent::Type type, QPointF at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.viewport(), &event);
}

// The pointer's path: across the row, passing the neighbours' edges.
inline QPointF step(QPointF from, int i) { return from + QPointF(i * 9.3, std::sin(i / 9.0) * 90); }

// A drag from a viewport point along the path (the pointer brought there first,
// then pressed and moved past the drag's start), each step moved and rendered;
// the step times in ms.
inline std::vector<double> timedDrag(wendle::BoardCanvas& canvas, QPointF start, const std::function<void()>& render) {
    mouse(canvas, QEvent::MouseMove, start);
    mouse(canvas, QEvent::MouseButtonPress, start);
    mouse(canvas, QEvent::MouseMove, start + QPointF(8, 0));  // the drag begins
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < kSteps; ++i) {
        clock.start();
        mouse(canvas, QEvent::MouseMove, step(start, i));
        render();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    mouse(canvas, QEvent::MouseButtonRelease, step(start, kSteps - 1));
    QCoreApplication::processEvents();
    return times;
}

}  // namespace CanvasDragSteps
