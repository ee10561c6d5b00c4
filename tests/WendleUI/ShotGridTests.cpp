// The shot list drawn in a shots section: tiles and scene headings picked,
// focused and typed in with real clicks and keys, photos dropped on tiles,
// and the grid as a client sees it.
#include "ShotGridTest.h"

#include "WendleUI/Colours/PlanningPalette.h"

#include <QStyleOptionGraphicsItem>
#include <QTextCursor>

using namespace wendle;
using namespace PlanningFixture;

TEST(ShotTileBadge, ReadsTheNumberAsAWholeNumber) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"7", "07"}, {"07", "07"}, {"+7", "07"}, {"12A", "00"}, {"A", "00"}, {"", "00"}, {"123", "123"}, {"-3", "-3"}};
    for (const auto& [number, badge] : cases) EXPECT_EQ(ShotTileItem::badge(number), badge) << number.toStdString();
}

// A description of one long word (a file name, a slug) is cut inside the
// tile's words, ending in an ellipsis: it never runs on to the tile's edge.
TEST(ShotTileLookWords, ALongWordIsCutWithinTheWordsArea) {
    const auto drawn = [](const QString& summary) {
        ShotTileLook look;
        look.shown.shot = gridShot(1, summary);
        look.shown.size = QSizeF(200, 188);
        look.badgeFont = ShotTileLook::badgeFontNow();
        look.textFont = ShotTileLook::textFontNow();
        look.dropFont = ShotTileLook::dropFontNow();
        look.badgeText = ShotTileLook::badge(look.shown.shot.number);
        look.words = ShotTileLook::cut(ShotTileLook::describedAs(look.shown), look.textFont,
                                       ShotTileLook::textArea(look.shown).width());
        QImage image(200, 188, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        look.paintBody(p);
        return std::pair(image, look.words);
    };
    const QString word = QStringLiteral("EXT_HARBOUR_WIDE_ESTABLISHING_MORNING_FOG_TAKE_A_ALTERNATE_MASTER_V2");
    const auto [cut, words] = drawn(word);
    const auto [blank, none] = drawn(QStringLiteral("."));
    EXPECT_TRUE(words.endsWith(QChar(0x2026))) << words.toStdString();
    const QRectF text = ShotTileLook::textArea(ShotTileShown{gridShot(1, word), {}, QSizeF(200, 188)});
    for (int y = int(text.top()); y < int(text.bottom()); ++y)
        for (int x = int(std::ceil(text.right())) + 1; x < 197; ++x)
            ASSERT_EQ(cut.pixel(x, y), blank.pixel(x, y)) << "ink at " << x << ", " << y;
}

TEST(ShotPictureLook, ACropShowsWholeAnUncroppedFrameFillsAndPressedButtonsAreDarker) {
    const QRectF area(0, 0, 400, 300);
    MediaItem frame(QUuid::createUuid(), QStringLiteral("f.jpg"), 1, std::nullopt, false);
    EXPECT_EQ(ShotPicture::placed(area, QSizeF(100, 100), frame), QRectF(0, -50, 400, 400));
    frame.edits = PictureEdits(0, false, std::vector<double>{0, 0, 0.5, 0.5});
    EXPECT_EQ(ShotPicture::placed(area, QSizeF(100, 100), frame), QRectF(50, 0, 300, 300));
    EXPECT_NEAR(FrameButtonStyle::fill(false).alphaF(), 0.55, 0.01);
    EXPECT_NEAR(FrameButtonStyle::fill(true).alphaF(), 0.75, 0.01);
    EXPECT_EQ(QSizeF(FrameButtonStyle::kWidth, FrameButtonStyle::kHeight), QSizeF(24, 22));
}

// An untitled scene's heading prompts for a title on an editable board only:
// read-only (for clients, on paper) it shows its label and line alone.
TEST(SceneHeadingLook, AnUntitledSceneShowsNoPromptReadOnly) {
    const auto drawn = [](const QString& title, bool readOnly) {
        SceneHeadingItem heading(nullptr);
        SceneHeadingItem::Shown shown;
        shown.title = title;
        shown.size = QSizeF(600, 24);
        shown.readOnly = readOnly;
        heading.show(shown);
        QImage image(600, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        heading.paint(&p, nullptr, nullptr);
        return image;
    };
    EXPECT_EQ(drawn(QString(), true), drawn(QStringLiteral("   "), true));
    EXPECT_NE(drawn(QString(), false), drawn(QStringLiteral("   "), false)) << "editable, the prompt shows";
}

TEST_F(ShotGridTest, TheSummaryGivesWayToTilesPlacedByTheSharedGeometry) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Close on hands"), gridShot(82, "")})});
    ASSERT_NE(grid(), nullptr);
    ASSERT_EQ(grid()->tiles().size(), 2u);
    const ShotGrid::Layout layout = ShotGrid::layout({2}, 900, 700 - SectionItem::kStrip - ShotGrid::kButtonRow);
    EXPECT_EQ(tile(81)->pos(), QPointF(layout.tiles[0].minX(), layout.tiles[0].minY()));
    EXPECT_EQ(tile(81)->shown().size, QSizeF(layout.tiles[0].w(), layout.tiles[0].h()));
    EXPECT_EQ(tile(81)->accessibleName(), QStringLiteral("Shot 01: Close on hands"));
    // One scene: no heading; the add row 10 under the lowest tile.
    EXPECT_TRUE(grid()->headings().empty());
    EXPECT_EQ(grid()->addRowAt().y(), layout.tiles[0].maxY() + 10);
}

// A stored board may carry two shots with one id: each shot still draws its
// own tile in its own place, and the shots after them are not moved up.
TEST_F(ShotGridTest, ShotsSharingAnIdEachDrawInTheirOwnPlace) {
    Shot twin = gridShot(81, "Wide of the yard");
    open({gridScene(80, "Kitchen", {gridShot(81, "Close on hands"), twin, gridShot(82, "Door opens")})});
    ASSERT_NE(grid(), nullptr);
    ASSERT_EQ(model->board(id(1))->shots().size(), 3u) << "the file kept both";
    const std::vector<ShotTileItem*> tiles = grid()->tiles();
    ASSERT_EQ(tiles.size(), 3u);
    const ShotGrid::Layout layout = ShotGrid::layout({3}, 900, 700 - SectionItem::kStrip - ShotGrid::kButtonRow);
    const QStringList summaries{"Close on hands", "Wide of the yard", "Door opens"};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(tiles[i], nullptr);
        EXPECT_EQ(tiles[i]->shown().shot.summary, summaries[int(i)]);
        EXPECT_EQ(tiles[i]->pos(), QPointF(layout.tiles[i].minX(), layout.tiles[i].minY()));
    }
    EXPECT_EQ(tile(82)->pos(), QPointF(layout.tiles[2].minX(), layout.tiles[2].minY()));
}

