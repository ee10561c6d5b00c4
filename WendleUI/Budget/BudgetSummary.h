#pragma once
#include "WendleCore/Production/Budget.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace wendle {

// What the budget section shows above its table, decided once from the budget
// and the board's share: the summary boxes with their titles and values, the
// spending bar and its help, and the group totals line.
struct BudgetSummary {
    struct Box {
        BudgetBox box = BudgetBox::budget;
        QString title;  // upper-cased as drawn
        QString value;  // empty for the editable total without one: its prompt shows
        bool red = false;
    };
    struct Bar {
        double fraction = 0;  // 0 to 1
        bool red = false;
        QString help;
    };

    std::vector<Box> boxes;
    std::optional<Bar> bar;
    QString groupTotals;  // empty: no line
    bool over = false;

    static BudgetSummary of(const Budget& budget, bool readOnly, const QLocale& locale = QLocale());
};

}  // namespace wendle
