#include "WendleCore/Writing/BriefSupport.h"
#include "WendleCore/Writing/HouseStyleChecks.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// A brief of many windows, the last line saying what nothing before it does.
QString bigBrief(qsizetype size, const QString& last) {
    QString brief;
    const QString line = QStringLiteral("The bakers of the Laneway kitchen start early, at 4 am, forty-five of them. ");
    brief.reserve(size + line.size() + last.size());
    while (brief.size() < size) brief += line;
    return brief + last;
}

// The brief is read once for all the boxes, a window at a time, and gives
// every box the note it would get checked against the whole brief alone.
TEST(BriefSupport, GivesEachBoxTheNoteOfTheWholeBrief) {
    const QString big = bigBrief((1 << 20) + 500, QStringLiteral("Then 1234 loaves of sourdough for the café crème."));
    const std::vector<QString> sources{QString(), QStringLiteral("8am shoot"), QStringLiteral("four bakers"),
                                       QStringLiteral("bakers at dawn"), big};
    const std::vector<QString> texts{
        QStringLiteral("Call at 9am"),           QStringLiteral("Shoot 9:30 and 10"),     QStringLiteral("Bakers ovens customers"),
        QStringLiteral("Bakers at 4"),           QStringLiteral("45 loaves at 4 am"),     QStringLiteral("1234 sourdough loaves"),
        QStringLiteral("Café crème at 12"),      QStringLiteral("Laneway kitchen"),       QStringLiteral("No numbers"),
    };
    for (const QString& source : sources) {
        const HouseStyle::BriefSupport support(source);
        EXPECT_FALSE(support.stopped());
        EXPECT_EQ(support.numbers(), HouseStyle::numbers(source));
        EXPECT_EQ(support.wordStarts(), HouseStyle::wordStarts(source));
        for (const QString& text : texts)
            EXPECT_EQ(support.noteFor(text), HouseStyle::checkNote(text, source))
                << text.toStdString() << " / " << source.left(20).toStdString();
    }
    EXPECT_EQ(HouseStyle::BriefSupport(big).noteFor(QStringLiteral("1234 sourdough loaves, 45 bakers")), std::nullopt);
    EXPECT_EQ(HouseStyle::BriefSupport(big).noteFor(QStringLiteral("1235 loaves")),
              QStringLiteral("Check: 1235 isn't in the brief"));
}

// A stop asked for while a big brief is read ends the reading at the next
// window: the rest of the brief is never read.
TEST(BriefSupport, AStopEndsTheReadingAtTheNextWindow) {
    const QString big = bigBrief(3 << 20, QStringLiteral("Then 1234 loaves."));
    int asked = 0;
    // The stop comes once the first window has been read.
    const HouseStyle::BriefSupport support(big, [&] { return ++asked == 2; });
    EXPECT_TRUE(support.stopped());
    EXPECT_EQ(asked, 2) << "the reading went on past the stop";
    EXPECT_TRUE(support.numbers().count(QStringLiteral("4")));
    EXPECT_FALSE(support.numbers().count(QStringLiteral("1234")));

    // A brief without blanks (Japanese, say) is read a window at a time too,
    // each ending at a sentence's punctuation, and backs what the whole does.
    QString kana;
    const QString sentence = QStringLiteral("\u30D1\u30F3\u5C4B\u306E\u671D\u306F4\u6642\u306B\u59CB\u307E\u308B\u3001"
                                            "forty-five\u4EBA\u3002");
    while (kana.size() < (1 << 20) + 1000) kana += sentence;
    kana += QStringLiteral("1234\u500B");
    int kanaAsked = 0;
    const HouseStyle::BriefSupport cut(kana, [&] { return ++kanaAsked == 2; });
    EXPECT_TRUE(cut.stopped()) << "a brief without blanks is read in one go, deaf to a stop";
    const HouseStyle::BriefSupport kanaWhole(kana);
    EXPECT_EQ(kanaWhole.numbers(), HouseStyle::numbers(kana));
    EXPECT_EQ(kanaWhole.wordStarts(), HouseStyle::wordStarts(kana));

    int never = 0;
    const HouseStyle::BriefSupport whole(big, [&] { return ++never < 0; });
    EXPECT_FALSE(whole.stopped());
    EXPECT_GE(never, 3) << "a big brief is read in one go, deaf to a stop";
    EXPECT_TRUE(whole.numbers().count(QStringLiteral("1234")));
}

}  // namespace