// The second of two shots a stored board gave one id is a shot of its own:
// clicked, it is the one focused, and what is typed goes into it.
TEST_F(ShotGridTest, TheSecondOfTwoShotsSharingAnIdIsEditedItself) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Close on hands"), gridShot(81, ""), gridShot(82, "Door opens")})});
    ASSERT_NE(grid(), nullptr);
    const std::vector<ShotTileItem*> tiles = grid()->tiles();
    ASSERT_EQ(tiles.size(), 3u);
    const QUuid second = shown().scenes[0].shots[1].id;
    EXPECT_NE(second, id(81));
    clickAt(centreOf(*tiles[1], tiles[1]->descriptionArea()));
    ASSERT_EQ(model->activeBox(), std::optional<ActiveBox>(ActiveBox{id(51), ShotGridKeys::shotKey(second), true}));
    QTest::keyClicks(canvas->viewport(), QStringLiteral("Wide"));
    settle();
    const std::vector<Shot>& shots = shown().scenes[0].shots;
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].summary, QStringLiteral("Close on hands"));
    EXPECT_EQ(shots[1].summary, QStringLiteral("Wide"));
    EXPECT_EQ(shots[2].summary, QStringLiteral("Door opens"));
}

TEST_F(ShotGridTest, AFirstClickFocusesAFramedPictureDeleteTakesItASecondClickPicks) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Hands"), gridShot(82, "Door")})});
    const MediaItem picture = storedPicture("frame.jpg");
    model->update(id(1), [&](Board& b) { b.scenes[0].shots[0].frame = picture; });
    settle();
    clickPicture(81);
    const ActiveBox focused{id(51), ShotGridKeys::frameKey(id(81)), false};
    ASSERT_EQ(model->activeBox(), std::optional<ActiveBox>(focused));
    EXPECT_TRUE(tile(81)->controlsShown()) << "the controls show without the pointer";
    EXPECT_FALSE(model->pickedShot().has_value());
    clickPicture(81);
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(81)));
    EXPECT_TRUE(tile(81)->shown().picked);
    EXPECT_FALSE(model->activeBox().has_value());

    clickPicture(81);  // focused again, then Delete
    ASSERT_EQ(model->activeBox(), std::optional<ActiveBox>(focused));
    QTest::keyClick(canvas->viewport(), Qt::Key_Delete);
    settle();
    EXPECT_FALSE(stored(81)->frame.has_value());
    EXPECT_FALSE(model->activeBox().has_value());
    EXPECT_TRUE(stored(82) != nullptr) << "the shot stays";

    // An empty well picks at once.
    clickPicture(82);
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(82)));
}

