/*
 * Keeps a bare line edit in step with outside text, its palette and, once fitWidth is called, a
 * width that follows its content.
 */
#include "WendleUI/ShotList/PlainField.h"

#include <QEvent>
#include <QFontMetrics>

namespace wendle {

PlainField::PlainField(const QString& placeholder, const AppearanceColour& colour, QWidget* parent)
    : QLineEdit(parent), colour_(colour) {
    setPlaceholderText(placeholder);
    setFrame(false);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setTextMargins(0, 0, 0, 0);
    applyColour();
}

void PlainField::showText(const QString& text) {
    if (text == this->text()) return;
    const int caret = cursorPosition();
    setText(text);
    // setText sends the caret to the end, so it is put back, or to the new end if the text got
    // shorter: caret 8 in a text of 5 becomes 5.
    setCursorPosition(std::min<int>(caret, int(text.size())));
    refit();
}

void PlainField::fitWidth(int least, int most) {
    least_ = least;
    most_ = most;
    // Unique, so calling again with another range does not connect twice. `least` must not exceed
    // `most`, as std::clamp requires.
    connect(this, &QLineEdit::textChanged, this, &PlainField::refit, Qt::UniqueConnection);
    refit();
}

void PlainField::refit() {
    if (most_ <= 0) return;
    const QString shown = text().isEmpty() ? placeholderText() : text();
    // With a range of 40 to 200, a text 90 wide wants 98.
    wanted_ = std::clamp(fontMetrics().horizontalAdvance(shown) + 8, least_, most_);
    setMinimumWidth(least_);
    setMaximumWidth(wanted_);
    updateGeometry();
}

QSize PlainField::sizeHint() const {
    const QSize own = QLineEdit::sizeHint();
    return most_ > 0 ? QSize(wanted_, own.height()) : own;
}

void PlainField::applyColour() {
    QPalette p = palette();
    p.setColor(QPalette::Text, colour_.in(p));
    p.setColor(QPalette::PlaceholderText, Planning::inkFaint().in(p));
    // No background of its own: the row's shows through (the window colour still says light or dark).
    p.setColor(QPalette::Base, Qt::transparent);
    // setPalette raises PaletteChange, which calls this again; the comparison ends that round.
    if (p != palette()) setPalette(p);
}

void PlainField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyColour();
    if (event->type() == QEvent::FontChange) refit();
}

}  // namespace wendle
