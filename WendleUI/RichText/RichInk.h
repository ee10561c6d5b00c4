#pragma once
#include <QColor>
#include <QString>
#include <optional>

namespace wendle {

// The colours of text without a colour of its own: `ink` for titles, headings
// and body text, `soft` for small paragraphs, `faint` for the placeholder of an
// empty note. They follow the appearance the note is drawn in.
struct RichInk {
    QColor ink;
    QColor soft;
    QColor faint;

    static RichInk forAppearance(bool dark);
    // On a card: a card of a fill colour is read by its fill, a plain or bare
    // card by the board's look.
    static RichInk forCard(const std::optional<QString>& fill, bool darkLook);
    bool operator==(const RichInk&) const = default;
};

}  // namespace wendle
