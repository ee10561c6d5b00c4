#pragma once
#include "WendleCore/Production/Budget.h"

#include <QFrame>
#include <QUuid>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class ToggleSwitch;

namespace wendle {

class BudgetColumnList;
class MoneyLineEdit;
class WendleModel;

// The panel that sets up one budget section: which boxes and totals it
// shows, its columns, its currency and whether amounts show cents. A popup
// under the section's "Customise" button, closed by Escape or a click
// outside. It keeps nothing of its own: it shows the section's budget as the
// model holds it (read again at every change of the boards, so an Undo shows
// at once) and stores each choice through the model at once, each an undo
// step of its own; a column title typed in one go is one step.
class BudgetCustomise final : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 330;
    static constexpr int kInset = 18;

    BudgetCustomise(WendleModel& model, QUuid board, QUuid section, QWidget* parent = nullptr);
    // Shown under the button's place on the screen, kept whole on its screen.
    void showUnder(const QRect& button);

    ToggleSwitch* summarySwitch() const { return summary_; }
    QCheckBox* boxCheck(BudgetBox box) const { return boxes_[std::size_t(box)]; }
    QWidget* totalRow() const { return totalRow_; }
    MoneyLineEdit* totalField() const { return total_; }
    ToggleSwitch* barSwitch() const { return bar_; }
    ToggleSwitch* totalLineSwitch() const { return totalLine_; }
    ToggleSwitch* groupTotalsSwitch() const { return groupTotals_; }
    BudgetColumnList* columns() const { return columns_; }
    QComboBox* currencyChoice() const { return currency_; }
    // The amounts switch's two segments: without cents, with cents.
    QToolButton* wholeAmounts() const { return whole_; }
    QToolButton* centAmounts() const { return cents_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    Budget budget() const;
    // A discrete change: an undo step of its own; typing merges.
    void change(bool typing, const std::function<void(Budget&)>& change);
    ToggleSwitch* addSwitch(QVBoxLayout& list, const QString& label, std::function<void(Budget&, bool)> set);
    void buildShow(QVBoxLayout& column);
    void buildMoney(QVBoxLayout& column);
    void followMoney(const Budget& budget);

    WendleModel& model_;
    QUuid board_;
    QUuid section_;
    ToggleSwitch* summary_ = nullptr;
    std::array<QCheckBox*, 3> boxes_{};
    QWidget* boxRow_ = nullptr;
    QWidget* totalRow_ = nullptr;
    MoneyLineEdit* total_ = nullptr;
    ToggleSwitch* bar_ = nullptr;
    ToggleSwitch* totalLine_ = nullptr;
    ToggleSwitch* groupTotals_ = nullptr;
    BudgetColumnList* columns_ = nullptr;
    QComboBox* currency_ = nullptr;
    QToolButton* whole_ = nullptr;
    QToolButton* cents_ = nullptr;
    QRect anchor_;  // the button's place on the screen
};

}  // namespace wendle
