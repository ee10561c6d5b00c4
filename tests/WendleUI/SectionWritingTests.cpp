#include "PlanningFixture.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionPlaces.h"
#include "WendleUI/Canvas/SectionTextEditor.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SectionWriting.h"
#include "WendleUI/Printing/ReadOnlyBoard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace wendle;
using namespace PlanningFixture;

namespace {

const QString kBody = QStringLiteral("body");
const QString kGoal = QStringLiteral("goal");

// An idea section and a brief section side by side, on a canvas in a window.
class SectionWritingTest : public PlanningTest {
protected:
    void open(bool away = false) {
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections = {BoardSection(id(61), SectionKind::idea, QStringLiteral("Idea")),
                      BoardSection(id(62), SectionKind::brief, QStringLiteral("Brief"), {},
                                   {{QStringLiteral("wants"), QStringLiteral("Daylight")}})};
        b.scenes.clear();
        if (away) b.away = BoardAway{Date::now()};
        canvas = openOnCanvas(b, {1200, 800});
        ASSERT_TRUE(canvas);
        model->setZoom(0.5);
        const Board& shown = *model->boardHandle(id(1));
        const Rect all = unionOfFrames(sectionFrames(shown.sections, shown));
        model->setCamera({all.midX(), all.midY()});
        settle();
    }
    SectionWriting& writing() const { return canvas->boardScene().writing(); }
    SectionTextItem* place(int section, const QString& key) const { return writing().place(id(section), key); }
    // A click at the middle of a text place, a little below its caption.
    void click(SectionTextItem& target) {
        const QRectF r = target.sceneFrame();
        clickAt(QPointF(r.left() + 40, r.top() + 50));
    }
    void clickAt(QPointF scenePoint) { clickInScene(*canvas, scenePoint); }
    // The idea's panel clicked, being written in; none when it is missing or
    // did not take the keyboard.
    SectionTextItem* writingIdea() {
        open();
        SectionTextItem* idea = place(61, kBody);
        if (!idea) return nullptr;
        click(*idea);
        return idea->editor() && idea->editor()->hasFocus() ? idea : nullptr;
    }
    // Numbered lines and a last one typed where the keyboard is, drawn.
    void typeLines(int lines) {
        for (int i = 1; i <= lines; ++i) {
            QTest::keyClicks(canvas.get(), QStringLiteral("Line %1").arg(i));
            QTest::keyClick(canvas.get(), Qt::Key_Return);
        }
        QTest::keyClicks(canvas.get(), QStringLiteral("The last"));
        settle();
    }
    QString text(int section, const QString& key) const {
        for (const BoardSection& s : model->boardHandle(id(1))->sections)
            if (s.id == id(section)) return s.text.count(key) ? s.text.at(key) : QString();
        return {};
    }

    std::unique_ptr<BoardCanvas> canvas;
};

BoardSection textSection(SectionKind kind, TextMap text = {}) {
    return BoardSection(id(70), kind, QStringLiteral("Title"), {}, std::move(text));
}

QStringList keysOf(const std::vector<TextPlace>& places) {
    QStringList keys;
    for (const TextPlace& p : places) keys << p.key;
    return keys;
}

}  // namespace

