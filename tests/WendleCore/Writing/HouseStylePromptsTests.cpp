/*
 * Pins the wording and limits of the prompts built from a board, and the choice of writing samples
 * and avoid words that such prompts take. The prompt tests pass samples and words in directly, so
 * they hold whatever the selection does. The voice test builds small boards and settings to show
 * which texts count as the studio's own, in what order they are taken and where the list stops.
 */
#include "WendleCore/Board/Board.h"
#include "WendleCore/Production/StudioSettings.h"
#include "WendleCore/Writing/HouseStylePrompts.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// Gives a run of one letter, a for 0, b for 1 and so on. A different letter for each sample lets a
// search in the prompt show which samples went in and where each was cut.
QString promptSample(int n, qsizetype length) { return QString(length, QChar(u'a' + n)); }

TEST(HouseStylePrompts, TidyPromptCarriesTheExampleSamplesAndAvoidWords) {
    const HouseStyle::Field goal = HouseStyle::field(QStringLiteral("goal"), SectionKind::brief);
    const HouseStyle::Field kit = HouseStyle::field(QStringLiteral("kit"), SectionKind::logistics);
    const QString notes = QStringLiteral("bakery launch, 4am");

    // With no samples, the goal box shows its built-in example instead of a block on the studio's
    // style. With no avoid words, that line is left out altogether.
    const QString bare = HouseStyle::tidyPrompt(goal, notes, QString(), {}, {});
    EXPECT_TRUE(bare.startsWith(QStringLiteral("Write up the Goal box of a pre-production board.\nShape: ")));
    EXPECT_TRUE(bare.contains(*HouseStyle::structure(QStringLiteral("goal"))));
    EXPECT_FALSE(bare.contains(QStringLiteral("This is how this studio writes")));
    EXPECT_FALSE(bare.contains(QStringLiteral("Never use these words")));
    EXPECT_TRUE(bare.contains(QStringLiteral("\nWrite full, flowing sentences")));
    EXPECT_TRUE(bare.endsWith(QStringLiteral("\n\nThe rough notes to write up:\n") + notes));

    // Kit is a list with no built-in example, so the first default voice text stands in as the
    // sample, and the prompt asks for short points where goal asks for full sentences. The
    // client's name goes into the opening line.
    const QString listed = HouseStyle::tidyPrompt(kit, notes, QStringLiteral("Ferro"), {},
                                                  {QStringLiteral("bold"), QStringLiteral("vibe")});
    EXPECT_TRUE(listed.startsWith(QStringLiteral("Write up the Kit box of a pre-production board for Ferro.\n")));
    EXPECT_FALSE(listed.contains(QStringLiteral("Here's how rough notes")));
    EXPECT_TRUE(listed.contains(QStringLiteral("---\n") + HouseStyle::defaultVoice().front() + QStringLiteral("\n---\n")));
    EXPECT_TRUE(listed.contains(QStringLiteral("\nKeep each point short. No sentences.\n")));
    EXPECT_TRUE(listed.contains(QStringLiteral("\nNever use these words: bold, vibe.\n")));

    const QStringList five{promptSample(0, 700), promptSample(1, 10), promptSample(2, 10), promptSample(3, 10),
                           promptSample(4, 10)};
    // Of five samples the first three are used, and each is cut at 600 characters, so the 700
    // letters of the first one end at 600.
    const QString sampled = HouseStyle::tidyPrompt(kit, notes, QString(), five, {});
    EXPECT_TRUE(sampled.contains(QStringLiteral("---\n") + promptSample(0, 600) + QStringLiteral("\n---\n") +
                                 promptSample(1, 10) + QStringLiteral("\n---\n") + promptSample(2, 10) +
                                 QStringLiteral("\n---\n")));
    // Finding 601 of the letter in a row would mean the cut came too late; the check above alone
    // shows the end of the run but not its start.
    EXPECT_FALSE(sampled.contains(promptSample(0, 601)));
    EXPECT_FALSE(sampled.contains(promptSample(3, 10)));
}

// Unlike the tidy prompt for goal, this one falls back to the default voice even when goal is
// among the boxes. Its limits are tighter too: two samples, each cut at 500 characters.
TEST(HouseStylePrompts, BriefPromptAlwaysHasASampleBlock) {
    const std::vector<HouseStyle::Field> fields{HouseStyle::field(QStringLiteral("goal"), SectionKind::brief),
                                                HouseStyle::field(QStringLiteral("kit"), SectionKind::brief)};
    const QString brief = QStringLiteral("A launch film for a bakery.");
    const QString bare = HouseStyle::briefPrompt(brief, fields, {}, {});
    EXPECT_TRUE(bare.startsWith(QStringLiteral("Read this client brief and fill in the boxes of a pre-production board. "
                                               "Leave a box empty if the brief doesn't cover it.\n\nBoxes:\n- Goal: ")));
    EXPECT_TRUE(bare.contains(QStringLiteral("\n- Kit: One item per line, named as in the notes: wardrobe, props and "
                                             "product.\n\nThis is how this studio writes.")));
    EXPECT_TRUE(bare.contains(QStringLiteral("---\n") + HouseStyle::defaultVoice().front() +
                              QStringLiteral("\n---\nOnly use facts from the brief.")));
    EXPECT_FALSE(bare.contains(QStringLiteral("Never use")));
    EXPECT_TRUE(bare.endsWith(QStringLiteral("leave it out.\n\nThe brief:\n") + brief));

    const QString sampled = HouseStyle::briefPrompt(
        brief, fields, {promptSample(0, 700), promptSample(1, 10), promptSample(2, 10)}, {QStringLiteral("bold")});
    EXPECT_TRUE(sampled.contains(QStringLiteral("---\n") + promptSample(0, 500) + QStringLiteral("\n---\n") +
                                 promptSample(1, 10) + QStringLiteral("\n---\nOnly")));
    EXPECT_FALSE(sampled.contains(promptSample(0, 501)));
    EXPECT_FALSE(sampled.contains(promptSample(2, 10)));
    EXPECT_TRUE(sampled.contains(QStringLiteral("leave it out.\n\nNever use these words: bold.\n\nThe brief:\n")));
}

