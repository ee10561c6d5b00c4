#pragma once
#include "WendleCore/Production/Budget.h"

#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace wendle {

// The customise panel's columns: one row per column of the budget in its
// order (its title typed in place, moved left or right, taken off), then the
// menu that adds a column of a kind the budget can take. It changes the
// budget only through `change`; `typing` says a change merges like typing.
class BudgetColumnList final : public QWidget {
    Q_OBJECT
public:
    using Change = std::function<void(bool typing, const std::function<void(Budget&)>& change)>;

    // One column's row.
    struct Row {
        QString id;
        QWidget* box = nullptr;
        QLineEdit* title = nullptr;
        QToolButton* left = nullptr;
        QToolButton* right = nullptr;
        QToolButton* takeOff = nullptr;
    };

    BudgetColumnList(Change change, QWidget* parent = nullptr);
    // The budget as it is now: the rows made again when the columns came,
    // went or moved; a title being typed is left as typed.
    void follow(const Budget& budget);

    const std::vector<Row>& rows() const { return rows_; }
    QToolButton* addButton() const { return add_; }
    QMenu* addMenu() const { return menu_; }

private:
    // One of a row's controls.
    using Control = QWidget* (*)(const Row&);
    // Where the keyboard is among the rows: the column's id, its row's place
    // and which control; none when it is elsewhere.
    struct Held {
        QString id;
        std::size_t at = 0;
        Control control = nullptr;
    };

    Row makeRow(const BudgetColumn& column, std::size_t at, std::size_t count);
    Held held() const;
    // The rows made again: Tab reaches them in their order before "Add a
    // column", and the keyboard goes back to the column it was on (the row
    // now in its place when that column went), to the same control when it
    // can still be pressed.
    void placeKeyboard(const Held& held);
    void fillMenu();

    Change change_;
    QVBoxLayout* list_;
    std::vector<Row> rows_;
    QToolButton* add_;
    QMenu* menu_;
    Budget shown_;
};

}  // namespace wendle
