// Where dragged cards land on the board canvas, over a real model and store,
// offscreen: into and out of a column, a marked group let go on the board with
// its pictures, and image cards let go over a picture section.
#include "CardDragTest.h"

#include "WendleCore/Layout/GroupSteps.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/PictureTile.h"

#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

TEST_F(CardDragTest, CardsGoIntoAColumnAndComeOutAtThePointer) {
    FreeCard column(id(5), FreeKind::column, 100, 100, 260);
    FreeCard inside = dragNote(6, 0, 0);
    inside.parent = id(5);
    inside.text = QStringLiteral("Wide shot");
    open({column, inside, dragNote(7, 700, 100)});
    // The child's face inside the column drags it out: top left 40 left of and 20 above the pointer.
    const CardItem* item = canvas->boardScene().cardItem(id(5));
    QPointF childAt;
    for (const FacePiece& piece : item->face().pieces)
        if (piece.child == id(6)) childAt = piece.rect.center();
    ASSERT_FALSE(childAt.isNull());
    drag({100 + childAt.x(), 100 + childAt.y()}, 500, 300);
    EXPECT_FALSE(card(id(6))->parent);
    EXPECT_DOUBLE_EQ(card(id(6))->x, 100 + childAt.x() + 500 - 40);
    EXPECT_DOUBLE_EQ(card(id(6))->y, 100 + childAt.y() + 300 - 20);
    // A note let go over the column joins it.
    drag({720, 120}, -560, 10);
    EXPECT_EQ(card(id(7))->parent, id(5));
    EXPECT_EQ(shown().free.back().id, id(7));
}

TEST_F(CardDragTest, AGroupLetGoOnTheBoardMovesAndLiftsItsPictures) {
    const MediaItem a(id(21), QStringLiteral("a.jpg"), 1.5, std::nullopt, false);
    const MediaItem b(id(22), QStringLiteral("b.jpg"), 1, std::nullopt, false);
    FreeCard image(id(3), FreeKind::image, 2200, 100, 300);
    image.media = MediaItem(id(23), QStringLiteral("c.jpg"), 1.5, std::nullopt, false);
    const BoardSection moodboard(id(40), SectionKind::moodboard, QStringLiteral("Moodboard"), {a, b});
    open({dragNote(1, 2200, 600), dragNote(2, 2600, 600), image}, {moodboard},
         {Line(id(30), std::nullopt, std::nullopt, 2200, 900, 2400, 950)});
    {
        Board withCover = shown();
        withCover.cover = id(21);
        model->update(id(1), [&](Board& board) { board = withCover; });
    }
    const std::vector<GroupSteps::Tile> tiles = GroupSteps::tiles(shown());
    ASSERT_EQ(tiles.size(), 2u);
    model->setMarked({id(1), id(2), id(30), id(21)});
    look(0.25, {1400, 900});
    EXPECT_TRUE(model->picking().movesWithMarked(id(1)));
    hold({2250, 650}, 40, -10);
    // While it moves, the marked picture floats at its tile's place moved the same, its tile faded.
    const DragState& state = canvas->boardScene().dragState();
    ASSERT_EQ(state.groupPictures().size(), 1u);
    EXPECT_EQ(state.groupPictures()[0].item.id, id(21));
    EXPECT_EQ(state.groupPictures()[0].frame, QRectF(tiles[0].frame.minX(), tiles[0].frame.minY(), tiles[0].frame.w(), tiles[0].frame.h()));
    EXPECT_EQ(state.group(), QSizeF(40, -10));
    EXPECT_DOUBLE_EQ(canvas->boardScene().pictureTile(id(21))->opacity(), 0.3);
    EXPECT_DOUBLE_EQ(canvas->boardScene().pictureTile(id(22))->opacity(), 1);
    let();
    EXPECT_TRUE(state.empty());
    EXPECT_DOUBLE_EQ(card(id(1))->x, 2240);
    EXPECT_DOUBLE_EQ(card(id(2))->y, 590);
    EXPECT_DOUBLE_EQ(card(id(3))->x, 2200);  // not marked
    EXPECT_DOUBLE_EQ(shown().lines[0].x1, 2240);
    EXPECT_DOUBLE_EQ(shown().lines[0].y2, 940);
    // The marked picture left its section as an image card where its tile stood, moved the same.
    ASSERT_EQ(shown().sections[0].items.size(), 1u);
    const FreeCard& lifted = shown().free.back();
    ASSERT_TRUE(lifted.media);
    EXPECT_EQ(lifted.media->id, id(21));
    EXPECT_DOUBLE_EQ(lifted.x, tiles[0].frame.minX() + 40);
    EXPECT_DOUBLE_EQ(lifted.y, tiles[0].frame.minY() - 10);
    EXPECT_DOUBLE_EQ(lifted.width, tiles[0].frame.w());
    EXPECT_FALSE(shown().cover);
    EXPECT_TRUE(model->marked().empty());
    EXPECT_FALSE(model->selection());
    model->undo();
    EXPECT_EQ(shown().sections[0].items.size(), 2u);

    // Over a picture section: the marked image card's picture joins it and the card goes.
    model->setMarked({id(3), id(1)});
    const Rect frame = tiles[1].frame;
    drag({2250, 150}, frame.minX() + 5 - 2250, frame.minY() + 5 - 150);
    ASSERT_EQ(shown().sections[0].items.size(), 3u);
    EXPECT_EQ(shown().sections[0].items[2].id, id(23));
    EXPECT_FALSE(card(id(3)));
    EXPECT_DOUBLE_EQ(card(id(1))->x, 2200);  // other kinds stay
    EXPECT_TRUE(model->marked().empty());
}

