/*
 * Wraps a compiled ICU regular expression for use on QString. The constructor compiles once; each
 * search then lends its text to ICU and makes a fresh matcher on the shared pattern. ICU counts in
 * UTF-16 units as QString does, so match positions serve directly as QString positions. Errors are
 * not reported: a pattern that failed to compile finds nothing, and the replacing methods hand the
 * text back unchanged.
 */
#include "WendleCore/Writing/WritingRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace wendle {

namespace {

// The QString's characters lent to ICU without a copy; the text outlives the search.
icu::UnicodeString lentToIcu(const QString& s) {
    // The false says the buffer need not end in a null. The result only points into `s`, so `s`
    // must stay alive and unchanged while it is in use.
    return icu::UnicodeString(false, reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size()));
}

icu::UnicodeString ownedByIcu(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size()));
}

// A matcher of its own for one search; none when the pattern did not compile.
std::unique_ptr<icu::RegexMatcher> matcherOf(const icu::RegexPattern* pattern, const icu::UnicodeString& input) {
    // The matcher refers to `input` rather than copying it, so callers keep `input` in a local
    // declared before the matcher, which is then destroyed first.
    if (!pattern) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(pattern->matcher(input, status));
    if (U_FAILURE(status)) return nullptr;
    return m;
}

}  // namespace

WritingRegex::WritingRegex(const QString& pattern, bool ignoringCase) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    pattern_.reset(icu::RegexPattern::compile(ownedByIcu(pattern), ignoringCase ? UREGEX_CASE_INSENSITIVE : 0,
                                              where, status));
    if (U_FAILURE(status)) pattern_.reset();
}

WritingRegex::~WritingRegex() = default;
WritingRegex::WritingRegex(WritingRegex&&) noexcept = default;

QString WritingRegex::wholePhrase(const QString& phrase) {
    // \Q...\E quotes everything up to the next \E, so an \E inside the phrase
    // closes the quote, is written as itself, and opens a new one.
    QString quoted = phrase;
    // The phrase a\Eb becomes \Qa\E\\E\Qb\E, where the middle \\E matches a backslash and an E.
    quoted.replace(QStringLiteral("\\E"), QStringLiteral("\\E\\\\E\\Q"));
    // \b needs a word character on exactly one side. "art" is not found in "party", and a phrase
    // ending in a space, such as "moreover, ", matches only when a word character follows.
    return QStringLiteral("\\b\\Q") + quoted + QStringLiteral("\\E\\b");
}

bool WritingRegex::foundIn(const QString& text) const { return foundIn(text, nullptr); }

bool WritingRegex::foundIn(const QString& text, const std::function<bool(qsizetype, qsizetype)>& passOver) const {
    const icu::UnicodeString input = lentToIcu(text);
    const std::unique_ptr<icu::RegexMatcher> m = matcherOf(pattern_.get(), input);
    if (!m) return false;
    UErrorCode status = U_ZERO_ERROR;
    while (m->find(status) && U_SUCCESS(status)) {
        if (!passOver) return true;
        const int32_t start = m->start(status), end = m->end(status);
        if (U_FAILURE(status)) return false;
        // A match that `passOver` accepts does not end the search; a later one may still count.
        if (!passOver(start, end)) return true;
    }
    return false;
}

QStringList WritingRegex::allIn(const QString& text) const {
    QStringList out;
    const icu::UnicodeString input = lentToIcu(text);
    const std::unique_ptr<icu::RegexMatcher> m = matcherOf(pattern_.get(), input);
    if (!m) return out;
    UErrorCode status = U_ZERO_ERROR;
    while (m->find(status) && U_SUCCESS(status)) {
        const int32_t start = m->start(status), end = m->end(status);
        // Keeps the matches collected so far, where replacingAll() gives up its partial result.
        if (U_FAILURE(status)) break;
        out.push_back(text.mid(start, end - start));
    }
    return out;
}

QString WritingRegex::replacingAll(const QString& text, const QString& with) const {
    return replacingAll(text, with, nullptr);
}

QString WritingRegex::replacingAll(const QString& text, const QString& with,
                                   const std::function<bool(qsizetype, qsizetype)>& keep) const {
    const icu::UnicodeString input = lentToIcu(text);
    const std::unique_ptr<icu::RegexMatcher> m = matcherOf(pattern_.get(), input);
    if (!m) return text;
    UErrorCode status = U_ZERO_ERROR;
    QString out;
    int32_t last = 0;
    bool any = false;
    while (m->find(status) && U_SUCCESS(status)) {
        const int32_t start = m->start(status), end = m->end(status);
        if (U_FAILURE(status)) return text;
        // `last` stays where it is, so the kept match is copied with the stretch before the next
        // replacement, or with the tail.
        if (keep && keep(start, end)) continue;
        if (!any) out.reserve(text.size());
        any = true;
        out.append(QStringView(text).mid(last, start - last));
        // Appended literally: a "$1" in `with` is not a group reference.
        out.append(with);
        last = end;
    }
    // find() also returns false on an error, so the loop may have ended early; a half-replaced
    // text is not returned.
    if (U_FAILURE(status)) return text;
    if (!any) return text;
    out.append(QStringView(text).mid(last));
    return out;
}

QString WritingRegex::droppingLeading(const QString& text) const {
    const icu::UnicodeString input = lentToIcu(text);
    const std::unique_ptr<icu::RegexMatcher> m = matcherOf(pattern_.get(), input);
    if (!m) return text;
    UErrorCode status = U_ZERO_ERROR;
    // lookingAt() must match from the first character but need not reach the end, so an occurrence
    // further on is left alone.
    if (!m->lookingAt(status) || U_FAILURE(status)) return text;
    const int32_t end = m->end(status);
    return U_FAILURE(status) ? text : text.mid(end);
}

}  // namespace wendle
