#pragma once
#include <QChar>
#include <optional>

namespace wendle {

// The curly quote a straight one typed after `before` becomes (none before
// it: at the start of the text): opening at the start, after a space or a
// line break, an opening bracket or another opening quote, closing anywhere
// else (an apostrophe among them). Nothing for any other character.
std::optional<QChar> curlyQuote(QChar typed, std::optional<QChar> before);

}  // namespace wendle
