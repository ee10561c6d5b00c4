#pragma once
// The free cards' fixture: a real model and store, the board screen offscreen
// over a board of free cards with every card hook recorded, the mouse on the
// cards' faces, and the menus that open read and chosen from.
#include "PlanningFixture.h"

#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardActions.h"
#include "WendleUI/Canvas/CardHooks.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/CardPill.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace PlanningFixture {

// The board screen over a board of free cards, with every card hook recorded.
class FreeCardTest : public PlanningTest {
protected:
    using Tool = wendle::CardActions::Tool;

    static wendle::FreeCard freeCard(int n, wendle::FreeKind kind, double x, double y, const QString& text = {}) {
        return wendle::FreeCard(id(n), kind, x, y, 220, text);
    }

    // `record`: the card hooks record what they are asked; else the board screen's own stay.
    wendle::BoardView& open(std::vector<wendle::FreeCard> cards, std::vector<wendle::Board> more = {}, bool record = true) {
        view.reset();
        hooked.clear();
        wendle::Board b = board(1, QStringLiteral("Launch film"), wendle::LayoutKind::blank);
        b.sections.clear();
        b.free = std::move(cards);
        more.insert(more.begin(), b);
        wendle::WendleModel& m = makeModel(more);
        m.setScreen(wendle::WendleModel::Screen::board(b.id));
        view = std::make_unique<wendle::BoardView>(m);
        showAt(*view, {1100, 760});
        view->showBoard(b.id);
        if (!record) {
            settle();
            return *view;
        }
        wendle::CardHooks hooks;
        for (auto [slot, name] : {std::pair{&hooks.pastePhoto, "paste"}, {&hooks.cropPicture, "crop"}, {&hooks.makeShot, "shot"},
                                  {&hooks.takeColours, "colours"}, {&hooks.chooseColour, "panel"},
                                  {&hooks.sampleColour, "sampler"}, {&hooks.openFile, "file"}, {&hooks.openSubBoard, "board"}})
            *slot = [this, name = QString::fromLatin1(name)](const QUuid& card, const QUuid&) {
                hooked << name + QLatin1Char(' ') + card.toString(QUuid::WithoutBraces).right(1);
            };
        canvas().setCardHooks(hooks);
        settle();
        return *view;
    }
    wendle::BoardCanvas& canvas() const { return *view->canvas(); }
    const wendle::Board& shown() const { return *model->boardHandle(id(1)); }
    const wendle::FreeCard* card(int n) const {
        for (const wendle::FreeCard& c : shown().free)
            if (c.id == id(n)) return &c;
        return nullptr;
    }
    // A viewport point over a card, `at` points in from its top left.
    QPoint over(int n, QPointF at = {20, 20}) const {
        const wendle::FreeCard* c = card(n);
        return canvas().viewportPoint({c->x + at.x(), c->y + at.y()}).toPoint();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = {}) {
        QWidget* port = canvas().viewport();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), port->mapToGlobal(QPointF(at)), Qt::LeftButton, held, mods);
        QApplication::sendEvent(port, &event);
        settle();
    }
    void click(QPoint at, Qt::KeyboardModifiers mods = {}) {
        mouse(QEvent::MouseButtonPress, at, mods);
        mouse(QEvent::MouseButtonRelease, at, mods);
    }
    void doubleClick(QPoint at) {
        click(at);
        mouse(QEvent::MouseButtonDblClick, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    // A viewport point over a card's item (a column's child too), `at` in the card's points.
    QPoint onItem(int n, QPointF at) const {
        return canvas().mapFromScene(canvas().boardScene().cardItem(id(n))->mapToScene(at));
    }
    // A click on the face's first piece with the action.
    void press(int n, const QString& action) {
        const wendle::FacePiece* piece = canvas().boardScene().cardItem(id(n))->face().action(action);
        ASSERT_TRUE(piece) << action.toStdString();
        click(onItem(n, piece->rect.center()));
    }
    static QMenu* submenu(QMenu* menu, const QString& title) {
        for (QAction* a : menu->actions())
            if (a->menu() && a->text() == title) return a->menu();
        return nullptr;
    }
    static QStringList texts(QMenu* menu) {
        QStringList shown;
        for (QAction* a : menu->actions()) shown << (a->isSeparator() ? QStringLiteral("—") : a->text());
        return shown;
    }
    QPoint pillButton(Tool tool) const {
        return canvas().mapFromScene(canvas().boardScene().pill()->centreOf(tool));
    }
    // The items of the menu that opens while `openIt` runs, then closed.
    static QStringList menuTexts(const std::function<void()>& openIt, const QString& pick = {}) {
        QStringList texts;
        bool looked = false;
        QTimer::singleShot(0, [&] {
            looked = true;
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
                if (a->text() == pick) chosen = a;
            }
            menu->close();
            if (chosen) chosen->trigger();
        });
        openIt();
        EXPECT_TRUE(waitFor([&] { return looked; })) << "the menu was read";
        settle();
        return texts;
    }

    std::unique_ptr<wendle::BoardView> view;
    QStringList hooked;
};

}  // namespace PlanningFixture
