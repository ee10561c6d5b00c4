// The board's "From a brief" button and the brief sheet over a real model and
// store, offscreen, with real clicks, keys and drops: a scripted writer for
// each state the sheet shows, the document reader for the files, and the
// writer on this computer against a loopback stand-in for the whole way.
#include "PlanningFixture.h"
#include "Support/Documents/DocumentFixtures.h"
#include "Support/ScriptedWriter.h"
#include "WriterStandIn.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Writing/HouseStyleFields.h"
#include "WendleModel/Briefs/BoardBriefs.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Brief/BriefPasteBox.h"
#include "WendleUI/Brief/BriefPasteEditor.h"
#include "WendleUI/Brief/BriefProposalRow.h"
#include "WendleUI/Brief/BriefReviewList.h"
#include "WendleUI/Brief/BriefSheet.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/SectionTextEditor.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SectionWriting.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleWriting/WriterAddress.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <nlohmann/json.hpp>
#include <set>

using namespace wendle;
using namespace PlanningFixture;
using TestWriting::ScriptedWriter;

namespace {

const QString kSheetBrief = QStringLiteral(
    "Ferro Bakery wants a warm launch film for the new city store. We shoot the bakers at dawn in the Laneway "
    "kitchen on Monday.");
const QString kSheetUnreadable = QStringLiteral("That file couldn't be read. Try copying the text in instead.");

// Board 1: a brief section (62) whose goal holds text, and a call sheet (63).
// Board 2: a moodboard only.
class BriefSheetTest : public PlanningTest {
protected:
    void open(bool away = false) {
        Board one = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        one.sections = {BoardSection(id(62), SectionKind::brief, QStringLiteral("Brief"), {},
                                     {{QStringLiteral("goal"), QStringLiteral("Our own goal")}}),
                        BoardSection(id(63), SectionKind::logistics, QStringLiteral("Logistics"))};
        one.scenes.clear();
        if (away) one.away = BoardAway{Date::now()};
        Board two = board(2, QStringLiteral("Mood"), LayoutKind::blank);
        two.sections = {BoardSection(id(64), SectionKind::moodboard, QStringLiteral("Mood"))};
        two.scenes.clear();
        WendleModel& m = makeModel({one, two});
        root = std::make_unique<WendleRootView>(m, host);
        showAt(*root, {1280, 860});
        m.setScreen(WendleModel::Screen::board(id(1)));
        settle();
        QDir().mkpath(dir.filePath(QStringLiteral("in")));
    }
    void useScriptedWriter() {
        scripted = std::make_shared<ScriptedWriter>();
        writer = scripted;
    }
    void TearDown() override {
        if (scripted) scripted->releaseAll();
        PlanningTest::TearDown();
    }
    BoardTopBar& bar() const { return *qobject_cast<BoardView*>(root->shownPage())->topBar(); }
    // A click on "From a brief"; gives the sheet it opens.
    BriefSheet* start() {
        QTest::mouseClick(bar().briefButton(), Qt::LeftButton);
        return sheet();
    }
    BriefSheet* sheet() {
        EXPECT_TRUE(waitFor([&] { return qobject_cast<BriefSheet*>(root->presenter().presented()) != nullptr; }));
        auto* shown = qobject_cast<BriefSheet*>(root->presenter().presented());
        if (shown) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        }
        return shown;
    }
    bool closed() {
        return waitFor([&] { return root->presenter().presented() == nullptr && !model->briefs().briefJob(); });
    }
    const BriefJob& job() const { return *model->briefs().briefJob(); }
    QString file(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.filePath(QStringLiteral("in/") + name);
        DocumentFixtures::writeFile(path, bytes);
        return path;
    }
    // Drops the URLs on the paste box as a file manager would: true when it took them.
    static bool drop(BriefSheet& s, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QWidget* target = s.pasteBox()->editor()->viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(s.pasteBox()->dropOn());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        EXPECT_FALSE(s.pasteBox()->dropOn());
        return dropped.isAccepted();
    }
    // Until the file asked for has been read into the job.
    bool read() { return waitFor([&] { return !model->briefs().readingFile(); }); }
    void type(BriefSheet& s, const QString& words) {
        s.pasteBox()->editor()->setFocus();
        QTest::keyClicks(s.pasteBox()->editor(), words);
    }
    // Keys typed on the sheet's window, landing wherever its keyboard is,
    // while the sheet is up.
    static void keys(const QPointer<BriefSheet>& s, const char* typed) {
        for (const char* c = typed; *c && s; ++c) QTest::keyClick(s->windowHandle(), *c);
    }
    // The sheet filled by the scripted writer's boxes, on its review face.
    bool fill(BriefSheet& s, ScriptedWriter::Boxes boxes) {
        scripted->fillAnswer(std::move(boxes));
        QTest::mouseClick(s.fillButton(), Qt::LeftButton);
        return waitFor([&] { return !job().working && s.reviewArea()->isVisible(); });
    }
    BriefProposalRow* proposal(BriefSheet& s, const QString& label) const {
        for (BriefProposalRow* row : s.reviewList()->proposals())
            if (row->target().field.label == label) return row;
        return nullptr;
    }
    QString text(int section, const QString& key) const {
        for (const BoardSection& s : model->boardHandle(id(1))->sections)
            if (s.id == id(section)) return s.text.count(key) ? s.text.at(key) : QString();
        return {};
    }

    std::shared_ptr<ScriptedWriter> scripted;
    std::unique_ptr<WendleRootView> root;
};

}  // namespace

