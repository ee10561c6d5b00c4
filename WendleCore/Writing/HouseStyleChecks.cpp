/*
 * Finds what a written text claims that its source does not back: numbers and clock times, and
 * content words compared by their first five letters. Text and source pass through the same steps
 * (digit runs without leading zeros, lower-case words split at non-letters), so the two sides
 * compare as equal strings. The source is reduced to two sets, its numbers and its word starts,
 * which the overloads taking a source string build on each call and BriefSupport builds once for
 * many boxes. The check of a box looks at numbers first and weighs the words only when no number
 * is missing. The tables and patterns are built on first use and then only read.
 */
#include "WendleCore/Writing/HouseStyleChecks.h"

#include "Common/Text.h"
#include "WendleCore/Writing/WritingChars.h"
#include "WendleCore/Writing/WritingRegex.h"

#include <QSet>

#include <array>
#include <vector>

namespace wendle::HouseStyle {

namespace {

// Used on both sides of the comparison, in `numbers` and in `unsupported`, so a run is cut the
// same way in each; with `plainDigits` after it, "07" in a text is backed by "7" in the brief.
const WritingRegex& digitRun() {
    static const WritingRegex pattern(QStringLiteral(R"(\d+)"), true);
    return pattern;
}

struct NumberWord {
    WritingRegex pattern;
    QString digits;
};

// A number word outside this table adds nothing to `numbers`. The words must stay in lower case,
// as they are looked for in lowered text.
const std::vector<NumberWord>& numberWords() {
    static const std::vector<NumberWord> words = [] {
        static const std::array<std::pair<const char*, const char*>, 18> table{{
            {"one", "1"},     {"two", "2"},      {"three", "3"},   {"four", "4"},      {"five", "5"},
            {"six", "6"},     {"seven", "7"},    {"eight", "8"},   {"nine", "9"},      {"ten", "10"},
            {"eleven", "11"}, {"twelve", "12"},  {"fifteen", "15"}, {"twenty", "20"},  {"thirty", "30"},
            {"forty", "40"},  {"forty-five", "45"}, {"sixty", "60"},
        }};
        std::vector<NumberWord> out;
        out.reserve(table.size());
        for (const auto& [word, digits] : table)
            out.push_back({WritingRegex(WritingRegex::wholePhrase(QString::fromUtf8(word))), QString::fromUtf8(digits)});
        return out;
    }();
    return words;
}

const std::set<QString>& stopWords() {
    static const std::set<QString> words = [] {
        static const std::array<const char*, 47> table{
            "the",   "and",   "for",  "with", "that",   "this",  "will", "from", "into",  "have",    "what", "your",
            "they",  "them",  "their", "there", "then", "than",  "were", "been", "being", "about",   "along", "should",
            "would", "want",  "make", "making", "made", "feel",  "feels", "like", "just", "also",    "some", "more",
            "very",  "each",  "over", "onto", "through", "while", "where", "when", "film", "shot", "shots"};
        std::set<QString> out;
        for (const char* w : table) out.insert(QString::fromUtf8(w));
        return out;
    }();
    return words;
}

// A run of decimal digits (any script) as its digits without leading zeros. A
// run too long for 64 bits keeps all its digits, so it is never taken for "0".
QString plainDigits(const QString& run) {
    QString out;
    out.reserve(run.size());
    for (const char32_t c : run.toUcs4()) {
        const int value = QChar::digitValue(c);
        if (value < 0) continue;
        // Only zeros before the first other digit go: "0400" becomes "400", and "00" leaves
        // nothing and is returned as "0".
        if (out.isEmpty() && value == 0) continue;
        out.push_back(QLatin1Char(static_cast<char>('0' + value)));
    }
    return out.isEmpty() ? QStringLiteral("0") : out;
}

// The range tests lean on the order of QChar::Category, where the letter kinds stand together and
// so do the mark kinds.
bool isWordCharacter(char32_t c) {
    const QChar::Category k = QChar::category(c);
    return (k >= QChar::Letter_Uppercase && k <= QChar::Letter_Other) || (k >= QChar::Mark_NonSpacing && k <= QChar::Mark_Enclosing);
}

// The content words: lower case, split at everything that is not a letter, longer
// than three characters and not a stop word; in order, with repeats.
QStringList contentWords(const QString& text) {
    QStringList out;
    const QString lower = text.toLower();
    QString word;
    const auto flush = [&] {
        // The stop words are compared whole, before any cut to five letters. An apostrophe splits
        // a word, so "don't" becomes "don" and "t", both too short to keep.
        if (!word.isEmpty() && Text::characterCount(word) > 3 && !stopWords().count(word)) out.push_back(word);
        word.clear();
    };
    for (const char32_t c : lower.toUcs4()) {
        const QChar::Category k = QChar::category(c);
        const bool letter = k >= QChar::Letter_Uppercase && k <= QChar::Letter_Other;
        // A combining mark stays with the letter it follows.
        if (letter || (!word.isEmpty() && isWordCharacter(c))) {
            word.append(QChar::fromUcs4(c));
        } else {
            flush();
        }
    }
    // The last word has no separator after it when the text ends in a letter, and would be lost
    // without this.
    flush();
    return out;
}

}  // namespace

std::set<QString> numbers(const QString& text) {
    std::set<QString> out;
    for (const QString& run : digitRun().allIn(text)) out.insert(plainDigits(run));
    const QString lower = text.toLower();
    // Number words join the digit runs in one set, so "three reels" and "3 reels" both give "3".
    for (const NumberWord& word : numberWords()) {
        if (word.pattern.foundIn(lower)) out.insert(word.digits);
    }
    return out;
}

QStringList unsupported(const QString& text, const QString& source) { return unsupported(text, numbers(source)); }

QStringList unsupported(const QString& text, const std::set<QString>& known) {
    // The clock time is tried before the plain run, so "9:30" is one token and is reported whole,
    // not as "9" and "30". Only digits make a token: a number word in the text is not checked,
    // though one in the source backs its digits.
    static const WritingRegex token(QStringLiteral(R"(\d{1,2}[:.]\d{1,2}\s?(?:am|pm)?|\d+)"), true);
    QStringList out;
    QSet<QString> listed;
    for (const QString& found : token.allIn(text)) {
        // "9:30 and" matches with the blank that could have led to an "am", and
        // a time that ends a line with the line break.
        const QString t = WritingChars::trimSpaceAndBreaks(found);
        const QStringList runs = digitRun().allIn(t);
        if (runs.isEmpty()) continue;
        bool missing = known.empty();
        // Each run of a token must be known by itself: "9:30" needs both "9" and "30" in the
        // source, though not side by side. With no known numbers each token is missing.
        for (const QString& run : runs) missing = missing || !known.count(plainDigits(run));
        // Repeats are judged by the token as written, so "07" and "7" are listed apart. The set
        // answers the lookup, while the list keeps the order.
        if (missing && !listed.contains(t)) {
            listed.insert(t);
            out.push_back(t);
        }
    }
    return out;
}

std::set<QString> wordStarts(const QString& text) {
    std::set<QString> out;
    for (const QString& w : contentWords(text)) out.insert(Text::firstCharacters(w, 5));
    return out;
}

double support(const QString& text, const QString& source) { return support(text, wordStarts(source)); }

double support(const QString& text, const std::set<QString>& stems) {
    const QStringList words = contentWords(text);
    if (words.isEmpty()) return 1.0;
    qsizetype found = 0;
    // Repeated words count each time. "Bakers baking bread" against a source with "bakery" and
    // "bread" finds "baker" and "bread" but not "bakin", a share of 2/3.
    for (const QString& w : words) found += stems.count(Text::firstCharacters(w, 5)) ? 1 : 0;
    return static_cast<double>(found) / static_cast<double>(words.size());
}

std::optional<QString> checkNote(const QString& text, const QString& source) {
    return checkNote(text, numbers(source), wordStarts(source));
}

std::optional<QString> checkNote(const QString& text, const std::set<QString>& sourceNumbers,
                                 const std::set<QString>& sourceStarts) {
    const QStringList missing = unsupported(text, sourceNumbers);
    if (!missing.isEmpty()) {
        return QStringLiteral("Check: ") + missing.join(QStringLiteral(", ")) +
               (missing.size() == 1 ? QStringLiteral(" isn't") : QStringLiteral(" aren't")) + QStringLiteral(" in the brief");
    }
    // Exactly half is enough: two backed words of four give no note. A text without content words
    // has a share of 1 and passes too.
    if (support(text, sourceStarts) < 0.5) return QStringLiteral("Check: this isn't clearly in the brief");
    return std::nullopt;
}

}  // namespace wendle::HouseStyle
