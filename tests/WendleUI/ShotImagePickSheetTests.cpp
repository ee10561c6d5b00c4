// The sheet that chooses one of the board's pictures for a shot's frame.
#include "PlanningFixture.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/ShotGrid/ShotImagePickSheet.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

namespace {

MediaItem pickPicture(int n, const QString& file) { return MediaItem(id(n), file, 1.5, std::nullopt, false); }

// A board (1) with a moodboard picture, an image card and a framed shot 07 in "Kitchen".
class ShotImagePickSheetTest : public PlanningTest {
protected:
    Board pickBoard(const QString& sceneTitle, const QString& summary, bool pictures) {
        Board b = board(1, QStringLiteral("Shoot"), LayoutKind::blank);
        BoardSection mood(id(51), SectionKind::moodboard, QStringLiteral("Moodboard"));
        if (pictures) mood.items = {pickPicture(61, QStringLiteral("missing-a.jpg")), pickPicture(62, QStringLiteral("missing-b.jpg"))};
        b.sections = {mood};
        if (pictures) {
            FreeCard card(id(70), FreeKind::image, 700, 100, 220);
            card.media = pickPicture(71, QStringLiteral("missing-c.jpg"));
            b.free = {card};
        }
        ShotScene scene;
        scene.id = id(80);
        scene.title = sceneTitle;
        Shot shot = Board::blankShot();
        shot.id = id(81);
        shot.summary = summary;
        shot.frame = pickPicture(90, QStringLiteral("frame.jpg"));
        scene.shots = {shot};
        b.scenes = {scene};
        for (int i = 0; i < 6; ++i) ShotList::add(Board::blankShot(), 0, b.scenes);  // shot 81 stays first
        ShotList::renumber(b.scenes);
        b.scenes[0].shots[0].number = QStringLiteral("07");
        return b;
    }
    ShotImagePickSheet* openSheet(bool pictures = true, const std::function<void(Board&)>& change = {}) {
        Board b = pickBoard(QStringLiteral("Kitchen"), QStringLiteral("Close on hands"), pictures);
        if (change) change(b);
        WendleModel& m = makeModel({b});
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1100, 760});
        m.setScreen(WendleModel::Screen::board(id(1)));
        settle();
        m.shots().setShotImagePick(ShotImagePick(id(1), id(81), 4.0 / 3.0));
        ShotImagePickSheet* sheet = nullptr;
        EXPECT_TRUE(waitFor([&] {
            sheet = root->findChild<ShotImagePickSheet*>();
            return sheet && sheet->isVisible();
        }));
        return sheet;
    }
    std::unique_ptr<WendleRootView> root;
};

}  // namespace

TEST_F(ShotImagePickSheetTest, TitlesNameTheShotAndItsScene) {
    const ShotImagePick pick(id(1), id(81), 1);
    const Board named = pickBoard(QStringLiteral("Kitchen"), QStringLiteral("Close on hands"), false);
    EXPECT_EQ(ShotImagePickSheet::title(&named, pick), QStringLiteral("Choose an image for shot 07"));
    EXPECT_EQ(ShotImagePickSheet::subtitle(&named, pick), QStringLiteral("Kitchen · Close on hands"));
    const Board bare = pickBoard(QString(), QString(), false);
    EXPECT_EQ(ShotImagePickSheet::subtitle(&bare, pick), QStringLiteral("Scene"));
    const ShotImagePick gone(id(1), id(99), 1);
    EXPECT_EQ(ShotImagePickSheet::title(&named, gone), QStringLiteral("Choose an image"));
    EXPECT_EQ(ShotImagePickSheet::subtitle(&named, gone), QString());
}

// The sheet's title and subtitle follow the shot while it is open.
TEST_F(ShotImagePickSheetTest, TheTitlesFollowTheShotWhileOpen) {
    ShotImagePickSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    const auto text = [&](const char* name) { return sheet->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("pickSubtitle"), QStringLiteral("Kitchen · Close on hands"));
    model->shots().updateShot(id(81), id(1), [](Shot& s) {
        s.summary = QStringLiteral("Wide");
        s.number = QStringLiteral("12");
    });
    settle();
    EXPECT_EQ(text("pickTitle"), QStringLiteral("Choose an image for shot 12"));
    EXPECT_EQ(text("pickSubtitle"), QStringLiteral("Kitchen · Wide"));
}