TEST(SectionPlaces, EachKindWritesInItsPanelOrBoxesEditableAndReadOnly) {
    Board plain = board(2, QStringLiteral("Plain"), LayoutKind::blank);
    plain.sections.clear();
    Board withBrief = plain;
    withBrief.sections = {BoardSection(id(71), SectionKind::brief, QStringLiteral("Brief"))};
    const QSizeF size(800, 800);
    struct Case {
        const char* name;
        BoardSection section;
        const Board* board;
        QStringList editable, readOnly;
    };
    const QStringList brief{kGoal, QStringLiteral("deliverables"), QStringLiteral("wants")};
    const Case cases[] = {
        {"blank idea", textSection(SectionKind::idea), &plain, {kBody}, {}},
        {"written hooks", textSection(SectionKind::hooks, {{kBody, QStringLiteral("Stop")}}), &plain, {kBody}, {kBody}},
        {"brief", textSection(SectionKind::brief, {{kGoal, QStringLiteral("Sell")}}), &plain, brief, {kGoal}},
        {"cover", textSection(SectionKind::cover), &plain, {QStringLiteral("cover")}, {}},
        {"hero", textSection(SectionKind::hero, {{kGoal, QStringLiteral("Sell")}}), &plain,
         {kGoal, QStringLiteral("deliverables")}, {kGoal}},
        {"hero beside a brief", textSection(SectionKind::hero), &withBrief, {}, {}},
        {"moodboard", textSection(SectionKind::moodboard), &plain, {}, {}},
        {"budget", textSection(SectionKind::budget), &plain, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keysOf(SectionPlaces::of(c.section, *c.board, size, false)), c.editable);
        EXPECT_EQ(keysOf(SectionPlaces::of(c.section, *c.board, size, true)), c.readOnly);
    }
    const TextPlace idea = SectionPlaces::of(textSection(SectionKind::idea), plain, size, false).front();
    EXPECT_TRUE(idea.panel);
    EXPECT_EQ(idea.label, QStringLiteral("Title"));
    EXPECT_EQ(idea.placeholder, QStringLiteral("Two or three lines that sell it. What will people feel?"));
    EXPECT_EQ(idea.rect, QRectF(0, 34, 800, 766));
}

TEST(SectionPlaces, AReadOnlyBriefNeverPlacedStacksItsFilledBoxesAsBullets) {
    Board b = board(2, QStringLiteral("Plain"), LayoutKind::blank);
    const QString wants = QStringLiteral("  first\n\n  second  ");
    BoardSection brief = textSection(SectionKind::brief, {{QStringLiteral("wants"), wants}});
    const std::vector<TextPlace> stacked = SectionPlaces::of(brief, b, {600, 800}, true);
    ASSERT_EQ(stacked.size(), 1u);
    EXPECT_EQ(stacked[0].label, QStringLiteral("What the client wants"));
    EXPECT_TRUE(stacked[0].bullets);
    EXPECT_EQ(stacked[0].rect.top(), 34);
    EXPECT_GT(stacked[0].rect.height(), 0);
    EXPECT_LT(stacked[0].rect.height(), 200);
    // Only the whole text's ends are trimmed: the second line keeps its indent.
    EXPECT_EQ(SectionPlaces::bulletLines(wants), (QStringList{QStringLiteral("first"), QStringLiteral("  second")}));
    // Placed by hand, its boxes stand where they were put.
    brief.boxes = std::map<QString, BoxFrame>{{QStringLiteral("wants"), BoxFrame{300, 20, 200, 120, {}}}};
    const std::vector<TextPlace> placed = SectionPlaces::of(brief, b, {600, 800}, true);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].rect, QRectF(300, 54, 200, 120));
}

