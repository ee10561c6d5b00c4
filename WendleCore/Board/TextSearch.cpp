#include "WendleCore/Board/TextSearch.h"

#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace wendle::TextSearch {

namespace {

constexpr qsizetype kBefore = 30;
constexpr qsizetype kLength = 90;
constexpr qsizetype kUnfound = 80;

bool isAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Each code point of `c`'s full canonical decomposition, in order, onto `out`.
void decomposeInto(std::vector<char32_t>& out, char32_t c) {
    if (QChar::decompositionTag(c) != QChar::Canonical) {
        out.push_back(c);
        return;
    }
    for (const char32_t part : QChar::decomposition(c).toUcs4()) decomposeInto(out, part);
}

// The text decomposed (NFD): every code point decomposed canonically, then each
// run of combining marks put in canonical order (a stable sort by combining
// class). QString::normalized gives the same, but it decomposes in place and
// orders by swapping neighbours: its time grows with the square of the text's
// length for accented or Hangul text, and of a run of marks.
QString decomposed(const QString& text) {
    std::vector<char32_t> points;
    points.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        decomposeInto(points, pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode());
        i += pair ? 1 : 0;
    }
    const auto byClass = [](char32_t a, char32_t b) { return QChar::combiningClass(a) < QChar::combiningClass(b); };
    for (auto run = points.begin(); run != points.end();) {
        if (QChar::combiningClass(*run) == 0) {
            ++run;
            continue;
        }
        const auto end = std::find_if(run, points.end(), [](char32_t c) { return QChar::combiningClass(c) == 0; });
        std::stable_sort(run, end, byClass);
        run = end;
    }
    // Code point by code point, so a lone surrogate stays as written.
    QString out;
    out.reserve(qsizetype(points.size()));
    for (const char32_t c : points) {
        if (QChar::requiresSurrogates(c)) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
    }
    return out;
}

// The text with its non-spacing marks left out (the text is decomposed).
QString withoutMarks(const QString& decomposed) {
    QString out;
    out.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const char32_t code = decomposed.at(i).isHighSurrogate() && i + 1 < decomposed.size()
                                  ? QChar::surrogateToUcs4(decomposed.at(i), decomposed.at(i + 1))
                                  : decomposed.at(i).unicode();
        const qsizetype units = code > 0xFFFF ? 2 : 1;
        if (QChar::category(code) != QChar::Mark_NonSpacing) out.append(QStringView(decomposed).mid(i, units));
        i += units - 1;
    }
    return out;
}

// The start of every grapheme of the text, and its end last.
std::vector<qsizetype> graphemeBounds(const QString& text) {
    std::vector<qsizetype> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) bounds.push_back(at);
    if (bounds.back() != text.size()) bounds.push_back(text.size());
    return bounds;
}

QString graphemes(const QString& text, const std::vector<qsizetype>& bounds, qsizetype first, qsizetype count) {
    const qsizetype total = qsizetype(bounds.size()) - 1;
    const qsizetype last = std::min(total, first + count);
    if (first >= last) return {};
    return text.mid(bounds[std::size_t(first)], bounds[std::size_t(last)] - bounds[std::size_t(first)]);
}

// The text case folded in full: a letter that is more than one in capitals
// ("ß", "ﬁ") folds as its capitals do ("ss", "fi"); Qt's own folding maps
// each letter to one.
QString fullyFolded(const QString& text) {
    const QString folded = text.toCaseFolded();
    // Capitals are never fewer code units than the letters; as many: none grew.
    if (folded.toUpper().size() == folded.size()) return folded;
    QString out;
    out.reserve(folded.size());
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const bool pair = folded.at(i).isHighSurrogate() && i + 1 < folded.size() && folded.at(i + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const QString one = folded.mid(i, units);
        const QString capitals = one.toUpper();
        out += capitals.size() > units ? capitals.toCaseFolded() : one;
        i += units - 1;
    }
    return out;
}

}  // namespace

QString fold(const QString& text) {
    if (isAscii(text)) return text.toCaseFolded();
    return fullyFolded(withoutMarks(decomposed(text)));
}

Query::Query(const QString& query) : folded_(fold(query)) {}

bool Query::matches(const QString& text) const {
    if (folded_.isEmpty() || text.isEmpty()) return false;
    // A folded query can only meet an ASCII text at ASCII letters, which a
    // case-blind search compares exactly as folding would.
    if (isAscii(text)) return text.contains(folded_, Qt::CaseInsensitive);
    return fold(text).contains(folded_);
}

QString snippet(const QString& raw, const QString& query) {
    QString text = raw;
    text.replace(u'\n', u' ');
    // Plain ASCII without carriage returns: every character is one code unit.
    if (isAscii(text) && !text.contains(u'\r')) {
        const qsizetype at = query.isEmpty() ? -1 : text.indexOf(fold(query), 0, Qt::CaseInsensitive);
        if (at < 0) return text.left(kUnfound);
        const qsizetype start = std::max<qsizetype>(0, at - kBefore);
        return start > 0 ? QStringLiteral("\u2026") + text.mid(start, kLength) : text.left(kLength);
    }
    const std::vector<qsizetype> bounds = graphemeBounds(text);
    const qsizetype total = qsizetype(bounds.size()) - 1;

    // Each grapheme folded on its own, so a find in the folded text names the
    // grapheme it starts in.
    QString folded;
    std::vector<qsizetype> graphemeAt;
    for (qsizetype g = 0; g < total; ++g) {
        const QString part = fold(graphemes(text, bounds, g, 1));
        folded += part;
        graphemeAt.insert(graphemeAt.end(), std::size_t(part.size()), g);
    }
    const QString needle = fold(query);
    const qsizetype at = needle.isEmpty() ? -1 : folded.indexOf(needle);
    if (at < 0) return graphemes(text, bounds, 0, kUnfound);
    const qsizetype start = std::max<qsizetype>(0, graphemeAt[std::size_t(at)] - kBefore);
    const QString shown = graphemes(text, bounds, start, kLength);
    return start > 0 ? QStringLiteral("\u2026") + shown : shown;
}

}  // namespace wendle::TextSearch
