#pragma once
#include <QString>

namespace wendle::TextSearch {

// Text compared without regard to letter case or accents: decomposed (NFD),
// the non-spacing marks dropped, then case folded in full. "Café" and "CAFE"
// both fold to "cafe", "Straße" and "STRASSE" to "strasse".
QString fold(const QString& text);

// A query folded once and matched against many texts.
class Query {
public:
    explicit Query(const QString& query);
    const QString& folded() const { return folded_; }
    // The query occurs in the text as a substring, after folding both.
    bool matches(const QString& text) const;

private:
    QString folded_;
};

// The part of `text` shown around the first find of `query`, counted in
// user-perceived characters: line feeds shown as spaces, at most 90
// characters from 30 before the find (or from the start), led by "…" when
// it does not begin at the start; the first 80 characters when not found.
QString snippet(const QString& text, const QString& query);

}  // namespace wendle::TextSearch
