// The trash sheet over a real model and store: shown by the root view while
// the model's trashFor names a board, with real clicks and keys.
#include "PlanningFixture.h"
#include "Support/EncodedPictures.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/Board/TrashList.h"
#include "WendleUI/Board/TrashRowDelegate.h"
#include "WendleUI/Board/TrashSheet.h"
#include "WendleUI/Board/TrashWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

namespace {

TrashItem trashed(int n, double daysAgo) {
    TrashItem t;
    t.id = id(800 + n);
    t.deleted = Date::now().addingSeconds(-daysAgo * 86400 - 60);
    return t;
}

FreeCard card(int n, FreeKind kind, const QString& text, const QString& title = {}) {
    return FreeCard(id(600 + n), kind, 10, 20, std::nullopt, text, title);
}

MediaItem picture(const QString& file) { return MediaItem(QUuid::createUuid(), file, 4.0 / 3, std::nullopt, false); }

class TrashSheetTest : public PlanningTest {
protected:
    // The root view over board 1, its trash open; `away`: the board is on the other computer.
    TrashSheet& open(const std::vector<TrashItem>& trash, bool away = false) {
        Board b = board(1, "Shoot", LayoutKind::blank);
        b.sections.push_back(BoardSection(id(700), SectionKind::moodboard, "Mood"));
        if (!trash.empty()) b.trash = trash;
        if (away) b.away = BoardAway{Date::now()};
        WendleModel& m = makeModel({b});
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1200, 760});
        m.setScreen(WendleModel::Screen::board(id(1)));
        m.trash().setTrashFor(id(1));
        EXPECT_TRUE(waitFor([&] { return qobject_cast<TrashSheet*>(root->presenter().presented()) != nullptr; }));
        auto* sheet = qobject_cast<TrashSheet*>(root->presenter().presented());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        return *sheet;
    }
    static QStringList titles(TrashSheet& sheet) {
        QStringList out;
        for (int row = 0; row < sheet.items().rowCount(); ++row) out << sheet.items().index(row).data().toString();
        return out;
    }
    static void clickPutBack(TrashSheet& sheet, int row) {
        QListView* list = sheet.list();
        const QRect line = list->visualRect(sheet.items().index(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, TrashRowDelegate::buttonRect(line, list->font()).center());
    }
    std::optional<Board> one() const { return model->board(id(1)); }

    std::unique_ptr<WendleRootView> root;
};

QByteArray redPicture() { return EncodedPictures::encoded(EncodedPictures::flat(64, 48, qRgb(255, 0, 0)), "PNG"); }

// What each trashed thing is called.
TEST(TrashWords, ItemTitles) {
    Board b = board(1, "Shoot", LayoutKind::blank);
    b.sections.push_back(BoardSection(id(700), SectionKind::moodboard, "Mood"));
    struct Case {
        const char* what;
        TrashItem item;
        QString title;
    };
    TrashItem note = trashed(1, 0), blank = trashed(2, 0), shot = trashed(3, 0), fromMood = trashed(4, 0),
              sectionGone = trashed(5, 0), nothing = trashed(6, 0), doc = trashed(7, 0);
    note.card = card(1, FreeKind::note, "line one\nline two");
    blank.card = card(2, FreeKind::heading, "  \n ", "   ");
    shot.card = card(3, FreeKind::shot, "text", "Card title");
    shot.shot = Shot{};
    shot.shot->summary = "Wide of the house";
    fromMood.picture = picture("a.jpg");
    fromMood.section = id(700);
    sectionGone.picture = picture("b.jpg");
    sectionGone.section = id(799);
    doc.card = card(7, FreeKind::file, {}, "Call sheet.pdf");
    const Case cases[] = {
        {"two lines", note, "Note: line one line two"},
        {"only spaces", blank, "Heading"},
        {"a shot's summary first", shot, "Shot: Wide of the house"},
        {"picture", fromMood, "Picture from Mood"},
        {"section gone", sectionGone, "Picture"},
        {"empty item", nothing, "Item"},
        {"document", doc, "Document: Call sheet.pdf"},
    };
    for (const Case& c : cases) EXPECT_EQ(TrashWords::itemTitle(c.item, b), c.title) << c.what;
    EXPECT_EQ(TrashWords::askMessage(1),
              "The 1 thing in it will be deleted for good when you quit. Until then, Undo (Ctrl+Z) brings it back.");
    EXPECT_EQ(TrashWords::askMessage(2),
              "The 2 things in it will be deleted for good when you quit. Until then, Undo (Ctrl+Z) brings them back.");
}

