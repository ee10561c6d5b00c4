// Shots dragged in the Shots tab with real drag events, over a real model and
// store, offscreen: the drop's sides and payloads, rows and storyboard tiles,
// and a photo dropped on a frame well.
#include "ShotListTabTest.h"

using namespace wendle;
using namespace PlanningFixture;

namespace {

QUuid shotOf(const WendleModel& model, int board, std::size_t scene, std::size_t shot) {
    return model.board(id(board))->scenes.at(scene).shots.at(shot).id;
}

std::vector<QUuid> idsOf(const ShotScene& scene) {
    std::vector<QUuid> out;
    for (const Shot& s : scene.shots) out.push_back(s.id);
    return out;
}

void sendDrag(QWidget* zone, QEvent::Type type, QPoint at, const QMimeData& data) {
    if (type == QEvent::DragEnter) {
        QDragEnterEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &event);
    } else {
        QDragMoveEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &event);
    }
}

void sendLeave(QWidget* zone) {
    QDragLeaveEvent event;
    QApplication::sendEvent(zone, &event);
}

// Text let go on a zone, the drag offering `offered`; what the zone took it as (none: refused).
Qt::DropAction letGo(QWidget* zone, QPointF at, const QString& text, Qt::DropActions offered = Qt::MoveAction) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

void sendDrop(QWidget* zone, QPointF at, const QString& text) { letGo(zone, at, text); }

}  // namespace

