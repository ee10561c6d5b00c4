/*
 * Copies the formats at a typing point into one shared object and announces them with a single
 * signal, so a listener finds the whole set already updated.
 */
#include "WendleUI/RichText/TextLooks.h"

#include "WendleUI/RichText/RichDocument.h"

namespace wendle {

TextLooks& TextLooks::shared() {
    static TextLooks* looks = new TextLooks;  // kept for the life of the program
    return *looks;
}

void TextLooks::publish(const QTextCharFormat& run, const QTextBlockFormat& para) {
    using Size = RichText::Para::Size;
    size = RichDocument::sizedOf(run);
    // Reads size, so the line above must come first: body text at weight Bold gives true, a title
    // at the same weight false.
    bold = run.fontWeight() >= QFont::Bold && (size == Size::body || size == Size::small);
    italic = run.fontItalic();
    underline = run.fontUnderline();
    strike = run.fontStrikeOut();
    centred = para.alignment().testFlag(Qt::AlignHCenter);
    // A run without the property gives nullopt, which stays distinct from an empty value.
    colour = run.hasProperty(RichDocument::colourKey) ? std::optional(run.stringProperty(RichDocument::colourKey)) : std::nullopt;
    mark = run.hasProperty(RichDocument::markKey) ? std::optional(run.stringProperty(RichDocument::markKey)) : std::nullopt;
    emit changed();
}

void TextLooks::publishColour(const std::optional<QString>& value) {
    colour = value;
    emit changed();
}

}  // namespace wendle
