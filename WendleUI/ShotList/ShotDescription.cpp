/*
 * Sizes a text editor to its own text: a change of text or width leads to fit(), which turns the
 * number of laid-out lines into a fixed height. Typed text goes out through typed_, while
 * showText() raises showing_ so that text from the model is not reported back. heightFor() works
 * out a height from font metrics alone, with the same font, margin and line limit, so a change to
 * one calculation belongs in the other too.
 */
#include "WendleUI/ShotList/ShotDescription.h"

#include "VeskarUI/Kit/LongWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/TypedText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace wendle {

namespace {
constexpr int kDescriptionLines = 3;
constexpr int kDescriptionMargin = 1;
QFont descriptionFont() { return planningFont(13, QFont::DemiBold); }
}  // namespace

ShotDescription::ShotDescription(std::function<void(const QString&)> typed, QWidget* parent)
    : QPlainTextEdit(parent), typed_(std::move(typed)) {
    setFont(descriptionFont());
    setPlaceholderText(ShotListWords::whatsTheShot());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setAcceptDrops(false);
    // With drops refused by both the editor and its viewport, a dragged shot reaches the drop zone
    // around them instead of being inserted as text.
    viewport()->setAcceptDrops(false);
    viewport()->setAutoFillBackground(false);
    setBackgroundVisible(false);
    document()->setDocumentMargin(kDescriptionMargin);
    // A pasted code of thousands of letters is laid out in time growing with its length.
    wrapLongWordsAnywhere(*document());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        fit();
        // textChanged also fires for setPlainText(), hence the flag.
        if (!showing_) typed_(typedText(*document()));
    });
    applyColour();
    fit();
}

void ShotDescription::showText(const QString& text) {
    // Setting equal text again would clear the undo history and disturb the caret while the user
    // types.
    if (text == typedText(*document())) return;
    showing_ = true;
    // Keep the caret where it was, as far as the new text reaches.
    const int caret = textCursor().position();
    setPlainText(text);
    QTextCursor cursor = textCursor();
    // A caret at 12 lands at 5 when the new text has 5 characters, since a position past the end
    // is not valid.
    cursor.setPosition(std::min<int>(caret, int(text.size())));
    setTextCursor(cursor);
    showing_ = false;
}

int ShotDescription::shownLines() const {
    int lines = 0;
    // A block not laid out yet may report no lines and still counts as one. A paragraph wrapped in
    // two plus an empty one give 3.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return std::clamp(lines, 1, kDescriptionLines);
}

QSize ShotDescription::sizeHint() const {
    const int line = fontMetrics().lineSpacing();
    // With a line spacing of 16, two lines take 2 * 16 + 2 * 1 + 2 = 36.
    return QSize(120, shownLines() * line + 2 * int(document()->documentMargin()) + 2);
}

int ShotDescription::heightFor(const QString& text, int width) {
    const QFontMetrics metrics(descriptionFont());
    const int line = std::max(1, metrics.lineSpacing());
    int lines = 1;
    if (!text.isEmpty()) {
        const int room = std::max(1, width - 2 * kDescriptionMargin - 1);
        const int high = metrics.boundingRect(QRect(0, 0, room, line * 100), Qt::TextWordWrap, text).height();
        // Rounds to the nearest whole line: 33 high at 16 a line gives (33 + 8) / 16 = 2.
        lines = (high + line / 2) / line;
    }
    return std::clamp(lines, 1, kDescriptionLines) * line + 2 * kDescriptionMargin + 2;
}

QSize ShotDescription::minimumSizeHint() const { return QSize(40, sizeHint().height()); }

void ShotDescription::fit() {
    const int height = sizeHint().height();
    // setFixedHeight() causes a resize, which calls fit() again, and this test ends the round. The
    // minimum is checked as well because the height may match before it has been fixed.
    if (height != this->height() || minimumHeight() != height) setFixedHeight(height);
}

void ShotDescription::resizeEvent(QResizeEvent* event) {
    // The base class wraps the text to the new width first, so fit() counts the new lines.
    QPlainTextEdit::resizeEvent(event);
    fit();
}

void ShotDescription::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        applyColour();
    }
}

void ShotDescription::applyColour() {
    QPalette p = palette();
    p.setColor(QPalette::Text, Planning::ink().in(p));
    p.setColor(QPalette::PlaceholderText, Planning::inkFaint().in(p));
    p.setColor(QPalette::Base, Qt::transparent);
    // setPalette() sends another PaletteChange to changeEvent(), so setting it only on a
    // difference keeps the two from calling each other endlessly.
    if (p != palette()) setPalette(p);
}

}  // namespace wendle
