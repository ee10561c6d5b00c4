#include "WendleCore/ComposedText.h"

#include "WendleCore/Board/FreeCard.h"

#include "Support/CodePointPieces.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

QString qtComposed(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

// Composing: marks joined onto their letters (in canonical order first), Hangul
// jamo into syllables, singletons and excluded characters as NFC has them, and
// a lone surrogate kept where it was written.
TEST(ComposedText, ComposesAsQtsNfcDoes) {
    struct Case {
        const char* name;
        QString text;
        QString nfc;
    };
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"plain ASCII", QStringLiteral("Take 3, scene 12"), QStringLiteral("Take 3, scene 12")},
        {"accent after its letter", QStringLiteral("Cafe\u0301"), QStringLiteral("Caf\u00e9")},
        {"already composed", QStringLiteral("Caf\u00e9 \u00c5ngstr\u00f6m"), QStringLiteral("Caf\u00e9 \u00c5ngstr\u00f6m")},
        {"marks out of order", QStringLiteral("e\u0301\u0316"), QStringLiteral("\u00e9\u0316")},
        {"two marks onto one letter", QStringLiteral("a\u0323\u0302"), QStringLiteral("\u1ead")},
        {"blocked by a mark of the same class", QStringLiteral("a\u0301\u0301"), QStringLiteral("\u00e1\u0301")},
        {"singleton", QStringLiteral("\u212b"), QStringLiteral("\u00c5")},
        {"excluded from composition", QStringLiteral("\u0915\u093c"), QStringLiteral("\u0915\u093c")},
        {"excluded character itself", QStringLiteral("\u0958"), QStringLiteral("\u0915\u093c")},
        {"Hangul LV and LVT", QStringLiteral("\u1112\u1161\u11ab\u1100\u1173"), QStringLiteral("\ud55c\uadf8")},
        {"beyond the first plane", QStringLiteral("\U00011099\U000110BA"), QStringLiteral("\U0001109A")},
        {"excluded beyond the first plane", QStringLiteral("\U0001D15E"), QStringLiteral("\U0001D157\U0001D165")},
        {"lone high surrogate", QStringLiteral("e") + QChar(0xD800) + QStringLiteral("\u0301"),
         QStringLiteral("e") + QChar(0xD800) + QStringLiteral("\u0301")},
        {"lone low surrogate after an accent", QStringLiteral("e\u0301") + QChar(0xDC00),
         QStringLiteral("\u00e9") + QChar(0xDC00)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(composed(c.text), c.nfc) << c.name;
        EXPECT_EQ(composed(c.text), qtComposed(c.text)) << c.name;
    }
    // Two composed vowels beyond the first plane in a row (Chakma) stay composed;
    // Qt 6.4 leaves the second decomposed, which Unicode's NFC does not.
    const QString chakma = QStringLiteral("\U0001112E\U0001112F");
    EXPECT_EQ(composed(chakma), chakma);
    EXPECT_EQ(composed(QStringLiteral("\U00011131\U00011127\U00011132\U00011127")), chakma);
    EXPECT_TRUE(sameText(QStringLiteral("Re\u0301sume\u0301"), QStringLiteral("R\u00e9sum\u00e9")));
    EXPECT_FALSE(sameText(QStringLiteral("Resume"), QStringLiteral("R\u00e9sum\u00e9")));
}

// Every code point Qt knows, decomposed and as written, in pieces of 256 with
// marks of different classes after some (out of order, and a character whose
// decomposition is marks), composes as Qt's NFC composes it. A space after each
// keeps apart the neighbours beyond the first plane that Qt fails to compose
// (above); code points newer than Qt's tables are left out.
TEST(ComposedText, EveryCodePointComposesAsQtsNfcDoes) {
    int mismatches = 0;
    for (char32_t start = 0; start < 0x110000 && mismatches < 5; start += 256) {
        const QString piece = codePointPiece(start, true);
        for (const QString& text : {piece, piece.normalized(QString::NormalizationForm_D)}) {
            if (composed(text) == qtComposed(text)) continue;
            ++mismatches;
            ADD_FAILURE() << "the code points from " << std::hex << unsigned(start) << " compose otherwise";
        }
    }
}

// A card holding a long pasted text, decomposed in one copy and composed in
// the other, is the same card; a letter changed at the end makes it another.
TEST(ComposedText, CardsWithLongDecomposedTextsCompareByTheirComposedForms) {
    FreeCard decomposed, composedCard;
    decomposed.text = QStringLiteral("e\u0301\u1112\u1161\u11ab ").repeated(100000);
    composedCard.text = QStringLiteral("\u00e9\ud55c ").repeated(100000);
    composedCard.id = decomposed.id;
    EXPECT_TRUE(decomposed == composedCard);
    composedCard.text += QStringLiteral("x");
    EXPECT_FALSE(decomposed == composedCard);
}

}  // namespace
