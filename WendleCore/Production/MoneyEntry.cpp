/*
 * Pairs an optional amount with its field's text: formatted money at rest, the editable form and
 * then the user's typing while focused, with a Store returned only when typing changes the amount.
 */
#include "WendleCore/Production/MoneyEntry.h"

#include "WendleCore/Production/Budget.h"
#include <algorithm>

namespace wendle {

MoneyEntry::MoneyEntry(std::optional<double> value, Format money, QLocale locale)
    : value_(value), money_(std::move(money)), locale_(std::move(locale)) {
    text_ = shown();
}

QString MoneyEntry::shown() const { return value_ && money_ ? money_(*value_) : QString(); }

void MoneyEntry::setValue(std::optional<double> value) {
    value_ = value;
    // Typing in progress is not overwritten; the new value shows at unfocus.
    if (!focused_) text_ = shown();
}

void MoneyEntry::setFormat(Format money) {
    money_ = std::move(money);
    if (!focused_) text_ = shown();
}

void MoneyEntry::focus() {
    if (focused_) return;
    focused_ = true;
    text_ = Budget::editable(value_, locale_);
}

void MoneyEntry::unfocus() {
    if (!focused_) return;
    focused_ = false;
    text_ = shown();
}

std::optional<MoneyEntry::Store> MoneyEntry::type(const QString& typed) {
    // Unchanged text stores nothing, so 12.345, editable to two decimals, keeps its third when
    // merely focused and left.
    if (!focused_ || typed == text_) return std::nullopt;
    text_ = typed;
    const std::optional<double> read = Budget::amount(typed, locale_);
    if (!read) {
        // Only spaces and tabs count as emptied: letters keep the stored amount.
        const bool emptied = std::all_of(typed.begin(), typed.end(),
                                         [](QChar c) { return c == u' ' || c == u'\t' || c == QChar(0xA0); });
        // The empty string passes all_of too and clears the amount; after "abc", unfocus shows the
        // old one again.
        if (!value_ || !emptied) return std::nullopt;
        value_ = std::nullopt;
        return Store{std::nullopt};
    }
    // Going from "12" to "12.0" changes only the text.
    if (value_ && *value_ == *read) return std::nullopt;
    value_ = read;
    return Store{read};
}

}  // namespace wendle
