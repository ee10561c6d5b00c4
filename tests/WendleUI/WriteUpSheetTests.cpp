// The write-up's button on a box and its sheet, over a real model and store,
// offscreen, with real clicks and keys: a scripted writer for each state the
// sheet shows, and the writer on this computer against a loopback stand-in.
#include "PlanningFixture.h"
#include "Support/ScriptedWriter.h"
#include "WriterStandIn.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Writing/HouseStyleChecks.h"
#include "WendleCore/Writing/HouseStyleFields.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionTextEditor.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SectionWriting.h"
#include "WendleUI/Canvas/WriteUpButton.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/WriteUp/WriteUpNote.h"
#include "WendleUI/WriteUp/WriteUpSheet.h"
#include "WendleUI/WriteUp/WriteUpWords.h"
#include "WendleWriting/WriterAddress.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSemaphore>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <atomic>
#include <memory>

using namespace wendle;
using namespace PlanningFixture;
using TestWriting::ScriptedWriter;

namespace {

const QString kWriteUpGoal = QStringLiteral("goal");
const QString kWriteUpWants = QStringLiteral("wants");
const QString kWriteUpBody = QStringLiteral("body");
const QString kCouldNotFinish = QStringLiteral("The writer couldn't finish. Try again.");

// A board with a brief section (its goal "8am shoot", its wants blank) and an
// idea section written in, on the board screen of a root view.
class WriteUpSheetTest : public PlanningTest {
protected:
    static Board briefBoard(bool away = false) {
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.client = QStringLiteral("Ferro Bakery");
        b.sections = {BoardSection(id(62), SectionKind::brief, QStringLiteral("Brief"), {},
                                   {{kWriteUpGoal, QStringLiteral("8am shoot")}, {kWriteUpWants, QStringLiteral(" \n\t\n ")}}),
                      BoardSection(id(61), SectionKind::idea, QStringLiteral("Idea"), {},
                                   {{kWriteUpBody, QStringLiteral("bakers at dawn")}})};
        b.scenes.clear();
        if (away) b.away = BoardAway{Date::now()};
        return b;
    }
    void open(bool away = false) {
        WendleModel& m = makeModel({briefBoard(away)});
        root = std::make_unique<WendleRootView>(m, host);
        showAt(*root, {1280, 860});
        m.setScreen(WendleModel::Screen::board(id(1)));
        settle();
        ASSERT_TRUE(canvas());
        const Board& shown = *m.boardHandle(id(1));
        const Rect all = unionOfFrames(sectionFrames(shown.sections, shown));
        m.setZoom(0.6);
        m.setCamera({all.midX(), all.midY()});
        settle();
    }
    void useScriptedWriter() {
        scripted = std::make_shared<ScriptedWriter>();
        writer = scripted;
    }
    void TearDown() override {
        if (scripted) scripted->releaseAll();
        PlanningTest::TearDown();
    }
    BoardCanvas* canvas() const { return root->findChild<BoardCanvas*>(); }
    SectionTextItem* place(int section, const QString& key) const {
        return canvas()->boardScene().writing().place(id(section), key);
    }
    WriteUpButton* button(int section, const QString& key) const {
        SectionTextItem* p = place(section, key);
        return p ? p->writeUpButton() : nullptr;
    }
    // A click on the box's "Write it up"; gives the sheet it opens.
    WriteUpSheet* writeUp(int section = 62, const QString& key = kWriteUpGoal) {
        WriteUpButton* b = button(section, key);
        if (!b) {
            ADD_FAILURE() << "no button on " << key.toStdString();
            return nullptr;
        }
        clickInScene(*canvas(), b->sceneBoundingRect().center());
        return sheet();
    }
    WriteUpSheet* sheet() {
        EXPECT_TRUE(waitFor([&] { return qobject_cast<WriteUpSheet*>(root->presenter().presented()) != nullptr; }));
        auto* shown = qobject_cast<WriteUpSheet*>(root->presenter().presented());
        if (shown) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        }
        return shown;
    }
    bool closed() {
        return waitFor([&] { return root->presenter().presented() == nullptr && !model->writeUps().writeUp(); });
    }
    QString text(int section, const QString& key) const {
        for (const BoardSection& s : model->boardHandle(id(1))->sections)
            if (s.id == id(section)) return s.text.count(key) ? s.text.at(key) : QString();
        return {};
    }
    // Everything in the editor replaced by typing `words`.
    static void retype(WriteUpSheet& sheet, const QString& words) {
        sheet.editor()->setFocus();
        sheet.editor()->selectAll();
        QTest::keyClick(sheet.editor(), Qt::Key_Backspace);
        if (!words.isEmpty()) QTest::keyClicks(sheet.editor(), words);
    }
    bool writtenShown(WriteUpSheet& sheet) { return waitFor([&] { return sheet.shownFace() == sheet.editor(); }); }
    static int rightOfUse(WriteUpSheet& sheet) { return sheet.useButton()->mapTo(&sheet, QPoint(sheet.useButton()->width(), 0)).x(); }
    // The note shows `words`, once the check of the text is in.
    static bool noteSays(WriteUpSheet& sheet, const QString& words) {
        return waitFor([&] { return sheet.note()->isVisible() && sheet.note()->text() == words; });
    }
    // The goal's sheet, its editor holding the scripted writer's `answer`; none when it never showed it.
    WriteUpSheet* writtenUp(const QString& answer) {
        useScriptedWriter();
        scripted->answer(answer);
        open();
        WriteUpSheet* s = writeUp();
        return s && writtenShown(*s) ? s : nullptr;
    }