// The section typed in goes from the canvas while its description is typed
// in: the typing so far is kept and the editor goes with its grid, once.
TEST_F(ShotGridTest, TypingInADescriptionEndsWhenItsBoardOrItsGridGoes) {
    open({gridScene(80, "Kitchen", {gridShot(81, "")})}, {board(2, QStringLiteral("Other"), LayoutKind::blank)});
    clickDescription(81);
    ASSERT_NE(scene().shotGrids().editor(), nullptr);
    QTest::keyClicks(canvas->viewport(), QStringLiteral("ab"));
    settle();
    canvas->showBoard(id(2));
    settle();
    EXPECT_EQ(scene().shotGrids().editor(), nullptr);
    EXPECT_FALSE(model->activeBox().has_value()) << "the typing ended on the board it began on";
    EXPECT_EQ(stored(81)->summary, QStringLiteral("ab"));
    QTest::keyClicks(canvas->viewport(), QStringLiteral("c"));
    settle();
    EXPECT_EQ(stored(81)->summary, QStringLiteral("ab"));

    // Back on the board, the section becomes a call sheet while its shot is typed in.
    canvas->showBoard(id(1));
    settle();
    clickDescription(81);
    ASSERT_NE(scene().shotGrids().editor(), nullptr);
    model->update(id(1), [](Board& b) { b.sections.front().kind = SectionKind::logistics; });
    settle();
    EXPECT_EQ(grid(), nullptr);
    EXPECT_EQ(scene().shotGrids().editor(), nullptr);
}

TEST_F(ShotGridTest, ADescriptionClickOpensItsEditorAndTypingIsOneStep) {
    standTheModelsTimeStill();
    open({gridScene(80, "Kitchen", {gridShot(81, "")}), gridScene(90, "Hall", {gridShot(91, "Door")})});
    const std::size_t before = undoSteps(*model, 1);
    clickDescription(81);
    ASSERT_EQ(model->activeBox(), std::optional<ActiveBox>(ActiveBox{id(51), ShotGridKeys::shotKey(id(81)), true}));
    ASSERT_NE(scene().shotGrids().editor(), nullptr);
    EXPECT_EQ(tile(81)->descriptionArea().height(), 70);
    EXPECT_TRUE(scene().shotGrids().editor()->hasFocus());
    QTest::keyClicks(canvas->viewport(), QStringLiteral("ab"));
    settle();
    EXPECT_EQ(stored(81)->summary, QStringLiteral("ab"));
    EXPECT_EQ(undoSteps(*model, 1), before + 1);
    // A click inside the editor keeps the typing.
    FieldEditor* editor = scene().shotGrids().editor();
    clickAt(editor->mapToScene(editor->boundingRect().center()));
    EXPECT_EQ(model->activeBox(), std::optional<ActiveBox>(ActiveBox{id(51), ShotGridKeys::shotKey(id(81)), true}));
    EXPECT_EQ(scene().shotGrids().editor(), editor);

    // A heading's title typed in, then a tile picked: the typing ends.
    SceneHeadingItem* second = grid()->headings().at(1);
    clickAt(centreOf(*second, second->titleRect()));
    ASSERT_EQ(model->activeBox(), std::optional<ActiveBox>(ActiveBox{id(51), ShotGridKeys::sceneKey(id(90)), true}));
    QTest::keyClicks(canvas->viewport(), QStringLiteral("!"));
    settle();
    EXPECT_EQ(shown().scenes[1].title, QStringLiteral("Hall!"));
    clickAt(centreOf(*tile(91), tile(91)->badgeRect()));
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(91)));
    EXPECT_FALSE(model->activeBox().has_value());
    settle();
    EXPECT_EQ(scene().shotGrids().editor(), nullptr);
    EXPECT_FALSE(second->shown().typing);
}

