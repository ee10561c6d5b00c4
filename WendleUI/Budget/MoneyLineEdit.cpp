/*
 * Lets an amount be typed in a panel's line edit, with `MoneyEntry` holding the value and deciding
 * which text to show. Typing goes through the entry to the callback, and `follow` brings in
 * outside values without touching the text during editing.
 */
#include "WendleUI/Budget/MoneyLineEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace wendle {

MoneyLineEdit::MoneyLineEdit(std::optional<double> value, MoneyEntry::Format money, Set set, QWidget* parent)
    : QLineEdit(parent), entry_(value, std::move(money)), set_(std::move(set)) {
    showEntry();
    // Only the user's typing stores; the text set from the entry does not.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // `type` gives nothing when there is nothing to store; an amount it does give may itself
        // be empty.
        if (const auto store = entry_.type(typed); store && set_) set_(store->value);
    });
}

void MoneyLineEdit::showEntry() {
    if (text() != entry_.text()) setText(entry_.text());
}

void MoneyLineEdit::follow(std::optional<double> value, MoneyEntry::Format money) {
    entry_.setFormat(std::move(money));
    entry_.setValue(value);
    if (!entry_.focused()) showEntry();
}

void MoneyLineEdit::focusInEvent(QFocusEvent* event) {
    // The entry must know of the focus before its text is shown, as that text depends on it.
    entry_.focus();
    showEntry();
    QLineEdit::focusInEvent(event);
    // After the base class, which may select everything on Tab: this drops the selection and puts
    // the cursor at the end.
    end(false);
}

void MoneyLineEdit::focusOutEvent(QFocusEvent* event) {
    entry_.unfocus();
    showEntry();
    QLineEdit::focusOutEvent(event);
}

void MoneyLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        clearFocus();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace wendle