TEST_F(BriefSheetTest, TheButtonShowsOnBoardsWithBoxesAndOpensANewJob) {
    useScriptedWriter();
    open();
    BarButton* button = bar().briefButton();
    ASSERT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->symbol(), QStringLiteral("doc.text"));
    EXPECT_EQ(button->toolTip(),
              QStringLiteral("Fill Goal, Deliverables and Logistics from the client's brief (on your computer)"));
    const QUuid card = model->cards().addCard(FreeKind::note, Point{100, 100}, id(1));
    model->setSelection(card);
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    EXPECT_FALSE(model->selection());
    EXPECT_FALSE(model->editing());
    EXPECT_EQ(job().boardID, id(1));
    EXPECT_TRUE(job().text.isEmpty() && job().keepFile && !job().fileURL && job().results.empty());
    EXPECT_EQ(s->width(), BriefSheet::kWidth);
    EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("briefHeading"))->text(), QStringLiteral("Fill from a brief"));
    EXPECT_TRUE(s->findChild<QLabel*>(QStringLiteral("briefLead"))->text().contains(QStringLiteral("read on your computer")));
    EXPECT_EQ(s->pasteBox()->height(), BriefPasteBox::kHeight);
    EXPECT_EQ(s->pasteBox()->editor()->placeholderText(), QStringLiteral("Paste the brief here\u2026"));
    EXPECT_EQ(s->fileNote()->text(), QStringLiteral("PDF, Word, RTF or text. Or drop it on the box."));
    EXPECT_FALSE(s->keepBox()->isVisible());
    EXPECT_FALSE(s->readingRow()->isVisible());
    EXPECT_FALSE(s->failure()->isVisible());
    EXPECT_FALSE(s->backButton()->isVisible());
    EXPECT_FALSE(s->addButton()->isVisible());
    QTest::keyClick(s, Qt::Key_Escape);
    ASSERT_TRUE(closed());

    // A board without boxes shows no button; an away board's is off.
    model->setScreen(WendleModel::Screen::board(id(2)));
    settle();
    EXPECT_FALSE(bar().briefButton()->isVisible());
    model->update(id(2), [](Board& b) { b.sections.push_back(BoardSection(id(65), SectionKind::idea, "Idea")); });
    settle();
    EXPECT_TRUE(bar().briefButton()->isVisible());
    root.reset();
    open(true);
    EXPECT_TRUE(bar().briefButton()->isVisible());
    EXPECT_FALSE(bar().briefButton()->isEnabled());
}

// Drops and chosen files: the first file of a drop is read, web links alone
// are refused, a later file replaces the text and the name, a file a board
// can't keep shows no keep box, and a file of blanks keeps the text.
TEST_F(BriefSheetTest, DroppedAndChosenFilesReplaceTheBriefWhenTheyHaveText) {
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    type(*s, QStringLiteral("Pasted notes"));
    EXPECT_EQ(job().text, QStringLiteral("Pasted notes"));

    const QUrl web(QStringLiteral("https://example.com/brief.pdf"));
    EXPECT_FALSE(drop(*s, {web}));
    EXPECT_EQ(job().text, QStringLiteral("Pasted notes"));
    EXPECT_FALSE(job().fileName);

    const QString first = file(QStringLiteral("brief.txt"), kSheetBrief.toUtf8());
    EXPECT_TRUE(drop(*s, {web, QUrl::fromLocalFile(first)}));
    ASSERT_TRUE(read());
    EXPECT_EQ(s->pasteBox()->editor()->toPlainText(), kSheetBrief);
    EXPECT_EQ(s->fileNote()->text(), QStringLiteral("Read from brief.txt"));
    EXPECT_TRUE(s->keepBox()->isVisible());
    EXPECT_TRUE(s->keepBox()->isChecked());
    EXPECT_EQ(s->keepBox()->text(), QStringLiteral("Keep the whole brief on the board"));
    QTest::mouseClick(s->keepBox(), Qt::LeftButton);
    EXPECT_FALSE(job().keepFile);

    const QString blank = file(QStringLiteral("blank.md"), " \n\t\n");
    EXPECT_TRUE(drop(*s, {QUrl::fromLocalFile(blank)}));
    ASSERT_TRUE(read());
    ASSERT_TRUE(s->failure()->isVisible());
    EXPECT_EQ(s->failure()->text(), kSheetUnreadable);
    EXPECT_EQ(s->pasteBox()->editor()->toPlainText(), kSheetBrief);
    EXPECT_EQ(s->fileNote()->text(), QStringLiteral("Read from brief.txt"));

    // OpenDocument and RTFD briefs are read by the document reader but not kept.
    const QString odt = dir.filePath(QStringLiteral("in/notes.odt"));
    DocumentFixtures::writeZip(
        odt, "content.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text>)"
        R"(<text:p>Bakers at dawn</text:p></office:text></office:body></office:document-content>)");
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("in/kept.rtfd"))));
    file(QStringLiteral("kept.rtfd/TXT.rtf"), R"({\rtf1\ansi {\b Folder} brief})");
    const struct {
        QString path, text, name;
    } unkept[] = {
        {odt, QStringLiteral("Bakers at dawn"), QStringLiteral("notes.odt")},
        {dir.filePath(QStringLiteral("in/kept.rtfd")), QStringLiteral("Folder brief"), QStringLiteral("kept.rtfd")},
    };
    for (const auto& c : unkept) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_TRUE(drop(*s, {QUrl::fromLocalFile(c.path)}));
        ASSERT_TRUE(read());
        EXPECT_EQ(s->pasteBox()->editor()->toPlainText(), c.text);
        EXPECT_EQ(s->fileNote()->text(), QStringLiteral("Read from ") + c.name);
        EXPECT_FALSE(s->keepBox()->isVisible());
        EXPECT_FALSE(s->failure()->isVisible());
        EXPECT_FALSE(job().fileURL);
    }

    // "Choose a file…" reads what the panel gives; cancelling changes nothing.
    const QString chosen = file(QStringLiteral("second.md"), "Warm light, real bakers.");
    QString answer = chosen;
    s->setChooser([&](QWidget*) { return answer; });
    QTest::mouseClick(s->chooseButton(), Qt::LeftButton);
    ASSERT_TRUE(read());
    EXPECT_EQ(s->pasteBox()->editor()->toPlainText(), QStringLiteral("Warm light, real bakers."));
    EXPECT_EQ(s->fileNote()->text(), QStringLiteral("Read from second.md"));
    EXPECT_TRUE(s->keepBox()->isVisible());
    answer.clear();
    QTest::mouseClick(s->chooseButton(), Qt::LeftButton);
    EXPECT_FALSE(model->briefs().readingFile());
    EXPECT_EQ(job().fileName, QStringLiteral("second.md"));
}

