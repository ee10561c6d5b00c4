#include "Common/Text.h"
#include "WendleCore/Writing/BriefParts.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// Sentences of 50 characters: "Sentence 0001 of the brief, said plainly here ok. "
QString briefSentences(int count) {
    QString out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral("Sentence %1 of the brief, said plainly here ok. ").arg(i, 4, 10, QLatin1Char('0'));
    return out;
}

TEST(BriefParts, ABriefIsCutAtSentenceEndsBlanksAndWholeCharacters) {
    const QString fits = QString(6490, u'a') + QStringLiteral(" end.");
    EXPECT_EQ(HouseStyle::briefParts(QStringLiteral("\n  ") + fits + QStringLiteral(" \n"), 6500, 0), QStringList{fits});
    EXPECT_TRUE(HouseStyle::briefParts(QStringLiteral(" \n\t\n"), 6500, 6).isEmpty());

    const QString paragraph = briefSentences(400).trimmed();  // 19,999 characters
    const QStringList sentences = HouseStyle::briefParts(paragraph, 6500, 6);
    ASSERT_EQ(sentences.size(), 4);
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        EXPECT_LE(Text::characterCount(sentences[i]), 6500);
        EXPECT_TRUE(sentences[i].endsWith(QLatin1Char('.')));
    }
    EXPECT_EQ(Text::characterCount(sentences[0]), 6499);  // 130 whole sentences, less the trimmed blank
    EXPECT_EQ(sentences.join(QLatin1Char(' ')), paragraph);

    const QString words = QString(4000, u'w') + QLatin1Char(' ') + QString(4000, u'v');
    EXPECT_EQ(HouseStyle::briefParts(words, 6500, 6), (QStringList{QString(4000, u'w'), QString(4000, u'v')}));

    // No full stop or blank: cut at exactly the limit, between whole emoji and
    // never inside a letter with its accent.
    const QString faces = QStringList(7000, QStringLiteral("\U0001F600")).join(QString());
    const QStringList faceParts = HouseStyle::briefParts(faces, 6500, 6);
    ASSERT_EQ(faceParts.size(), 2);
    EXPECT_EQ(Text::characterCount(faceParts[0]), 6500);
    EXPECT_EQ(faceParts.join(QString()), faces);
    const QString accents = QStringList(9, QStringLiteral("e\u0301")).join(QString());
    EXPECT_EQ(HouseStyle::briefParts(accents, 4, 6),
              (QStringList{QStringList(4, QStringLiteral("e\u0301")).join(QString()),
                           QStringList(4, QStringLiteral("e\u0301")).join(QString()), QStringLiteral("e\u0301")}));
    // A blank followed by a combining mark is part of that character: no cut there.
    EXPECT_EQ(HouseStyle::briefParts(QStringLiteral("ab \u0301cdefg"), 7, 6),
              (QStringList{QStringLiteral("ab \u0301cdef"), QStringLiteral("g")}));
    // Nor does trimming a part take that blank from under its mark.
    EXPECT_EQ(HouseStyle::briefParts(QStringLiteral("abcd \u0301ef "), 4, 6),
              (QStringList{QStringLiteral("abcd"), QStringLiteral(" \u0301ef")}));
}

TEST(BriefParts, ShortLinesArePackedAndPartsBeyondTheMostAreDropped) {
    // 10 + 1 + 10 fits in 21; the third line would not.
    const QString packed = QStringLiteral("aaaaaaaaaa\nbbbbbbbbbb\ncccccccccc\ndd");
    EXPECT_EQ(HouseStyle::briefParts(packed, 21, 6),
              (QStringList{QStringLiteral("aaaaaaaaaa\nbbbbbbbbbb"), QStringLiteral("cccccccccc\ndd")}));
    // The rest of a long line opens the current part, and the next lines join it.
    EXPECT_EQ(HouseStyle::briefParts(QStringLiteral("one two. three four\nfive\nsix seven eight"), 15, 6),
              (QStringList{QStringLiteral("one two."), QStringLiteral("three four\nfive"), QStringLiteral("six seven eight")}));
    const QStringList seven = HouseStyle::briefParts(QStringLiteral("a1\na2\na3\na4\na5\na6\na7"), 2, 6);
    EXPECT_EQ(seven, (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("a4"),
                                  QStringLiteral("a5"), QStringLiteral("a6")}));
    EXPECT_TRUE(HouseStyle::briefParts(QStringLiteral("a1\na2\na3"), 2, 0).isEmpty());
}