    std::shared_ptr<ScriptedWriter> scripted;
    std::unique_ptr<WendleRootView> root;
};

}  // namespace

TEST_F(WriteUpSheetTest, TheButtonStandsOnBoxesWithNotesOnAnEditableBoardOnly) {
    useScriptedWriter();
    open();
    ASSERT_TRUE(place(62, kWriteUpGoal) && place(62, kWriteUpWants) && place(61, kWriteUpBody));
    ASSERT_TRUE(button(62, kWriteUpGoal));
    EXPECT_TRUE(button(61, kWriteUpBody));
    EXPECT_FALSE(button(62, kWriteUpWants));
    EXPECT_FALSE(button(62, QStringLiteral("deliverables")));
    EXPECT_EQ(button(62, kWriteUpGoal)->toolTip(),
              Look::plainTip(QStringLiteral("Turn your notes into something ready for the client, in your voice. Written "
                                            "on your computer; you choose whether to use it.")));
    // It sits in the caption row, inside the box's right edge.
    const QRectF box = place(62, kWriteUpGoal)->sceneFrame();
    const QRectF shown = button(62, kWriteUpGoal)->sceneBoundingRect();
    EXPECT_TRUE(box.contains(shown));
    EXPECT_LT(shown.top() - box.top(), 24);
    EXPECT_GT(shown.left(), box.center().x());

    // Notes written into a blank box bring the button; emptied, it goes.
    model->update(id(1), [](Board& b) { b.sections.front().text[kWriteUpWants] = QStringLiteral("real bakers"); });
    settle();
    EXPECT_TRUE(button(62, kWriteUpWants));
    model->update(id(1), [](Board& b) { b.sections.front().text[kWriteUpGoal] = QStringLiteral("\n  "); });
    settle();
    EXPECT_FALSE(button(62, kWriteUpGoal));
}

// "Write it up" reached with Tab presses with Space; a press elsewhere on the
// board takes the keyboard off it, and Space then pans the board.
TEST_F(WriteUpSheetTest, APressElsewhereTakesTheKeyboardOffTheButton) {
    useScriptedWriter();
    open();
    BoardCanvas& board = *canvas();
    board.activateWindow();
    board.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return board.hasFocus(); }));
    QTest::keyClick(&board, Qt::Key_Tab);  // the section's strip, then its button
    QTest::keyClick(&board, Qt::Key_Tab);
    settle();
    auto* tabbed = dynamic_cast<WriteUpButton*>(board.boardScene().focusItem());
    ASSERT_TRUE(tabbed);
    const QPoint elsewhere(5, 5);
    ASSERT_TRUE(board.items(elsewhere).isEmpty());
    QTest::mouseClick(board.viewport(), Qt::LeftButton, {}, elsewhere);
    EXPECT_FALSE(tabbed->hasFocus());
    QTest::keyClick(&board, Qt::Key_Space);
    settle();
    EXPECT_EQ(root->presenter().presented(), nullptr) << "Space pans the board; it writes nothing up";
    EXPECT_FALSE(model->writeUps().writeUp());
}

TEST_F(WriteUpSheetTest, AReadOnlyBoardShowsNoButton) {
    useScriptedWriter();
    open(true);
    ASSERT_TRUE(canvas()->boardScene().readOnly());
    ASSERT_TRUE(place(62, kWriteUpGoal));
    EXPECT_FALSE(button(62, kWriteUpGoal));
    EXPECT_FALSE(button(61, kWriteUpBody));
}

