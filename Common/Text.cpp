/*
 * Compares, measures, cuts and sorts text as a reader sees it. The equality, lower-case and
 * plain-order functions compose their input through nfc, so two spellings of one accented letter
 * meet. Counting and cutting instead go through boundaries, whose list of cluster ends serves as
 * both the length and the cut positions, and they return pieces of the input as it was stored. The
 * browser functions leave the order to a collator made afresh for each call.
 */
#include "Common/Text.h"

#include <QCollator>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace Text {

QString nfc(const QString& s) {
    // Most names are already composed ASCII; normalising them is a no-op anyway.
    return s.normalized(QString::NormalizationForm_C);
}

bool same(const QString& a, const QString& b) { return a == b || nfc(a) == nfc(b); }

bool sameIgnoringCase(const QString& a, const QString& b) {
    return QString::compare(nfc(a), nfc(b), Qt::CaseInsensitive) == 0;
}

QString lower(const QString& s) { return nfc(s).toLower(); }

namespace {
// Positions (in UTF-16 units) of every grapheme boundary after the start.
std::vector<qsizetype> boundaries(const QString& s) {
    // Each entry is where a character ends, so entry k - 1 closes the k-th and the last equals
    // s.size(): "e", U+0301, "x" gives {2, 3}.
    std::vector<qsizetype> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    while (finder.toNextBoundary() != -1) out.push_back(finder.position());
    return out;
}
}  // namespace

qsizetype characterCount(const QString& s) {
    if (s.isEmpty()) return 0;
    return static_cast<qsizetype>(boundaries(s).size());
}

QStringList characters(const QString& s) {
    QStringList out;
    if (s.isEmpty()) return out;
    qsizetype start = 0;
    for (const qsizetype end : boundaries(s)) {
        out.push_back(s.mid(start, end - start));
        start = end;
    }
    return out;
}

QString firstCharacters(const QString& s, qsizetype n) {
    if (n <= 0) return {};
    const auto b = boundaries(s);
    if (static_cast<qsizetype>(b.size()) <= n) return s;
    return s.left(b[n - 1]);
}

QString lastCharacters(const QString& s, qsizetype n) {
    if (n <= 0) return {};
    const auto b = boundaries(s);
    const auto count = static_cast<qsizetype>(b.size());
    if (count <= n) return s;
    // The entry read is the end of the last character left out: of five, n = 2 reads b[2], so the
    // fourth and fifth come back. The check above keeps the index from going below 0.
    return s.mid(b[count - n - 1]);
}

QString droppingFirst(const QString& s, qsizetype n) {
    if (n <= 0) return s;
    const auto b = boundaries(s);
    if (static_cast<qsizetype>(b.size()) <= n) return {};
    return s.mid(b[n - 1]);
}

QString droppingLast(const QString& s, qsizetype n) {
    if (n <= 0) return s;
    const auto b = boundaries(s);
    const auto count = static_cast<qsizetype>(b.size());
    if (count <= n) return {};
    return s.left(b[count - n - 1]);
}

bool isSpaceOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

QString oneLine(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        // These are format characters, which the category test below would let through.
        if (u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            continue;
        const QChar::Category kind = c.category();
        const bool breaks = kind == QChar::Other_Control || kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph;
        out.append(breaks ? QChar(u' ') : c);
    }
    return out;
}

QString trimmed(const QString& s) {
    qsizetype start = 0, end = s.size();
    while (start < end && isSpaceOrTab(s[start])) ++start;
    while (end > start && isSpaceOrTab(s[end - 1])) --end;
    return s.mid(start, end - start);
}

bool plainLess(const QString& a, const QString& b) {
    // Compare by code points (not UTF-16 units) so characters beyond the BMP order correctly.
    const auto ua = nfc(a).toUcs4(), ub = nfc(b).toUcs4();
    // U+1F600 is stored as a pair starting with 0xD83D, so by units it would come before U+FF5E;
    // by code points it comes after.
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

void sortPlain(QStringList& names) { std::stable_sort(names.begin(), names.end(), plainLess); }

namespace {
QCollator browserCollator() {
    // The user's locale, as a file browser sorts. The C locale collates by code
    // units only (no numeric mode), so there English stands in.
    const QLocale system;
    QCollator c(system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system);
    c.setNumericMode(true);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}
}  // namespace

int browserCompare(const QString& a, const QString& b) { return browserCollator().compare(a, b); }

void sortForBrowser(QStringList& names) {
    const QCollator c = browserCollator();
    // One collator serves the whole sort, and names it finds equal, such as those differing only
    // in case, keep their order.
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
}

}  // namespace Text
