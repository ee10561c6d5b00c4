#pragma once
#include "WendleCore/Production/MoneyEntry.h"

#include <QLineEdit>
#include <functional>
#include <optional>

namespace wendle {

// One amount of money typed in a panel: the same rules as the board's money
// field (currency text without the keyboard, a plain number with it, every
// change that reads as another amount stored at once, Return ends editing).
class MoneyLineEdit final : public QLineEdit {
    Q_OBJECT
public:
    using Set = std::function<void(std::optional<double>)>;

    MoneyLineEdit(std::optional<double> value, MoneyEntry::Format money, Set set, QWidget* parent = nullptr);
    // The stored amount and its currency text from outside; the typed text
    // stays while the field has the keyboard.
    void follow(std::optional<double> value, MoneyEntry::Format money);
    const MoneyEntry& entry() const { return entry_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showEntry();

    MoneyEntry entry_;
    Set set_;
};

}  // namespace wendle