// Writing, then written with the numbers the notes never gave pointed out;
// edits kept when the same text comes back and replaced by a new one; a blank
// editor can't be used; Return uses the text.
TEST_F(WriteUpSheetTest, TheSheetFollowsTheJobAndReturnUsesTheEditedText) {
    useScriptedWriter();
    open();
    scripted->hold();
    WriteUpSheet* s = writeUp();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->heading()->text(), QStringLiteral("Write up Goal"));
    EXPECT_EQ(s->width(), WriteUpSheet::kWidth);
    EXPECT_EQ(s->notes()->toPlainText(), QStringLiteral("8am shoot"));
    EXPECT_TRUE(s->notes()->isReadOnly());
    EXPECT_EQ(s->shownFace()->objectName(), QStringLiteral("writeUpWorking"));
    EXPECT_TRUE(s->findChild<QLabel*>(QStringLiteral("writeUpWriting"))->isVisible());
    EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("writeUpWriting"))->text(), QStringLiteral("Writing\u2026"));
    EXPECT_FALSE(s->againButton()->isEnabled());
    EXPECT_FALSE(s->useButton()->isEnabled());
    EXPECT_FALSE(s->note()->isVisible());
    EXPECT_TRUE(waitFor([&] { return rightOfUse(*s) > s->width() - 40; })) << "no note: the buttons at the right";

    scripted->release(QStringLiteral("Call at 9am"));
    ASSERT_TRUE(writtenShown(*s));
    EXPECT_EQ(s->editor()->toPlainText(), QStringLiteral("Call at 9am"));
    EXPECT_TRUE(noteSays(*s, QStringLiteral("Check: 9 isn't in your notes"))) << s->note()->text().toStdString();
    const int oneLine = QFontMetrics(s->note()->font()).horizontalAdvance(s->note()->text());
    EXPECT_TRUE(waitFor([&] { return s->note()->contentsRect().width() >= oneLine; })) << "a short check on one line";
    EXPECT_TRUE(waitFor([&] { return rightOfUse(*s) > s->width() - 40; })) << "the buttons at the right";
    EXPECT_TRUE(s->useButton()->isEnabled());
    retype(*s, QStringLiteral("9:30 and 10"));
    EXPECT_TRUE(noteSays(*s, QStringLiteral("Check: 9:30, 10 aren't in your notes"))) << s->note()->text().toStdString();
    EXPECT_TRUE(s->useButton()->isEnabled());  // a warning only

    // The same text again keeps the edits; a new one replaces them.
    scripted->answer(QStringLiteral("Call at 9am"));
    QTest::mouseClick(s->againButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !model->writeUps().writeUp()->working && s->shownFace() == s->editor(); }));
    EXPECT_EQ(s->editor()->toPlainText(), QStringLiteral("9:30 and 10"));
    scripted->answer(QStringLiteral("Call at 8am for the shoot."));
    QTest::mouseClick(s->againButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return s->editor()->toPlainText() == QStringLiteral("Call at 8am for the shoot."); }));
    EXPECT_TRUE(noteSays(*s, QStringLiteral("You can change it before using it."))) << s->note()->text().toStdString();

    retype(*s, QString());
    EXPECT_FALSE(s->useButton()->isEnabled());
    QTest::keyClick(s->notes(), Qt::Key_Return);
    EXPECT_TRUE(model->writeUps().writeUp());
    retype(*s, QStringLiteral("  Shoot at 8am with the bakers."));
    // Return from outside the editor, which keeps its own line breaks.
    QTest::mouseClick(s->notes()->viewport(), Qt::LeftButton);
    QTest::keyClick(s->notes(), Qt::Key_Return);
    ASSERT_TRUE(closed());
    EXPECT_EQ(text(62, kWriteUpGoal), QStringLiteral("Shoot at 8am with the bakers."));
    EXPECT_EQ(text(62, HouseStyle::writtenKey(kWriteUpGoal)), QStringLiteral("Shoot at 8am with the bakers."));
    EXPECT_EQ(scripted->calls().front().notes, QStringLiteral("8am shoot"));
    EXPECT_EQ(scripted->calls().front().project, QStringLiteral("Launch film for Ferro Bakery"));
}

