#pragma once
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <optional>
#include <set>

namespace PlanningFixture {

// Presses Tab (Shift+Tab with `back`) `presses` times on whatever has the
// focus: the widgets the focus reached, or none once it left `within`
// (`left` then names where it went).
inline std::optional<std::set<QWidget*>> tabRound(QWidget& within, bool back, int presses, QWidget** left = nullptr) {
    std::set<QWidget*> reached;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (focus != &within && !within.isAncestorOf(focus))) {
            if (left) *left = focus;
            return std::nullopt;
        }
        reached.insert(focus);
    }
    return reached;
}

}  // namespace PlanningFixture
