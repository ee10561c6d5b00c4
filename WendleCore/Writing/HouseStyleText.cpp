#include "WendleCore/Writing/HouseStyleText.h"

#include "Common/Text.h"
#include "WendleCore/Writing/WritingChars.h"
#include "WendleCore/Writing/WritingRegex.h"

#include <array>
#include <utility>
#include <vector>

namespace wendle::HouseStyle {

namespace {

struct PlainWord {
    WritingRegex pattern;
    QString phrase;
    QString replacement;
};

// The inflated words clean() swaps for plain ones, applied in this order.
const std::vector<PlainWord>& plainWords() {
    static const std::vector<PlainWord> words = [] {
        static const std::array<std::pair<const char*, const char*>, 13> table{{
            {"utilize", "use"},
            {"utilise", "use"},
            {"leverage", "use"},
            {"showcase", "show"},
            {"showcasing", "showing"},
            {"in order to", "to"},
            {"seamlessly", "smoothly"},
            {"stunning", "strong"},
            {"breathtaking", "striking"},
            {"furthermore, ", ""},
            {"moreover, ", ""},
            {"additionally, ", "Also, "},
            {"meticulously", "carefully"},
        }};
        std::vector<PlainWord> out;
        out.reserve(table.size());
        for (const auto& [phrase, replacement] : table) {
            const QString p = QString::fromUtf8(phrase);
            out.push_back({WritingRegex(WritingRegex::wholePhrase(p), true), p, QString::fromUtf8(replacement)});
        }
        return out;
    }();
    return words;
}

// The stock phrases' patterns, in the order of tells().
const std::vector<WritingRegex>& tellPatterns() {
    static const std::vector<WritingRegex> patterns = [] {
        std::vector<WritingRegex> out;
        out.reserve(static_cast<std::size_t>(tells().size()));
        for (const QString& phrase : tells()) out.emplace_back(WritingRegex::wholePhrase(phrase));
        return out;
    }();
    return patterns;
}

const QStringList& emptyAnswers() {
    static const QStringList answers{
        QString(),
        QStringLiteral("n/a"),
        QStringLiteral("na"),
        QStringLiteral("none"),
        QStringLiteral("not mentioned"),
        QStringLiteral("not specified"),
        QStringLiteral("not given"),
        QStringLiteral("not in the brief"),
        QStringLiteral("unknown"),
        QStringLiteral("tbc"),
        QStringLiteral("tba"),
        QStringLiteral("-"),
        QStringLiteral("\u2014"),
    };
    return answers;
}

const QStringList& labelWords() {
    static const QStringList words{
        QStringLiteral("wardrobe"), QStringLiteral("props"),  QStringLiteral("prop"),
        QStringLiteral("product"),  QStringLiteral("products"), QStringLiteral("length"),
        QStringLiteral("aspect ratio"), QStringLiteral("format"), QStringLiteral("size"),
        QStringLiteral("role"),     QStringLiteral("note"),
    };
    return words;
}

// Whether a case-insensitive search for an ASCII phrase can be decided by Qt's
// simple case folding: no character whose full folding grows into ASCII letters
// (sharp s, ligatures, dotted capital I, the Kelvin and Angstrom signs ...). Only
// Latin-1 letters (but the sharp s) and general punctuation are allowed.
bool foldsSimply(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x100 && u != 0xDF) continue;
        if (u >= 0x2000 && u <= 0x206F) continue;
        return false;
    }
    return true;
}

bool isCleanEdge(char32_t c) {
    return WritingChars::isWhitespaceOrBreak(c) || c == U'\u00B7' || c == U'\u2022' || c == U'|' || c == U',' ||
           c == U';';
}