// A shot described at length: its subtitle keeps to one line inside the sheet,
// cut short with "…", the whole of it in the tool tip.
TEST_F(ShotImagePickSheetTest, ALongDescriptionIsCutShortOnItsOneLine) {
    const QString summary = QStringLiteral("Maya walks the length of the quay at first light, the nets drying behind "
                                           "her, gulls over the boats, and stops at the end to look out to sea");
    ShotImagePickSheet* sheet = openSheet(true, [&](Board& b) { b.scenes[0].shots[0].summary = summary; });
    ASSERT_NE(sheet, nullptr);
    auto* label = sheet->findChild<QLabel*>(QStringLiteral("pickSubtitle"));
    ASSERT_NE(label, nullptr);
    const QString shown = label->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Kitchen · Maya walks")));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    EXPECT_LE(label->geometry().right(), sheet->width() - 22);
    EXPECT_EQ(tipAsShown(label->toolTip()), QStringLiteral("Kitchen · ") + summary);
    // A short one shows whole, with no tip.
    model->shots().updateShot(id(81), id(1), [](Shot& s) { s.summary = QStringLiteral("Wide"); });
    settle();
    EXPECT_EQ(label->text(), QStringLiteral("Kitchen · Wide"));
    EXPECT_EQ(label->toolTip(), QString());
}

// A shot's number, its scene's title and its summary are the user's words (or
// another program's, pasted in a clip): markup in them is shown as typed, and a
// picture it names on this computer is never read into the sheet.
TEST_F(ShotImagePickSheetTest, MarkupInTheShotsWordsIsShownAsTyped) {
    const QString markup = markupNamingAPicture(dir.path());
    ShotImagePickSheet* sheet = openSheet(true, [&](Board& b) {
        b.scenes[0].title = markup;
        b.scenes[0].shots[0].number = markup;
    });
    ASSERT_NE(sheet, nullptr);
    for (const char* name : {"pickTitle", "pickSubtitle"}) {
        SCOPED_TRACE(name);
        auto* label = sheet->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->text().contains(markup));
        // One line of words: the picture was not laid out.
        EXPECT_LT(label->sizeHint().height(), 100);
    }
}

TEST_F(ShotImagePickSheetTest, ListsSectionsThenCardsAndReturnWaitsForAChoice) {
    ShotImagePickSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width(), ShotImagePickSheet::kWidth);
    std::vector<QUuid> listed;
    for (const MediaItem& item : sheet->listed()) listed.push_back(item.id);
    EXPECT_EQ(listed, (std::vector<QUuid>{id(61), id(62), id(71)})) << "no shot frames";
    EXPECT_FALSE(sheet->useButton()->isEnabled());
    QTest::keyClick(sheet, Qt::Key_Return);
    settle();
    EXPECT_TRUE(model->shots().shotImagePick().has_value()) << "nothing chosen: Return does nothing";

    // A cell whose picture cannot be shown is still chosen; the model then says so.
    sheet->pictures()->setCurrentIndex(sheet->pictures()->model()->index(1, 0));
    EXPECT_TRUE(sheet->useButton()->isEnabled());
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
    EXPECT_EQ(*model->problem(), QStringLiteral("That picture couldn't be read."));
    EXPECT_FALSE(model->shots().shotImagePick().has_value());
}

// A click chooses a picture, a second click on it lets it go, and a click on
// another moves the choice there: one picture or none is chosen.
TEST_F(ShotImagePickSheetTest, AClickOnTheChosenPictureLetsItGo) {
    ShotImagePickSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    QListView* list = sheet->pictures();
    const auto click = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(row, 0)).center());
        settle();
    };
    click(0);
    EXPECT_TRUE(sheet->useButton()->isEnabled());
    EXPECT_TRUE(list->selectionModel()->isRowSelected(0));
    click(0);
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    EXPECT_FALSE(sheet->useButton()->isEnabled());
    click(0);
    click(1);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(1));
    EXPECT_TRUE(sheet->useButton()->isEnabled());
}

