// Photos dropped where the board says they go: on a picture section's body
// (its "Drop photos here") into that section, and on a talent card's well
// into the card, never as new cards beside them.
#include "PlanningFixture.h"

#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// A blank board with an empty moodboard (section 51) and a talent card (600), on screen.
class SectionPhotoDropTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Board b = board(1, "Shoot", LayoutKind::blank);
        BoardSection mood(id(51), SectionKind::moodboard, QStringLiteral("Moodboard"), {});
        mood.x = 100;
        mood.y = 100;
        mood.width = 460;
        mood.height = 360;
        b.sections = {mood};
        b.scenes.clear();
        b.free = {FreeCard(id(600), FreeKind::talent, 700, 100, 220)};
        WendleModel& m = makeModel({b});
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1200, 760});
        m.setScreen(WendleModel::Screen::board(id(1)));
        settle();
        view = qobject_cast<BoardView*>(root->shownPage());
        ASSERT_NE(view, nullptr);
        m.setZoom(1);
        m.setCamera({500, 300});
        settle();
    }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    QString picture(const QString& name) const {
        const QString path = dir.path() + u'/' + name;
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Drags the files over a viewport point, runs `hovering`, and lets go there.
    // Returns the action the drop was taken with (none when refused).
    Qt::DropAction dropAt(QPoint at, const QList<QUrl>& urls, const std::function<void()>& hovering,
                          Qt::DropActions offered = Qt::CopyAction, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWidget* port = view->canvas()->viewport();
        QMimeData files;
        files.setUrls(urls);
        QDragEnterEvent enter(at, offered, &files, Qt::LeftButton, keys);
        QApplication::sendEvent(port, &enter);
        QDragMoveEvent move(at, offered, &files, Qt::LeftButton, keys);
        QApplication::sendEvent(port, &move);
        hovering();
        QDropEvent drop(at, offered, &files, Qt::LeftButton, keys);
        QApplication::sendEvent(port, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

    std::unique_ptr<WendleRootView> root;
    BoardView* view = nullptr;
};

}  // namespace

TEST_F(SectionPhotoDropTest, PhotosDroppedOnAPictureSectionGoIntoIt) {
    SectionItem* section = view->canvas()->boardScene().sectionItem(id(51));
    ASSERT_NE(section, nullptr);
    const QPoint body = view->canvas()->mapFromScene(QPointF(330, 300));
    dropAt(body, {QUrl::fromLocalFile(picture("a.png")), QUrl::fromLocalFile(picture("b.png"))},
           [&] { EXPECT_TRUE(section->dropOn()) << "the slots show where the photos go"; });
    settle();
    EXPECT_FALSE(section->dropOn());
    ASSERT_TRUE(waitFor([&] { return shown().sections[0].items.size() == 2; }));
    EXPECT_TRUE(shown().free.size() == 1) << "no new cards";

    // The title strip is not the body: files dropped there make cards as on the board.
    const QPoint strip = view->canvas()->mapFromScene(QPointF(330, 110));
    dropAt(strip, {QUrl::fromLocalFile(picture("c.png"))}, [&] { EXPECT_FALSE(section->dropOn()); });
    ASSERT_TRUE(waitFor([&] { return shown().free.size() == 2; }));
    EXPECT_EQ(shown().sections[0].items.size(), 2u);
}

TEST_F(SectionPhotoDropTest, APhotoDroppedOnATalentCardsWellBecomesItsPicture) {
    CardItem* talent = view->canvas()->boardScene().cardItem(id(600));
    ASSERT_NE(talent, nullptr);
    const auto well = talent->photoWell();
    ASSERT_TRUE(well);
    const QPoint at = view->canvas()->mapFromScene(talent->mapToScene(well->center()));
    dropAt(at, {QUrl::fromLocalFile(picture("face.png"))}, [&] { EXPECT_TRUE(talent->photoDrop()); });
    ASSERT_TRUE(waitFor([&] { return shown().free.at(0).media.has_value(); }));
    EXPECT_EQ(shown().free.size(), 1u);
}

// A file manager asked to move the files it drags (Shift held) removes the
// user's originals once the drop is taken as a move: the board takes them as
// a copy, and refuses a drag that offers no copy at all.
TEST_F(SectionPhotoDropTest, FilesFromAnotherProgramAreTakenAsACopyNeverAMove) {
    const QPoint body = view->canvas()->mapFromScene(QPointF(330, 300));
    const Qt::DropAction taken = dropAt(body, {QUrl::fromLocalFile(picture("moved.png"))}, [] {},
                                        Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier);
    EXPECT_EQ(taken, Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return shown().sections[0].items.size() == 1; }));

    EXPECT_EQ(dropAt(body, {QUrl::fromLocalFile(picture("only-moved.png"))}, [] {}, Qt::MoveAction), Qt::IgnoreAction);
    settle();
    EXPECT_EQ(shown().sections[0].items.size(), 1u) << "a drag that offers no copy is refused";
    EXPECT_EQ(shown().free.size(), 1u);
}