// A blank description or an untitled scene typed in on the board keeps its
// prompt, in the faint ink, until the first letter: the editor drew nothing.
TEST_F(ShotGridTest, TheEditorOfABlankDescriptionOrTitleShowsItsPrompt) {
    open({gridScene(80, "Kitchen", {gridShot(81, "")}), gridScene(90, "", {gridShot(91, "Door")})});
    const auto ink = [&] {
        FieldEditor* editor = scene().shotGrids().editor();
        EXPECT_NE(editor, nullptr);
        if (!editor) return std::optional<QColor>();
        QImage image(editor->boundingRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        QStyleOptionGraphicsItem option;
        option.exposedRect = editor->boundingRect();
        editor->paint(&p, &option, nullptr);
        p.end();
        // The most opaque pixel drawn, if any.
        std::optional<QColor> most;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200 && (!most || c.alpha() > most->alpha())) most = c;
            }
        return most;
    };
    const QColor faint = Planning::inkFaint().light;
    const auto close = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
    };
    clickDescription(81);
    ASSERT_NE(scene().shotGrids().editor(), nullptr);
    std::optional<QColor> drawn = ink();
    ASSERT_TRUE(drawn) << "the empty description's editor draws its prompt";
    EXPECT_TRUE(close(*drawn, faint));
    QTest::keyClicks(canvas->viewport(), QStringLiteral("W"));
    settle();
    drawn = ink();
    ASSERT_TRUE(drawn);
    EXPECT_FALSE(close(*drawn, faint)) << "once typed in, the words in ink alone";

    SceneHeadingItem* second = grid()->headings().at(1);
    clickAt(centreOf(*second, second->titleRect()));
    ASSERT_EQ(model->activeBox(), std::optional<ActiveBox>(ActiveBox{id(51), ShotGridKeys::sceneKey(id(90)), true}));
    drawn = ink();
    ASSERT_TRUE(drawn) << "the untitled scene's editor draws its prompt";
    EXPECT_TRUE(close(*drawn, faint));
}

// A description written on several lines in the Shots tab keeps its lines
// when it is typed in on the board; a scene's title stays on one line.
TEST_F(ShotGridTest, ADescriptionOfSeveralLinesKeepsThemWhenTypedInOnTheBoard) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Close on hands\nthen the cup")}), gridScene(90, "Hall", {})});
    clickDescription(81);
    ASSERT_NE(scene().shotGrids().editor(), nullptr);
    QTest::keyClicks(canvas->viewport(), QStringLiteral("!"));
    settle();
    EXPECT_EQ(stored(81)->summary, QStringLiteral("Close on hands\nthen the cup!"));

    SceneHeadingItem* hall = grid()->headings().at(1);
    clickAt(centreOf(*hall, hall->titleRect()));
    ASSERT_NE(scene().shotGrids().editor(), nullptr);
    scene().shotGrids().editor()->textCursor().insertText(QStringLiteral("\nway"));
    settle();
    EXPECT_EQ(shown().scenes[1].title, QStringLiteral("Hall way"));
}

// The no-break spaces and line separators of a description typed in on the board stay as they are.
TEST_F(ShotGridTest, ADescriptionTypedInOnTheBoardKeepsItsSpecialSpaces) {
    const QString kept = QStringLiteral("Pan\u00A0: 10\u00A0h\u2028then the cup");
    open({gridScene(80, "Kitchen", {gridShot(81, kept)})});
    clickDescription(81);
    ASSERT_NE(scene().shotGrids().editor(), nullptr);
    QTest::keyClicks(canvas->viewport(), QStringLiteral("!"));
    settle();
    EXPECT_EQ(stored(81)->summary, kept + u'!');
    scene().shotGrids().editor()->textCursor().insertText(QStringLiteral("\u00A0ok"));
    settle();
    EXPECT_EQ(stored(81)->summary, kept + QStringLiteral("!\u00A0ok"));
}

