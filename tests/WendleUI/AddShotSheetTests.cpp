// The add-shot sheet over a real model and store, shown by the root view
// while the shot list holds a draft, with real keys, clicks and drops.
#include "PlanningFixture.h"

#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/SystemPasteboard.h"
#include "WendleCore/Store/Storage.h"
#include "WendleUI/AddShot/AddShotPictureGrid.h"
#include "WendleUI/AddShot/AddShotPictureList.h"
#include "WendleUI/AddShot/AddShotSheet.h"
#include "WendleUI/AddShot/AddShotWell.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Small/FlowChip.h"
#include "WendleUI/Small/FlowChips.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>
#include <cstdlib>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Encodes in memory: QBuffer writes straight into bytes, so what is returned is a complete image
// file. The format has to be named, as there is no file name for Qt to infer it from.
QByteArray encodedPicture(QSize size, QColor colour, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Scene ids start at 300, clear of the ids openBoard gives the board (1), the section (50) and the
// pictures (60 and up), so even 140 scenes, ending at 439, meet none of them.
ShotScene scene(int n, const QString& title) {
    ShotScene s;
    s.id = id(300 + n);
    s.title = title;
    return s;
}

// Tests call openBoard first, then open, which hands back the live sheet. That reference is good
// until the sheet closes, so tests that open a second sheet take a new reference from open.
class AddShotSheetTest : public PlanningTest {
protected:
    // Board 1 with the scenes and as many stored pictures as asked, on screen.
    void openBoard(const std::vector<QString>& scenes, int pictures) {
        // The pictures go through a real Storage first, because a MediaItem refers to its file by
        // what saveMedia returns.
        Storage store(dir.path() + QStringLiteral("/store"), dir.path());
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        std::vector<MediaItem> items;
        // Picture i gets id 60 + i, so row 1 of the grid is id(61). The 64 by 36 size agrees with
        // the 16:9 ratio given to the item, and dark cyan has no red in it, which lets a later
        // test tell it from a red photo.
        for (int i = 0; i < pictures; ++i)
            items.emplace_back(id(60 + i), store.saveMedia(encodedPicture({64, 36}, Qt::darkCyan, "PNG"), "png"), 16.0 / 9,
                               std::nullopt, false);
        b.sections = {BoardSection(id(50), SectionKind::references, QStringLiteral("References"), items)};
        // Whatever scenes the fixture's board comes with are dropped, so the chips number just the
        // scenes asked for.
        b.scenes.clear();
        for (std::size_t i = 0; i < scenes.size(); ++i) b.scenes.push_back(scene(int(i), scenes[i]));
        WendleModel& m = makeModel({b});
        root = std::make_unique<WendleRootView>(m, host);
        showAt(*root, {1200, 900});
        // The view is already showing when the model is told to go to the board, so it has to
        // follow the model here as it does in use.
        m.setScreen(WendleModel::Screen::board(id(1)));
        settle();
    }
    // Opens the sheet the way the program does, by setting a draft in the shot list and waiting
    // for the presenter to put the sheet up. sceneIndex counts from 0. The checks are EXPECT
    // because gtest's ASSERT returns without a value and cannot be used in a function that returns
    // a reference.
    AddShotSheet& open(std::int64_t sceneIndex = 0) {
        model->shots().setAddShot(AddShotDraft(id(1), sceneIndex));
        EXPECT_TRUE(waitFor([&] { return qobject_cast<AddShotSheet*>(root->presenter().presented()) != nullptr; }));
        auto* sheet = qobject_cast<AddShotSheet*>(root->presenter().presented());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        // Waiting for the focus matters: tests press Tab from the description and look at where
        // the focus went, so a late change of focus would upset them.
        EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == sheet->summaryField(); }))
            << "the description takes the keyboard";
        settle();
        return *sheet;
    }
    // Both halves are needed, since the draft and the presented sheet are separate state. Opening
    // again while the old sheet is still presented could hand a test the sheet that is on its way
    // out.
    bool closed() const { return !model->shots().addShot() && root->presenter().presented() == nullptr; }
    // Takes in the shots of later scenes too: a shot added to the second scene is found through
    // here. A test that cares which scene holds the shot reads the board's scenes instead.
    std::vector<Shot> shots() const { return model->boardHandle(id(1))->shots(); }
    static QStringList titles(FlowChips& row) {
        QStringList out;
        for (FlowChip* chip : row.chips()) out << chip->text();
        return out;
    }
    // Gives a list rather than one title, so that comparing it with a single name also shows that
    // no second chip stayed on, and an empty list means none is on.
    static QStringList selected(FlowChips& row) {
        QStringList out;
        for (FlowChip* chip : row.chips())
            if (chip->isOn()) out << chip->text();
        return out;
    }
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    static void clickCell(AddShotSheet& sheet, int row) {
        AddShotPictureGrid& grid = *sheet.pictureGrid();
        // An item view gives cell rectangles in its viewport's coordinates, so the click below
        // goes to the viewport and not to the grid.
        const QRect cell = grid.visualRect(grid.pictures().index(row));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }
    // A file in the test folder.
    QString file(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.path() + u'/' + name;
        // The QFile closes as the function returns, which flushes it, so the caller gets the path
        // of a finished file.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Drops the URLs on the well as a file manager would: true when it took them.
    static bool drop(AddShotWell& well, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = well.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&well, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&well, &dropped);
        return dropped.isAccepted();
    }

    // Being a member of the derived class, the view is destroyed before anything PlanningTest
    // itself holds.
    std::unique_ptr<WendleRootView> root;
};

}  // namespace