// What is typed into the box right after "Use this" is an undo step of its
// own: Ctrl+Z takes back the typing and leaves the written text, then the
// written text.
TEST_F(WriteUpSheetTest, TypingRightAfterUseThisIsAStepOfItsOwn) {
    useScriptedWriter();
    standTheModelsTimeStill();  // the typing lands within a second of the write-up, however slow the machine
    scripted->answer(QStringLiteral("A hero film for the new store."));
    open();
    WriteUpSheet* s = writeUp();
    ASSERT_TRUE(s);
    ASSERT_TRUE(writtenShown(*s));
    QTest::mouseClick(s->notes()->viewport(), Qt::LeftButton);
    QTest::keyClick(s->notes(), Qt::Key_Return);
    ASSERT_TRUE(closed());
    ASSERT_EQ(text(62, kWriteUpGoal), QStringLiteral("A hero film for the new store."));

    root->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root->window()));
    const QRectF box = place(62, kWriteUpGoal)->sceneFrame();
    clickInScene(*canvas(), QPointF(box.left() + 40, box.top() + 50));
    ASSERT_TRUE(waitFor([&] { return place(62, kWriteUpGoal)->editor() && place(62, kWriteUpGoal)->editor()->hasFocus(); }));
    QTest::keyClick(canvas(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(canvas(), QStringLiteral(" At dawn."));
    ASSERT_EQ(text(62, kWriteUpGoal), QStringLiteral("A hero film for the new store. At dawn."));
    QTest::keyClick(canvas(), Qt::Key_Escape);
    ASSERT_FALSE(model->activeBox());

    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(text(62, kWriteUpGoal), QStringLiteral("A hero film for the new store.")) << "the typing alone goes";
    EXPECT_EQ(text(62, HouseStyle::writtenKey(kWriteUpGoal)), QStringLiteral("A hero film for the new store."));
    canvas()->setFocus(Qt::MouseFocusReason);  // Undo let the keyboard go with the typing
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(text(62, kWriteUpGoal), QStringLiteral("8am shoot"));
    EXPECT_EQ(text(62, HouseStyle::writtenKey(kWriteUpGoal)), QString());
}

// Without a server set up the job fails at once and the sheet says what to do;
// "Use this" stays off; Escape and "Keep mine" leave the box as it was.
// A sheet still open when another box's write-up has started in its place:
// "Use this" puts its own text into its own box and leaves the new job going,
// "Try again" has no writer left to ask, and Escape closes the sheet alone.
TEST_F(WriteUpSheetTest, TheButtonsActOnTheSheetsOwnJobNotOneStartedSince) {
    useScriptedWriter();
    scripted->answer(QStringLiteral("A launch film shot at 8am."));
    WendleModel& m = makeModel({briefBoard()});
    const auto answered = [&] { return waitFor([&] { return m.writeUps().writeUp() && !m.writeUps().writeUp()->working; }); };
    m.writeUps().startWriteUp(id(1), id(62), kWriteUpGoal);
    ASSERT_TRUE(answered());
    WriteUpSheet goal(m, *m.writeUps().writeUp());
    goal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&goal));
    ASSERT_TRUE(writtenShown(goal));

    scripted->answer(QStringLiteral("Bakers at work before sunrise."));
    m.writeUps().startWriteUp(id(1), id(61), kWriteUpBody);
    const QUuid body = m.writeUps().writeUp()->id;
    ASSERT_TRUE(answered());
    EXPECT_EQ(goal.job().key, kWriteUpGoal);
    EXPECT_EQ(goal.editor()->toPlainText(), QStringLiteral("A launch film shot at 8am."));
    EXPECT_FALSE(goal.againButton()->isEnabled());
    ASSERT_TRUE(goal.useButton()->isEnabled());

    QTest::mouseClick(goal.useButton(), Qt::LeftButton);
    EXPECT_EQ(text(62, kWriteUpGoal), QStringLiteral("A launch film shot at 8am."));
    EXPECT_EQ(text(62, HouseStyle::writtenKey(kWriteUpGoal)), QStringLiteral("A launch film shot at 8am."));
    EXPECT_EQ(text(61, kWriteUpBody), QStringLiteral("bakers at dawn")) << "the new job's box keeps its notes";
    ASSERT_TRUE(m.writeUps().writeUp());
    EXPECT_EQ(m.writeUps().writeUp()->id, body) << "the new job goes on";

    QTest::keyClick(&goal, Qt::Key_Escape);
    EXPECT_FALSE(goal.isVisible());
    ASSERT_TRUE(m.writeUps().writeUp());
    EXPECT_EQ(m.writeUps().writeUp()->id, body);
    EXPECT_EQ(scripted->callCount(), 2u);
}

// A write-up longer than its place, taken with "Use this", gets the room the
// same words get when they are typed in: a box grows down to them, a text
// panel's section grows, and one Undo takes back the words and the room
// together. Before, the place kept its height and the end of the words lay
// hidden under its edge until the user typed in it.
namespace {
struct WriteUpPlace {
    int section;
    QString key;
};
void PrintTo(const WriteUpPlace& place, std::ostream* out) { *out << place.key.toStdString(); }
class WriteUpRoomTest : public WriteUpSheetTest, public ::testing::WithParamInterface<WriteUpPlace> {};
}  // namespace