// A brief written on Windows (its lines ending in CR LF) is read as it is; the
// paste box shows it once, and what the user does next (the keep box here)
// leaves the caret where it was.
TEST_F(BriefSheetTest, ABriefWithWindowsLineEndsStaysWhereTheUserIs) {
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    const QByteArray lines = "Ferro Bakery launch film.\r\nShoot the bakers at dawn.\r\nLaneway kitchen, Monday.\r\n";
    ASSERT_TRUE(drop(*s, {QUrl::fromLocalFile(file(QStringLiteral("windows.txt"), lines))}));
    ASSERT_TRUE(read());
    EXPECT_EQ(job().text, QString::fromLatin1(lines));
    BriefPasteEditor* editor = s->pasteBox()->editor();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    const int end = editor->textCursor().position();
    ASSERT_GT(end, 0);
    QTest::mouseClick(s->keepBox(), Qt::LeftButton);
    ASSERT_FALSE(job().keepFile);
    EXPECT_EQ(editor->textCursor().position(), end);
}

// A file's name is the sender's: where the note is cut short, its tooltip
// shows the whole name as written, markup and all, never as markup.
TEST_F(BriefSheetTest, AFileNameCutShortShowsWhole) {
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    const QString name = QStringLiteral(
        "<b>Ferro &amp; Sons <img src=\"x\"> launch film brief, the long version with every shot and day for the crew.txt");
    const QString path = file(name, kSheetBrief.toUtf8());
    EXPECT_TRUE(drop(*s, {QUrl::fromLocalFile(path)}));
    ASSERT_TRUE(read());
    ASSERT_EQ(job().fileName, name);
    const QString whole = QStringLiteral("Read from ") + name;
    ASSERT_NE(s->fileNote()->text(), whole);  // cut short: the tooltip is what shows it whole
    EXPECT_EQ(tipAsShown(s->fileNote()->toolTip()), whole);
}