TEST_F(ShotGridTest, ReturnEndsAHeadingsTitle) {
    open({gridScene(80, "", {}), gridScene(90, "Hall", {})});
    SceneHeadingItem* first = grid()->headings().at(0);
    clickAt(centreOf(*first, first->titleRect()));
    QTest::keyClicks(canvas->viewport(), QStringLiteral("Yard"));
    QTest::keyClick(canvas->viewport(), Qt::Key_Return);
    settle();
    EXPECT_EQ(shown().scenes[0].title, QStringLiteral("Yard"));
    EXPECT_FALSE(model->activeBox().has_value());
}

TEST_F(ShotGridTest, HeadingMenusNameWhatGoesAndRemoveAtOnce) {
    open({gridScene(80, "One", {gridShot(81, "a")}), gridScene(83, "Three", {gridShot(84, "b"), gridShot(85, "c"), gridShot(86, "d")}),
          gridScene(87, "", {})});
    ASSERT_EQ(grid()->headings().size(), 3u);
    // An empty scene keeps its space: its heading stands 40 below the one before when that one is empty too.
    const std::vector<QString> labels = {"Remove Scene and Its Shot", "Remove Scene and Its 3 Shots", "Remove Scene"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SceneHeadingItem* heading = grid()->headings().at(i);
        std::unique_ptr<QMenu> menu(scene().shotGrids().menuAt(centreOf(*heading, heading->labelRect()), canvas.get()));
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().at(0)->text(), labels[i]);
    }
    SceneHeadingItem* middle = grid()->headings().at(1);
    std::unique_ptr<QMenu> menu(scene().shotGrids().menuAt(centreOf(*middle, middle->labelRect()), canvas.get()));
    menu->actions().at(0)->trigger();
    settle();
    ASSERT_EQ(shown().scenes.size(), 2u);
    EXPECT_EQ(shown().scenes[1].id, id(87));
    // The add row stands 10 under the lowest frame.
    double lowest = 0;
    for (ShotTileItem* t : grid()->tiles()) lowest = std::max(lowest, t->pos().y() + t->shown().size.height());
    for (SceneHeadingItem* h : grid()->headings()) lowest = std::max(lowest, h->pos().y() + h->shown().size.height());
    EXPECT_EQ(grid()->addRowAt().y(), lowest + 10);
}

TEST_F(ShotGridTest, AddingAShotToABoardWithoutScenesIsTwoSteps) {
    open({});
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->addRowAt().y(), 10);
    const std::size_t before = undoSteps(*model, 1);
    clickAt(grid()->mapToScene(grid()->addShotRect().center()));
    ASSERT_EQ(shown().scenes.size(), 1u);
    EXPECT_EQ(shown().scenes[0].title, QStringLiteral("Scene 1"));
    ASSERT_EQ(shown().scenes[0].shots.size(), 1u);
    EXPECT_EQ(shown().scenes[0].shots[0].angle, QStringLiteral("Eye level"));
    EXPECT_EQ(undoSteps(*model, 1), before + 2);
    EXPECT_FALSE(model->pickedShot().has_value());
    clickAt(grid()->mapToScene(grid()->addSceneRect().center()));
    EXPECT_EQ(shown().scenes.size(), 2u);
}

