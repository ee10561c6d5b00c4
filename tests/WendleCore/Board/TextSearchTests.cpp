#include "WendleCore/Board/TextSearch.h"

#include "Support/CodePointPieces.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// A text of `length` letters "a" with `word` put in at `at`.
QString textWith(const QString& word, int at, int length) {
    QString text(length, u'a');
    text.replace(at, word.size(), word);
    return text;
}

TEST(TextSearch, MatchingIgnoresCaseAndAccents) {
    struct Case {
        const char* query;
        QString text;
        bool found;
    };
    const Case cases[] = {
        {"CAFE", QStringLiteral("Le café du coin"), true},
        {"café", QStringLiteral("CAFE"), true},
        {"CAFE", QStringLiteral("cafe\u0301 written decomposed"), true},
        {"ÉLAN", QStringLiteral("un élan"), true},
        {"ou", QStringLiteral("Ground"), true},  // two letters in the middle of a word
        // A letter written as two in capitals matches them, either way round.
        {"STRASSE", QStringLiteral("Hauptstraße 5"), true},
        {"straße", QStringLiteral("HAUPTSTRASSE"), true},
        {"STRAẞE", QStringLiteral("Strasse"), true},
        {"FILE", QStringLiteral("\uFB01le"), true},
        {"ılık", QStringLiteral("ilik"), false},
        {"caf", QStringLiteral("a cat"), false},
        {"ca", QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextSearch::Query(QString::fromUtf8(c.query)).matches(c.text), c.found)
            << c.query << " in " << c.text.toStdString();
}

TEST(TextSearch, SnippetsCountCharactersAroundTheFind) {
    const QString ellipsis = QStringLiteral("\u2026");
    const QString near = textWith(QStringLiteral("FIND"), 10, 200);
    const QString far = textWith(QStringLiteral("FIND"), 100, 200);
    struct Case {
        const char* name;
        QString text;
        QString query;
        QString snippet;
    };
    const Case cases[] = {
        {"a find 10 characters in gives the first 90", near, QStringLiteral("find"), near.left(90)},
        {"a find 100 characters in starts 30 before it", far, QStringLiteral("find"), ellipsis + far.mid(70, 90)},
        {"line feeds show as spaces", QStringLiteral("one\ntwo cafe"), QStringLiteral("cafe"),
         QStringLiteral("one two cafe")},
        {"not found: the first 80", QString(120, u'b'), QStringLiteral("zz"), QString(80, u'b')},
        // 40 letters each with an accent made of two code units count as 40 characters.
        {"characters, not code units",
         QString(40, u'x').replace(u'x', QStringLiteral("e\u0301")) + QStringLiteral("FIND"), QStringLiteral("find"),
         ellipsis + QString(30, u'x').replace(u'x', QStringLiteral("e\u0301")) + QStringLiteral("FIND")},
        // 40 letters that each fold to two count as 40 too.
        {"a letter folded to two is one", QString(40, u'ß') + QStringLiteral("STRASSE"), QStringLiteral("straße"),
         ellipsis + QString(30, u'ß') + QStringLiteral("STRASSE")},
    };
    for (const Case& c : cases) EXPECT_EQ(TextSearch::snippet(c.text, c.query), c.snippet) << c.name;
}

// Folding through Qt's own decomposition (the text decomposed, its non-spacing
// marks dropped unit by unit, each code point left case folded on its own),
// for texts short enough for it.
QString foldedByQt(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const char32_t code = decomposed[i].isHighSurrogate() && i + 1 < decomposed.size()
                                  ? QChar::surrogateToUcs4(decomposed[i], decomposed[i + 1])
                                  : decomposed[i].unicode();
        const qsizetype units = code > 0xFFFF ? 2 : 1;
        if (QChar::category(code) != QChar::Mark_NonSpacing) out.append(TextSearch::fold(decomposed.mid(i, units)));
        i += units - 1;
    }
    return out;
}

// Every code point, in pieces of 256 with marks of different classes between
// them (out of order, and a character whose decomposition is marks), folds as
// Qt's decomposition folds it.
TEST(TextSearch, FoldingEveryCodePointAgreesWithQtsDecomposition) {
    int mismatches = 0;
    for (char32_t start = 0; start < 0x110000 && mismatches < 5; start += 256) {
        const QString piece = codePointPiece(start);
        const QString folded = TextSearch::fold(piece);
        if (folded != foldedByQt(piece)) {
            ++mismatches;
            ADD_FAILURE() << "the code points from " << std::hex << unsigned(start) << " fold otherwise";
        }
    }
    // A lone surrogate stays as the decomposition left it.
    const QString lone = QStringLiteral("\u00e9") + QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00);
    EXPECT_EQ(TextSearch::fold(lone), foldedByQt(lone));
}

// Long texts of accented letters, Hangul and runs of marks among other scripts:
// found and not found as a short text of the same kind is.
TEST(TextSearch, LongMixedScriptTextsMatchAsShortOnesDo) {
    const QString mixed = QStringLiteral("caf\u00e9 \ud55c\uad6d\uc5b4 \u043f\u0440\u0438 \u4e2d\u6587 e\u0301\u0316 ");
    const QString longText = mixed.repeated(10000) + QStringLiteral("\u00c9LAN") + QString(5000, QChar(0x0301));
    EXPECT_TRUE(TextSearch::Query(QStringLiteral("elan")).matches(longText));
    EXPECT_TRUE(TextSearch::Query(QStringLiteral("\ud55c\uad6d\uc5b4")).matches(longText));
    EXPECT_FALSE(TextSearch::Query(QStringLiteral("cafee")).matches(longText));
    EXPECT_EQ(TextSearch::fold(longText).size(), TextSearch::fold(mixed).size() * 10000 + 4);
}

}  // namespace