// Scenes as chips only when there is a choice; the subtitle names the scene
// the shot goes to, and an index outside the scenes names none.
TEST_F(AddShotSheetTest, ScenesShowAsChipsOnlyWithAChoice) {
    openBoard({QStringLiteral("Opening"), QStringLiteral("Kitchen"), QStringLiteral("")}, 0);
    {
        // Index 1 is the second scene: the draft counts from 0 and the chips from 1.
        AddShotSheet& sheet = open(1);
        EXPECT_EQ(sheet.width(), AddShotSheet::kWidth);
        EXPECT_TRUE(sheet.sceneRow()->isVisible());
        EXPECT_EQ(titles(*sheet.sceneChips()), (QStringList{"Scene 1", "Scene 2", "Scene 3"}));
        EXPECT_EQ(selected(*sheet.sceneChips()), QStringList{"Scene 2"});
        EXPECT_EQ(sheet.subtitle()->text(), "To Scene 2 · Kitchen");
        EXPECT_TRUE(sheet.subtitle()->isVisible());
        click(sheet.sceneChips()->chip("Scene 3"));
        EXPECT_EQ(selected(*sheet.sceneChips()), QStringList{"Scene 3"});
        EXPECT_EQ(sheet.subtitle()->text(), "To Scene 3 · ") << "an empty title is still named";
        EXPECT_EQ(sheet.draft().scene, 2);
        QTest::keyClick(&sheet, Qt::Key_Escape);
        // The wait must finish inside this block, so that the open below finds nothing presented
        // and waits for a new sheet.
        ASSERT_TRUE(waitFor([&] { return closed(); }));
    }
    // With three scenes the valid indexes are 0 to 2, so 7 matches none. The sheet must still
    // open, without picking a nearby scene in its place.
    AddShotSheet& far = open(7);
    EXPECT_FALSE(far.subtitle()->isVisible());
    EXPECT_TRUE(selected(*far.sceneChips()).isEmpty()) << "no chip for a scene that is not there";
}

TEST_F(AddShotSheetTest, OneSceneShowsNoSceneRow) {
    openBoard({QStringLiteral("Only")}, 0);
    AddShotSheet& sheet = open();
    EXPECT_FALSE(sheet.sceneRow()->isVisible());
    EXPECT_EQ(sheet.subtitle()->text(), "To Scene 1 · Only");
}