TEST_F(ShotGridTest, ReadOnlyShowsWhatAClientSeesAndNothingReacts) {
    open({gridScene(80, "Empty", {gridShot(81, "")}), gridScene(83, "Kitchen", {gridShot(84, "Hands"), gridShot(85, " ")}),
          gridScene(86, "Hall", {gridShot(87, "Door")})});
    scene().showSheet(model->boardHandle(id(1)));
    settle();
    ASSERT_NE(grid(), nullptr);
    // The blank shots and the scene left empty are gone; labels count the scenes shown.
    ASSERT_EQ(grid()->tiles().size(), 2u);
    EXPECT_EQ(tile(81), nullptr);
    EXPECT_EQ(tile(85), nullptr);
    ASSERT_EQ(grid()->headings().size(), 2u);
    EXPECT_EQ(grid()->headings().at(1)->shown().scene, id(86));
    EXPECT_EQ(grid()->headings().at(1)->shown().index, 1);
    EXPECT_TRUE(grid()->addShotRect().isNull());
    EXPECT_TRUE(grid()->headings().at(0)->addRect().isNull());
    const std::size_t before = undoSteps(*model, 1);
    clickAt(centreOf(*tile(84), tile(84)->pictureArea()));
    clickAt(centreOf(*tile(84), tile(84)->descriptionArea()));
    EXPECT_FALSE(model->activeBox().has_value());
    EXPECT_FALSE(model->pickedShot().has_value());
    EXPECT_EQ(scene().shotGrids().menuAt(centreOf(*tile(84), tile(84)->pictureArea()), canvas.get()), nullptr);
    EXPECT_EQ(tile(84)->spotAt(tile(84)->badgeRect().center()), ShotTileItem::Spot::none);
    EXPECT_EQ(undoSteps(*model, 1), before);
}

TEST_F(ShotGridTest, PhotosDroppedOnAPictureTakeTheFirstPhotoByName) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Hands")})});
    const QString pdf = file("notes.pdf", "%PDF-1.4\n%%EOF\n");
    const QImage portrait = [] {
        QImage image(300, 600, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        return image;
    }();
    const QString jpeg = dir.path() + QStringLiteral("/tall.jpg");
    ASSERT_TRUE(portrait.save(jpeg, "JPEG"));
    const QPointF picture = centreOf(*tile(81), tile(81)->pictureArea());

    // A PDF alone is refused.
    EXPECT_FALSE(dropAt(picture, {QUrl::fromLocalFile(pdf)}));
    settle();
    EXPECT_FALSE(stored(81)->frame.has_value());

    EXPECT_TRUE(dropAt(picture, {QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(jpeg)}));
    ASSERT_TRUE(waitFor([&] { return stored(81)->frame.has_value(); }));
    const MediaItem frame = *stored(81)->frame;
    ASSERT_TRUE(frame.edits && frame.edits->crop) << "the starting crop";
    EXPECT_NEAR(frame.aspect, 4.0 / 5.0, 0.01);

    // A text file named as a photo: the message, and the frame kept.
    const QString fake = file("x.jpg", "not a picture at all");
    EXPECT_TRUE(dropAt(picture, {QUrl::fromLocalFile(fake)}));
    ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
    EXPECT_EQ(*model->problem(), QStringLiteral("That file isn't a photo Veskar Wendle can read."));
    EXPECT_EQ(stored(81)->frame, std::optional<MediaItem>(frame));
    EXPECT_FALSE(tile(81)->dropOn());
}

