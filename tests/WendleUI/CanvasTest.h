/*
 * Builds a board, shows it through a real canvas, feeds that canvas synthetic input and reads the
 * outcome back from the model. A test calls open() first, since the event senders and the board
 * readers go through pointers that it sets. Events go through sendEvent(), so the viewport's
 * handlers have run when a helper returns; work they put on the event loop still needs settle().
 * Positions are in viewport coordinates, so scene points have to be mapped first.
 */
#pragma once
// The board canvas's fixture: a real model and store, the canvas in an
// offscreen window beside a text field showing board 1, the wheel's, the
// pinch's and the mouse's events sent to its viewport, and notes on a board
// without sections.
#include "PlanningFixture.h"

#include "WendleUI/Canvas/BoardCanvas.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>
#include <vector>

namespace PlanningFixture {

// A canvas in a window beside a text field, showing board 1.
class CanvasTest : public PlanningTest {
protected:
    static wendle::FreeCard note(int n, double x, double y, const QString& text = QStringLiteral("Shot list ideas")) {
        return wendle::FreeCard(id(n), wendle::FreeKind::note, x, y, 200, text);
    }
    static wendle::Board blankBoard(std::vector<wendle::FreeCard> cards = {}) {
        wendle::Board b = board(1, QStringLiteral("Launch film"), wendle::LayoutKind::blank);
        b.sections.clear();
        b.free = std::move(cards);
        return b;
    }

    // The window is made taller by the field's height, and the layout has no margins or spacing,
    // so the canvas gets the size asked for: with a 30 pixel field, 800x600 needs an 800x630
    // window.
    wendle::BoardCanvas& open(const wendle::Board& board, QSize size = {800, 600}) {
        wendle::WendleModel& m = makeModel({board});
        m.setScreen(wendle::WendleModel::Screen::board(board.id));
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        field = new QLineEdit(window.get());
        column->addWidget(field);
        canvas = new wendle::BoardCanvas(m, window.get());
        column->addWidget(canvas, 1);
        showAt(*window, size + QSize(0, field->sizeHint().height()));
        canvas->showBoard(board.id);
        canvas->setFocus();
        settle();
        return *canvas;
    }
    QWidget* port() const { return canvas->viewport(); }
    void wheel(QPointF at, QPoint pixels, QPoint angle, Qt::KeyboardModifiers mods = {}) {
        QWheelEvent event(at, port()->mapToGlobal(at), pixels, angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port(), &event);
    }
    void pinch(Qt::NativeGestureType type, QPointF at, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at, port()->mapToGlobal(at), value,
                                  QPointF());
        QApplication::sendEvent(port(), &event);
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods = {}) {
        QMouseEvent event(type, at, port()->mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(port(), &event);
    }
    // A press, two moves and a release: from (100, 100) to (300, 200) the first move lands at
    // (200, 150). Moves name no button but report it held; the release reports none held.
    void drag(QPointF from, QPointF to, Qt::MouseButton button) {
        mouse(QEvent::MouseButtonPress, from, button, button);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
        mouse(QEvent::MouseMove, to, Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    // Looks up board 1 whatever open() was given, so boards under test need that id.
    const wendle::Board& shown() const { return *model->boardHandle(id(1)); }
    // Searches the free cards only; null when none has the id.
    const wendle::FreeCard* card(int n) const {
        for (const wendle::FreeCard& c : shown().free)
            if (c.id == id(n)) return &c;
        return nullptr;
    }

    // Owns the field and the canvas as Qt children, so neither is deleted separately.
    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    wendle::BoardCanvas* canvas = nullptr;
};

}  // namespace PlanningFixture