// "Fill the board" is off for blanks and while the writer reads; the review
// list then shows every box, ticks count on the add button, a filled box
// says what ticking does, and "Back to the brief" keeps the brief.
TEST_F(BriefSheetTest, TheReviewListTicksCountsAndGoesBackToTheBrief) {
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->fillButton()->isEnabled());
    type(*s, QStringLiteral("  "));
    QTest::keyClick(s->pasteBox()->editor(), Qt::Key_Return);
    QTest::keyClicks(s->pasteBox()->editor(), QStringLiteral(" "));
    EXPECT_EQ(job().text, QStringLiteral("  \n "));
    EXPECT_FALSE(s->fillButton()->isEnabled());
    s->pasteBox()->editor()->clear();
    const QString brief = file(QStringLiteral("brief.txt"), kSheetBrief.toUtf8());
    ASSERT_TRUE(drop(*s, {QUrl::fromLocalFile(brief)}));
    ASSERT_TRUE(read());
    EXPECT_TRUE(s->fillButton()->isEnabled());
    EXPECT_TRUE(s->fillButton()->isDefault());

    scripted->fillHold();
    QTest::mouseClick(s->fillButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return scripted->fillsHolding() == 1; }));
    EXPECT_FALSE(s->fillButton()->isEnabled());
    EXPECT_TRUE(s->readingRow()->isVisible());
    scripted->releaseFill({{"goal", "A warm launch film for the new city store."},
                           {"location", "Laneway kitchen"},
                           {"days", "Monday 12 June"}});
    ASSERT_TRUE(waitFor([&] { return s->reviewArea()->isVisible(); }));
    EXPECT_FALSE(s->pasteBox()->isVisible());
    EXPECT_EQ(s->reviewArea()->height(), BriefSheet::kReviewHeight);
    EXPECT_TRUE(s->backButton()->isVisible());
    EXPECT_FALSE(s->fillButton()->isVisible());
    // Location only: the goal holds text and the days need a second look.
    EXPECT_EQ(s->addButton()->text(), QStringLiteral("Add 1 to the board"));
    EXPECT_TRUE(s->addButton()->isEnabled());
    EXPECT_TRUE(s->addButton()->isDefault());
    EXPECT_EQ(s->reviewList()->proposals().size(), 3u);
    EXPECT_EQ(s->reviewList()->missing(),
              (QStringList{HouseStyle::field("deliverables", SectionKind::brief).label,
                           HouseStyle::field("wants", SectionKind::brief).label,
                           HouseStyle::field("tone", SectionKind::logistics).label,
                           HouseStyle::field("talent", SectionKind::logistics).label,
                           HouseStyle::field("kit", SectionKind::logistics).label}));
    EXPECT_EQ(s->findChildren<QWidget*>(QStringLiteral("briefMissing")).size(), 5);

    BriefProposalRow* goal = proposal(*s, QStringLiteral("Goal"));
    BriefProposalRow* days = proposal(*s, HouseStyle::field("days", SectionKind::logistics).label);
    BriefProposalRow* location = proposal(*s, HouseStyle::field("location", SectionKind::logistics).label);
    ASSERT_TRUE(goal && days && location);
    EXPECT_EQ(goal->editor()->toPlainText(), QStringLiteral("A warm launch film for the new city store."));
    EXPECT_FALSE(goal->tick()->isChecked());
    EXPECT_TRUE(goal->replaceNote()->isVisible());
    EXPECT_EQ(goal->replaceNote()->text(), QStringLiteral("Already filled in \u00B7 tick to replace"));
    EXPECT_FALSE(goal->check()->isVisible());
    EXPECT_TRUE(days->check()->isVisible());
    EXPECT_EQ(days->check()->text(), QStringLiteral("Check: 12 isn't in the brief"));
    EXPECT_FALSE(days->replaceNote()->isVisible());
    EXPECT_TRUE(location->tick()->isChecked());

    QTest::mouseClick(location->tick(), Qt::LeftButton);
    EXPECT_EQ(s->addButton()->text(), QStringLiteral("Add 0 to the board"));
    EXPECT_FALSE(s->addButton()->isEnabled());
    QTest::mouseClick(goal->tick(), Qt::LeftButton);
    EXPECT_EQ(s->addButton()->text(), QStringLiteral("Add 1 to the board"));
    EXPECT_TRUE(s->addButton()->isEnabled());
    EXPECT_EQ(goal->replaceNote()->text(), QStringLiteral("Replaces what's there"));
    goal->editor()->setFocus();
    goal->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(goal->editor(), QStringLiteral(" Warm."));
    EXPECT_EQ(job().results.at(goal->target()), QStringLiteral("A warm launch film for the new city store. Warm."));

    QTest::mouseClick(s->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return s->pasteBox()->isVisible(); }));
    EXPECT_FALSE(s->reviewArea()->isVisible());
    EXPECT_EQ(s->pasteBox()->editor()->toPlainText(), kSheetBrief);
    EXPECT_EQ(s->fileNote()->text(), QStringLiteral("Read from brief.txt"));
    EXPECT_TRUE(s->keepBox()->isVisible() && s->keepBox()->isChecked());
    EXPECT_TRUE(job().results.empty() && job().chosen.empty());
    EXPECT_TRUE(s->fillButton()->isEnabled());
    ASSERT_TRUE(fill(*s, {{"kit", "Ovens"}}));
    EXPECT_EQ(scripted->fillCount(), 2u);
    EXPECT_EQ(s->reviewList()->proposals().size(), 1u);

    // Escape closes without writing.
    QTest::keyClick(s, Qt::Key_Escape);
    ASSERT_TRUE(closed());
    EXPECT_EQ(text(63, QStringLiteral("kit")), QString());
    EXPECT_EQ(text(62, QStringLiteral("goal")), QStringLiteral("Our own goal"));
}

// Words dragged in from another program come into a proposal as a copy (told
// of a move, that program would remove them); a drag that offers no copy
// changes nothing.
TEST_F(BriefSheetTest, WordsFromAnotherProgramComeIntoAProposalAsACopy) {
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    type(*s, kSheetBrief);
    ASSERT_TRUE(fill(*s, {{"location", "Laneway kitchen"}}));
    BriefProposalRow* location = proposal(*s, HouseStyle::field("location", SectionKind::logistics).label);
    ASSERT_TRUE(location);
    location->editor()->clear();
    QWidget& port = *location->editor()->viewport();
    EXPECT_EQ(dropWordsFromAnotherProgram(port, QStringLiteral("The bakery's back room"), Qt::CopyAction | Qt::MoveAction,
                                          Qt::ShiftModifier),
              Qt::CopyAction);
    EXPECT_EQ(job().results.at(location->target()), QStringLiteral("The bakery's back room"));
    EXPECT_EQ(dropWordsFromAnotherProgram(port, QStringLiteral("Moved"), Qt::MoveAction, {}), Qt::IgnoreAction);
    EXPECT_EQ(job().results.at(location->target()), QStringLiteral("The bakery's back room"));
}