// A scene title longer than the sheet is wide wraps: the subtitle shows whole
// and the sheet keeps its width.
TEST_F(AddShotSheetTest, ALongSceneTitleShowsWhole) {
    const QString title = QStringLiteral(
        "The bakers arrive before dawn, unlock the laneway door, switch on the ovens and start the first dough of the "
        "day while the street outside is still dark and empty");
    openBoard({title}, 0);
    AddShotSheet& sheet = open();
    QLabel* subtitle = sheet.subtitle();
    // The label's text is compared in full, so shortening the string itself with an ellipsis would
    // fail here. The size checks below cover text that is complete but drawn cut off.
    ASSERT_EQ(subtitle->text(), QStringLiteral("To Scene 1 · ") + title);
    EXPECT_EQ(sheet.width(), AddShotSheet::kWidth);
    // Without word wrap the minimum width covers the whole line, so this check is enough. With
    // wrap a narrow label also passes it, and the height needed at that width has to be checked as
    // well.
    EXPECT_GE(subtitle->width(), subtitle->minimumSizeHint().width()) << "not cut at its end";
    if (subtitle->wordWrap()) {
        EXPECT_GE(subtitle->height(), subtitle->heightForWidth(subtitle->width()));
    }
    // The button's rectangle is moved into the sheet's coordinates, to show that the taller
    // subtitle has not pushed it out past the bottom.
    const QRect add(sheet.addButton()->mapTo(&sheet, QPoint(0, 0)), sheet.addButton()->size());
    EXPECT_TRUE(sheet.rect().contains(add));
}

