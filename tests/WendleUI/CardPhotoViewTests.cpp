#include "PlanningFixture.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardActions.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// A blank board with one empty image card (600), on screen in the root view.
class CardPhotoViewTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Board b = board(1, "Shoot", LayoutKind::blank);
        b.free = {FreeCard(id(600), FreeKind::image, 100, 100, 200)};
        WendleModel& m = makeModel({b});
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1200, 760});
        m.setScreen(WendleModel::Screen::board(id(1)));
        settle();
        view = qobject_cast<BoardView*>(root->shownPage());
        ASSERT_NE(view, nullptr);
    }
    FreeCard card() const { return model->board(id(1))->free.at(0); }
    CardItem* item() const { return view->canvas()->boardScene().cardItem(id(600)); }
    // The middle of the card's photo well, in the canvas's viewport.
    QPoint wellMiddle() const {
        const auto well = item()->photoWell();
        EXPECT_TRUE(well);
        return view->canvas()->mapFromScene(item()->mapToScene(well ? well->center() : QPointF()));
    }
    QString picture(const QString& name, int w, int h) const {
        const QString path = dir.path() + u'/' + name;
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    FaceRole wellRole() const { return item()->face().action(QStringLiteral("well"))->role; }

    std::unique_ptr<WendleRootView> root;
    BoardView* view = nullptr;
};

}  // namespace

// Files dragged over the well turn it pale blue until they leave; a drop of
// files none of which is a photo is refused; of several files the first
// photo becomes the card's picture and the card keeps its width.
TEST_F(CardPhotoViewTest, APhotoDroppedOnTheWellBecomesTheCardsPicture) {
    QWidget* port = view->canvas()->viewport();
    const QPoint at = wellMiddle();
    ASSERT_TRUE(port->rect().contains(at));
    const QString notes = dir.path() + "/notes.txt";
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("words");
    f.close();

    QMimeData onlyText;
    onlyText.setUrls({QUrl::fromLocalFile(notes)});
    QDragEnterEvent enter(at, Qt::CopyAction, &onlyText, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &onlyText, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    EXPECT_TRUE(item()->photoDrop());
    EXPECT_EQ(wellRole(), FaceRole::paleBlue);
    QDragLeaveEvent leave;
    QApplication::sendEvent(port, &leave);
    EXPECT_FALSE(item()->photoDrop());
    EXPECT_EQ(wellRole(), FaceRole::muted);

    QApplication::sendEvent(port, &enter);
    QApplication::sendEvent(port, &move);
    QDropEvent refused(at, Qt::CopyAction, &onlyText, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &refused);
    EXPECT_FALSE(refused.isAccepted());
    settle();
    EXPECT_FALSE(item()->photoDrop());
    EXPECT_EQ(model->board(id(1))->free.size(), 1u);
    EXPECT_FALSE(card().media);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(notes), QUrl::fromLocalFile(picture("wide.png", 600, 300)),
                   QUrl::fromLocalFile(picture("tall.png", 300, 600))});
    QDragEnterEvent again(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &again);
    QDragMoveEvent over(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &over);
    QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &drop);
    ASSERT_TRUE(waitFor([&] { return card().media.has_value(); }));
    EXPECT_DOUBLE_EQ(card().media->aspect, 2.0);
    EXPECT_EQ(card().width, 200);
    EXPECT_EQ(model->board(id(1))->free.size(), 1u);
}

// The card's menu offers "Paste photo", which takes the clipboard's picture;
// with nothing on the clipboard it says so and the card stays empty.
TEST_F(CardPhotoViewTest, TheMenusPastePhotoTakesTheClipboardsPicture) {
    auto pastePhoto = [&] {
        std::unique_ptr<QMenu> menu(view->canvas()->cardMenu(id(600), view->canvas()));
        ASSERT_TRUE(menu);
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Paste photo")) paste = a;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
    };
    QApplication::clipboard()->setText("no picture here");
    pastePhoto();
    EXPECT_EQ(model->problem(), QStringLiteral("There's no photo on the clipboard. Copy one (or take a screenshot with "
                                               "Ctrl+Shift+Print) and try again."));
    EXPECT_FALSE(card().media);

    QImage wide(800, 400, QImage::Format_RGB32);
    wide.fill(Qt::darkBlue);
    QApplication::clipboard()->setImage(wide);
    pastePhoto();
    ASSERT_TRUE(waitFor([&] { return card().media.has_value(); }));
    EXPECT_DOUBLE_EQ(card().media->aspect, 2.0);
    EXPECT_EQ(card().width, 300);
    QApplication::clipboard()->clear();
}

