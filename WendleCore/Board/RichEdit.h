#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleCore/Board/RichText.h"

#include <QString>
#include <optional>

namespace wendle {

// One formatting change of rich text: applied to the selection of a note being
// typed in, or to the whole text of picked note cards.
struct RichEdit {
    enum class Kind { colour, mark, size, bold, italic, underline, strike, centre, bullets, numbers, ticks };

    Kind kind = Kind::bold;
    std::optional<QString> key;                          // colour and mark: the key, none removes it
    RichText::Para::Size size = RichText::Para::Size::body;  // size only

    static RichEdit colour(std::optional<QString> key) { return {Kind::colour, std::move(key), {}}; }
    static RichEdit mark(std::optional<QString> key) { return {Kind::mark, std::move(key), {}}; }
    static RichEdit sized(RichText::Para::Size size) { return {Kind::size, std::nullopt, size}; }
    static RichEdit of(Kind kind) { return {kind, std::nullopt, RichText::Para::Size::body}; }

    bool isList() const { return kind == Kind::bullets || kind == Kind::numbers || kind == Kind::ticks; }
    // The list marker a list edit gives the paragraph at `index` (counted from 0).
    QString marker(std::size_t index) const;
    // The edit made on a whole text, tidied. Lists only add markers where there are none.
    RichText apply(const RichText& text) const;

    bool operator==(const RichEdit&) const = default;
};

// The Format menu's commands.
enum class RichFormatCommand { bold, italic, underline, strike, highlight, title, heading, body, small, bullets, numbers, centre };
RichEdit editFor(RichFormatCommand command);

// A note's text as it is shown: its rich text while that still matches its
// plain text, else the plain text as unstyled lines.
RichText noteText(const FreeCard& card);
// Stores a note's new text: the plain text, and the rich text unless it is plain.
void storeNoteText(FreeCard& card, const RichText& text);

}  // namespace wendle