TEST_F(ShotGridTest, TheTileMenusOfferThePictureChoicesAndDeleteShot) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Hands"), gridShot(82, "Door")})});
    auto texts = [](QMenu& menu) {
        QStringList all;
        for (QAction* a : menu.actions())
            if (!a->isSeparator()) all << a->text();
        return all;
    };
    std::unique_ptr<QMenu> picture(scene().shotGrids().menuAt(centreOf(*tile(81), tile(81)->pictureArea()), canvas.get()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(texts(*picture), QStringList({"Choose Image from the Board…", "Upload a New Image…"}));
    picture->actions().at(0)->trigger();
    ASSERT_TRUE(model->shots().shotImagePick().has_value());
    EXPECT_EQ(model->shots().shotImagePick()->shotID, id(81));
    EXPECT_NEAR(model->shots().shotImagePick()->shape, 4.0 / 3.0, 1e-9);
    model->shots().setShotImagePick(std::nullopt);

    std::unique_ptr<QMenu> words(scene().shotGrids().menuAt(centreOf(*tile(82), tile(82)->descriptionArea()), canvas.get()));
    ASSERT_TRUE(words);
    EXPECT_EQ(texts(*words), QStringList({"Delete Shot"}));
    words->actions().at(0)->trigger();
    settle();
    EXPECT_EQ(stored(82), nullptr);
    EXPECT_EQ(tile(82), nullptr);
}

TEST_F(ShotGridTest, TilesAndHeadingsAreTheCanvasAccessibleChildren) {
    open({gridScene(80, "Kitchen", {gridShot(81, "Close on hands")}), gridScene(90, "Hall", {gridShot(91, "Door")})});
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(canvas.get());
    ASSERT_NE(board, nullptr);
    QStringList names;
    QAccessibleInterface* tileChild = nullptr;
    for (int i = 0; i < board->childCount(); ++i) {
        QAccessibleInterface* child = board->child(i);
        names << child->text(QAccessible::Name);
        if (child->text(QAccessible::Name) == QStringLiteral("Shot 02: Door")) tileChild = child;
    }
    EXPECT_EQ(names, QStringList({"Shot list", "SCENE 1: Kitchen", "Shot 01: Close on hands", "SCENE 2: Hall", "Shot 02: Door"}));
    ASSERT_NE(tileChild, nullptr);
    tileChild->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(model->pickedShot(), std::optional<QUuid>(id(91)));
    EXPECT_TRUE(tileChild->state().selected);
}

// A pan draws the tiles in view from opaque pictures of themselves, with no
// backdrop under them: the view must look as it did drawn tile by tile, with
// every pixel drawn, and a changed shot must show its change, not its old picture.
// A frame whose file cannot be read (a JPEG cut off before its size) shows
// what a well without a frame shows, "Drop a frame" under the symbol, and
// keeps its frame and its buttons; where the board is read-only the well is empty.
TEST_F(ShotGridTest, AFrameWhoseFileCannotBeReadShowsTheEmptyWellsWords) {
    const QString damaged = file(QStringLiteral("cut.jpg"), cutJpeg());
    const MediaItem frame(QUuid::createUuid(), damaged, 4.0 / 3.0, std::nullopt, false);
    open({gridScene(10, QStringLiteral("Quay"),
                    {gridShot(1, QStringLiteral("Hands")), gridShot(2, QStringLiteral("Rope"), frame)})});
    ASSERT_NE(tile(1), nullptr);
    ASSERT_NE(tile(2), nullptr);
    drawn();  // the tiles ask for their pictures, and keep what they drew meanwhile
    ASSERT_TRUE(waitFor([&] { return model->pictures().unreadable(frame.file); }));
    settle();
    // The middle of each picture area, clear of the number badge.
    const auto middleOf = [&](int shot) {
        const QRectF area = tile(shot)->pictureArea();
        const QRectF middle(area.center() - QPointF(area.width() * 0.35, 24), QSizeF(area.width() * 0.7, 48));
        const QPoint corner = canvas->mapFromScene(tile(shot)->mapToScene(middle.topLeft()));
        return drawn().copy(QRect(corner, middle.size().toSize()));
    };
    // The pixels that differ from the well's own colour: the symbol and the words.
    const auto inked = [](const QImage& x) {
        const QRgb well = x.pixel(1, 1);
        int count = 0;
        for (int y = 0; y < x.height(); ++y)
            for (int col = 0; col < x.width(); ++col) count += x.pixel(col, y) != well;
        return count;
    };
    const int empty = inked(middleOf(1));
    ASSERT_GT(empty, 40) << "an empty well draws its symbol and words";
    EXPECT_NEAR(inked(middleOf(2)), empty, empty * 0.2) << "the unreadable frame draws them too";
    ASSERT_TRUE(stored(2) && stored(2)->frame);
    clickPicture(2);  // the frame takes the focus: its buttons show
    EXPECT_FALSE(tile(2)->cropRect().isNull());

    scene().showSheet(model->boardHandle(id(1)));
    settle();
    ASSERT_NE(tile(2), nullptr);
    EXPECT_EQ(inked(middleOf(2)), 0) << "a client sees an empty well";
}

TEST_F(ShotGridTest, TilesDrawnFromTheirPicturesLookAsDrawnAndFollowAChange) {
    open({gridScene(10, QStringLiteral("Quay"), {gridShot(1, QStringLiteral("Hands on the rope")),
                                                 gridShot(2, QStringLiteral("Wide of the harbour"))})});
    ASSERT_NE(tile(2), nullptr);
    // Whether any pixel was left undrawn.
    const auto undrawn = [](const QImage& x) {
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col)
                if (x.pixel(col, row) == qRgb(0, 0, 0)) return true;
        return false;
    };
    scene().setCaching(false);
    const QImage direct = drawn();
    EXPECT_EQ(grid()->keptPictures(), 0u) << "nothing kept while the zoom moves";
    scene().setCaching(true);
    const QImage pictured = drawn();
    EXPECT_EQ(grid()->keptPictures(), 2u);
    EXPECT_FALSE(undrawn(direct));
    EXPECT_FALSE(undrawn(pictured)) << "the tiles cover wholly what the backdrop leaves out under them";
    EXPECT_LT(meanDifference(direct, pictured), 0.5);
    model->shots().updateShot(id(1), id(1), [](Shot& s) { s.summary = QStringLiteral("Close on the knot, both hands"); });
    settle();  // the window draws the changed tile anew
    const QImage changed = drawn();
    EXPECT_GT(meanDifference(pictured, changed), 0.001) << "the new words, not the old picture";
    EXPECT_EQ(grid()->keptPictures(), 2u);
}

