#pragma once
// The canvas drags' fixture: a real model and store, free cards (and, when
// given, sections and lines) on a board without sections, on a canvas of
// 1000 × 700 offscreen, and the mouse held and let go at board points.
#include "PlanningFixture.h"

#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/SnapGuides.h"

#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <vector>

namespace PlanningFixture {

// Free cards on a board without sections, on a canvas of 1000 × 700.
class CardDragTest : public PlanningTest {
protected:
    static wendle::FreeCard dragNote(int n, double x, double y) {
        return wendle::FreeCard(id(n), wendle::FreeKind::note, x, y, 220);
    }

    void open(std::vector<wendle::FreeCard> cards, std::vector<wendle::BoardSection> sections = {},
              std::vector<wendle::Line> lines = {}) {
        canvas.reset();  // before the model it shows
        wendle::Board b = board(1, QStringLiteral("Launch film"), wendle::LayoutKind::blank);
        b.sections = std::move(sections);
        b.scenes.clear();
        b.free = std::move(cards);
        b.lines = std::move(lines);
        wendle::WendleModel& m = makeModel({b});
        m.setScreen(wendle::WendleModel::Screen::board(b.id));
        canvas = std::make_unique<wendle::BoardCanvas>(m);
        showAt(*canvas, {1000, 700});
        canvas->showBoard(b.id);
        look(0.5, {700, 500});
    }
    // The camera on a board point at a zoom.
    void look(double zoom, wendle::Point at) {
        model->setZoom(zoom);
        model->setCamera(at);
        settle();
    }
    const wendle::Board& shown() const { return *model->boardHandle(id(1)); }
    const wendle::FreeCard* card(const QUuid& cardId) const {
        for (const wendle::FreeCard& c : shown().free)
            if (c.id == cardId) return &c;
        return nullptr;
    }
    void send(QEvent::Type type, wendle::Point at, Qt::KeyboardModifiers mods) {
        QWidget* port = canvas->viewport();
        const QPointF p = canvas->viewportPoint(at);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, p, port->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, mods);
        QApplication::sendEvent(port, &event);
    }
    // Presses at a board point and moves by (dx, dy) board points in four steps, held.
    void hold(wendle::Point from, double dx, double dy, Qt::KeyboardModifiers mods = {}) {
        send(QEvent::MouseButtonPress, from, mods);
        for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, {from.x + dx * step / 4, from.y + dy * step / 4}, mods);
        settle();
        last = {from.x + dx, from.y + dy};
    }
    void let(Qt::KeyboardModifiers mods = {}) {
        send(QEvent::MouseButtonRelease, last, mods);
        settle();
    }
    void drag(wendle::Point from, double dx, double dy, Qt::KeyboardModifiers mods = {}) {
        hold(from, dx, dy, mods);
        let(mods);
    }
    const wendle::SnapGuides& guides() const { return *canvas->boardScene().guides(); }

    std::unique_ptr<wendle::BoardCanvas> canvas;
    wendle::Point last;
};

}  // namespace PlanningFixture
