/*
 * Checks the small planning widgets and helpers one at a time: note text as measured and as typed,
 * the movie chooser's name filter, and the studio's logo, name and badge. The note test compares
 * two classes against the same inset constant, so the drawn words and the live editor must agree.
 * The studio test carries a single settings object from step to step, so the order of its blocks
 * matters.
 */
#include "PlanningFixture.h"

#include "WendleUI/Small/MovieChooser.h"
#include "WendleUI/Small/NoteEditor.h"
#include "WendleUI/Small/NoteWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/StudioMark.h"

#include <QRegularExpression>
#include <QTest>
#include <algorithm>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Adds nothing to the fixture; a name of its own groups the test under SmallViewTest in gtest's
// output and filters.
class SmallViewTest : public PlanningTest {};

TEST_F(SmallViewTest, NoteWordsAndTheEditorLineUp) {
    NoteWords empty(QString(), QStringLiteral("Dates, budget, sign-off."));
    EXPECT_TRUE(empty.showsPlaceholder());
    // A single space counts as text: the placeholder depends on the words being empty, not on
    // their being blank.
    NoteWords blank(QStringLiteral(" "), QStringLiteral("Dates, budget, sign-off."));
    EXPECT_FALSE(blank.showsPlaceholder());

    NoteWords words(QStringLiteral("Call at eight\nLoad-in"), QString());
    const auto lines = words.lineRects(300);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].topLeft(), NoteWords::kInset);
    EXPECT_NEAR(lines[1].top() - lines[0].bottom(), NoteWords::kLineSpacing, 1e-9);

    // Declared before the holder, so it outlives the editor whose callback writes to it by
    // reference; the holder deletes the editor as its child.
    QString typed;
    QWidget holder;
    auto* editor = new NoteEditor(QString(), QStringLiteral("Dates"), true, [&typed](const QString& t) { typed = t; }, &holder);
    editor->resize(300, 120);
    showAt(holder, {320, 140});
    ASSERT_TRUE(waitFor([&] { return editor->hasFocus(); }));
    EXPECT_NEAR(editor->firstLine().x(), NoteWords::kInset.x(), 0.5);
    EXPECT_NEAR(editor->firstLine().y(), NoteWords::kInset.y(), 0.5);
    QTest::keyClicks(editor, QStringLiteral("Hi"));
    EXPECT_EQ(typed, QStringLiteral("Hi"));
    // Two presses take "Hi" to nothing. The callback has to report the emptied text as well, or
    // typed would stay at "H".
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(typed, QString());
}

// Cameras write their names in capitals, and the desktop's own chooser
// matches a pattern letter for letter: the files on a card are offered too.
TEST(MovieChooser, OffersTheNamesCamerasWrite) {
    const QString filter = MovieChooser::filter();
    // Must hold before the split below, which takes what follows the first bracket and drops the
    // closing one.
    ASSERT_TRUE(filter.startsWith(QStringLiteral("Videos (")) && filter.endsWith(u')')) << filter.toStdString();
    const QStringList patterns = filter.section(u'(', 1).chopped(1).split(u' ');
    const auto offered = [&patterns](const QString& name) {
        return std::any_of(patterns.begin(), patterns.end(), [&name](const QString& pattern) {
            // fromWildcard anchors the pattern, so it has to match the whole name, not a part of
            // it.
            return QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch();
        });
    };
    for (const char* name : {"C0001.MP4", "MVI_0001.MOV", "GX010001.MP4", "00000.MTS", "A001.MKV", "cut.mov", "edit.mp4",
                             "reel.m4v", "take.webm", "old.avi"})
        EXPECT_TRUE(offered(QString::fromLatin1(name))) << name;
    // Keeps a catch-all pattern from passing the test.
    for (const char* name : {"notes.txt", "IMG_0001.JPG", "brief.pdf"}) EXPECT_FALSE(offered(QString::fromLatin1(name))) << name;
}

