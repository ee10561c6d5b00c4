#include "WendleCore/Board/TextSearch.h"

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
    };
    for (const Case& c : cases) EXPECT_EQ(TextSearch::snippet(c.text, c.query), c.snippet) << c.name;
}

}  // namespace