TEST(ShotDropTest, SidesAndPayloads) {
    const QUuid shot = id(7);
    struct Case {
        const char* name;
        QPointF at;
        QSizeF size;
        bool vertical;
        ShotDropTarget expected;
    };
    const Case cases[] = {
        {"row middle", {10, 20}, {900, 40}, true, ShotDropTarget::before(shot)},
        {"row a point lower", {10, 21}, {900, 40}, true, ShotDropTarget::after(shot)},
        {"row top", {10, 0}, {900, 40}, true, ShotDropTarget::before(shot)},
        {"tile middle", {115, 300}, {230, 20}, false, ShotDropTarget::before(shot)},
        {"tile right half", {116, 0}, {230, 20}, false, ShotDropTarget::after(shot)},
        {"unmeasured tile past 0", {0.5, 0}, {0, 0}, false, ShotDropTarget::after(shot)},
        {"unmeasured tile at 0", {0, 0}, {0, 0}, false, ShotDropTarget::before(shot)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShotDrop::effective(ShotDropTarget::before(shot), c.at, c.size, c.vertical), c.expected);
        // A zone's `after` target splits the same way: only the id counts.
        EXPECT_EQ(ShotDrop::effective(ShotDropTarget::after(shot), c.at, c.size, c.vertical), c.expected);
    }
    EXPECT_EQ(ShotDrop::effective(ShotDropTarget::start(2), {0, 99}, {0, 0}, true), ShotDropTarget::start(2));
    EXPECT_EQ(ShotDrop::effective(ShotDropTarget::end(1), {500, 0}, {10, 10}, true), ShotDropTarget::end(1));
    EXPECT_FALSE(ShotDropTarget::before(shot) == ShotDropTarget::after(shot));
    EXPECT_FALSE(ShotDropTarget::start(1) == ShotDropTarget::end(1));

    const QString payload = ShotDrop::payload(shot);
    EXPECT_EQ(payload, QStringLiteral("veskar-wendle-shot:00000000-0000-4000-8000-000000000007"));
    EXPECT_EQ(payload.size(), 19 + 36);
    const QUuid mixed = QUuid::fromString(QStringLiteral("A1B2C3D4-0000-4000-8000-00000000ABCD"));
    EXPECT_EQ(ShotDrop::payload(mixed).mid(19), QStringLiteral("A1B2C3D4-0000-4000-8000-00000000ABCD"));
    EXPECT_EQ(ShotDrop::parse(QStringLiteral("veskar-wendle-shot:a1b2c3d4-0000-4000-8000-00000000abcd")), mixed);
    for (const char* refused : {"veskar-wendle-shot:a1b2c3d4-0000-4000-8000-00000000abc", "veskar-wendle-shot:",
                                "veskar-wendle-shot:{a1b2c3d4-0000-4000-8000-00000000abcd}",
                                "veskar-wendle-shot:a1b2c3d4-0000-4000-8000-00000000abcd\n",
                                " veskar-wendle-shot:a1b2c3d4-0000-4000-8000-00000000abcd", "A shot of the pier",
                                "veskar-wendle-shot:zzb2c3d4-0000-4000-8000-00000000abcd"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(ShotDrop::parse(QString::fromLatin1(refused)));
    }
}

TEST_F(ShotListTabTest, ShotsDroppedLandWhereTheMarkerShows) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {3, 1, 0})});
    open(1);
    const QUuid a0 = shotOf(*model, 1, 0, 0), a1 = shotOf(*model, 1, 0, 1), a2 = shotOf(*model, 1, 0, 2);
    const QUuid b0 = shotOf(*model, 1, 1, 0);
    ShotDropZones& drops = view->drops();
    // The shots are dragged within the tab (by a handle of its own).
    drops.setDragSource(view.get());

    // Over a row: its upper half marks the gap in front, its lower half the one behind.
    QMimeData dragged;
    dragged.setText(ShotDrop::payload(a0));
    ShotRow* middle = row(0, 1);
    sendDrag(middle, QEvent::DragEnter, {30, 2}, dragged);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::before(a1));
    sendDrag(middle, QEvent::DragMove, {30, middle->height() - 2}, dragged);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::after(a1));
    // Another zone claims the marker before this one hears the drag leave: the other marker stays.
    ShotRow* last = row(0, 2);
    sendDrag(last, QEvent::DragEnter, {30, 2}, dragged);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::before(a2));
    drops.left(middle);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::before(a2));
    sendLeave(last);
    EXPECT_FALSE(drops.dropAt());

    // Its own row, at the exact middle and a point lower: nothing moves, no undo step.
    const std::size_t steps = undoSteps(*model, 1);
    for (double dy : {0.0, 1.0}) sendDrop(middle, {30, middle->height() * 0.5 + dy}, ShotDrop::payload(a1));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a0, a1, a2}));
    EXPECT_EQ(undoSteps(*model, 1), steps);
    EXPECT_FALSE(drops.dropAt());

    // Exactly the middle of a row lands in front of it, one point lower behind it; lower case parses.
    EXPECT_EQ(letGo(row(0, 1), {30, row(0, 1)->height() * 0.5}, ShotDrop::payload(a2).toLower()), Qt::MoveAction);
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a0, a2, a1}));
    EXPECT_EQ(undoSteps(*model, 1), steps + 1);
    sendDrop(scene(0)->row(a1), {30, scene(0)->row(a1)->height() * 0.5 + 1}, ShotDrop::payload(a0));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a2, a1, a0}));
    EXPECT_EQ(model->board(id(1))->scenes.at(0).shots.at(0).number, QStringLiteral("1"));

    // A malformed id, other text, or any text from another program (a shot's
    // payload too) shows the marker and changes nothing. It is never taken as
    // a move, which would have its program remove what was dragged: a copy
    // when one is offered, else refused.
    const Board before = *model->board(id(1));
    struct Foreign {
        const char* what;
        QString text;
        bool ours;
    };
    const std::vector<Foreign> foreign{
        {"a malformed id", QStringLiteral("veskar-wendle-shot:1234"), true},
        {"a note's words", QStringLiteral("Dawn on the pier"), true},
        {"another program's words", QStringLiteral("Dawn on the pier"), false},
        {"another program's shot", ShotDrop::payload(a0), false},
    };
    for (const Foreign& c : foreign) {
        SCOPED_TRACE(c.what);
        drops.setDragSource(c.ours ? view.get() : nullptr);
        QMimeData data;
        data.setText(c.text);
        sendDrag(scene(0)->row(a1), QEvent::DragEnter, {30, 2}, data);
        EXPECT_EQ(drops.dropAt(), ShotDropTarget::before(a1));
        QDragMoveEvent over(QPoint(30, 3), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(scene(0)->row(a1), &over);
        EXPECT_FALSE(over.isAccepted() && over.dropAction() == Qt::MoveAction);
        EXPECT_EQ(letGo(scene(0)->row(a1), {30, 2}, c.text), Qt::IgnoreAction) << "a drag offering only a move";
        EXPECT_EQ(letGo(scene(0)->row(a1), {30, 2}, c.text, Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
        EXPECT_FALSE(drops.dropAt());
        EXPECT_EQ(*model->board(id(1)), before);
    }
    drops.setDragSource(view.get());

    // A header makes the shot first of its scene (an empty scene's only shot); an end zone, last.
    sendDrop(scene(2)->header(), {40, 10}, ShotDrop::payload(a1));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(2)), (std::vector<QUuid>{a1}));
    sendDrop(scene(1)->header(), {40, 10}, ShotDrop::payload(a0));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(1)), (std::vector<QUuid>{a0, b0}));
    sendDrop(scene(1)->addButton(), {40, 10}, ShotDrop::payload(a0));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(1)), (std::vector<QUuid>{b0, a0}));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a2}));
    // The end zone's marker is its scene's end; the header's, its start.
    QMimeData again;
    again.setText(ShotDrop::payload(a2));
    sendDrag(scene(1)->addButton(), QEvent::DragEnter, {5, 5}, again);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::end(1));
    sendDrag(scene(1)->header(), QEvent::DragEnter, {5, 5}, again);
    EXPECT_EQ(drops.dropAt(), ShotDropTarget::start(1));
    // The drag leaves, as a real one does: the application forgets the header
    // as its drop target before the header goes with this test.
    sendLeave(scene(1)->header());
    EXPECT_FALSE(drops.dropAt());
}