bool isLineTerminator(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isBulletMark(QChar c) { return c == QLatin1Char('-') || c == QChar(0x2022) || c == QLatin1Char('*'); }

// A blank of its own at `i`: not one that carries a combining mark, which is
// a character of the text.
bool isBareSpace(const QString& t, qsizetype i) { return t[i].isSpace() && !WritingChars::carriesMark(t, i); }

// The text without a hyphen, bullet or asterisk that opens a line, with the
// whitespace (line breaks too) before and after it: what "(?m)^\s*[-•*]\s+"
// removes, in one pass, except that "\r\n" is one line break here where the
// pattern saw a line start between its two characters, and that a blank
// with a combining mark on it is a character here, not whitespace. The pattern itself
// takes time that grows with the square of a run of blank lines, from every
// line start inside the run; here a run that leads to no mark is looked at once.
QString withoutBullets(const QString& t) {
    const qsizetype n = t.size();
    QString out;
    qsizetype copied = 0, seenThrough = -1;
    for (qsizetype i = 0; i < n;) {
        // (Between the two characters of "\r\n" is no line start.)
        const bool lineStart =
            i == 0 || (isLineTerminator(t[i - 1]) && !(t[i - 1] == QLatin1Char('\r') && t[i] == QLatin1Char('\n')));
        if (!lineStart || i <= seenThrough) {
            ++i;
            continue;
        }
        qsizetype mark = i;
        while (mark < n && isBareSpace(t, mark)) ++mark;
        if (mark + 1 < n && isBulletMark(t[mark]) && isBareSpace(t, mark + 1)) {
            qsizetype end = mark + 1;
            while (end < n && isBareSpace(t, end)) ++end;
            out += QStringView(t).mid(copied, i - copied);
            copied = i = end;
            continue;
        }
        seenThrough = mark;  // every line start up to the mark ends at the same character
        ++i;
    }
    if (copied == 0) return t;
    out += QStringView(t).mid(copied);
    return out;
}

// Whether the text is one quotation: its opening mark is closed by its last
// character, not by a mark before it. An answer that opens and ends on two
// quoted words ("Fresh" ... "early") keeps both pairs; curly marks may nest.
bool isQuotedWhole(const QString& t) {
    const qsizetype last = t.size() - 1;
    if (t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) return t.indexOf(QLatin1Char('"'), 1) == last;
    if (!t.startsWith(QChar(0x201C)) || !t.endsWith(QChar(0x201D))) return false;
    int depth = 0;
    for (qsizetype i = 0; i <= last; ++i) {
        if (t[i] == QChar(0x201C)) ++depth;
        if (t[i] == QChar(0x201D) && --depth == 0) return i == last;
    }
    return false;
}

// Whether the characters from `start` to `end` lie in a web or e-mail
// address: a run without whitespace that holds "@", "://", or a dot between
// a letter or digit and a letter (stunning.studio; never a number like 3.5).
// An address is the client's own, written as given.
bool inAddress(const QString& t, qsizetype start, qsizetype end) {
    while (start > 0 && !t[start - 1].isSpace()) --start;
    while (end < t.size() && !t[end].isSpace()) ++end;
    const QStringView run = QStringView(t).mid(start, end - start);
    if (run.contains(QLatin1Char('@')) || run.contains(QLatin1String("://"))) return true;
    for (qsizetype i = 1; i + 1 < run.size(); ++i)
        if (run[i] == QLatin1Char('.') && run[i - 1].isLetterOrNumber() && run[i + 1].isLetter()) return true;
    return false;
}

bool isNothingEdge(char32_t c) { return WritingChars::isWhitespace(c) || c == U'.'; }

bool isEmptyAnswer(const QString& text) {
    const QString t = WritingChars::trimWhere(text.toLower(), isNothingEdge);
    return emptyAnswers().contains(t) || t.startsWith(QLatin1String("unspecified")) ||
           t.startsWith(QLatin1String("not specified")) ||
           (t.startsWith(QLatin1String("no ")) && t.endsWith(QLatin1String(" given")));
}

}  // namespace

const QString& rules() {
    static const QString text = QStringList{
        QStringLiteral("You help a photographer or filmmaker write up a pre-production board for their client."),
        QStringLiteral("Write like a director pitching to a client they respect: confident, vivid and specific, never salesy."),
        QStringLiteral("Strong verbs and real images. Everyday words. Australian English spelling (colour, organise)."),
        QStringLiteral("Use only the facts in the notes. Never add names, dates, times, places, numbers, prices or promises "
                       "that aren't there."),
        QStringLiteral("Never invent details or imagery (weather, light, air, sounds, what a shot looks like) that the notes "
                       "don't give."),
        QStringLiteral("If the notes don't cover something, leave it out. Don't fill gaps."),
        QStringLiteral("No marketing language, no hype, no exclamation marks, no emoji, no headings, no bullet symbols, no "
                       "quotation marks around the answer."),
        QStringLiteral("Don't start with \"Here is\", \"Sure\" or \"Certainly\". Don't explain what you did. Just give the text."),
    }.join(QLatin1Char('\n'));
    return text;
}

const QStringList& tells() {
    static const QStringList phrases{
        QStringLiteral("elevate"),        QStringLiteral("elevated"),        QStringLiteral("elevating"),
        QStringLiteral("seamless"),       QStringLiteral("seamlessly"),      QStringLiteral("captivating"),
        QStringLiteral("captivate"),      QStringLiteral("showcase"),        QStringLiteral("showcasing"),
        QStringLiteral("immersive"),      QStringLiteral("journey"),         QStringLiteral("unleash"),
        QStringLiteral("unlock"),         QStringLiteral("delve"),           QStringLiteral("tapestry"),
        QStringLiteral("testament"),      QStringLiteral("vibrant"),         QStringLiteral("dynamic"),
        QStringLiteral("synergy"),        QStringLiteral("leverage"),        QStringLiteral("leveraging"),
        QStringLiteral("utilize"),        QStringLiteral("utilise"),         QStringLiteral("cutting-edge"),
        QStringLiteral("game-changer"),   QStringLiteral("game-changing"),   QStringLiteral("next level"),
        QStringLiteral("next-level"),     QStringLiteral("world-class"),     QStringLiteral("state-of-the-art"),
        QStringLiteral("resonate"),       QStringLiteral("resonates"),       QStringLiteral("evoke"),
        QStringLiteral("evokes"),         QStringLiteral("embark"),          QStringLiteral("embrace"),
        QStringLiteral("curated"),        QStringLiteral("bespoke"),         QStringLiteral("breathtaking"),
        QStringLiteral("stunning"),       QStringLiteral("meticulous"),      QStringLiteral("meticulously"),
        QStringLiteral("holistic"),       QStringLiteral("robust"),          QStringLiteral("realm"),
        QStringLiteral("in today's"),     QStringLiteral("fast-paced"),      QStringLiteral("ever-evolving"),
        QStringLiteral("it's not just"),  QStringLiteral("not just a"),      QStringLiteral("more than just"),
        QStringLiteral("whether you're"), QStringLiteral("look no further"), QStringLiteral("let's dive"),
        QStringLiteral("dive into"),      QStringLiteral("in conclusion"),   QStringLiteral("furthermore"),
        QStringLiteral("moreover"),       QStringLiteral("additionally"),    QStringLiteral("a symphony of"),
        QStringLiteral("a celebration of"), QStringLiteral("brings to life"), QStringLiteral("bring to life"),
        QStringLiteral("comes to life"),  QStringLiteral("come to life"),    QStringLiteral("crafted"),
        QStringLiteral("craft a"),        QStringLiteral("imagine a"),       QStringLiteral("picture this"),
        QStringLiteral("nestled"),
    };
    return phrases;
}