TEST_P(WriteUpRoomTest, ALongWriteUpGetsTheRoomTypingItGets) {
    const WriteUpPlace c = GetParam();
    QStringList sentences;
    for (int i = 1; i <= 80; ++i) sentences << QStringLiteral("Scene %1 follows the bakers through the morning rush.").arg(i);
    const QString answer = sentences.join(u' ');
    useScriptedWriter();
    scripted->answer(answer);
    open();
    // A box's own height; a panel's, its section's.
    const auto height = [&] {
        if (c.key == kWriteUpBody) return canvas()->boardScene().sectionItem(id(c.section))->frame().height();
        return place(c.section, c.key)->sceneFrame().height();
    };
    const QString notes = text(c.section, c.key);
    const double before = height();
    WriteUpSheet* s = writeUp(c.section, c.key);
    ASSERT_TRUE(s && writtenShown(*s));
    QTest::mouseClick(s->useButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    settle();
    const QString written = text(c.section, c.key);
    ASSERT_EQ(written, answer);
    const double writtenHeight = height();

    model->undo();
    settle();
    EXPECT_EQ(text(c.section, c.key), notes);
    EXPECT_EQ(height(), before) << "Undo left the room without the words";

    // The same words typed in over the notes.
    root->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root->window()));
    const QRectF frame = place(c.section, c.key)->sceneFrame();
    clickInScene(*canvas(), QPointF(frame.left() + 40, frame.top() + 50));
    ASSERT_TRUE(waitFor([&] { return place(c.section, c.key)->editor() && place(c.section, c.key)->editor()->hasFocus(); }));
    QTest::keyClick(canvas(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(canvas(), Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::clipboard()->setText(written);
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    settle();
    ASSERT_EQ(text(c.section, c.key), written);
    const double typedHeight = height();
    ASSERT_GT(typedHeight, before + 40) << "the words fit without growing: too short to show anything";
    EXPECT_NEAR(writtenHeight, typedHeight, 0.5) << "the written words got other room than typed ones";
}

INSTANTIATE_TEST_SUITE_P(BoxAndPanel, WriteUpRoomTest,
                         ::testing::Values(WriteUpPlace{62, kWriteUpGoal}, WriteUpPlace{61, kWriteUpBody}),
                         [](const auto& info) { return info.param.key.toStdString(); });

// Undo in the editor takes back the user's own edits and nothing else: the
// writer's text keeps its line spacing, however often Ctrl+Z is pressed.
TEST_F(WriteUpSheetTest, UndoInTheEditorTakesBackOnlyTheUsersEdits) {
    WriteUpSheet* s = writtenUp(QStringLiteral("Call at 8am.\nWrap by 6pm."));
    ASSERT_TRUE(s);
    QTextDocument& text = *s->editor()->document();
    const auto spaced = [&] {
        for (QTextBlock b = text.begin(); b.isValid(); b = b.next())
            if (b.blockFormat().lineHeightType() != QTextBlockFormat::LineDistanceHeight || b.blockFormat().lineHeight() != 3)
                return false;
        return true;
    };
    const QString written = s->edited();
    ASSERT_TRUE(spaced());
    EXPECT_FALSE(text.isUndoAvailable()) << "nothing typed yet";
    s->editor()->setFocus();
    s->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(s->editor(), QStringLiteral(" sharp"));
    ASSERT_EQ(s->edited(), written + QStringLiteral(" sharp"));
    for (int i = 0; i < 4; ++i) QTest::keyClick(s->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s->edited(), written);
    EXPECT_TRUE(spaced());
}

// The written text's no-break spaces and line separators, and those typed in,
// stay as they are in what is used.
TEST_F(WriteUpSheetTest, TypingKeepsTheSpecialSpacesAndLines) {
    const QString written = QStringLiteral("Call at 8\u00A0am\u2028sharp.");
    WriteUpSheet* s = writtenUp(written);
    ASSERT_TRUE(s);
    s->editor()->setFocus();
    s->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(s->editor(), QStringLiteral(" Wrap"));
    s->editor()->textCursor().insertText(QStringLiteral("\u00A06\u00A0pm\u2028ok"));
    const QString typed = written + QStringLiteral(" Wrap\u00A06\u00A0pm\u2028ok");
    EXPECT_EQ(s->edited(), typed);
    QTest::mouseClick(s->useButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    EXPECT_EQ(text(62, kWriteUpGoal), typed);
}

// A long text is checked off the GUI thread, one check at a time: keys typed
// while a check runs go in at once, the note keeps the last check in, and the
// text as it ends up is checked once more, not key by key.
TEST_F(WriteUpSheetTest, ALongTextIsCheckedOffTheGuiThreadNotKeyByKey) {
    WriteUpSheet* s = writtenUp(QStringLiteral("Call at 8am."));
    ASSERT_TRUE(s);
    ASSERT_TRUE(noteSays(*s, WriteUpWords::canChange()));
    struct Hold {
        QSemaphore gate;
        std::atomic<bool> holding{true};
        std::atomic<int> checks{0};
        std::atomic<int> onGui{0};
        QThread* gui = QThread::currentThread();
    };
    auto hold = std::make_shared<Hold>();
    const auto letGo = qScopeGuard([hold] {
        hold->holding = false;
        hold->gate.release(100);
    });
    s->setChecking([hold](const QString&) {
        ++hold->checks;
        if (QThread::currentThread() == hold->gui) {
            ++hold->onGui;
            return;
        }
        if (hold->holding) hold->gate.acquire();
    });
    QString longText;
    while (longText.size() < 200'000) longText += QStringLiteral("Call at 8am with the bakers.\n");
    s->editor()->setFocus();
    s->editor()->setPlainText(longText);
    ASSERT_TRUE(waitFor([&] { return hold->checks.load() >= 1; }));
    s->editor()->moveCursor(QTextCursor::End);
    for (const char key : {'9', '9', '9', '9', '9'}) {
        QTest::keyClick(s->editor(), key);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(s->edited(), longText + QStringLiteral("99999")) << "typing goes on while the text is checked";
    EXPECT_EQ(hold->checks.load(), 1) << "one check at a time";
    EXPECT_EQ(s->note()->text(), WriteUpWords::canChange()) << "the last check in stays until the next";
    hold->holding = false;
    hold->gate.release();
    EXPECT_TRUE(noteSays(*s, WriteUpWords::check({QStringLiteral("99999")}))) << s->note()->text().toStdString();
    EXPECT_EQ(hold->checks.load(), 2) << "the keys typed meanwhile are checked together";
    EXPECT_EQ(hold->onGui.load(), 0) << "no check on the GUI thread";
}

// The symbol on "Try again" takes the ink of the palette in force when it
// changes while the sheet is up.
TEST_F(WriteUpSheetTest, TheTryAgainSymbolFollowsThePalette) {
    WriteUpSheet* s = writtenUp(QStringLiteral("Call at 8am."));
    ASSERT_TRUE(s);
    const QColor red(200, 30, 30);
    setButtonInk(*s, red);
    settle();
    EXPECT_EQ(symbolInk(*s->againButton()), red.rgb());
}

TEST_F(WriteUpSheetTest, AFailureShowsItsMessageAndTheBoxKeepsItsNotes) {
    open();
    WriteUpSheet* s = writeUp(61, kWriteUpBody);
    ASSERT_TRUE(s);
    ASSERT_TRUE(waitFor([&] { return s->shownFace() == s->failure(); }));
    EXPECT_EQ(s->failure()->text(), message(WriterStatus::notSetUp));
    EXPECT_FALSE(s->useButton()->isEnabled());
    EXPECT_TRUE(s->againButton()->isEnabled());
    EXPECT_FALSE(s->note()->isVisible());
    QTest::keyClick(s, Qt::Key_Escape);
    ASSERT_TRUE(closed());
    EXPECT_EQ(text(61, kWriteUpBody), QStringLiteral("bakers at dawn"));

    useScriptedWriter();
    root.reset();
    open();
    scripted->fail(kCouldNotFinish);
    s = writeUp();
    ASSERT_TRUE(s);
    ASSERT_TRUE(waitFor([&] { return s->shownFace() == s->failure(); }));
    EXPECT_EQ(s->failure()->text(), kCouldNotFinish);
    QTest::mouseClick(s->keepButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    EXPECT_EQ(text(62, kWriteUpGoal), QStringLiteral("8am shoot"));
    EXPECT_EQ(text(62, HouseStyle::writtenKey(kWriteUpGoal)), QString());
}

// The whole way: the goal's notes to the server on this computer, its text
// shown, and used.
TEST_F(WriteUpSheetTest, AGoalBoxIsWrittenUpByTheServerOnThisComputerAndUsed) {
    writerStandIn::StandIn server;
    WriterSetting(dir.filePath(QStringLiteral("writer.ini"))).write(server.address());
    const QString answer = QStringLiteral("A hero film for the new city store, with the bakers at 8am.");
    server.queue("/v1/chat/completions", writerStandIn::chatAnswer(answer.toStdString()));
    open();
    WriteUpSheet* s = writeUp();
    ASSERT_TRUE(s);
    ASSERT_TRUE(writtenShown(*s)) << s->failure()->text().toStdString();
    ASSERT_EQ(server.chats().size(), 1u);
    EXPECT_NE(server.chats().front().body.find("8am shoot"), std::string::npos);
    const QString written = s->editor()->toPlainText();
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(written, model->writeUps().writeUp()->result);
    QTest::mouseClick(s->useButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    EXPECT_EQ(text(62, kWriteUpGoal), written.trimmed());
    EXPECT_EQ(text(62, HouseStyle::writtenKey(kWriteUpGoal)), written.trimmed());
}

// Words dragged in from another program come into the editor as a copy (told
// of a move, that program would remove them); a drag that offers no copy
// changes nothing.
TEST_F(WriteUpSheetTest, WordsFromAnotherProgramComeInAsACopy) {
    WriteUpSheet* s = writtenUp(QStringLiteral("Call at 8am."));
    ASSERT_TRUE(s);
    retype(*s, QString());
    QWidget& port = *s->editor()->viewport();
    EXPECT_EQ(dropWordsFromAnotherProgram(port, QStringLiteral("With the bakers."), Qt::CopyAction | Qt::MoveAction,
                                          Qt::ShiftModifier),
              Qt::CopyAction);
    EXPECT_EQ(s->editor()->toPlainText(), QStringLiteral("With the bakers."));
    EXPECT_EQ(s->edited(), QStringLiteral("With the bakers."));
    EXPECT_EQ(dropWordsFromAnotherProgram(port, QStringLiteral("Moved"), Qt::MoveAction, {}), Qt::IgnoreAction);
    EXPECT_EQ(s->editor()->toPlainText(), QStringLiteral("With the bakers."));
}

// Checks of every length beside the buttons: a short one on one line, a
// longer one wrapped and whole, and hundreds of numbers or one very long
// number scrolling inside a sheet that never grows past its screen, its
// buttons in it and working by key. Tab takes the keyboard into the note,
// whose keys scroll it; Return uses the text, Escape keeps the box's notes.
TEST_F(WriteUpSheetTest, AnyCheckShowsWholeOrScrollsInsideASheetThatFitsTheScreen) {
    QStringList hundreds;
    for (int take = 1001; take <= 1600; ++take) hundreds << QString::number(take);
    const struct {
        const char* name;
        QString written;
        bool scrolls;
        Qt::Key key;
    } cases[] = {
        {"a few numbers", QStringLiteral("Call at 9am, wrap by 10pm."), false, Qt::Key_Return},
        {"twenty numbers",
         QStringLiteral("Shoots on 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29 and 30 June, "
                        "with 9:30 calls."),
         false, Qt::Key_Escape},
        {"hundreds of numbers", QStringLiteral("Takes ") + hundreds.join(QStringLiteral(", ")) + u'.', true, Qt::Key_Return},
        {"one very long number", QStringLiteral("Reference ") + QString(3000, u'7'), true, Qt::Key_Escape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.reset();
        WriteUpSheet* s = writtenUp(c.written);
        ASSERT_TRUE(s);
        ASSERT_TRUE(QTest::qWaitForWindowActive(s));
        WriteUpNote* note = s->note();
        const QString check = WriteUpWords::check(HouseStyle::unsupported(c.written, QStringLiteral("8am shoot")));
        ASSERT_TRUE(noteSays(*s, check)) << note->text().toStdString();
        const QRect room = s->screen()->availableGeometry();
        // Laid out at its height, and top to bottom on the screen, its frame
        // included (the sheet's width is its own).
        EXPECT_TRUE(waitFor([&] {
            const QRect frame = s->frameGeometry();
            return s->height() == s->maximumHeight() && note->height() == note->heightForWidth(note->width()) &&
                   frame.top() >= room.top() && frame.bottom() <= room.bottom();
        })) << s->frameGeometry().top() << " to " << s->frameGeometry().bottom() << " on a screen of " << room.height();
        EXPECT_EQ(s->width(), WriteUpSheet::kWidth);
        QWidget* port = note->viewport();
        EXPECT_TRUE(waitFor([&] { return note->verticalScrollBar()->isVisible() == c.scrolls; }));
        if (c.scrolls) {
            EXPECT_GT(note->wholeHeight(port->width()), port->height()) << "more than the screen leaves it";
        } else {
            EXPECT_GE(port->height(), note->wholeHeight(port->width())) << "shown whole";
        }
        EXPECT_LE(note->document()->idealWidth(), port->width()) << "no line runs past the note";
        const int noteEnd = note->mapTo(s, QPoint(note->width(), 0)).x();
        for (QPushButton* b : {s->keepButton(), s->againButton(), s->useButton()}) {
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
            const QRect at(b->mapTo(s, QPoint(0, 0)), b->size());
            EXPECT_TRUE(s->rect().contains(at)) << b->objectName().toStdString();
            EXPECT_LE(noteEnd, at.left()) << "the note beside " << b->objectName().toStdString();
        }

        s->editor()->setFocus();
        QTest::keyClick(s->editor(), Qt::Key_Tab);
        ASSERT_TRUE(waitFor([&] { return note->hasFocus(); })) << "Tab reaches the note";
        QScrollBar& bar = *note->verticalScrollBar();
        QTest::keyClick(note, Qt::Key_End, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return bar.value() == bar.maximum(); }));
        EXPECT_EQ(bar.maximum() > 0, c.scrolls);
        QTest::keyClick(note, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return bar.value() == 0; }));
        QTest::keyClick(note, c.key);
        ASSERT_TRUE(closed());
        EXPECT_EQ(text(62, kWriteUpGoal), c.key == Qt::Key_Return ? c.written : QStringLiteral("8am shoot"));
    }
}

// A check grown to scroll and then short again: the sheet is back to the
// height a short check gives it.
TEST_F(WriteUpSheetTest, AShortCheckAgainGivesTheSheetItsHeightBack) {
    WriteUpSheet* s = writtenUp(QStringLiteral("Call at 9am."));
    ASSERT_TRUE(s);
    ASSERT_TRUE(noteSays(*s, QStringLiteral("Check: 9 isn't in your notes")));
    // The height the sheet is fitted to (the window system may take a turn to give it).
    const auto fitted = [&] { return s->maximumHeight(); };
    const int shortHeight = fitted();
    QStringList hundreds;
    for (int take = 1001; take <= 1600; ++take) hundreds << QString::number(take);
    s->editor()->setPlainText(hundreds.join(QStringLiteral(", ")));
    ASSERT_TRUE(noteSays(*s, WriteUpWords::check(hundreds)));
    EXPECT_GT(fitted(), shortHeight);
    EXPECT_LE(fitted(), s->screen()->availableGeometry().height());
    EXPECT_TRUE(waitFor([&] { return s->height() == fitted(); }));
    EXPECT_TRUE(waitFor([&] { return s->note()->verticalScrollBar()->isVisible(); }));
    s->editor()->setPlainText(QStringLiteral("Call at 9am."));
    ASSERT_TRUE(noteSays(*s, QStringLiteral("Check: 9 isn't in your notes")));
    EXPECT_EQ(fitted(), shortHeight);
    EXPECT_TRUE(waitFor([&] { return s->height() == shortHeight && !s->note()->verticalScrollBar()->isVisible(); }));
}

// Long notes of Windows lines, emoji and numbers, and a text of the same mix:
// after every edit (typed words, an emoji typed and taken back, a new line, a
// number in the middle) the check shown and the text used are those a check
// against the whole notes gives. (How fast an edit is checked against long
// notes is measured by bench/write_up_typing_bench.cpp.)
TEST_F(WriteUpSheetTest, EditsAgainstLongNotesAreCheckedAsAgainstTheWholeNotes) {
    useScriptedWriter();
    Board b = briefBoard();
    QString notes;
    for (int day = 1; notes.size() < 200'000; ++day)
        notes += QStringLiteral("Day %1 \U0001F3AC call at 7:45am \U0001F469\u200D\U0001F373\r\nwrap by %2pm\r\n")
                     .arg(day)
                     .arg(day % 5 + 4);
    b.sections.front().text[kWriteUpGoal] = notes;
    scripted->answer(QStringLiteral("Call at 7:45am\r\nwith the \U0001F469\u200D\U0001F373 bakers \U0001F44D\r\nfor 12 days"));
    WendleModel& m = makeModel({b});
    m.writeUps().startWriteUp(id(1), id(62), kWriteUpGoal);
    ASSERT_TRUE(waitFor([&] { return m.writeUps().writeUp() && !m.writeUps().writeUp()->working; }));
    WriteUpSheet s(m, *m.writeUps().writeUp());
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    ASSERT_TRUE(writtenShown(s));

    const auto asAgainstTheWholeNotes = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(s.edited(), s.editor()->toPlainText());
        const QStringList missing = HouseStyle::unsupported(s.edited(), m.writeUps().writeUp()->notes);
        const QString want = missing.isEmpty() ? WriteUpWords::canChange() : WriteUpWords::check(missing);
        EXPECT_TRUE(noteSays(s, want)) << s.note()->text().toStdString() << " for " << want.toStdString();
    };
    const auto typeEmoji = [&](const QString& emoji) {
        QTest::sendKeyEvent(QTest::Click, s.editor(), Qt::Key_unknown, emoji, Qt::NoModifier);
    };
    s.editor()->setFocus();
    s.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(s.editor(), QStringLiteral(" and 99999 loaves"));
    asAgainstTheWholeNotes("typed at the end");
    EXPECT_TRUE(noteSays(s, WriteUpWords::check({QStringLiteral("99999")})));
    typeEmoji(QStringLiteral("\U0001F35E"));
    asAgainstTheWholeNotes("an emoji typed");
    QTest::keyClick(s.editor(), Qt::Key_Backspace);
    asAgainstTheWholeNotes("the emoji taken back");
    QTest::keyClick(s.editor(), Qt::Key_Return);
    QTest::keyClicks(s.editor(), QStringLiteral("Wrap by 6pm"));
    asAgainstTheWholeNotes("a new line");
    s.editor()->moveCursor(QTextCursor::Start);
    s.editor()->moveCursor(QTextCursor::Down);
    s.editor()->moveCursor(QTextCursor::EndOfLine);
    QTest::keyClicks(s.editor(), QStringLiteral(" at 77777"));
    asAgainstTheWholeNotes("typed in the middle");
    EXPECT_TRUE(noteSays(s, WriteUpWords::check({QStringLiteral("77777"), QStringLiteral("99999")})));
    const QString used = s.edited().trimmed();

    QTest::mouseClick(s.useButton(), Qt::LeftButton);
    EXPECT_EQ(text(62, kWriteUpGoal), used);
    EXPECT_EQ(text(62, HouseStyle::writtenKey(kWriteUpGoal)), used);
}

// The note keeps its measures between asks: at the two widths the sheet's
// layout asks in turn, after new words and in a new font, its size is that of
// a note made afresh with the same words and font.
TEST(WriteUpNoteTest, KeptMeasuresFollowTheWordsAndTheFont) {
    QStringList takes;
    for (int take = 1001; take <= 1400; ++take) takes << QString::number(take);
    const QString many = WriteUpWords::check(takes);
    const QString one = WriteUpWords::check({QString(2000, u'7')});
    WriteUpNote note;
    const auto matchesFresh = [&note] {
        WriteUpNote fresh;
        fresh.setFont(note.font());
        fresh.say(note.text());
        for (const int width : {180, 420, 180, 420, 90})
            if (note.heightForWidth(width) != fresh.heightForWidth(width)) return false;
        return note.sizeHint() == fresh.sizeHint();
    };
    note.say(many);
    EXPECT_TRUE(matchesFresh()) << "many numbers";
    note.say(one);
    EXPECT_TRUE(matchesFresh()) << "one long number";
    const int before = note.heightForWidth(180);
    QFont bigger = note.font();
    bigger.setPointSize(bigger.pointSize() * 2);
    note.setFont(bigger);
    EXPECT_TRUE(matchesFresh()) << "in a bigger font";
    EXPECT_GT(note.heightForWidth(180), before);
    note.say(QStringLiteral("Check"));
    EXPECT_TRUE(matchesFresh()) << "one short line";
    EXPECT_LT(note.heightForWidth(180), before);
}
