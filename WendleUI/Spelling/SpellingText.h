#pragma once
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace wendle {

// Where the words to check lie in a line of text: runs of letters, with an
// apostrophe between two letters kept inside ("don't"). The words of a stretch
// without white space that holds a digit, "_", "@" or "/" belong to a code, a
// file name or an address and are left out ("4K", "A7s", "call_sheet.pdf",
// "jo@studio.com", "https://example.org").
class SpellingText {
public:
    struct Span {
        int start = 0;
        int length = 0;
        bool operator==(const Span&) const = default;
    };
    static std::vector<Span> words(QStringView text);
    // The word that holds `offset` or ends right at it (the caret after its
    // last letter), if any.
    static std::optional<Span> wordAt(QStringView text, int offset);
    // The word as the dictionaries read it: typographic apostrophes made plain,
    // and accents written as combining marks joined to their letters (the
    // dictionaries spell "café" with its "é" as one character).
    static QString checkable(QStringView word);
};

}  // namespace wendle