TEST_F(TrashSheetTest, AnEmptyTrashSaysSo) {
    TrashSheet& sheet = open({});
    EXPECT_TRUE(sheet.emptyState()->isVisible());
    EXPECT_EQ(sheet.emptyState()->text(), "Nothing in the Trash.");
    EXPECT_FALSE(sheet.list()->isVisible());
    EXPECT_FALSE(sheet.emptyButton()->isEnabled());
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.width(), TrashSheet::kWidth);
}

// Newest first, each with when it went and its picture (or its kind's symbol
// on the well when the picture cannot be read).
TEST_F(TrashSheetTest, ListsNewestFirstWithThumbnails) {
    TrashItem note = trashed(1, 5), mood = trashed(2, 3), gone = trashed(3, 0.1);
    note.card = card(1, FreeKind::note, "line one\nline two");
    mood.section = id(700);
    gone.picture = picture("missing.jpg");
    gone.section = id(700);
    // The picture is stored before the model reads the board.
    auto store = std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
    mood.picture = picture(store->saveMedia(redPicture(), "png"));
    TrashSheet& sheet = open({note, mood, gone});

    EXPECT_EQ(titles(sheet), (QStringList{"Picture from Mood", "Picture from Mood", "Note: line one line two"}));
    EXPECT_EQ(sheet.items().index(1).data(TrashList::deletedRole).toString(), "Deleted 3 days ago");
    EXPECT_EQ(sheet.items().index(2).data(TrashList::deletedRole).toString(), "Deleted 5 days ago");

    QListView* list = sheet.list();
    const auto thumbnailMiddle = [&](int row) {
        const QRect line = list->visualRect(sheet.items().index(row));
        return list->viewport()->grab().toImage().pixelColor(line.left() + 28, line.top() + 8 + 21);
    };
    ASSERT_TRUE(waitFor([&] { return thumbnailMiddle(1) == QColor(Qt::red); })) << "the stored picture's copy";
    EXPECT_EQ(thumbnailMiddle(0), Planning::well().in(list->viewport()->palette())) << "an unreadable picture: the well";
}

// The rows' "Deleted …" lines are written against one moment of the model's
// clock: drawn again (a hover) they read as they did, and they move on when
// the clock passes the first of their next steps, which the list waits for.
TEST_F(TrashSheetTest, TheDeletedLinesMoveOnAtTheirNextStepOnly) {
    // Hours behind the computer's time, which the lines never read.
    DrivenClock& clock = driveTheModelsClock(Date::now().addingSeconds(-5 * 3600));
    TrashItem older = trashed(1, 0), recent = trashed(2, 0);
    older.deleted = clock.now.addingSeconds(-3 * 86400 - 60);
    recent.deleted = clock.now.addingSeconds(-310);
    TrashSheet& sheet = open({older, recent});
    QListView* list = sheet.list();
    const auto said = [&](int row) { return sheet.items().index(row).data(TrashList::deletedRole).toString(); };
    const auto drawn = [&](int row) {
        list->viewport()->repaint();
        return list->viewport()->grab(list->visualRect(sheet.items().index(row))).toImage();
    };
    ASSERT_EQ(said(0), "Deleted 5 minutes ago");
    ASSERT_EQ(said(1), "Deleted 3 days ago");
    const QImage recentLine = drawn(0), olderLine = drawn(1);

    // The first step, 50 s on, is what the list waits for.
    const std::function<void()> wake = clock.wakeAfter(50);
    ASSERT_TRUE(wake);
    clock.now = clock.now.addingSeconds(55);
    QTest::mouseMove(list->viewport(), list->visualRect(sheet.items().index(0)).center());
    settle();
    EXPECT_EQ(drawn(0), recentLine) << "a row drawn again before the step reads as it did";
    EXPECT_EQ(said(0), "Deleted 5 minutes ago");
    wake();
    settle();
    EXPECT_EQ(said(0), "Deleted 6 minutes ago");
    EXPECT_EQ(said(1), "Deleted 3 days ago");
    EXPECT_NE(drawn(0), recentLine);
    EXPECT_EQ(drawn(1), olderLine);
    // And the one after it, a minute on from the first.
    EXPECT_TRUE(clock.wakeAfter(55));
}