// The title's rule runs on over a box that starts inside the section and
// sticks out to its right, never for one that starts beyond its edge.
TEST(SectionPlaces, TheStripRunsOnOverABoxStickingOutToTheRight) {
    Board b = board(2, QStringLiteral("Plain"), LayoutKind::blank);
    b.sections.clear();
    BoardSection hero = textSection(SectionKind::hero);
    const QSizeF size(800, 800);
    EXPECT_EQ(SectionPlaces::stripWidth(hero, b, size, false), 800);
    struct Case {
        const char* name;
        double x;
        double strip;
    };
    const Case cases[] = {{"200 past the edge", 700, 1000}, {"starting beyond the edge", 810, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero.boxes = std::map<QString, BoxFrame>{{kGoal, BoxFrame{c.x, 20, 300, 120, {}}}};
        EXPECT_EQ(SectionPlaces::stripWidth(hero, b, size, false), c.strip);
    }
}

TEST_F(SectionWritingTest, TypingInATextPanelIsOneUndoStepAndEscapeEndsIt) {
    open();
    SectionTextItem* idea = place(61, kBody);
    ASSERT_NE(idea, nullptr);
    ASSERT_NE(idea->editor(), nullptr);  // a panel is always ready for typing
    EXPECT_EQ(idea->shownWords(), QStringLiteral("Two or three lines that sell it. What will people feel?"));
    model->setPickedSection(id(62));
    click(*idea);
    EXPECT_TRUE(idea->editor()->hasFocus());
    EXPECT_FALSE(model->pickedSection());  // typing lets go of the pick
    QTest::keyClicks(canvas.get(), QStringLiteral("Warm light"));
    QTest::keyClick(canvas.get(), Qt::Key_Return);
    QTest::keyClicks(canvas.get(), QStringLiteral("Quiet"));
    EXPECT_EQ(text(61, kBody), QStringLiteral("Warm light\nQuiet"));
    EXPECT_EQ(idea->editor()->toPlainText(), QStringLiteral("Warm light\nQuiet"));
    // The board's keys stand aside while the panel is typed in: Delete edits the words.
    QTest::keyClick(canvas.get(), Qt::Key_Backspace);
    EXPECT_EQ(text(61, kBody), QStringLiteral("Warm light\nQuie"));
    EXPECT_EQ(model->boardHandle(id(1))->sections.size(), 2u);
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    EXPECT_FALSE(idea->editor()->hasFocus());

    model->undo();  // the whole run of typing at once
    EXPECT_EQ(text(61, kBody), QString());
    EXPECT_EQ(idea->editor()->toPlainText(), QString());
    EXPECT_FALSE(model->canUndo());
}

// A paste of another program's HTML writes its plain text into the panel.
// Typing on past the foot of a text panel, the section grows to the words:
// the last line typed and the caret stay in sight inside the section, and
// one Undo takes back the words and the growth together. Before, the words
// went on under the section's edge, out of sight, and were typed blind.
TEST_F(SectionWritingTest, WordsTypedPastAPanelsFootGrowItsSection) {
    SectionTextItem* idea = writingIdea();
    ASSERT_NE(idea, nullptr);
    const double before = canvas->boardScene().sectionItem(id(61))->frame().height();
    typeLines(60);
    idea = place(61, kBody);
    ASSERT_TRUE(idea && idea->editor());
    const QRectF section = canvas->boardScene().sectionItem(id(61))->frame();
    EXPECT_GT(section.height(), before);
    const QRectF words = idea->editor()->sceneBoundingRect();
    EXPECT_LE(words.bottom(), section.bottom() + 0.5) << "the words run past the section's foot";
    EXPECT_LE(words.bottom(), idea->sceneFrame().bottom() + 0.5) << "the words run out of the panel";
    EXPECT_TRUE(idea->editor()->hasFocus());

    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    model->undo();
    settle();
    EXPECT_EQ(text(61, kBody), QString());
    EXPECT_FALSE(model->boardHandle(id(1))->sections.front().height) << "the growth outlived the words";
}

TEST_F(SectionWritingTest, APasteTypesPlainText) {
    SectionTextItem* idea = writingIdea();
    ASSERT_NE(idea, nullptr);
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<h1>Warm</h1><img src='file:///usr/share/pixmaps/debian-logo.png'>"));
    data->setText(QStringLiteral("Warm light"));
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(canvas.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(61, kBody), QStringLiteral("Warm light"));
    EXPECT_FALSE(idea->editor()->document()->toHtml().contains(QStringLiteral("img")));
}

// Pasted and typed, the panel's no-break spaces and line separators are
// written as they are.
TEST_F(SectionWritingTest, TypedWordsKeepTheirSpecialSpacesAndLines) {
    SectionTextItem* idea = writingIdea();
    ASSERT_NE(idea, nullptr);
    const QString pasted = QStringLiteral("Pan\u00A0: 10\u00A0h\u2028then\nthe pier");
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(canvas.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(61, kBody), pasted);
    QTest::keyClicks(canvas.get(), QStringLiteral("!"));
    EXPECT_EQ(text(61, kBody), pasted + u'!');
    idea->editor()->textCursor().insertText(QStringLiteral("\u00A0ok"));
    EXPECT_EQ(text(61, kBody), pasted + QStringLiteral("!\u00A0ok"));
}

// A code of 200,000 letters with no place to break, pasted into the panel,
// arrives whole and wraps within the panel, as the section shows it once
// left.
TEST_F(SectionWritingTest, ALongUnbrokenPasteArrivesWholeAndWrapsInThePanel) {
    SectionTextItem* idea = writingIdea();
    ASSERT_NE(idea, nullptr);
    const QString code = QStringLiteral("0123456789abcdef").repeated(12'500);
    QApplication::clipboard()->setText(code);
    QTest::keyClick(canvas.get(), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(text(61, kBody), code);
    QTextDocument& document = *idea->editor()->document();
    EXPECT_LE(document.size().width(), document.textWidth() + 0.5) << "no line runs past the panel";
    EXPECT_GT(document.size().height(), 1000.0);
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(text(61, kBody), code);
    EXPECT_FALSE(canvas->viewport()->grab().isNull());
}

TEST_F(SectionWritingTest, AClickOnABoxTypesInItUntilEscape) {
    open();
    SectionTextItem* goal = place(62, kGoal);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->editor(), nullptr);
    EXPECT_EQ(goal->shownWords(), QStringLiteral("What's the project? Scramble your notes, then Write it up."));
    model->setPickedSection(id(61));
    click(*goal);
    EXPECT_EQ(model->activeBox(), (ActiveBox{id(62), kGoal, true}));
    EXPECT_FALSE(model->pickedSection());
    ASSERT_NE(goal->editor(), nullptr);
    EXPECT_TRUE(goal->editor()->hasFocus());
    EXPECT_TRUE(goal->shown().active);
    QTest::keyClicks(canvas.get(), QStringLiteral("Sell the shoes"));
    EXPECT_EQ(text(62, kGoal), QStringLiteral("Sell the shoes"));
    // A second click in the box being typed in moves the caret only.
    click(*goal);
    EXPECT_EQ(model->activeBox(), (ActiveBox{id(62), kGoal, true}));
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    EXPECT_FALSE(model->activeBox());
    EXPECT_EQ(goal->editor(), nullptr);
    EXPECT_EQ(goal->shownWords(), QStringLiteral("Sell the shoes"));
    model->undo();
    EXPECT_EQ(text(62, kGoal), QString());
    EXPECT_FALSE(model->canUndo());
}

// Typing on past the foot of a text box, the box grows down to the words and
// the box under it moves down clear of it: the last line typed stays in sight
// inside the box, and stays there once the typing ends. One Undo takes back
// the words and the growth. Before, the words went on under the box's edge,
// cut off.
TEST_F(SectionWritingTest, WordsTypedPastABoxsFootGrowTheBox) {
    open();
    SectionTextItem* goal = place(62, kGoal);
    ASSERT_NE(goal, nullptr);
    const double before = goal->sceneFrame().height();
    click(*goal);
    ASSERT_TRUE(goal->editor() && goal->editor()->hasFocus());
    typeLines(30);
    goal = place(62, kGoal);
    ASSERT_TRUE(goal && goal->editor());
    const QRectF box = goal->sceneFrame();
    EXPECT_GT(box.height(), before);
    EXPECT_LE(goal->editor()->sceneBoundingRect().bottom(), box.bottom() + 0.5) << "the words run out of the box";
    EXPECT_TRUE(goal->editor()->hasFocus());
    const SectionTextItem* deliverables = place(62, QStringLiteral("deliverables"));
    ASSERT_NE(deliverables, nullptr);
    EXPECT_GE(deliverables->sceneFrame().top(), box.bottom()) << "the box below covers the words";

    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(place(62, kGoal)->sceneFrame(), box) << "the box shrank back once left";
    model->undo();
    settle();
    EXPECT_EQ(text(62, kGoal), QString());
    EXPECT_FALSE(model->boardHandle(id(1))->sections[1].boxes) << "the growth outlived the words";
    EXPECT_FALSE(model->canUndo());
}

TEST_F(SectionWritingTest, AClickOnTheEmptyBoardEndsTheTyping) {
    open();
    SectionTextItem* idea = place(61, kBody);
    click(*idea);
    ASSERT_TRUE(idea->editor()->hasFocus());
    const QPoint empty = canvas->mapFromScene(QPointF(60, 60));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, empty, canvas->viewport()->mapToGlobal(empty), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &event);
    }
    EXPECT_FALSE(idea->editor()->hasFocus());
    QTest::keyClicks(canvas.get(), QStringLiteral("x"));
    EXPECT_EQ(text(61, kBody), QString());
}