// Makes a board with one brief section for each text map. The number is padded with zeros to
// twelve digits to complete a valid id, so board 2 ends in 000000000002 and boards with different
// numbers have different ids. The maps are taken by value because each is moved into its section.
std::shared_ptr<const Board> voiceBoard(int n, std::vector<TextMap> sectionTexts) {
    auto board = std::make_shared<Board>();
    board->id = QUuid(QStringLiteral("{00000000-0000-0000-0000-%1}").arg(n, 12, 10, QLatin1Char('0')));
    for (TextMap& text : sectionTexts)
        board->sections.emplace_back(QUuid::createUuid(), SectionKind::brief, QStringLiteral("Brief"),
                                     std::vector<MediaItem>{}, std::move(text));
    return board;
}

// The settings' own samples come first, then box texts in board order. A box text needs more than
// 30 characters after trimming, so the 30 of s are passed over and the 31 of l are taken. A box
// whose text equals its stored written copy is skipped, but the e text differs from its copy and
// counts as the studio's. Text under another key, here kit, is not used.
TEST(HouseStylePrompts, VoiceTakesTheStudiosOwnWritingAtMostFour) {
    const QString key = QStringLiteral("goal"), written = HouseStyle::writtenKey(key);
    StudioSettings settings;
    // Samples are parted by blank lines, and a line holding just a space counts as blank. The
    // trailing empty pieces must not turn into samples.
    settings.voiceSamples = QString(40, u'x') + QStringLiteral("\n\n  ") + QString(41, u'y') + QStringLiteral("\n \n") +
                            QStringLiteral("\n\n");
    const QString own = QString(31, u'o');
    const QString learnt = QString(31, u'l');
    const std::vector<std::shared_ptr<const Board>> boards{
        voiceBoard(1, {{{key, QString(30, u's')}}, {{key, QStringLiteral("  ") + learnt + QStringLiteral("\n")}}}),
        voiceBoard(2, {{{key, own}}}),
        // A box the writer filled, stored with the blanks round it (as a brief's proposal the user
        // edited is): still the writer's, not the studio's own.
        voiceBoard(3, {{{key, QStringLiteral(" ") + QString(35, u'g') + QStringLiteral("\n")},
                        {written, QStringLiteral(" ") + QString(35, u'g') + QStringLiteral("\n")}},
                       {{key, QString(35, u'w')}, {written, QString(35, u'w')}},
                       {{key, QString(35, u'e')}, {written, QString(35, u'x')}},
                       {{QStringLiteral("kit"), QString(50, u'k')}}}),
    };
    const QUuid second = boards[1]->id;

    // Samples are weighed by their trimmed length: 40 characters are too few, 41 enough.
    const QStringList found = HouseStyle::voice(key, settings, boards, second);
    // Naming the second board leaves its text out; without an id, in the next check, that text
    // returns in its place between the other two.
    EXPECT_EQ(found, (QStringList{QString(41, u'y'), learnt, QString(35, u'e')}));
    EXPECT_EQ(HouseStyle::voice(key, settings, boards, std::nullopt),
              (QStringList{QString(41, u'y'), learnt, own, QString(35, u'e')}));

    settings.learnFromBoards = false;
    EXPECT_EQ(HouseStyle::voice(key, settings, boards, std::nullopt), QStringList{QString(41, u'y')});

    settings.learnFromBoards = true;
    settings.voiceSamples = QStringList{QString(45, u'1'), QString(45, u'2'), QString(45, u'3')}.join(QStringLiteral("\n\n"));
    // Three samples from the settings leave room for one from the boards, so the first learnt text
    // fills the fourth place and the later two are dropped.
    EXPECT_EQ(HouseStyle::voice(key, settings, boards, std::nullopt),
              (QStringList{QString(45, u'1'), QString(45, u'2'), QString(45, u'3'), learnt}));
}

TEST(HouseStylePrompts, AvoidListSplitsAtCommasAndLineBreaks) {
    StudioSettings settings;
    // The carriage return and the tabs are trimmed off with the blanks, empty pieces are dropped,
    // and "Bold" keeps its capital.
    settings.avoidWords = QStringLiteral(" leverage,\nsynergy , ,Bold \r\n\tvibe\t,,");
    EXPECT_EQ(HouseStyle::avoidList(settings),
              (QStringList{QStringLiteral("leverage"), QStringLiteral("synergy"), QStringLiteral("Bold"),
                           QStringLiteral("vibe")}));
    settings.avoidWords = QStringLiteral(" , \n");
    EXPECT_TRUE(HouseStyle::avoidList(settings).isEmpty());
}

}  // namespace