// Put back returns the thing to the board and it leaves the list; Empty
// Trash asks (with Undo in the question), empties in one undo step and
// leaves the sheet open on its empty state; Return presses Done.
TEST_F(TrashSheetTest, PutBackEmptyAndDone) {
    TrashItem a = trashed(1, 2), b = trashed(2, 1), c = trashed(3, 0);
    a.card = card(1, FreeKind::note, "first");
    b.card = card(2, FreeKind::note, "second");
    c.card = card(3, FreeKind::list, "third");
    TrashSheet& sheet = open({a, b, c});
    ASSERT_EQ(titles(sheet), (QStringList{"List: third", "Note: second", "Note: first"}));

    clickPutBack(sheet, 1);
    EXPECT_EQ(titles(sheet), (QStringList{"List: third", "Note: first"}));
    ASSERT_EQ(one()->free.size(), 1u);
    EXPECT_EQ(one()->free[0].text, "second");

    // Space on the current line puts it back too.
    sheet.list()->setFocus();
    sheet.list()->setCurrentIndex(sheet.items().index(0));
    QTest::keyClick(sheet.list(), Qt::Key_Space);
    EXPECT_EQ(titles(sheet), (QStringList{"Note: first"}));

    QTest::mouseClick(sheet.emptyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return sheet.question() && sheet.question()->isVisible(); }));
    QMessageBox* question = sheet.question();
    EXPECT_EQ(question->text(), "Empty the Trash?");
    EXPECT_EQ(question->informativeText(), TrashWords::askMessage(1));
    // Cancel changes nothing.
    QTest::keyClick(question, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !sheet.question(); }));
    EXPECT_TRUE(one()->trash.has_value());

    QTest::mouseClick(sheet.emptyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return sheet.question() && sheet.question()->isVisible(); }));
    QPushButton* empty = nullptr;
    for (QAbstractButton* button : sheet.question()->buttons())
        if (button->text() == "Empty Trash") empty = qobject_cast<QPushButton*>(button);
    ASSERT_NE(empty, nullptr);
    QTest::mouseClick(empty, Qt::LeftButton);
    EXPECT_FALSE(one()->trash.has_value());
    EXPECT_TRUE(sheet.isVisible()) << "the sheet stays open";
    EXPECT_TRUE(sheet.emptyState()->isVisible());
    EXPECT_FALSE(sheet.emptyButton()->isEnabled());
    model->undo();
    EXPECT_EQ(titles(sheet), (QStringList{"Note: first"})) << "Undo brings the emptied trash back";

    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    EXPECT_EQ(model->trash().trashFor(), std::nullopt);
}

// A keyboard user putting back one thing of a long trash keeps their place:
// the current line stays where it was (on the thing that took the put-back
// one's place, or on the last line when it was the last), after Space and
// after a click on a line's "Put back" alike. Delete there deletes nothing,
// and Escape still ends the sheet.
TEST_F(TrashSheetTest, PuttingBackKeepsTheKeyboardsPlace) {
    std::vector<TrashItem> trash;
    for (int n = 0; n < 6; ++n) {
        trash.push_back(trashed(n, 6 - n));
        trash.back().card = card(n, FreeKind::note, QStringLiteral("note %1").arg(n));
    }
    TrashSheet& sheet = open(trash);
    ASSERT_EQ(titles(sheet), (QStringList{"Note: note 5", "Note: note 4", "Note: note 3", "Note: note 2",
                                          "Note: note 1", "Note: note 0"}));
    QListView* list = sheet.list();
    list->setFocus();
    ASSERT_TRUE(waitFor([&] { return list->hasFocus(); }));
    ASSERT_EQ(list->currentIndex().row(), 0);
    const auto current = [&] { return list->currentIndex().data().toString(); };

    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(current(), "Note: note 3");
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(titles(sheet), (QStringList{"Note: note 5", "Note: note 4", "Note: note 2", "Note: note 1",
                                          "Note: note 0"}));
    EXPECT_EQ(list->currentIndex().row(), 2);
    EXPECT_EQ(current(), "Note: note 2") << "the thing that took its place";
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(current(), "Note: note 1") << "Down goes on from there";

    // A click on the last line's "Put back": the keyboard is left on what is now last.
    QTest::keyClick(list, Qt::Key_End);
    clickPutBack(sheet, 4);
    EXPECT_EQ(titles(sheet), (QStringList{"Note: note 5", "Note: note 4", "Note: note 2", "Note: note 1"}));
    EXPECT_EQ(current(), "Note: note 1");
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(titles(sheet), (QStringList{"Note: note 5", "Note: note 4", "Note: note 2"}));
    EXPECT_EQ(current(), "Note: note 2") << "the last again";
    // A click on another line's "Put back" leaves the keyboard on its own thing.
    clickPutBack(sheet, 0);
    EXPECT_EQ(titles(sheet), (QStringList{"Note: note 4", "Note: note 2"}));
    EXPECT_EQ(current(), "Note: note 2");
    ASSERT_EQ(one()->free.size(), 4u);

    // Delete is no key of the sheet: nothing in the trash or on the board goes.
    QTest::keyClick(list, Qt::Key_Delete);
    settle();
    EXPECT_EQ(titles(sheet).size(), 2);
    EXPECT_EQ(one()->free.size(), 4u);
    EXPECT_EQ(one()->trash->size(), 2u);

    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    EXPECT_EQ(model->trash().trashFor(), std::nullopt);
}