// A brief never placed by hand, drawn read-only, stacks its boxes; a long one
// gets the room they take: on the client's sheet (the preview, the PDF, the
// shared page) its last deliverable lies inside its section and the page,
// and the board's cards below it, and on a board away on the other computer
// inside its section too. Before, the words ran on past the section's foot,
// under the cards, and off the page.
TEST_F(SectionWritingTest, AReadOnlyBriefLongerThanItsSectionGrowsToItsBoxes) {
    QStringList lines;
    for (int i = 1; i <= 70; ++i) lines << QStringLiteral("Cut-down %1 for the client").arg(i);
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    b.sections = {BoardSection(id(62), SectionKind::brief, QStringLiteral("Brief"), {},
                               {{kGoal, QStringLiteral("Sell the ferries")}, {QStringLiteral("deliverables"), lines.join('\n')}})};
    b.scenes.clear();
    FreeCard note(id(71), FreeKind::note, 40, 300, 240);
    note.text = QStringLiteral("Shoot at dawn");
    b.free = {note};
    const auto within = [](const QRectF& inner, const QRectF& outer) {
        return inner.top() >= outer.top() - 0.01 && inner.bottom() <= outer.bottom() + 0.01;
    };
    const auto sectionFrame = [](const BoardScene& scene) {
        const SectionItem* item = scene.sectionItem(id(62));
        return item ? item->frame() : QRectF();
    };

    WendleModel& m = makeModel({b});
    const ReadOnlyBoard sheet(m, ReadOnlyBoard::sheetOf(m, *m.boardHandle(id(1)), {}));
    settle();
    const SectionTextItem* listed = sheet.scene().writing().place(id(62), QStringLiteral("deliverables"));
    ASSERT_TRUE(listed);
    EXPECT_TRUE(within(listed->sceneFrame(), sectionFrame(sheet.scene()))) << "the list runs past its section";
    EXPECT_TRUE(within(listed->sceneFrame(), sheet.page())) << "the list runs off the page";
    const CardItem* card = sheet.scene().cardItem(id(71));
    ASSERT_TRUE(card);
    EXPECT_GE(card->sceneBoundingRect().top(), listed->sceneFrame().bottom()) << "the card lies over the list";
    // The board itself keeps the size it had.
    EXPECT_FALSE(m.boardHandle(id(1))->sections.front().height);

    b.away = BoardAway{Date::now()};
    canvas = openOnCanvas(b, {1200, 800});
    ASSERT_TRUE(canvas);
    const SectionTextItem* away = writing().place(id(62), QStringLiteral("deliverables"));
    ASSERT_TRUE(away);
    EXPECT_TRUE(within(away->sceneFrame(), sectionFrame(canvas->boardScene()))) << "the list runs past its section";
}

