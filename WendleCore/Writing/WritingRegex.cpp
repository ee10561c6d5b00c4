#include "WendleCore/Writing/WritingRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace wendle {

namespace {

// The QString's characters lent to ICU without a copy; the text outlives the search.
icu::UnicodeString lentToIcu(const QString& s) {
    return icu::UnicodeString(false, reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size()));
}

icu::UnicodeString ownedByIcu(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size()));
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
    quoted.replace(QStringLiteral("\\E"), QStringLiteral("\\E\\\\E\\Q"));
    return QStringLiteral("\\b\\Q") + quoted + QStringLiteral("\\E\\b");
}

bool WritingRegex::foundIn(const QString& text) const {
    if (!pattern_) return false;
    const icu::UnicodeString input = lentToIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(pattern_->matcher(input, status));
    if (U_FAILURE(status)) return false;
    const bool found = m->find(status);
    return U_SUCCESS(status) && found;
}

QStringList WritingRegex::allIn(const QString& text) const {
    QStringList out;
    if (!pattern_) return out;
    const icu::UnicodeString input = lentToIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(pattern_->matcher(input, status));
    if (U_FAILURE(status)) return out;
    while (m->find(status) && U_SUCCESS(status)) {
        const int32_t start = m->start(status), end = m->end(status);
        if (U_FAILURE(status)) break;
        out.push_back(text.mid(start, end - start));
    }
    return out;
}

QString WritingRegex::replacingAll(const QString& text, const QString& with) const {
    if (!pattern_) return text;
    const icu::UnicodeString input = lentToIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(pattern_->matcher(input, status));
    if (U_FAILURE(status)) return text;
    QString out;
    int32_t last = 0;
    bool any = false;
    while (m->find(status) && U_SUCCESS(status)) {
        const int32_t start = m->start(status), end = m->end(status);
        if (U_FAILURE(status)) return text;
        if (!any) out.reserve(text.size());
        any = true;
        out.append(QStringView(text).mid(last, start - last));
        out.append(with);
        last = end;
    }
    if (U_FAILURE(status)) return text;
    if (!any) return text;
    out.append(QStringView(text).mid(last));
    return out;
}

QString WritingRegex::droppingLeading(const QString& text) const {
    if (!pattern_) return text;
    const icu::UnicodeString input = lentToIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(pattern_->matcher(input, status));
    if (U_FAILURE(status)) return text;
    if (!m->lookingAt(status) || U_FAILURE(status)) return text;
    const int32_t end = m->end(status);
    return U_FAILURE(status) ? text : text.mid(end);
}

}  // namespace wendle
