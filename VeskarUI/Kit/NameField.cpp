/*
 * Hands each typed edit to the owner's callback, then writes the stored value back into the line.
 */
#include "VeskarUI/Kit/NameField.h"

#include "VeskarUI/Kit/Look.h"

NameField::NameField(const QString& text, int width, std::function<void(const QString&)> changed, QWidget* parent)
    : QLineEdit(text, parent), value_(text), changed_(std::move(changed)) {
    setPlaceholderText(QStringLiteral("Folder name"));
    setAccessibleName(QStringLiteral("Folder name"));
    setFont(Look::font(13, QFont::Medium));
    setFixedWidth(width);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (changed_) changed_(typed);
        // The callback may have called setValue already; if it did not, this restores the old
        // name. setText emits no textEdited, so this cannot loop.
        setValue(value_);
    });
}

void NameField::setValue(const QString& text) {
    value_ = text;
    if (this->text() == text) return;
    const int cursor = cursorPosition();
    setText(text);
    // setText leaves the cursor at the end. A cursor at 8 in a name now 5 characters long goes to
    // 5.
    setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}