// The card's caption goes with its picture into the section.
TEST_F(CardDragTest, AnImageCardLetGoOverAPictureSectionJoinsIt) {
    FreeCard image(id(3), FreeKind::image, 1200, 100, 300);
    image.media = MediaItem(id(23), QStringLiteral("c.jpg"), 1.5, std::nullopt, false);
    image.title = QStringLiteral("Pier at dusk");
    open({image}, {BoardSection(id(40), SectionKind::moodboard, QStringLiteral("Moodboard"))});
    look(0.5, {900, 400});
    const Point inside{200, 300};
    drag({1250, 150}, inside.x - 1250, inside.y - 150);
    ASSERT_EQ(shown().sections[0].items.size(), 1u);
    EXPECT_EQ(shown().sections[0].items[0].caption, QStringLiteral("Pier at dusk"));
    EXPECT_FALSE(card(id(3)));
    model->undo();
    EXPECT_TRUE(card(id(3)));
}

// A marked column carries its marked card inside it once, as the drop then
// leaves it in the column: drawn where it lands, never pulled apart from it.
TEST_F(CardDragTest, AMarkedColumnCarriesTheMarkedCardInsideItOnce) {
    FreeCard column(id(5), FreeKind::column, 100, 100, 260);
    FreeCard inside = dragNote(6, 0, 0);
    inside.parent = id(5);
    inside.text = QStringLiteral("Wide shot");
    open({column, inside, dragNote(7, 700, 100)});
    model->setMarked({id(5), id(6), id(7)});
    settle();
    const CardItem& columnItem = *canvas->boardScene().cardItem(id(5));
    const CardItem& child = *canvas->boardScene().cardItem(id(6));
    ASSERT_EQ(child.parentItem(), &columnItem);
    const QPointF inColumn = child.pos();
    const QPointF childAt = *canvas->cardDrawnAt(id(6));
    hold({720, 120}, 200, 120);
    EXPECT_EQ(columnItem.pos(), QPointF(300, 220));
    EXPECT_EQ(child.pos(), inColumn);
    let();
    EXPECT_DOUBLE_EQ(card(id(5))->x, 300);
    EXPECT_EQ(card(id(6))->parent, id(5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return columnItem.scale() == 1; }, 2000));
    EXPECT_EQ(*canvas->cardDrawnAt(id(6)), childAt + QPointF(200, 120));
}