// The shot dragged goes while its drag is in flight (an Undo, or a change
// from the other computer): let go on any zone, the drag moves nothing and
// keeps no step, whether it began on the tab or on the row that went with
// its shot.
TEST_F(ShotListTabTest, AShotThatWentWhileDraggedMovesNothingWhenLetGo) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {3, 1})});
    open(1);
    const QUuid a0 = shotOf(*model, 1, 0, 0), a1 = shotOf(*model, 1, 0, 1), a2 = shotOf(*model, 1, 0, 2);
    const QUuid b0 = shotOf(*model, 1, 1, 0);
    const QString payload = ShotDrop::payload(a0);
    struct Zone {
        const char* what;
        std::function<QWidget*()> zone;
        bool lower;  // let go in its lower half
    };
    const std::vector<Zone> zones{
        {"in front of a row", [&] { return scene(0)->row(a2); }, false},
        {"behind a row", [&] { return scene(0)->row(a2); }, true},
        {"another scene's header", [&] { return scene(1)->header(); }, false},
        {"another scene's end", [&] { return scene(1)->addButton(); }, false},
    };
    for (const bool fromRow : {true, false}) {
        for (const Zone& z : zones) {
            SCOPED_TRACE(std::string(fromRow ? "from the row, " : "from the tab, ") + z.what);
            const QPointer<ShotRow> dragged(scene(0)->row(a0));
            ASSERT_FALSE(dragged.isNull());
            view->drops().setDragSource(fromRow ? static_cast<QObject*>(dragged->handle()) : view.get());
            QMimeData data;
            data.setText(payload);
            sendDrag(dragged, QEvent::DragEnter, {30, 2}, data);
            ASSERT_EQ(view->drops().dropAt(), ShotDropTarget::before(a0));

            model->shots().removeShot(a0, id(1));
            ASSERT_TRUE(waitFor([&] { return dragged.isNull(); })) << "the row goes with its shot";
            const Board gone = *model->board(id(1));
            const std::size_t steps = undoSteps(*model, 1);
            QWidget* zone = z.zone();
            letGo(zone, {30, z.lower ? zone->height() - 2.0 : 2.0}, payload);
            EXPECT_EQ(*model->board(id(1)), gone);
            EXPECT_EQ(undoSteps(*model, 1), steps);

            model->undo();
            ASSERT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a0, a1, a2}));
            ASSERT_EQ(idsOf(model->board(id(1))->scenes.at(1)), (std::vector<QUuid>{b0}));
        }
    }
}

