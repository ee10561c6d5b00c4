#pragma once
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

namespace wendle {

// The rules of a field that edits one amount of money: unfocused it shows the
// amount as currency text, focused a plain number; every change of the typed
// text that reads as a different amount is stored at once. Text that reads as
// no number keeps the stored amount, an emptied field stores none, and an
// amount changed elsewhere while the field is focused leaves the typed text.
// Pure rules: the field item that shows it lives with the views.
class MoneyEntry {
public:
    using Format = std::function<QString(double)>;
    // What a change of the typed text asks to store (none: no amount).
    struct Store {
        std::optional<double> value;
        bool operator==(const Store&) const = default;
    };

    MoneyEntry(std::optional<double> value, Format money, QLocale locale = QLocale());

    const QString& text() const { return text_; }
    std::optional<double> value() const { return value_; }
    bool focused() const { return focused_; }

    // The stored amount changed from outside: shown unless the field is focused.
    void setValue(std::optional<double> value);
    // A new way of writing the amount (another currency, cents on or off).
    void setFormat(Format money);
    // Focus gained: the text becomes the plain editable number.
    void focus();
    // Focus lost (Return among the ways): the text becomes the currency text.
    void unfocus();
    // The text now typed; what to store, or nothing to do. Only while focused.
    std::optional<Store> type(const QString& typed);

private:
    QString shown() const;

    std::optional<double> value_;
    Format money_;
    QLocale locale_;
    QString text_;
    bool focused_ = false;
};

}  // namespace wendle