// A feature film's hundred scenes and more: their chips scroll in their row
// and the sheet stays within the screen, Add shot and Cancel on it; the
// chosen scene's chip is in view, and so is each chip Tab comes to.
TEST_F(AddShotSheetTest, ManyScenesScrollAndTheSheetStaysOnTheScreen) {
    std::vector<QString> scenes;
    for (int i = 0; i < 140; ++i) scenes.push_back(QStringLiteral("Set-up %1").arg(i + 1));
    openBoard(scenes, 3);
    // Index 120 is the chip "Scene 121", far enough along that the row must scroll by itself to
    // show it.
    AddShotSheet& sheet = open(120);
    const QRect room = sheet.screen()->availableGeometry();
    // The frame geometry takes in the window's title bar and borders, which need room on the
    // screen too.
    EXPECT_LE(sheet.frameGeometry().height(), room.height());
    for (QPushButton* button : {sheet.addButton(), sheet.cancelButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_TRUE(sheet.rect().contains(QRect(button->mapTo(&sheet, QPoint(0, 0)), button->size())));
    }
    // A chip clipped by the scrolling row has a visible region smaller than its own rectangle, so
    // one that is half shown counts as out of view.
    const auto inView = [](QWidget* chip) { return chip->visibleRegion().boundingRect() == chip->rect(); };
    FlowChip* chosen = sheet.sceneChips()->chip("Scene 121");
    ASSERT_TRUE(chosen->isOn());
    EXPECT_TRUE(inView(chosen)) << "the chosen scene shows when the sheet opens";
    FlowChip* first = sheet.sceneChips()->chip("Scene 1");
    EXPECT_FALSE(inView(first)) << "the row scrolls";
    // The scene chips come between the description and the framing chips in the Tab order. Tab
    // from the description therefore lands on the first scene, and Backtab from the first framing
    // chip on the last, at the two ends of the row.
    QTest::keyClick(sheet.summaryField(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(inView(first));
    FlowChip* last = sheet.sceneChips()->chip("Scene 140");
    sheet.framingChips()->chip("Extra wide")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), last);
    EXPECT_TRUE(inView(last));
    click(last);
    EXPECT_EQ(sheet.draft().scene, 139);
    EXPECT_EQ(sheet.subtitle()->text(), "To Scene 140 · Set-up 140");
    // Picking a scene changes the subtitle and may lay the sheet out again. Settling first lets
    // any jump of the row happen before it is looked at.
    settle();
    EXPECT_TRUE(inView(last)) << "the row stays where it was scrolled to";
}

// A new draft's choices, and the footer following the chips as they are picked.
TEST_F(AddShotSheetTest, ChipsPickFramingAndMovement) {
    openBoard({QStringLiteral("Opening")}, 0);
    AddShotSheet& sheet = open();
    EXPECT_EQ(titles(*sheet.framingChips()), (QStringList{"Extra wide", "Wide", "Medium", "Medium close", "Close-up",
                                                          "Extreme close", "Still", "Various"}));
    EXPECT_EQ(titles(*sheet.movementChips()), (QStringList{"Static", "Handheld", "Gimbal", "Dolly back", "Tracking", "Drone",
                                                           "Follow", "Pan", "Whip pan"}));
    EXPECT_EQ(selected(*sheet.framingChips()), QStringList{"Medium"});
    EXPECT_EQ(selected(*sheet.movementChips()), QStringList{"Handheld"});
    EXPECT_TRUE(sheet.boardSource()->isChecked());
    EXPECT_EQ(sheet.footer()->text(), "Medium · Handheld");
    // With one scene the scene row is hidden, so Tab passes over it and goes from the description
    // to the first framing chip.
    QTest::keyClick(sheet.summaryField(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet.framingChips()->chip("Extra wide")) << "Tab walks on to the chips";
    // The focus starts on the first of 17 chips: 16 presses reach the last movement, and the 17th
    // leaves the chips. Each press goes to whichever widget has the focus at that moment, as a
    // real key would.
    for (int i = 0; i < 17; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet.boardSource()) << "past the eight framings and nine movements";
    click(sheet.framingChips()->chip("Close-up"));
    // By keyboard: the chip with the focus picked with Space.
    FlowChip* drone = sheet.movementChips()->chip("Drone");
    drone->setFocus(Qt::TabFocusReason);
    QTest::keyClick(drone, Qt::Key_Space);
    EXPECT_EQ(selected(*sheet.framingChips()), QStringList{"Close-up"});
    EXPECT_EQ(selected(*sheet.movementChips()), QStringList{"Drone"});
    EXPECT_EQ(sheet.footer()->text(), "Close-up · Drone");
    click(sheet.movementChips()->chip("Drone"));
    EXPECT_EQ(selected(*sheet.movementChips()), QStringList{"Drone"}) << "a chip already on stays on";
    EXPECT_EQ(shots().size(), 0u) << "nothing reaches the board before Add";
}

// The board's pictures: none says so; a click picks, again clears, another moves.
TEST_F(AddShotSheetTest, APictureOfTheBoardIsPickedAndLetGo) {
    openBoard({QStringLiteral("Opening")}, 0);
    {
        AddShotSheet& bare = open();
        EXPECT_TRUE(bare.noPictures()->isVisible());
        EXPECT_EQ(bare.noPictures()->text(), "No pictures on the board yet. Upload one instead.");
        EXPECT_FALSE(bare.pictureGrid()->isVisible());
        click(bare.cancelButton());
        ASSERT_TRUE(waitFor([&] { return closed(); }));
    }
    // The view goes before the model it was built on. Both are then made afresh by openBoard, this
    // time with five pictures.
    root.reset();
    model.reset();
    openBoard({QStringLiteral("Opening")}, 5);
    AddShotSheet& sheet = open();
    EXPECT_FALSE(sheet.noPictures()->isVisible());
    ASSERT_TRUE(sheet.pictureGrid()->isVisible());
    EXPECT_EQ(sheet.pictureGrid()->pictures().rowCount(), 5);
    const QSize cell = sheet.pictureGrid()->cell();
    EXPECT_GE(cell.width(), AddShotPictureGrid::kLeast);
    EXPECT_LE(cell.width(), AddShotPictureGrid::kMost);
    // The height is 16:9 in whole numbers, rounded down: a cell 100 wide would be 56 high, from
    // 900 / 16 = 56.25.
    EXPECT_EQ(cell.height(), cell.width() * 9 / 16);
    // Gives the id of the draft's picture, or nullopt when none is chosen, so that one comparison
    // covers both cases.
    const auto chosen = [&]() -> std::optional<QUuid> {
        return sheet.draft().boardPicture ? std::optional<QUuid>(sheet.draft().boardPicture->id) : std::nullopt;
    };
    clickCell(sheet, 1);
    EXPECT_EQ(chosen(), id(61));
    EXPECT_TRUE(sheet.pictureGrid()->pictures().index(1).data(AddShotPictureList::selectedRole).toBool());
    clickCell(sheet, 1);
    EXPECT_EQ(chosen(), std::nullopt) << "a second click clears it";
    // Row 1 is picked again so that the click on row 3 moves an existing choice. Coming straight
    // from the cleared state, it would only show a first pick.
    clickCell(sheet, 1);
    clickCell(sheet, 3);
    EXPECT_EQ(chosen(), id(63)) << "another click moves it";
    EXPECT_FALSE(sheet.pictureGrid()->pictures().index(1).data(AddShotPictureList::selectedRole).toBool());
    // The thumbnails come from the picture pool after the sheet is up.
    EXPECT_TRUE(waitFor([&] { return sheet.pictureGrid()->covers().pending() == 0; }));
}

// Drops: the first picture file among the URLs; nothing else is taken.
TEST_F(AddShotSheetTest, TheWellTakesTheFirstDroppedPicture) {
    openBoard({QStringLiteral("Opening")}, 0);
    AddShotSheet& sheet = open();
    // The well belongs to the upload source and a new draft starts on the board source, so the
    // well has to be brought up before anything is dropped on it.
    click(sheet.uploadSource());
    AddShotWell& well = *sheet.well();
    ASSERT_TRUE(well.isVisible());
    EXPECT_EQ(well.chooseButton()->text(), "Choose a photo or still…");
    const QString notes = file("notes.txt", "call sheet");
    const QString brief = file("brief.pdf", "%PDF-1.4");
    EXPECT_FALSE(drop(well, {QUrl::fromLocalFile(brief)})) << "a PDF alone is refused";
    EXPECT_FALSE(drop(well, {QUrl(QStringLiteral("https://example.com/still.jpg"))})) << "so is a web link";
    EXPECT_EQ(sheet.draft().photo, std::nullopt);
    const QString still = file("still.jpg", encodedPicture({320, 180}, Qt::red, "JPG"));
    // The text file comes first in the list, so taking the drop means passing over it to the
    // second URL and not judging the list by its first entry.
    EXPECT_TRUE(drop(well, {QUrl::fromLocalFile(notes), QUrl::fromLocalFile(still)}));
    EXPECT_EQ(sheet.draft().photo, still);
    EXPECT_EQ(well.chooseButton()->text(), "Choose another…");
    // The photo is in the draft as soon as the drop returns, but the thumbnail is waited for, as
    // it appears later.
    ASSERT_TRUE(waitFor([&] { return well.thumbnail()->isVisible(); }));
    EXPECT_EQ(well.thumbnail()->size(), AddShotWell::kThumbnail);
    settle();
    EXPECT_GE(well.height(), AddShotWell::kThumbnail.height() + 24) << "the sheet grows to show the thumbnail whole";
    EXPECT_FALSE(drop(well, {QUrl::fromLocalFile(brief)}));
    EXPECT_EQ(sheet.draft().photo, still) << "a refused drop keeps the photo";
}

// A FIFO or an unreadable file named like a picture shows no thumbnail and
// never blocks; it stays in the draft for the commit to say why.
TEST_F(AddShotSheetTest, APhotoThatCannotBeReadShowsNoThumbnail) {
    openBoard({QStringLiteral("Opening")}, 0);
    AddShotSheet& sheet = open();
    click(sheet.uploadSource());
    const QString pipe = dir.path() + QStringLiteral("/held.jpg");
    // Opening a FIFO to read normally waits until someone opens it to write. Nobody does here, so
    // a plain read of this path would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString broken = file("broken.png", "not a picture");
    for (const QString& path : {pipe, broken}) {
        // Both drops are taken, although neither file holds a picture: the well accepts them
        // without needing readable contents.
        ASSERT_TRUE(drop(*sheet.well(), {QUrl::fromLocalFile(path)}));
        // No thumbnail shows before the loading is done either, so the check below means something
        // only once the well reports that it has settled.
        ASSERT_TRUE(waitFor([&] { return sheet.well()->thumbnailSettled(); }));
        settle();
        EXPECT_FALSE(sheet.well()->thumbnail()->isVisible()) << path.toStdString();
        EXPECT_EQ(sheet.draft().photo, path);
    }
}

// The open panel's choice becomes the photo; a cancelled panel changes nothing.
TEST_F(AddShotSheetTest, TheOpenPanelChoosesThePhoto) {
    openBoard({QStringLiteral("Opening")}, 0);
    AddShotSheet& sheet = open();
    click(sheet.uploadSource());
    QString answer;
    // Stands in for the system's open panel, which would wait for a person. The lambda holds
    // answer by reference, so changing the string changes the next reply; while it is still null
    // it plays a cancelled panel.
    sheet.well()->setChooser([&](QWidget*) { return answer; });
    click(sheet.well()->chooseButton());
    EXPECT_EQ(sheet.draft().photo, std::nullopt);
    answer = file("still.png", encodedPicture({160, 90}, Qt::blue, "PNG"));
    click(sheet.well()->chooseButton());
    EXPECT_EQ(sheet.draft().photo, answer);
}

// Escape leaves the board as it was; Return adds even a bare shot, one undo step.
TEST_F(AddShotSheetTest, EscapeLeavesTheBoardAndReturnAddsABareShot) {
    openBoard({QStringLiteral("Opening")}, 2);
    // A copy of the whole board, not a handle to it, so the comparison after Escape would show a
    // change anywhere in it, not just in its shots.
    const Board before = *model->boardHandle(id(1));
    const std::size_t steps = undoSteps(*model, 1);
    {
        AddShotSheet& sheet = open();
        QTest::keyClicks(sheet.summaryField(), "Runner at dawn");
        clickCell(sheet, 0);
        // The sheet holds typed words and a chosen picture by now, so this shows that Escape
        // discards a filled-in draft as well as an empty one.
        QTest::keyClick(sheet.summaryField(), Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return closed(); }));
        EXPECT_TRUE(*model->boardHandle(id(1)) == before);
        EXPECT_EQ(undoSteps(*model, 1), steps);
    }
    AddShotSheet& sheet = open();
    EXPECT_TRUE(sheet.summaryField()->text().isEmpty()) << "a new draft starts afresh";
    QTest::keyClick(sheet.summaryField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return closed() && shots().size() == 1; }));
    const Shot added = shots().front();
    EXPECT_EQ(added.summary, "");
    // The user set none of these: angle, lens, frame rate and number are what a shot gets when the
    // sheet is committed untouched. The frame stays empty although the board has two pictures,
    // because none was picked.
    EXPECT_EQ(added.angle, "Eye level");
    EXPECT_EQ(added.lens, "35mm");
    EXPECT_EQ(added.fps, "25");
    EXPECT_EQ(added.number, "1");
    EXPECT_EQ(added.frame, std::nullopt);
    EXPECT_EQ(undoSteps(*model, 1), steps + 1);
}