// The brief typed in and a proposal edited keep their no-break spaces and line
// separators as typed, in the job both the writer and the board are given.
TEST_F(BriefSheetTest, TypedTextKeepsItsSpecialSpacesAndLines) {
    const QString special = QStringLiteral("10\u00A0am\u2028then the pier");
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    type(*s, kSheetBrief);
    s->pasteBox()->editor()->textCursor().insertText(special);
    EXPECT_EQ(job().text, kSheetBrief + special);
    ASSERT_TRUE(fill(*s, {{"location", "Laneway kitchen"}}));
    BriefProposalRow* location = proposal(*s, HouseStyle::field("location", SectionKind::logistics).label);
    ASSERT_TRUE(location);
    location->editor()->moveCursor(QTextCursor::End);
    location->editor()->textCursor().insertText(special);
    EXPECT_EQ(job().results.at(location->target()), QStringLiteral("Laneway kitchen") + special);
    QTest::mouseClick(s->addButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    EXPECT_EQ(text(63, QStringLiteral("location")), QStringLiteral("Laneway kitchen") + special);
}

// A proposal with many numbers the brief never gave, or with one number far
// longer than a line, has a long check note: it wraps within its card, and
// every card lies whole inside the review area, its text in sight.
TEST_F(BriefSheetTest, ALongCheckNoteWrapsWithinItsCard) {
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    type(*s, kSheetBrief);
    const QString manyNumbers = QStringLiteral(
        "Films of 60s, 30s, 15s and 6s, 12 stills, 4 posters, 3 reels, 2 teasers, 90s, 45s, 20s and 10s cuts, 8 loops, 7 "
        "banners, 11 cards, 13 tiles, 14 ads, 16 clips, 17 frames.");
    const QString oneLongNumber = QStringLiteral("A launch film, order ") + QString(160, u'7') + u'.';
    for (const QString& goalText : {manyNumbers, oneLongNumber}) {
        SCOPED_TRACE(goalText.toStdString());
        if (s->backButton()->isVisible()) QTest::mouseClick(s->backButton(), Qt::LeftButton);
        ASSERT_TRUE(fill(*s, {{"goal", goalText}, {"location", "Laneway kitchen"}}));
        BriefProposalRow* goal = proposal(*s, QStringLiteral("Goal"));
        ASSERT_TRUE(goal);
        ASSERT_TRUE(goal->check()->isVisible());
        ASSERT_TRUE(goal->replaceNote()->isVisible());
        settle();
        QWidget* port = s->reviewArea()->viewport();
        EXPECT_LE(s->reviewList()->width(), port->width());
        for (BriefProposalRow* row : s->reviewList()->proposals()) {
            const QRect shown(row->mapTo(port, QPoint(0, 0)), row->size());
            EXPECT_LE(shown.right(), port->rect().right()) << row->target().field.label.toStdString();
        }
        const QLabel* note = goal->check();
        EXPECT_LE(note->mapTo(port, QPoint(note->width(), 0)).x(), port->rect().right() + 1) << "the note ends in sight";
        EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "the whole note shows";
    }
}

// What is typed into a box right after the brief's text is added is an undo
// step of its own: Ctrl+Z takes back the typing and leaves what was added.
TEST_F(BriefSheetTest, TypingRightAfterAddingIsAStepOfItsOwn) {
    useScriptedWriter();
    standTheModelsTimeStill();  // the typing lands within a second of the adding, however slow the machine
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    type(*s, kSheetBrief);
    ASSERT_TRUE(fill(*s, {{"location", "Laneway kitchen"}}));
    ASSERT_EQ(s->addButton()->text(), QStringLiteral("Add 1 to the board"));
    QTest::mouseClick(s->addButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    ASSERT_EQ(text(63, QStringLiteral("location")), QStringLiteral("Laneway kitchen"));

    auto* canvas = root->findChild<BoardCanvas*>();
    ASSERT_TRUE(canvas);
    const Board& shown = *model->boardHandle(id(1));
    const Rect all = unionOfFrames(sectionFrames(shown.sections, shown));
    model->setZoom(0.6);
    model->setCamera({all.midX(), all.midY()});
    root->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root->window()));
    settle();
    SectionTextItem* goal = canvas->boardScene().writing().place(id(62), QStringLiteral("goal"));
    ASSERT_TRUE(goal);
    clickInScene(*canvas, QPointF(goal->sceneFrame().left() + 40, goal->sceneFrame().top() + 50));
    ASSERT_TRUE(waitFor([&] { return goal->editor() && goal->editor()->hasFocus(); }));
    QTest::keyClick(canvas, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(canvas, QStringLiteral(" Warm."));
    ASSERT_EQ(text(62, QStringLiteral("goal")), QStringLiteral("Our own goal Warm."));
    QTest::keyClick(canvas, Qt::Key_Escape);
    ASSERT_FALSE(model->activeBox());

    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(text(62, QStringLiteral("goal")), QStringLiteral("Our own goal"));
    EXPECT_EQ(text(63, QStringLiteral("location")), QStringLiteral("Laneway kitchen")) << "the typing alone goes";
}

// Long proposals added to the board get the room the same words get when
// they are typed in: the deliverables grow down to their last line, the wants
// below move clear and grow to theirs, and one Undo takes back the words and
// the room together. Before, the boxes kept their height and the end of each
// list lay hidden under its edge until the user typed in it.
TEST_F(BriefSheetTest, LongProposalsGetTheRoomTypingThemGets) {
    QStringList deliverables, wants;
    for (int i = 1; i <= 14; ++i) {
        deliverables << QStringLiteral("Cut-down %1 for the store windows, %2 s").arg(i).arg(10 + i);
        wants << QStringLiteral("Warm light in shot %1").arg(i);
    }
    useScriptedWriter();
    open();
    auto* canvas = root->findChild<BoardCanvas*>();
    ASSERT_TRUE(canvas);
    const auto box = [&](const QString& key) { return canvas->boardScene().writing().place(id(62), key); };
    const QStringList keys = {QStringLiteral("deliverables"), QStringLiteral("wants")};
    ASSERT_TRUE(box(keys[0]) && box(keys[1]));
    const QRectF before[] = {box(keys[0])->sceneFrame(), box(keys[1])->sceneFrame()};
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    // A brief that holds every proposed word, so that no proposal waits for a second look.
    QApplication::clipboard()->setText(kSheetBrief + u'\n' + deliverables.join('\n') + u'\n' + wants.join('\n'));
    s->pasteBox()->editor()->setFocus();
    QTest::keyClick(s->pasteBox()->editor(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(fill(*s, {{"deliverables", deliverables.join('\n')}, {"wants", wants.join('\n')}}));
    ASSERT_EQ(s->addButton()->text(), QStringLiteral("Add 2 to the board"));
    QTest::mouseClick(s->addButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    settle();
    const QString added[] = {text(62, keys[0]), text(62, keys[1])};
    ASSERT_EQ(added[0].count('\n'), 13);
    const QRectF filled[] = {box(keys[0])->sceneFrame(), box(keys[1])->sceneFrame()};

    model->undo();
    settle();
    EXPECT_EQ(text(62, keys[0]), QString());
    EXPECT_EQ(box(keys[0])->sceneFrame(), before[0]) << "Undo left the room without the words";
    EXPECT_EQ(box(keys[1])->sceneFrame(), before[1]);

    // The same words typed in, box after box.
    root->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root->window()));
    for (int i = 0; i < 2; ++i) {
        const QRectF at = box(keys[i])->sceneFrame();
        clickInScene(*canvas, QPointF(at.left() + 40, at.top() + 50));
        ASSERT_TRUE(waitFor([&] { return box(keys[i])->editor() && box(keys[i])->editor()->hasFocus(); }));
        QApplication::clipboard()->setText(added[i]);
        QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(canvas, Qt::Key_Escape);
        settle();
        ASSERT_EQ(text(62, keys[i]), added[i]);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(keys[i].toStdString());
        const QRectF typed = box(keys[i])->sceneFrame();
        ASSERT_GT(typed.height(), before[i].height() + 40) << "the words fit without growing: too short to show anything";
        EXPECT_NEAR(filled[i].height(), typed.height(), 0.5) << "the added words got other room than typed ones";
        EXPECT_NEAR(filled[i].top(), typed.top(), 0.5);
    }
}

// A board with nothing the brief matched says so on the first face, and the
// writer's own failure shows the same way; Return runs "Fill the board".
TEST_F(BriefSheetTest, FailuresShowUnderTheBriefAndReturnFillsTheBoard) {
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    type(*s, kSheetBrief);
    scripted->fillAnswer({{"cover", "Not a box here"}});
    // Return from outside the paste box, which keeps its own line breaks.
    s->chooseButton()->setFocus();
    QTest::keyClick(s->chooseButton(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !job().working && s->failure()->isVisible(); }));
    EXPECT_EQ(s->failure()->text(), QStringLiteral("Nothing in that brief matched the board's boxes."));
    EXPECT_TRUE(s->pasteBox()->isVisible());
    scripted->fillFail(QStringLiteral("The writer couldn't finish. Try again."));
    QTest::mouseClick(s->fillButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !job().working && job().failed; }));
    EXPECT_EQ(s->failure()->text(), QStringLiteral("The writer couldn't finish. Try again."));
    EXPECT_EQ(text(62, QStringLiteral("goal")), QStringLiteral("Our own goal"));
}