// A board picture shown turned on the board is shown turned in its cell too.
TEST_F(ShotImagePickSheetTest, APictureTurnedOnTheBoardIsShownTurned) {
    const QString media = dir.path() + QStringLiteral("/store/media");
    ASSERT_TRUE(QDir().mkpath(media));
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    ASSERT_TRUE(wide.save(media + QStringLiteral("/wide.jpg"), "JPEG"));
    ShotImagePickSheet* sheet = openSheet(true, [&](Board& b) {
        MediaItem turned(id(61), QStringLiteral("wide.jpg"), 0.5, std::nullopt, false);
        turned.edits = PictureEdits(1, false, std::nullopt);
        b.sections[0].items[0] = turned;
    });
    ASSERT_NE(sheet, nullptr);
    QImage shown;
    ASSERT_TRUE(waitFor([&] {
        shown = sheet->pictures()->model()->index(0, 0).data(Qt::DecorationRole).value<QImage>();
        return !shown.isNull();
    }));
    EXPECT_GT(shown.height(), shown.width()) << "turned a quarter, the wide picture stands";
}

TEST_F(ShotImagePickSheetTest, UploadingInsteadClosesTheSheetBeforeAskingAndEscapeCancels) {
    ShotImagePickSheet* sheet = openSheet(false);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->pictures(), nullptr);
    EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("pickNone")), nullptr);
    bool closedFirst = false;
    QString caption;
    sheet->setAskForPhoto([&](const QString& message) {
        closedFirst = !model->shots().shotImagePick().has_value();
        caption = message;
        return QString();
    });
    sheet->uploadButton()->click();
    settle();
    EXPECT_TRUE(closedFirst);
    EXPECT_EQ(caption, QStringLiteral("Choose an image for this shot. It's copied into Veskar Wendle; the original isn't touched."));

    model->shots().setShotImagePick(ShotImagePick(id(1), id(81), 1));
    ShotImagePickSheet* again = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (ShotImagePickSheet* s : root->findChildren<ShotImagePickSheet*>())
            if (s->isVisible()) again = s;
        return again != nullptr;
    }));
    QTest::keyClick(again, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !model->shots().shotImagePick().has_value(); }));
}

// The pictures follow the board while the sheet is up (an Undo, a change from
// the other computer): one taken off it leaves the grid and is no longer the
// choice, so Return cannot make it the frame; one added shows; the choice of
// a picture still there stays on it, in its new cell.
TEST_F(ShotImagePickSheetTest, ThePicturesFollowTheBoardWhileOpen) {
    ShotImagePickSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    const auto ids = [&] {
        std::vector<QUuid> out;
        for (const MediaItem& item : sheet->listed()) out.push_back(item.id);
        return out;
    };
    QListView* list = sheet->pictures();
    list->setCurrentIndex(list->model()->index(1, 0));
    ASSERT_TRUE(sheet->useButton()->isEnabled());
    model->update(id(1), [](Board& b) { b.sections[0].items.erase(b.sections[0].items.begin() + 1); });
    ASSERT_TRUE(waitFor([&] { return ids() == std::vector<QUuid>{id(61), id(71)}; }));
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    EXPECT_FALSE(sheet->useButton()->isEnabled());
    QTest::keyClick(sheet, Qt::Key_Return);
    settle();
    EXPECT_TRUE(model->shots().shotImagePick().has_value()) << "the picture gone, nothing is chosen";

    list->setCurrentIndex(list->model()->index(1, 0));
    model->update(id(1), [](Board& b) { b.sections[0].items.insert(b.sections[0].items.begin(), pickPicture(63, QStringLiteral("new.jpg"))); });
    ASSERT_TRUE(waitFor([&] { return ids() == std::vector<QUuid>{id(63), id(61), id(71)}; }));
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(2)) << "the card's picture is still the choice";
}

// The sheet's soft words (the scene and summary, the line shown without
// pictures) and the upload link take the dark colours when the desktop turns
// dark while it is up; set once, they kept the light ones.
TEST_F(ShotImagePickSheetTest, ItsWordsFollowASwitchToDark) {
    ShotImagePickSheet* sheet = openSheet(false);
    ASSERT_NE(sheet, nullptr);
    QPalette dark = sheet->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
    sheet->setPalette(dark);
    const auto ink = [&](const char* name, QPalette::ColorRole role) {
        return sheet->findChild<QWidget*>(QString::fromLatin1(name))->palette().color(role).name().toStdString();
    };
    EXPECT_EQ(ink("pickSubtitle", QPalette::WindowText), Planning::inkSoft().dark.name().toStdString());
    EXPECT_EQ(ink("pickNone", QPalette::WindowText), Planning::inkFaint().dark.name().toStdString());
    EXPECT_EQ(ink("pickUpload", QPalette::ButtonText), QColor(10, 132, 255).name().toStdString());
}