// The sheet follows the board while it is up: a picture chosen and then taken
// off the board (by Undo, another window) is no longer the frame; one edited
// meanwhile is taken as it is now.
TEST_F(AddShotSheetTest, APictureTakenOffTheBoardMeanwhileIsNotTheFrame) {
    openBoard({QStringLiteral("Opening")}, 3);
    AddShotSheet& sheet = open();
    clickCell(sheet, 1);
    ASSERT_TRUE(sheet.draft().boardPicture);
    ASSERT_EQ(sheet.draft().boardPicture->id, id(61));
    // Erases index 1, the same picture that was clicked. The change goes through the model and not
    // the sheet, so the sheet has to notice it by itself.
    model->update(id(1), [](Board& b) { b.sections[0].items.erase(b.sections[0].items.begin() + 1); });
    ASSERT_TRUE(waitFor([&] { return sheet.pictureGrid()->pictures().rowCount() == 2; }));
    EXPECT_FALSE(sheet.draft().boardPicture) << "the chosen picture left the board";
    click(sheet.addButton());
    ASSERT_TRUE(waitFor([&] { return closed() && shots().size() == 1; }));
    // Gives a frame that arrives after the shot time to land, so that its absence below is not
    // just a matter of looking too early.
    settle();
    EXPECT_EQ(shots().front().frame, std::nullopt);

    AddShotSheet& again = open();
    // Row 0 is still id(60), as the removal above took the picture after it.
    clickCell(again, 0);
    model->update(id(1), [](Board& b) { b.sections[0].items[0].caption = QStringLiteral("Kerb"); });
    // The draft holds the picture itself, caption included, so an edit on the board has to be
    // carried into the draft; keeping the id alone would not show it.
    ASSERT_TRUE(waitFor([&] { return again.draft().boardPicture && again.draft().boardPicture->caption; }));
    EXPECT_EQ(*again.draft().boardPicture->caption, "Kerb");
}

