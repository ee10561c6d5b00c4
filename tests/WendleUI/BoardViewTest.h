#pragma once
// The board screen's fixture: the root view offscreen over a real model,
// showing one board, with its top bar, its menus as the user opens them and
// the question it presents.
#include "PlanningFixture.h"

#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <utility>
#include <vector>

namespace PlanningFixture {

class BoardViewTest : public PlanningTest {
protected:
    // The root view over the boards, showing `open`.
    wendle::BoardView& open(const std::vector<wendle::Board>& boards, const QUuid& open) {
        wendle::WendleModel& m = makeModel(boards);
        root = std::make_unique<wendle::WendleRootView>(m);
        showAt(*root, {1200, 760});
        m.setScreen(wendle::WendleModel::Screen::board(open));
        settle();
        auto* view = qobject_cast<wendle::BoardView*>(root->shownPage());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    wendle::BoardTopBar& bar() const { return *qobject_cast<wendle::BoardView*>(root->shownPage())->topBar(); }
    // The texts and enabled states of a tool button's menu as the user opens it.
    static std::vector<std::pair<QString, bool>> menuItems(QToolButton* button, const QString& pick = {},
                                                           bool bySpace = false) {
        std::vector<std::pair<QString, bool>> items;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                items.emplace_back(a->isSeparator() ? QStringLiteral("—") : a->text(), a->isEnabled());
                if (!pick.isEmpty() && a->text() == pick) chosen = a;
            }
            menu->close();
            if (chosen) chosen->trigger();
        });
        if (bySpace) QTest::keyClick(button, Qt::Key_Space);
        else QTest::mouseClick(button, Qt::LeftButton);
        settle();
        return items;
    }
    QMessageBox* question() const {
        waitFor([&] { return qobject_cast<QMessageBox*>(root->presenter().presented()) != nullptr; });
        return qobject_cast<QMessageBox*>(root->presenter().presented());
    }

    std::unique_ptr<wendle::WendleRootView> root;
};

inline wendle::Board child(int n, const QString& title, int parent) {
    wendle::Board b = board(n, title, wendle::LayoutKind::blank);
    b.parent = id(parent);
    return b;
}

inline wendle::BoardSection budgetSection() {
    wendle::BoardSection s(id(70), wendle::SectionKind::budget, QStringLiteral("Budget"));
    wendle::Budget budget;
    budget.lines.push_back(wendle::BudgetLine(id(71), {}, 1250.5, std::nullopt, std::nullopt));
    s.budget = budget;
    return s;
}

}  // namespace PlanningFixture