// Nothing after the last part kept is looked at: a huge brief of one line
// with no sentence end or blank is cut right. How fast is the house-style
// benchmark's: it took seconds, growing with the square of its length, when
// every window was searched back to the line's start and the whole line was
// cut before the first parts were kept.
TEST(BriefParts, AHugeBriefIsReadOnlyUpToItsLastPart) {
    const QString one(8'000'000, u'a');
    EXPECT_EQ(HouseStyle::briefParts(one, 6500, 6), QStringList(6, QString(6500, u'a')));
    const QString lines = QStringList(7, QString(6000, u'b')).join(QLatin1Char('\n')) + QLatin1Char('\n') + one;
    EXPECT_EQ(HouseStyle::briefParts(lines, 6500, 6), QStringList(6, QString(6000, u'b')));
}

TEST(BriefParts, MergeTakesTheFirstTextAndGathersListLines) {
    const HouseStyle::Field goal = HouseStyle::field(QStringLiteral("goal"), SectionKind::brief);
    const HouseStyle::Field wants = HouseStyle::field(QStringLiteral("wants"), SectionKind::brief);
    const HouseStyle::Field deliverables = HouseStyle::field(QStringLiteral("deliverables"), SectionKind::brief);
    const HouseStyle::Field kit = HouseStyle::field(QStringLiteral("kit"), SectionKind::brief);
    const QString lines = QStringLiteral("Hero film \u00B7 60 s\n3 cut-downs\nWardrobe fitting\nBTS\n4K master\n"
                                         "Catering for 20\nTeaser 9:16");
    const std::vector<HouseStyle::BoxAnswers> answers{
        {{QStringLiteral("goal"), QStringLiteral(" \n")}, {QStringLiteral("wants"), QStringLiteral("Hero film")}},
        {{QStringLiteral("goal"), QStringLiteral(" Launch a bakery ")},
         {QStringLiteral("wants"), QStringLiteral("  hero film\n\nWarm light ")},
         {QStringLiteral("deliverables"), lines},
         {QStringLiteral("kit"), lines}},
        {{QStringLiteral("goal"), QStringLiteral("Launch a bakery with a much longer film")}},
    };
    const HouseStyle::BoxAnswers merged =
        HouseStyle::merge(answers, {goal, wants, deliverables, kit, HouseStyle::field(QStringLiteral("tone"), SectionKind::brief)});
    EXPECT_EQ(merged, (HouseStyle::BoxAnswers{
                          {QStringLiteral("goal"), QStringLiteral(" Launch a bakery ")},
                          {QStringLiteral("wants"), QStringLiteral("Hero film\nWarm light")},
                          {QStringLiteral("deliverables"),
                           QStringLiteral("Hero film \u00B7 60 s\n3 cut-downs\nBTS\n4K master\nTeaser 9:16")},
                          {QStringLiteral("kit"), lines},
                      }));
    EXPECT_TRUE(HouseStyle::merge({}, {goal, wants}).empty());

    // Many lines are told apart by a look-up each, not by going over every
    // line kept before (which took seconds for these).
    QStringList many;
    for (int i = 0; i < 50'000; ++i) many << QStringLiteral("Look %1").arg(i);
    const HouseStyle::BoxAnswers all = HouseStyle::merge({{{QStringLiteral("wants"), many.join(QLatin1Char('\n'))}},
                                                          {{QStringLiteral("wants"), QStringLiteral("look 7\nLook 50000")}}},
                                                         {wants});
    EXPECT_EQ(all.at(QStringLiteral("wants")), (many << QStringLiteral("Look 50000")).join(QLatin1Char('\n')));
    EXPECT_TRUE(HouseStyle::merge({{{QStringLiteral("deliverables"), QStringLiteral("Room 101")}}}, {deliverables}).empty());
}

TEST(BriefParts, MediaDeliverablesAreNamedByWordDurationOrAspect) {
    const std::vector<std::pair<QString, bool>> cases{
        {QStringLiteral("Hero film \u00B7 60 s"), true}, {QStringLiteral("3 cut-downs"), true},
        {QStringLiteral("BTS"), true},                  {QStringLiteral("4K master"), true},
        {QStringLiteral("Teaser 9:16"), true},          {QStringLiteral("30 sec"), true},
        {QStringLiteral("2min"), true},                 {QStringLiteral("4x5"), true},
        {QStringLiteral("9 \u00D7 16"), true},          {QStringLiteral("Wardrobe fitting"), false},
        {QStringLiteral("Catering for 20"), false},     {QStringLiteral("Room 101"), false},
        {QStringLiteral("Filmmaker lunch"), false},     {QString(), false},
    };
    for (const auto& [line, media] : cases) EXPECT_EQ(HouseStyle::isMediaDeliverable(line), media) << line.toStdString();

    // A long run of digits from the writer is read once, not again from every
    // digit in it (which took half a minute for this one).
    EXPECT_FALSE(HouseStyle::isMediaDeliverable(QString(20'000, u'7') + QStringLiteral(" x")));
    EXPECT_TRUE(HouseStyle::isMediaDeliverable(QStringLiteral("Cut ") + QString(20'000, u'7') + QStringLiteral(" sec")));
}

}  // namespace