TEST(StudioMark, SizesAndBadges) {
    // In proportion to 10 at height 24, as a whole number: 22 × 10 / 24 is 9.17, so 9.
    EXPECT_EQ(StudioMark::spacing(22), 9);
    EXPECT_EQ(StudioMark::spacing(24), 10);
    EXPECT_EQ(StudioMark::spacing(12), 5);

    StudioMark::Style style;
    style.height = 22;
    style.font = planningFont(15, QFont::ExtraBold);
    style.placeholder = QStringLiteral("Your studio");
    StudioSettings settings;
    struct Case {
        double aspect;
        double width, height;
    };
    // At height 22 an aspect of 3 gives 66 across. An aspect of 10 would give 220, but the width
    // stops at 22 × 140 / 24, about 128.3, and the height shrinks to a tenth of that to keep the
    // shape. Aspects of 0.02 and not-a-number both come out as 0.05, so 1.1 across.
    for (const Case c : {Case{3, 66, 22}, Case{10, 22 * 140.0 / 24, 22 * 140.0 / 24 / 10}, Case{0.02, 1.1, 22},
                         Case{std::nan(""), 1.1, 22}}) {
        MediaItem logo;
        logo.file = QStringLiteral("logo.png");
        logo.aspect = c.aspect;
        settings.logo = logo;
        settings.showStudioName = false;
        const auto p = StudioMark::measure(settings, true, style);
        ASSERT_TRUE(p.logo);
        EXPECT_NEAR(p.logo->width(), c.width, 1e-9) << c.aspect;
        EXPECT_NEAR(p.logo->height(), c.height, 1e-9) << c.aspect;
        EXPECT_FALSE(p.name);
    }
    // Logo and name side by side, 9 apart at height 22; no logo: the placeholder alone.
    settings.showStudioName = true;
    // The logo is still the one from the last case, 1.1 wide.
    auto both = StudioMark::measure(settings, true, style);
    ASSERT_TRUE(both.logo && both.name);
    EXPECT_NEAR(both.nameRect.left() - both.logo->right(), 9, 1e-9);
    settings.logo.reset();
    EXPECT_EQ(StudioMark::measure(settings, false, style).name, QStringLiteral("Your studio"));
    settings.studioName = QStringLiteral("  ");
    EXPECT_EQ(StudioMark::measure(settings, false, style).name, QStringLiteral("  "));

    struct Badge {
        QString name;
        StudioBadge::Kind kind;
        QString letter;
    };
    // The letter is the first whole character as a reader sees it, after any leading white space,
    // not the first QChar: the flag takes four of them. A name of spaces alone gets the symbol
    // here, though measure above shows such a name as it is.
    for (const Badge& b : {Badge{"  \tnorth", StudioBadge::Kind::letter, "N"}, Badge{"   ", StudioBadge::Kind::symbol, ""},
                           Badge{"", StudioBadge::Kind::symbol, ""},
                           // A character beyond the first plane is taken whole, upper-cased whole.
                           Badge{"  \U0001F3AC Kin", StudioBadge::Kind::letter, "\U0001F3AC"},
                           Badge{"\U00010428an", StudioBadge::Kind::letter, "\U00010400"},
                           // The spaces of other keyboards, and a letter with its accent typed after it.
                           Badge{"\u3000\u00A0", StudioBadge::Kind::symbol, ""},
                           Badge{"\u3000north", StudioBadge::Kind::letter, "N"},
                           Badge{"e\u0301clair", StudioBadge::Kind::letter, "E\u0301"},
                           Badge{"\U0001F1EB\U0001F1F7 Films", StudioBadge::Kind::letter, "\U0001F1EB\U0001F1F7"}}) {
        settings.studioName = b.name;
        const StudioBadge badge = StudioBadge::of(settings, false);
        EXPECT_EQ(badge.kind, b.kind) << b.name.toStdString();
        EXPECT_EQ(badge.letter, b.letter);
    }
}

}  // namespace