// A file dropped over a brief typed in replaces it as one step of the box's
// Undo: Ctrl+Z brings the typed brief back, into the job too, and the file
// goes with its text, so adding keeps no file of another brief; Redo brings
// the file back with its text, and typing on after it keeps it.
TEST_F(BriefSheetTest, ADroppedFileReplacesTheTypedBriefAsOneUndoStep) {
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    type(*s, QStringLiteral("Pasted notes"));
    ASSERT_TRUE(drop(*s, {QUrl::fromLocalFile(file(QStringLiteral("brief.txt"), kSheetBrief.toUtf8()))}));
    ASSERT_TRUE(read());
    BriefPasteEditor* editor = s->pasteBox()->editor();
    ASSERT_EQ(editor->toPlainText(), kSheetBrief);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    ASSERT_TRUE(s->keepBox()->isVisible());
    QTest::keyClick(s->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Pasted notes"));
    EXPECT_EQ(job().text, QStringLiteral("Pasted notes"));
    EXPECT_FALSE(job().fileName);
    EXPECT_FALSE(job().fileURL);
    EXPECT_FALSE(s->keepBox()->isVisible());
    EXPECT_EQ(s->fileNote()->text(), QStringLiteral("PDF, Word, RTF or text. Or drop it on the box."));

    QTest::keyClick(s->windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(job().text, kSheetBrief);
    EXPECT_EQ(job().fileName, QStringLiteral("brief.txt"));
    EXPECT_TRUE(s->keepBox()->isVisible());
    // Typing into the file's text keeps the file; undoing past it does not.
    editor->moveCursor(QTextCursor::Start);
    QTest::keyClicks(editor, QStringLiteral("Hello. "));
    ASSERT_EQ(job().text, QStringLiteral("Hello. ") + kSheetBrief);
    EXPECT_EQ(job().fileName, QStringLiteral("brief.txt"));
    QTest::keyClick(s->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(job().text, kSheetBrief);
    EXPECT_EQ(job().fileName, QStringLiteral("brief.txt"));
    QTest::keyClick(s->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(job().text, QStringLiteral("Pasted notes"));
    EXPECT_FALSE(job().fileURL);
}

// A second file dropped while the writer still reads the first brief: what
// lands, and what adding writes and keeps, is the second brief's; the first
// reading's answers are dropped once it ends. Closing the sheet mid-reading
// leaves the board as it was and no reading behind for the next sheet.
TEST_F(BriefSheetTest, AFileDroppedWhileTheWriterReadsIsTheBriefThatLands) {
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    ASSERT_TRUE(drop(*s, {QUrl::fromLocalFile(file(QStringLiteral("first.txt"), kSheetBrief.toUtf8()))}));
    ASSERT_TRUE(read());
    scripted->fillHold();
    QTest::mouseClick(s->fillButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return scripted->fillsHolding() == 1; }));

    const QString second = QStringLiteral("Harbour Cafe wants a short film of its terrace at dusk.");
    const QString secondPath = file(QStringLiteral("second.txt"), second.toUtf8());
    ASSERT_TRUE(drop(*s, {QUrl::fromLocalFile(secondPath)}));
    ASSERT_TRUE(waitFor([&] { return job().text == second; }));
    EXPECT_TRUE(s->readingRow()->isVisible());
    EXPECT_FALSE(s->fillButton()->isEnabled());
    scripted->fillAnswer({{"location", "Harbour terrace"}});
    scripted->releaseFill({{"location", "Laneway kitchen"}, {"kit", "Ovens"}});
    ASSERT_TRUE(waitFor([&] { return !job().working && s->reviewArea()->isVisible(); }));
    EXPECT_EQ(scripted->fillCalls().back().brief, second);
    BriefProposalRow* location = proposal(*s, HouseStyle::field("location", SectionKind::logistics).label);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->editor()->toPlainText(), QStringLiteral("Harbour terrace"));
    EXPECT_EQ(s->reviewList()->proposals().size(), 1u);
    EXPECT_FALSE(s->readingRow()->isVisible());
    QTest::mouseClick(s->addButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    EXPECT_EQ(text(63, QStringLiteral("location")), QStringLiteral("Harbour terrace"));
    EXPECT_EQ(text(63, QStringLiteral("kit")), QString());
    ASSERT_TRUE(waitFor([&] { return !model->boardHandle(id(1))->free.empty(); }));
    EXPECT_EQ(model->boardHandle(id(1))->free.back().title, QStringLiteral("second.txt"));

    // Closed while the writer reads, and again while a file is read.
    const Board was = *model->board(id(1));
    s = start();
    ASSERT_TRUE(s);
    type(*s, kSheetBrief);
    scripted->fillHold();
    QTest::mouseClick(s->fillButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return scripted->fillsHolding() == 1; }));
    ASSERT_TRUE(drop(*s, {QUrl::fromLocalFile(secondPath)}));
    QTest::keyClick(s, Qt::Key_Escape);
    ASSERT_TRUE(closed());
    const int returned = scripted->fillsReturned();
    scripted->releaseFill({{"location", "Laneway kitchen"}});
    ASSERT_TRUE(waitFor([&] { return scripted->fillsReturned() == returned + 1; }));
    s = start();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->readingRow()->isVisible());
    EXPECT_TRUE(job().text.isEmpty() && !job().working && !job().fileName);
    EXPECT_EQ(*model->board(id(1)), was);
}