// A board picture chosen, then Upload with a photo: the shot's frame is the photo.
TEST_F(AddShotSheetTest, TheChosenSourceGivesTheFrame) {
    openBoard({QStringLiteral("Opening"), QStringLiteral("Street")}, 2);
    AddShotSheet& sheet = open();
    QTest::keyClicks(sheet.summaryField(), "  Laces up  ");
    click(sheet.sceneChips()->chip("Scene 2"));
    clickCell(sheet, 0);
    click(sheet.uploadSource());
    const QString still = file("red.jpg", encodedPicture({320, 180}, Qt::red, "JPG"));
    ASSERT_TRUE(drop(*sheet.well(), {QUrl::fromLocalFile(still)}));
    click(sheet.addButton());
    // The frame is part of the wait because the photo can land after the shot has been added and
    // the sheet has closed.
    ASSERT_TRUE(waitFor([&] { return closed() && !shots().empty() && shots().front().frame; }));
    const Board b = *model->boardHandle(id(1));
    ASSERT_EQ(b.scenes.size(), 2u);
    ASSERT_EQ(b.scenes[1].shots.size(), 1u);
    const Shot& added = b.scenes[1].shots.front();
    // The description was typed with two spaces at each end, which are trimmed when the shot is
    // added.
    EXPECT_EQ(added.summary, "Laces up");
    const QImage frame(model->storage()->url(added.frame->file));
    ASSERT_FALSE(frame.isNull());
    // The photo's red is near 255 and the cyan picture's is 0. JPEG does not keep colours exactly,
    // so the test asks for more than 200 instead of an exact value.
    EXPECT_GT(qRed(frame.pixel(frame.width() / 2, frame.height() / 2)), 200) << "the photo, not the board's cyan picture";
}