TEST_F(SectionWritingTest, OnAnotherComputerTheWordsAreReadOnly) {
    open(true);
    EXPECT_EQ(place(61, kBody), nullptr);  // blank: nothing at all
    EXPECT_EQ(place(62, kGoal), nullptr);
    SectionTextItem* wants = place(62, QStringLiteral("wants"));
    ASSERT_NE(wants, nullptr);
    EXPECT_EQ(wants->editor(), nullptr);
    click(*wants);
    EXPECT_FALSE(model->activeBox());
    EXPECT_EQ(wants->editor(), nullptr);
    QTest::keyClicks(canvas.get(), QStringLiteral("x"));
    EXPECT_EQ(text(62, QStringLiteral("wants")), QStringLiteral("Daylight"));
}

// A text box stands in the free cards' stacking order: a card stacked above
// the box's value is drawn over it and takes the click there; a card below it
// is drawn under it, and there the box takes the click.
TEST_F(SectionWritingTest, ATextBoxIsDrawnAndHitInTheFreeCardsStackingOrder) {
    open();
    model->update(id(1), [](Board& b) { b.sections[1].boxes = std::map<QString, BoxFrame>{{kGoal, BoxFrame{0, 0, 400, 300, 5.0}}}; });
    settle();
    SectionTextItem* goal = place(62, kGoal);
    ASSERT_NE(goal, nullptr);
    const QRectF box = goal->sceneFrame();
    model->update(id(1), [&](Board& b) {
        FreeCard over(id(81), FreeKind::note, box.left() - 100, box.top() + 20, 220);
        over.z = 8;
        FreeCard under(id(82), FreeKind::note, box.right() - 120, box.top() + 20, 220);
        under.z = 2;
        b.free = {over, under};
    });
    settle();
    const QGraphicsItem* over = canvas->boardScene().cardItem(id(81));
    const QGraphicsItem* under = canvas->boardScene().cardItem(id(82));
    ASSERT_TRUE(over && under);
    ASSERT_EQ(place(62, kGoal), goal);
    const QPointF onOver(box.left() + 40, box.top() + 60), onUnder(box.right() - 40, box.top() + 60);
    // Topmost first, as the scene draws them last.
    const auto stack = [&](QPointF at) {
        QList<const QGraphicsItem*> out;
        for (const QGraphicsItem* item : canvas->boardScene().items(at))
            if (item == over || item == under || item == goal) out << item;
        return out;
    };
    EXPECT_EQ(stack(onOver), (QList<const QGraphicsItem*>{over, goal}));
    EXPECT_EQ(stack(onUnder), (QList<const QGraphicsItem*>{goal, under}));
    clickAt(onOver);
    EXPECT_EQ(model->selection(), id(81));
    EXPECT_FALSE(model->activeBox());
    clickAt(onUnder);
    EXPECT_EQ(model->activeBox(), (ActiveBox{id(62), kGoal, true}));
    EXPECT_NE(model->selection(), id(82));
    // The box moves with its section and stays in its place among the cards.
    const QPointF before = goal->scenePos();
    model->sections().placeSection(id(62), sectionFrames(model->boardHandle(id(1))->sections, *model->boardHandle(id(1))).value(id(62)).offset(30, 40), false, id(1));
    settle();
    ASSERT_EQ(place(62, kGoal), goal);
    EXPECT_EQ(goal->scenePos(), before + QPointF(30, 40));
    EXPECT_DOUBLE_EQ(goal->zValue(), 5);
}