// Proposals that land while the user types in the brief show in its place but
// take no keyboard: the keys typed on press no button and tick or change no
// proposal.
TEST_F(BriefSheetTest, ProposalsLandingWhileTypingTakeNoKeyboard) {
    useScriptedWriter();
    open();
    QPointer<BriefSheet> s = start();
    ASSERT_TRUE(s);
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    type(*s, kSheetBrief);
    scripted->fillHold();
    QTest::mouseClick(s->fillButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return scripted->fillsHolding() == 1; }));
    // Back into the brief, typing on while the writer reads it.
    BriefPasteEditor* editor = s->pasteBox()->editor();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, editor->viewport()->rect().bottomRight() - QPoint(4, 4));
    ASSERT_EQ(QApplication::focusWidget(), editor);
    keys(s, " Warm");
    ASSERT_EQ(job().text, kSheetBrief + QStringLiteral(" Warm"));
    scripted->releaseFill({{"location", "Laneway kitchen"}});
    ASSERT_TRUE(waitFor([&] { return s->reviewArea()->isVisible(); }));
    const BriefJob landed = job();
    ASSERT_EQ(landed.chosen.size(), 1u);

    keys(s, " light, a b");
    ASSERT_TRUE(s && model->briefs().briefJob()) << "a key pressed the add button";
    EXPECT_TRUE(s->reviewArea()->isVisible());
    EXPECT_EQ(job().chosen, landed.chosen);
    EXPECT_EQ(job().results, landed.results);
    EXPECT_EQ(job().text, landed.text);
    EXPECT_EQ(text(63, QStringLiteral("location")), QString());
    QWidget* keyboard = QApplication::focusWidget();
    EXPECT_NE(keyboard, s->addButton());
    EXPECT_NE(keyboard, s->backButton());
    EXPECT_FALSE(keyboard && s->reviewList()->isAncestorOf(keyboard));
}

// The symbols on the sheet's buttons take the ink of the palette in force
// when it changes while the sheet is up.
TEST_F(BriefSheetTest, TheButtonSymbolsFollowThePalette) {
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    const QColor red(200, 30, 30);
    setButtonInk(*s, red);
    settle();
    EXPECT_EQ(symbolInk(*s->chooseButton()), red.rgb());
    EXPECT_EQ(symbolInk(*s->backButton()), red.rgb());
}

// The mark of each box the brief did not cover takes the faint ink of the
// palette in force when it changes while the list is up: switched to dark,
// none is left in the light one.
TEST_F(BriefSheetTest, TheNotInTheBriefMarksFollowThePalette) {
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    type(*s, kSheetBrief);
    ASSERT_TRUE(fill(*s, {{"kit", "Ovens"}}));
    QPalette dark = s->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    s->setPalette(dark);
    settle();
    const QList<QWidget*> rows = s->findChildren<QWidget*>(QStringLiteral("briefMissing"));
    ASSERT_EQ(rows.size(), 7);
    for (const QWidget* row : rows) {
        QRgb ink = 0;
        for (const QLabel* label : row->findChildren<QLabel*>())
            if (!label->pixmap().isNull()) ink = pixmapInk(label->pixmap());
        EXPECT_EQ(ink, Planning::inkFaint().dark.rgb());
    }
}