// While the sheet is up, the board behind it takes no menu command: Ctrl+V pastes nothing.
TEST_F(AddShotSheetTest, BoardCommandsWaitWhileTheSheetIsUp) {
    openBoard({QStringLiteral("Opening")}, 0);
    QApplication::clipboard()->setText(QStringLiteral("Pasted words"));
    auto pasteboard = std::make_shared<SystemPasteboard>(QApplication::clipboard());
    const std::size_t cards = model->boardHandle(id(1))->free.size();
    AddShotSheet& sheet = open();
    // With no board in front, a command has nothing to act on. The key press and the direct call
    // below try both ways in.
    EXPECT_EQ(model->boardInFront(), std::nullopt);
    QTest::keyClick(root.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(model->clipboard().command(BoardClipboard::Command::paste, pasteboard));
    settle();
    EXPECT_EQ(model->boardHandle(id(1))->free.size(), cards);
    click(sheet.cancelButton());
    ASSERT_TRUE(waitFor([&] { return closed(); }));
    EXPECT_EQ(model->boardInFront(), id(1));
    // The same call with the same clipboard now succeeds, which shows that the earlier refusal
    // came from the sheet and not from a clipboard with nothing to paste.
    EXPECT_TRUE(model->clipboard().command(BoardClipboard::Command::paste, pasteboard)) << "once it has gone, the board takes it";
}

// Words dragged in from another program come into the description as a copy
// (told of a move, that program would remove them); a drag that offers no copy
// changes nothing.
TEST_F(AddShotSheetTest, WordsFromAnotherProgramComeInAsACopy) {
    openBoard({QStringLiteral("Arrival")}, 0);
    AddShotSheet& sheet = open();
    // Shift asks for a move and the drag allows one, yet the answer has to be a copy. The returned
    // action is what the other program would be told.
    EXPECT_EQ(dropWordsFromAnotherProgram(*sheet.summaryField(), QStringLiteral("Runner at the kerb"),
                                          Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier),
              Qt::CopyAction);
    EXPECT_EQ(sheet.summaryField()->text(), QStringLiteral("Runner at the kerb"));
    EXPECT_EQ(sheet.draft().summary, QStringLiteral("Runner at the kerb"));
    // Here a move is the one action offered, so there is no copy to fall back on and the drop has
    // to be ignored.
    EXPECT_EQ(dropWordsFromAnotherProgram(*sheet.summaryField(), QStringLiteral("Moved"), Qt::MoveAction, {}),
              Qt::IgnoreAction);
    EXPECT_EQ(sheet.summaryField()->text(), QStringLiteral("Runner at the kerb"));
}

// Return pressed twice before the sheet has gone (a quick double press, a busy
// machine) adds the shot once: the second press finds the draft committed.
TEST_F(AddShotSheetTest, ASecondReturnBeforeTheSheetGoesAddsNothing) {
    openBoard({QStringLiteral("Opening")}, 2);
    const std::size_t steps = undoSteps(*model, 1);
    AddShotSheet& sheet = open();
    QTest::keyClicks(sheet.summaryField(), "Runner at dawn");
    clickCell(sheet, 0);
    QTest::keyClick(sheet.summaryField(), Qt::Key_Return);
    // Nothing waits between the two presses, so the second arrives before the sheet has had time
    // to go.
    QTest::keyClick(sheet.summaryField(), Qt::Key_Return);
    // The chosen picture has to finish landing too; otherwise the frame and the undo count below
    // could be read too early. Shot and frame together must make a single undo step.
    ASSERT_TRUE(waitFor([&] { return closed() && !model->shots().photoLandings().busy(); }));
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_EQ(shots().front().summary, "Runner at dawn");
    EXPECT_TRUE(shots().front().frame);
    EXPECT_EQ(undoSteps(*model, 1), steps + 1);
}

// The chosen source stands out from the other in either appearance: in dark
// the two halves of the switch were drawn alike, whichever was chosen.
TEST_F(AddShotSheetTest, TheChosenSourceStandsOutLightAndDark) {
    openBoard({QStringLiteral("Kitchen")}, 1);
    AddShotSheet& sheet = open();
    // Reads one pixel near the left edge at half height, to sample the button's fill and not its
    // label.
    const auto fill = [](QAbstractButton* button) {
        const QImage face = button->grab().toImage();
        return face.pixelColor(5, face.height() / 2);
    };
    // Adds up the differences in red, green and blue, from 0 for equal colours to 765 for black
    // against white. In the dark palette below, Highlight against Button gives 35 + 87 + 210 =
    // 332, while Window against Button gives 45, short of the 60 asked for.
    const auto apart = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    QPalette dark = sheet.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Base, QColor(24, 24, 24));
    dark.setColor(QPalette::Button, QColor(45, 45, 45));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    // Light has to come first, because the dark palette stays on the sheet once it is set.
    for (const bool inDark : {false, true}) {
        SCOPED_TRACE(inDark ? "dark" : "light");
        if (inDark) sheet.setPalette(dark);
        settle();
        ASSERT_TRUE(sheet.boardSource()->isChecked());
        EXPECT_GE(apart(fill(sheet.boardSource()), fill(sheet.uploadSource())), 60);
        click(sheet.uploadSource());
        settle();
        ASSERT_TRUE(sheet.uploadSource()->isChecked());
        EXPECT_GE(apart(fill(sheet.uploadSource()), fill(sheet.boardSource())), 60);
        // Puts the switch back on the board source, which the start of the next pass requires.
        click(sheet.boardSource());
    }
}