TEST_F(ShotListTabTest, StoryboardTilesSplitLeftAndRight) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {3})});
    open(1);
    QTest::mouseClick(view->storyboardButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(scene(0)->storyboard());
    const QUuid a0 = shotOf(*model, 1, 0, 0), a1 = shotOf(*model, 1, 0, 1), a2 = shotOf(*model, 1, 0, 2);
    StoryTile* tile = scene(0)->tile(a1);
    ASSERT_NE(tile, nullptr);
    view->drops().setDragSource(view.get());
    EXPECT_GE(tile->width(), 230);
    EXPECT_LE(tile->width(), 320);
    QMimeData dragged;
    dragged.setText(ShotDrop::payload(a0));
    sendDrag(tile, QEvent::DragEnter, {4, tile->height() - 4}, dragged);
    EXPECT_EQ(view->drops().dropAt(), ShotDropTarget::before(a1));
    sendDrag(tile, QEvent::DragMove, {tile->width() - 4, 4}, dragged);
    EXPECT_EQ(view->drops().dropAt(), ShotDropTarget::after(a1));
    sendDrop(tile, {tile->width() * 0.5 + 1, 4}, ShotDrop::payload(a0));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a1, a0, a2}));
    sendDrop(scene(0)->addButton(), {10, 10}, ShotDrop::payload(a1));
    EXPECT_EQ(idsOf(model->board(id(1))->scenes.at(0)), (std::vector<QUuid>{a0, a2, a1}));
}

TEST_F(ShotListTabTest, APhotoDroppedOnAFrameWellBecomesTheFrame) {
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {1})});
    open(1);
    ShotFrame* well = row(0, 0)->frame();
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(20, 120, 140));
    const QString jpeg = dir.path() + QStringLiteral("/dawn.jpg");
    ASSERT_TRUE(photo.save(jpeg, "JPEG"));
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.path() + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString notes = write(QStringLiteral("notes.txt"), "call at six");
    const QString brief = write(QStringLiteral("brief.pdf"), "%PDF-1.4\n");

    // A PDF alone is refused and the well stays as it was.
    QMimeData pdfOnly;
    pdfOnly.setUrls({QUrl::fromLocalFile(brief)});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &pdfOnly, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &refused);
    EXPECT_FALSE(well->dropOn());
    QDropEvent refusedDrop(QPointF(10, 10), Qt::CopyAction, &pdfOnly, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &refusedDrop);
    settle();
    EXPECT_FALSE(model->board(id(1))->scenes.at(0).shots.at(0).frame);

    // A text file and a photo: the photo is taken.
    QMimeData both;
    both.setUrls({QUrl::fromLocalFile(notes), QUrl::fromLocalFile(jpeg)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &both, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &enter);
    EXPECT_TRUE(well->dropOn());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &both, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &drop);
    EXPECT_FALSE(well->dropOn());
    ASSERT_TRUE(waitFor([&] { return bool(model->board(id(1))->scenes.at(0).shots.at(0).frame); }));
    EXPECT_TRUE(QFile::exists(model->storage()->url(model->board(id(1))->scenes.at(0).shots.at(0).frame->file)));
}