// While a section's corner is dragged, its words and boxes are laid out at
// each size it passes through, as they will be once the drag ends.
TEST_F(SectionWritingTest, TextPlacesFollowASectionResizeWhileItRuns) {
    open();
    const auto send = [&](QEvent::Type type, QPointF scenePoint) {
        const QPoint at = canvas->mapFromScene(scenePoint);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &event);
    };
    for (const int n : {61, 62}) {
        SCOPED_TRACE(n);
        const SectionItem* item = canvas->boardScene().sectionItem(id(n));
        ASSERT_NE(item, nullptr);
        const QRectF start = item->frame();
        const QPointF corner = start.bottomRight() + QPointF(2, 2);
        send(QEvent::MouseButtonPress, corner);
        for (int step = 1; step <= 3; ++step) {
            SCOPED_TRACE(step);
            send(QEvent::MouseMove, corner + QPointF(90, 70) * step);
            ASSERT_TRUE(item->moving());
            ASSERT_NE(item->frame().size(), start.size());
            const std::vector<TextPlace> expected =
                SectionPlaces::of(item->section(), *model->boardHandle(id(1)), item->frame().size(), false);
            ASSERT_FALSE(expected.empty());
            for (const TextPlace& want : expected) {
                const SectionTextItem* shown = place(n, want.key);
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(shown->shown().place, want);
            }
        }
        send(QEvent::MouseButtonRelease, corner + QPointF(270, 210));
        settle();
    }
}