// The whole way: a docx brief dropped and read by the document reader, read by
// the server on this computer, reviewed and added with the brief kept.
TEST_F(BriefSheetTest, ADocxBriefIsReadByTheServerOnThisComputerAndApplied) {
    writerStandIn::StandIn server;
    WriterSetting(dir.filePath(QStringLiteral("writer.ini"))).write(server.address());
    const nlohmann::json record{
        {"goal", "A warm launch film for Ferro Bakery's new city store."},
        {"deliverables", nlohmann::json::array()}, {"wants", nlohmann::json::array()},
        {"locations", {"Laneway kitchen"}}, {"shootDays", nlohmann::json::array()},
        {"tone", nlohmann::json::array()}, {"talent", nlohmann::json::array()}, {"kit", nlohmann::json::array()},
        {"idea", ""}, {"approach", ""}, {"nextSteps", nlohmann::json::array()}};
    server.queue("/v1/chat/completions", writerStandIn::chatAnswer(record.dump()));
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    const QString docx = dir.filePath(QStringLiteral("in/Brief.docx"));
    DocumentFixtures::writeZip(docx, "word/document.xml",
                               (R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                                R"(<w:body><w:p><w:r><w:t>)" +
                                kSheetBrief.toStdString() + R"(</w:t></w:r></w:p></w:body></w:document>)")
                                   .c_str());
    ASSERT_TRUE(drop(*s, {QUrl::fromLocalFile(docx)}));
    ASSERT_TRUE(read());
    ASSERT_EQ(s->pasteBox()->editor()->toPlainText(), kSheetBrief) << s->failure()->text().toStdString();
    EXPECT_TRUE(s->keepBox()->isVisible());
    QTest::mouseClick(s->fillButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return s->reviewArea()->isVisible(); })) << s->failure()->text().toStdString();
    ASSERT_EQ(server.chats().size(), 1u);
    EXPECT_NE(server.chats().front().body.find("Laneway kitchen on Monday"), std::string::npos);
    EXPECT_EQ(s->addButton()->text(), QStringLiteral("Add 1 to the board"));
    QTest::mouseClick(s->addButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    EXPECT_EQ(text(63, QStringLiteral("location")), QStringLiteral("Laneway kitchen"));
    EXPECT_EQ(text(63, HouseStyle::writtenKey(QStringLiteral("location"))), QStringLiteral("Laneway kitchen"));
    EXPECT_EQ(text(62, QStringLiteral("goal")), QStringLiteral("Our own goal"));
    ASSERT_TRUE(waitFor([&] { return !model->boardHandle(id(1))->free.empty(); }));
    EXPECT_EQ(model->boardHandle(id(1))->free.back().kind, FreeKind::file);
    EXPECT_EQ(model->boardHandle(id(1))->free.back().title, QStringLiteral("Brief.docx"));
}

// Tab and Shift+Tab go round the whole review face, every tick and proposal
// in turn, and each one the keyboard lands on is scrolled into sight, coming
// from the buttons too; Space ticks the box the keyboard is on.
TEST_F(BriefSheetTest, TheKeyboardGoesRoundTheReviewListAndSeesWhereItIs) {
    useScriptedWriter();
    open();
    BriefSheet* s = start();
    ASSERT_TRUE(s);
    type(*s, kSheetBrief);
    QStringList lines;
    for (int n = 1; n <= 12; ++n) lines << QStringLiteral("Cut-down %1 for stories").arg(n);
    const QString list = lines.join(QLatin1Char(QChar::LineFeed));
    ASSERT_TRUE(fill(*s, {{QStringLiteral("goal"), QStringLiteral("A warm launch film.")},
                          {QStringLiteral("deliverables"), list},
                          {QStringLiteral("wants"), list},
                          {QStringLiteral("location"), QStringLiteral("Laneway kitchen")},
                          {QStringLiteral("days"), QStringLiteral("Monday")},
                          {QStringLiteral("tone"), QStringLiteral("Warm")},
                          {QStringLiteral("talent"), QStringLiteral("Ana Ruiz")},
                          {QStringLiteral("kit"), QStringLiteral("Ovens")}}));
    QWidget* view = s->reviewArea()->viewport();
    ASSERT_GT(s->reviewList()->height(), view->height() * 2);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        std::set<QWidget*> reached;
        // Twice round: the second time from the buttons into a list scrolled to its other end.
        for (int press = 0; press < 40; ++press) {
            QWidget* at = QApplication::focusWidget();
            ASSERT_TRUE(at);
            reached.insert(at);
            if (view->isAncestorOf(at)) {
                const QRect shown(at->mapTo(view, QPoint(0, 0)), at->size());
                EXPECT_TRUE(view->rect().intersects(shown)) << press;
            }
            QTest::keyClick(at, key);
        }
        for (BriefProposalRow* row : s->reviewList()->proposals()) {
            EXPECT_TRUE(reached.count(row->tick())) << row->target().key.toStdString();
            EXPECT_TRUE(reached.count(row->editor())) << row->target().key.toStdString();
        }
        for (QWidget* button : {static_cast<QWidget*>(s->backButton()), static_cast<QWidget*>(s->cancelButton()),
                                static_cast<QWidget*>(s->addButton())})
            EXPECT_TRUE(reached.count(button)) << button->objectName().toStdString();
    }
    BriefProposalRow* kit = proposal(*s, HouseStyle::field("kit", SectionKind::logistics).label);
    ASSERT_TRUE(kit);
    const bool was = job().chosen.count(kit->target()) > 0;
    kit->tick()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(kit->tick(), Qt::Key_Space);
    EXPECT_EQ(job().chosen.count(kit->target()) > 0, !was);
}