TEST_F(ShotListTabTest, TheArrowKeysOnAHandleMoveItsShotOnePlace) {
    // Scenes of 2, 1 and no shots.
    makeModel({plannedBoard(1, QStringLiteral("Pier"), {2, 1, 0})});
    open(1);
    const QUuid a0 = shotOf(*model, 1, 0, 0), a1 = shotOf(*model, 1, 0, 1), b0 = shotOf(*model, 1, 1, 0);
    const auto order = [&] {
        std::vector<std::vector<QUuid>> out;
        const auto shown = model->board(id(1));
        for (const ShotScene& s : shown->scenes) out.push_back(idsOf(s));
        return out;
    };
    const auto handleOf = [&](const QUuid& shot) -> QWidget* {
        for (SceneBlock* block : view->scenes()) {
            if (ShotRow* r = block->row(shot)) return r->handle();
            if (StoryTile* t = block->tile(shot)) return t->handle();
        }
        return nullptr;
    };
    // Tab reaches a row's handle first, before its tick.
    ShotRow* first = row(0, 0);
    first->tick()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first->tick(), Qt::Key_Backtab);
    ASSERT_TRUE(first->handle()->hasFocus());

    // Down: behind the next shot of its scene, then to the start of the next scene, then the end of the one after.
    QTest::keyClick(first->handle(), Qt::Key_Down);
    EXPECT_EQ(order(), (std::vector<std::vector<QUuid>>{{a1, a0}, {b0}, {}}));
    EXPECT_EQ(model->board(id(1))->scenes.at(0).shots.at(1).number, QStringLiteral("2"));
    ASSERT_NE(handleOf(a0), nullptr);
    EXPECT_TRUE(handleOf(a0)->hasFocus());
    QTest::keyClick(handleOf(a0), Qt::Key_Down);
    EXPECT_EQ(order(), (std::vector<std::vector<QUuid>>{{a1}, {a0, b0}, {}}));
    // The row made in the other scene holds the keyboard, so the keys go on.
    ASSERT_NE(handleOf(a0), nullptr);
    EXPECT_TRUE(handleOf(a0)->hasFocus());
    QTest::keyClick(handleOf(a0), Qt::Key_Down);
    QTest::keyClick(handleOf(a0), Qt::Key_Down);
    EXPECT_EQ(order(), (std::vector<std::vector<QUuid>>{{a1}, {b0}, {a0}}));
    // Past the last place nothing moves and no step is kept.
    const Board before = *model->board(id(1));
    QTest::keyClick(handleOf(a0), Qt::Key_Down);
    EXPECT_EQ(*model->board(id(1)), before);
    // Up, back through the empty places; each move is a step Undo takes back.
    QTest::keyClick(handleOf(a0), Qt::Key_Up);
    EXPECT_EQ(order(), (std::vector<std::vector<QUuid>>{{a1}, {b0, a0}, {}}));
    model->undo();
    EXPECT_EQ(order(), (std::vector<std::vector<QUuid>>{{a1}, {b0}, {a0}}));
    // Arrows with a modifier are not the handle's.
    QTest::keyClick(handleOf(a0), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(order(), (std::vector<std::vector<QUuid>>{{a1}, {b0}, {a0}}));

    // On a storyboard tile left and right move it.
    view->setStoryboard(true);
    QWidget* tileHandle = handleOf(b0);
    ASSERT_NE(tileHandle, nullptr);
    tileHandle->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tileHandle->hasFocus());
    QTest::keyClick(tileHandle, Qt::Key_Left);
    EXPECT_EQ(order(), (std::vector<std::vector<QUuid>>{{a1, b0}, {}, {a0}}));
    ASSERT_NE(handleOf(b0), nullptr);
    EXPECT_TRUE(handleOf(b0)->hasFocus());
    QTest::keyClick(handleOf(b0), Qt::Key_Left);
    EXPECT_EQ(order(), (std::vector<std::vector<QUuid>>{{b0, a1}, {}, {a0}}));
    // Before the first place nothing moves.
    QTest::keyClick(handleOf(b0), Qt::Key_Left);
    EXPECT_EQ(order(), (std::vector<std::vector<QUuid>>{{b0, a1}, {}, {a0}}));
}