// A board on the other computer is only read here: its trash is listed, but
// "Put back" and "Empty Trash…" are off (no question that then empties
// nothing). Come home with one more thing while the sheet is open, both are on
// again, and the question counts what "Empty Trash" now deletes.
TEST_F(TrashSheetTest, OnABoardAwayTheTrashIsOnlyListed) {
    TrashItem a = trashed(1, 2), b = trashed(2, 1), c = trashed(3, 0);
    a.card = card(1, FreeKind::note, "first");
    b.card = card(2, FreeKind::note, "second");
    c.card = card(3, FreeKind::note, "third");
    TrashSheet& sheet = open({a, b}, true);
    QListView* list = sheet.list();
    const auto button = [&] {
        const QRect line = list->visualRect(sheet.items().index(0));
        return list->viewport()->grab(TrashRowDelegate::buttonRect(line, list->font())).toImage();
    };
    EXPECT_EQ(titles(sheet), (QStringList{"Note: second", "Note: first"}));
    EXPECT_FALSE(sheet.emptyButton()->isEnabled());
    QTest::mouseClick(sheet.emptyButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sheet.question());
    const QImage away = button();

    Board home = *one();
    home.away.reset();
    home.trash->push_back(c);
    model->handoff().takeIn(HandoffPackage(id(1), {home}, {}), {});
    ASSERT_EQ(titles(sheet).size(), 3);
    EXPECT_TRUE(sheet.emptyButton()->isEnabled());
    EXPECT_TRUE(waitFor([&] { return button() != away; })) << "Put back is drawn on";

    QTest::mouseClick(sheet.emptyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return sheet.question() && sheet.question()->isVisible(); }));
    EXPECT_EQ(sheet.question()->informativeText(), TrashWords::askMessage(3));
    QPushButton* empty = nullptr;
    for (QAbstractButton* answer : sheet.question()->buttons())
        if (answer->text() == "Empty Trash") empty = qobject_cast<QPushButton*>(answer);
    ASSERT_NE(empty, nullptr);
    QTest::mouseClick(empty, Qt::LeftButton);
    EXPECT_FALSE(one()->trash.has_value()) << "the three counted";
}

}  // namespace

namespace {

// A note pasted with its line breaks kept as typed (a line or paragraph
// separator, a lone carriage return) is titled on one line: its row is drawn
// as the row of the same words with a space, not cut at the break.
TEST_F(TrashSheetTest, ATitleWithLineBreaksIsDrawnOnItsOneLine) {
    const QString words = QStringLiteral("Call the harbour master at six%1then the crane");
    const QString breaks[] = {QStringLiteral("\u2028"), QStringLiteral("\u2029"), QStringLiteral("\r")};
    std::vector<TrashItem> items;
    int n = 0;
    for (const QString& brk : breaks) {
        TrashItem spaced = trashed(n, 2), broken = trashed(n + 1, 2);
        spaced.deleted = broken.deleted;
        spaced.card = card(n, FreeKind::note, words.arg(QStringLiteral(" ")));
        broken.card = card(n + 1, FreeKind::note, words.arg(brk));
        items.push_back(spaced);
        items.push_back(broken);
        n += 2;
    }
    TrashSheet& sheet = open(items);
    sheet.doneButton()->setFocus();
    settle();
    QListView* list = sheet.list();
    const auto row = [&](int r) {
        list->viewport()->repaint();
        return list->viewport()->grab(list->visualRect(sheet.items().index(r))).toImage();
    };
    // Newest first: each broken title stands just above its spaced twin.
    for (int pair = 0; pair < 3; ++pair) {
        SCOPED_TRACE(pair);
        EXPECT_EQ(row(2 * pair), row(2 * pair + 1));
    }
}

}  // namespace