// A shot card made on the board is linked to its shot: its menu's and its
// pill's "Paste photo" give the clipboard's picture to the shot as its frame,
// which the card shows, and the card itself keeps no picture.
TEST_F(CardPhotoViewTest, AShotCardsPastePhotoFramesItsShot) {
    const QUuid made = model->cards().addCard(FreeKind::shot, Point{700, 300}, id(1));
    model->setEditing(std::nullopt);
    settle();
    const auto shotCard = [&] {
        const auto shown = model->board(id(1));
        for (const FreeCard& c : shown->free)
            if (c.id == made) return c;
        ADD_FAILURE() << "the shot card is gone";
        return shown->free.at(0);
    };
    ASSERT_TRUE(shotCard().shot);
    const QUuid shot = *shotCard().shot;
    const auto frame = [&]() -> std::optional<MediaItem> {
        const auto shown = model->board(id(1));
        for (const Shot& s : shown->shots())
            if (s.id == shot) return s.frame;
        return std::nullopt;
    };
    ASSERT_FALSE(frame());
    EXPECT_TRUE(view->canvas()->cardActions().pillTools(shotCard()).front() == CardActions::Tool::pastePhoto);
    std::unique_ptr<QMenu> menu(view->canvas()->cardMenu(made, view->canvas()));
    ASSERT_TRUE(menu);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Paste photo")) paste = a;
    ASSERT_NE(paste, nullptr);
    QImage wide(800, 400, QImage::Format_RGB32);
    wide.fill(Qt::darkBlue);
    QApplication::clipboard()->setImage(wide);
    paste->trigger();
    ASSERT_TRUE(waitFor([&] { return frame().has_value(); }));
    EXPECT_DOUBLE_EQ(frame()->aspect, 2.0);
    EXPECT_FALSE(shotCard().media);
    QApplication::clipboard()->clear();
}

// A well whose picture's file holds nothing that can be drawn (a JPEG cut off
// before its size) shows what the well of the same card without a picture
// shows: the symbol and the words under it, never a bare well. So for the
// frame of the shot a shot card links to, and for a talent and an image card's photo.
TEST_F(CardPhotoViewTest, AWellWhosePictureCannotBeReadShowsTheEmptyWellsWords) {
    const QString damaged = dir.path() + QStringLiteral("/cut.jpg");
    QFile cut(damaged);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(cutJpeg());
    cut.close();
    const MediaItem lost(id(700), damaged, 4.0 / 3.0, std::nullopt, false);
    const FreeKind kinds[] = {FreeKind::shot, FreeKind::talent, FreeKind::image};
    model->update(id(1), [&](Board& b) {
        b.free.clear();
        Shot framed = Board::blankShot();
        framed.id = id(710);
        framed.number = QStringLiteral("1");
        framed.frame = lost;
        ShotScene scene;
        scene.id = id(711);
        scene.shots = {framed};
        b.scenes = {scene};
        for (int k = 0; k < 3; ++k) {
            // In a column of its kind: the card without a picture above, the one with the lost picture below.
            b.free.emplace_back(id(600 + k), kinds[k], 60 + 320 * k, 260, 240);
            FreeCard pictured(id(650 + k), kinds[k], 60 + 320 * k, 640, 240);
            if (kinds[k] == FreeKind::shot) pictured.shot = framed.id;
            else pictured.media = lost;
            b.free.push_back(pictured);
        }
    });
    model->setZoom(0.7);
    model->setCamera({500, 760});
    settle();
    BoardCanvas& canvas = *view->canvas();
    const auto drawn = [&] {
        QImage image(canvas.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        canvas.render(&p, QRectF(image.rect()), canvas.viewport()->rect());
        return image;
    };
    drawn();  // the wells ask for their pictures
    ASSERT_TRUE(waitFor([&] { return model->pictures().unreadable(lost.file); }));
    settle();
    const QImage shown = drawn();
    // The pixels across the middle of a card's well that differ from the well's own colour.
    const auto inked = [&](const QUuid& card) {
        CardItem* item = canvas.boardScene().cardItem(card);
        EXPECT_NE(item, nullptr);
        if (!item || !item->photoWell()) return -1;
        const QRectF well = *item->photoWell();
        const QRectF middle(well.center() - QPointF(well.width() * 0.35, 24), QSizeF(well.width() * 0.7, 48));
        const QRect spot = canvas.mapFromScene(item->mapRectToScene(middle)).boundingRect();
        EXPECT_TRUE(shown.rect().contains(spot));
        const QImage x = shown.copy(spot);
        const QRgb ground = x.pixel(1, 1);
        int count = 0;
        for (int y = 0; y < x.height(); ++y)
            for (int col = 0; col < x.width(); ++col) count += x.pixel(col, y) != ground;
        return count;
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int empty = inked(id(600 + k));
        ASSERT_GT(empty, 40) << "an empty well draws its symbol and words";
        // Drawn straight or from a picture of the card, the same marks differ at their edges.
        EXPECT_GT(inked(id(650 + k)), empty / 2) << "the unreadable picture's well draws them too";
        EXPECT_TRUE(canvas.boardScene().cardItem(id(650 + k))->showsPictures()) << "the card keeps its picture";
    }
    EXPECT_TRUE(model->board(id(1))->shots().front().frame);
}