QStringList tellsIn(const QString& text, const QStringList& extra) {
    const QString lower = text.toLower();
    // A phrase inside an address is not the writer's wording: the clean-up keeps it as written.
    const auto inAnAddress = [&lower](qsizetype start, qsizetype end) { return inAddress(lower, start, end); };
    QStringList found;
    for (const QString& phrase : extra) {
        const QString p = phrase.toLower();
        // A whole-word match is a substring first; most phrases are not even that.
        if (p.isEmpty() || !lower.contains(p)) continue;
        if (WritingRegex(WritingRegex::wholePhrase(p)).foundIn(lower, inAnAddress)) found.push_back(p);
    }
    const QStringList& stock = tells();
    const std::vector<WritingRegex>& patterns = tellPatterns();
    for (qsizetype i = 0; i < stock.size(); ++i) {
        if (lower.contains(stock[i]) && patterns[static_cast<std::size_t>(i)].foundIn(lower, inAnAddress))
            found.push_back(stock[i]);
    }
    return found;
}

QString clean(const QString& answer) {
    // "Here's" with the typographic apostrophe as well as the straight one.
    static const WritingRegex opener(
        QStringLiteral("^(here(['\u2019]s| is| are)[^\\n:]*:|(?:sure|certainly|of course)\\b[,!.]?)\\s*"), true);
    static const WritingRegex marks(QStringLiteral(R"(\*\*|__|^#+\s*)"));
    static const WritingRegex dots(QStringLiteral(R"(\.\.+)"));
    static const WritingRegex emptyPart(QStringLiteral("\u00B7\\s*\u00B7"));
    static const WritingRegex blanks(QStringLiteral(R"([ \t]{2,})"));

    QString t = WritingChars::trimSpaceAndBreaks(answer);
    t = opener.droppingLeading(t);
    if (t.contains(QLatin1String("**")) || t.contains(QLatin1String("__")) || t.startsWith(QLatin1Char('#')))
        t = marks.replacingAll(t, QString());
    t = withoutBullets(t);

    if (Text::characterCount(t) > 2 && isQuotedWhole(t)) t = Text::droppingLast(Text::droppingFirst(t, 1), 1);

    t.replace(QStringLiteral(" \u2014 "), QStringLiteral(", "));
    t.replace(QChar(0x2014), QStringLiteral(", "));
    t.replace(QLatin1Char('!'), QLatin1Char('.'));

    const bool simple = foldsSimply(t);
    for (const PlainWord& word : plainWords()) {
        if (simple && !t.contains(word.phrase, Qt::CaseInsensitive)) continue;
        t = word.pattern.replacingAll(t, word.replacement, [&t](qsizetype start, qsizetype end) {
            return inAddress(t, start, end);
        });
    }

    if (t.contains(QLatin1String(".."))) t = dots.replacingAll(t, QStringLiteral("."));
    if (t.count(QChar(0x00B7)) >= 2) t = emptyPart.replacingAll(t, QStringLiteral("\u00B7"));
    if (t.contains(QLatin1String("  ")) || t.contains(QLatin1Char('\t'))) t = blanks.replacingAll(t, QStringLiteral(" "));

    t = WritingChars::trimWhere(t, isCleanEdge);
    return WritingChars::trimSpaceAndBreaks(t);
}

bool saysNothing(const QString& text) { return isEmptyAnswer(text); }

QString tidyLine(const QString& line) {
    QStringList kept;
    for (const QString& raw : line.split(QChar(0x00B7))) {
        const QString part = WritingChars::trimSpace(raw);
        if (part.isEmpty() || isEmptyAnswer(part)) continue;
        if (labelWords().contains(WritingChars::trimSpace(part.toLower()))) continue;
        kept.push_back(part);
    }
    return kept.join(QStringLiteral(" \u00B7 "));
}

}  // namespace wendle::HouseStyle