// Tiles just out of view make their pictures ahead, on a thread of their own;
// coming into view they are drawn from them, looking as drawn tile by tile.
TEST_F(ShotGridTest, TilesNearTheViewMakeTheirPicturesAheadThatLookAsDrawn) {
    open({gridScene(10, QStringLiteral("Quay"), {gridShot(1, QStringLiteral("Hands on the rope")),
                                                 gridShot(2, QStringLiteral("Wide of the harbour"))})});
    ASSERT_NE(tile(2), nullptr);
    scene().setCaching(false);
    const QImage direct = drawn();
    scene().setCaching(true);
    // The view's bottom 100 points above the tiles: near the view, not in it.
    const double top = std::min(tile(1)->sceneBoundingRect().top(), tile(2)->sceneBoundingRect().top());
    const double halfHeight = canvas->viewport()->height() / 2.0;
    model->setCamera({550, top - 100 - halfHeight});
    drawn();
    EXPECT_EQ(grid()->keptPictures(), 0u);
    EXPECT_EQ(grid()->preparingPictures(), 2u) << "both are made ahead";
    ASSERT_TRUE(waitFor([&] { return grid()->preparedPictures() == 2u; }));
    model->setCamera({550, 450});
    const QImage ahead = drawn();
    EXPECT_EQ(grid()->keptPictures(), 2u) << "the pictures made ahead are kept";
    EXPECT_EQ(grid()->preparingPictures(), 0u);
    EXPECT_LT(meanDifference(direct, ahead), 0.5);
}

// A grid too tall for its section even at six columns runs on below it: the
// tiles and the add row there are drawn like those inside, and a click on one
// of those tiles reaches it.
TEST_F(ShotGridTest, AGridTallerThanItsSectionIsDrawnBelowIt) {
    std::vector<Shot> shots;
    for (int n = 101; n <= 118; ++n) shots.push_back(gridShot(n, QString()));
    open({gridScene(80, "Kitchen", std::move(shots))});
    model->update(id(1), [](Board& b) { b.sections[0].height = 300; });
    settle();
    ASSERT_NE(tile(118), nullptr);
    const double content = 300 - SectionItem::kStrip;
    ASSERT_GT(tile(113)->pos().y(), content) << "the third row lies wholly below the section";
    const QImage image = drawn();
    // A point of each picture clear of its badge and its words.
    const auto wellOf = [&](int shot) {
        const QRectF area = tile(shot)->pictureArea();
        return image.pixel(canvas->mapFromScene(tile(shot)->mapToScene(area.bottomRight() - QPointF(8, 8))));
    };
    for (int shot : {107, 113, 118}) EXPECT_EQ(wellOf(shot), wellOf(101)) << "shot " << shot;
    const QRect row = canvas->mapFromScene(grid()->mapToScene(grid()->addShotRect())).boundingRect();
    ASSERT_GT(grid()->addShotRect().top(), content);
    int blue = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) blue += qBlue(image.pixel(x, y)) > qRed(image.pixel(x, y)) + 60;
    EXPECT_GT(blue, 10) << "the add row is drawn";
    clickDescription(118);
    EXPECT_EQ(model->activeBox(), std::optional<ActiveBox>(ActiveBox{id(51), ShotGridKeys::shotKey(id(118)), true}));
}
