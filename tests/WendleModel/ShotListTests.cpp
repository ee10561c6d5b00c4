// The shot list over a real store: edits and their undo steps, the delete
// question, drafts and shots made from pictures.
#include "ShotListTest.h"

// Each edit is one undo step (or none when nothing changes), numbers follow
// every add, move, grouping and removal, and Undo brings the board back whole.
TEST_F(ShotListTest, EditsAreUndoStepsAndKeepTheNumbering) {
    struct Case {
        const char* what;
        std::function<void(BoardShots&)> act;
        std::function<void()> check;
        std::size_t steps;
    };
    BoardShots& shots = model->shots();
    const QUuid b = id(1);
    Shot added = Board::blankShot();
    added.id = id(999);
    const std::vector<Case> cases{
        {"added at -5: the first scene", [&](BoardShots& s) { s.addShot(added, -5, b); },
         [&] {
             EXPECT_EQ(order(0).back(), id(999));
             EXPECT_EQ(shot(99)->number, "4");
             EXPECT_EQ(numbers(), count(1, 13));
         },
         1},
        {"added at 99: the last scene", [&](BoardShots& s) { s.addShot(added, 99, b); },
         [&] {
             EXPECT_EQ(order(2).back(), id(999));
             EXPECT_EQ(shot(99)->number, "13");
         },
         1},
        {"moved to the start of scene 1", [&](BoardShots& s) { s.moveShot(id(904), 0, true, b); },
         [&] {
             EXPECT_EQ(order(0), (std::vector<QUuid>{id(904), id(901), id(902), id(903)}));
             EXPECT_EQ(shot(4)->number, "1");
             EXPECT_EQ(shot(3)->number, "4");
             EXPECT_EQ(numbers(), count(1, 12));
         },
         1},
        {"moved after a shot of another scene", [&](BoardShots& s) { s.moveShot(id(912), id(901), true, b); },
         [&] { EXPECT_EQ(order(0), (std::vector<QUuid>{id(901), id(912), id(902), id(903)})); }, 1},
        {"moved next to itself: no step", [&](BoardShots& s) { s.moveShot(id(902), id(902), false, b); }, [] {}, 0},
        {"moved next to a vanished shot: no step", [&](BoardShots& s) { s.moveShot(id(902), id(998), true, b); },
         [] {}, 0},
        {"moved to a scene out of range: no step", [&](BoardShots& s) { s.moveShot(id(902), 3, true, b); }, [] {}, 0},
        {"grouped by setup: A, A, B, B, none", [&](BoardShots& s) { s.groupBySetup(id(802), b); },
         [&] {
             EXPECT_EQ(order(1), (std::vector<QUuid>{id(904), id(906), id(905), id(908), id(907)}));
             EXPECT_EQ(numbers(), count(1, 12));
             EXPECT_EQ(shot(6)->number, "5");
         },
         1},
        {"a shot shown by two cards: both go with their lines", [&](BoardShots& s) { s.removeShot(id(901), b); },
         [&] {
             const Board after = now();
             ASSERT_EQ(after.free.size(), 3u);
             EXPECT_EQ(after.free[0].id, id(703));
             ASSERT_EQ(after.lines.size(), 2u);
             EXPECT_EQ(after.lines[0].id, id(73));
             EXPECT_EQ(after.lines[1].id, id(74));
             EXPECT_EQ(numbers(), count(1, 11));
             EXPECT_TRUE(model->removals().pending().empty());
         },
         1},
        {"removed twice: the second time changes nothing", [&](BoardShots& s) {
             s.removeShot(id(901), b);
             s.removeShot(id(901), b);
         },
         [&] { EXPECT_EQ(now().free.size(), 3u); }, 1},
        {"a scene of four, two framed: exactly those files queued", [&](BoardShots& s) { s.removeScene(id(803), b); },
         [&] {
             EXPECT_EQ(now().scenes.size(), 2u);
             EXPECT_EQ(model->removals().pending(), (std::set<QString>{frame9, frame10}));
             EXPECT_FALSE(model->pictures().cache().contains(frame9));
         },
         1},
        {"scene 1 removed: the next scene numbers from 1", [&](BoardShots& s) { s.removeScene(id(801), b); },
         [&] {
             EXPECT_EQ(shot(4)->number, "1");
             EXPECT_EQ(now().free.size(), 3u) << "the shot cards of scene 1 go";
         },
         1},
        {"a scene added after the middle one went", [&](BoardShots& s) {
             s.removeScene(id(802), b);
             s.addScene(b);
         },
         [&] {
             const ShotScene last = now().scenes.back();
             EXPECT_EQ(last.title, "Scene 3");
             EXPECT_EQ(last.location, "Place 3");
             EXPECT_EQ(last.day, "Day 3");
             EXPECT_TRUE(last.shots.empty());
         },
         2},
        {"a shot's words and a scene's title", [&](BoardShots& s) {
             s.updateShot(id(902), b, [](Shot& x) { x.summary = "Close on hands"; });
             s.updateScene(id(801), b, [](ShotScene& x) { x.title = "Kitchen"; });
         },
         [&] {
             EXPECT_EQ(shot(2)->summary, "Close on hands");
             EXPECT_EQ(now().scenes[0].title, "Kitchen");
             EXPECT_EQ(numbers(), count(1, 12));
         },
         2},
        {"ticked twice: two steps, back as it was", [&](BoardShots& s) {
             s.toggleDone(id(905), b);
             EXPECT_TRUE(shot(5)->done);
             s.toggleDone(id(905), b);
         },
         [&] { EXPECT_FALSE(shot(5)->done); }, 2},
        {"an unknown board: nothing", [&](BoardShots& s) {
             EXPECT_EQ(s.addShot(added, 0, id(77)), id(999));
             s.removeScene(id(803), id(77));
         },
         [&] { EXPECT_EQ(now().scenes.size(), 3u); }, 0},
    };
    const Board start = now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = steps();
        c.act(shots);
        c.check();
        EXPECT_EQ(steps(), before + c.steps);
        for (std::size_t i = 0; i < c.steps; ++i) model->undo();
        EXPECT_EQ(now().scenes, start.scenes);
        EXPECT_EQ(now().free, start.free);
        EXPECT_EQ(now().lines, start.lines);
        EXPECT_TRUE(QFile::exists(store->url(frame9))) << "nothing is deleted before quit";
    }
}

// Delete on a picked shot: a blank one goes at once, one with words or a
// frame is asked about; the question's title pads the number; confirming
// takes the shot cards, queues the frame and lets go of the pick.
TEST_F(ShotListTest, DeletingAShotAsksUnlessItIsBlank) {
    BoardShots& shots = model->shots();
    shots.updateShot(id(902), id(1), [](Shot& s) { s.summary = " \n"; });
    model->setPickedShot(id(902));
    model->picking().deletePicked(id(1));
    EXPECT_FALSE(shot(2)) << "a blank shot goes at once";
    EXPECT_FALSE(model->shots().askDeleteShot());
    EXPECT_FALSE(model->pickedShot());

    struct Title {
        const char* number;
        const char* title;
    };
    for (const Title& t : std::vector<Title>{{"7", "Delete shot 07?"},
                                             {"123", "Delete shot 123?"},
                                             {"+7", "Delete shot 07?"},
                                             {"12A", "Delete shot 00?"},
                                             {"", "Delete this shot?"}}) {
        SCOPED_TRACE(t.number);
        shots.updateShot(id(909), id(1), [&](Shot& s) { s.number = t.number; });
        model->shots().setAskDeleteShot(id(909));
        EXPECT_EQ(shots.deleteShotTitle(id(1)), t.title);
    }
    model->shots().setAskDeleteShot(id(998));
    EXPECT_EQ(shots.deleteShotTitle(id(1)), "Delete this shot?") << "a vanished shot";
    model->shots().setAskDeleteShot(std::nullopt);

    shots.updateShot(id(901), id(1), [](Shot& s) { s.summary.clear(); });
    shots.putShotFrame(id(901), MediaItem(id(963), frame9, 1.5, std::nullopt, false), id(1));
    model->setPickedShot(id(901));
    model->picking().deletePicked(id(1));
    EXPECT_EQ(model->shots().askDeleteShot(), id(901)) << "a frame without words is asked about";
    EXPECT_TRUE(shot(1));
    const std::size_t before = steps();
    shots.confirmDeleteShot(id(901), id(1));
    EXPECT_FALSE(shot(1));
    EXPECT_FALSE(model->shots().askDeleteShot());
    EXPECT_FALSE(model->pickedShot());
    EXPECT_EQ(now().free.size(), 3u) << "both shot cards went";
    EXPECT_TRUE(model->removals().pending().count(frame9));
    EXPECT_EQ(steps(), before + 1);
    model->undo();
    ASSERT_TRUE(shot(1));
    EXPECT_EQ(shot(1)->frame->file, frame9);
    EXPECT_EQ(now().free.size(), 5u);

    // Confirming another shot leaves the pick alone.
    model->setPickedShot(id(903));
    model->shots().setAskDeleteShot(id(911));
    shots.confirmDeleteShot(id(911), id(1));
    EXPECT_EQ(model->pickedShot(), id(903));
    EXPECT_FALSE(model->shots().askDeleteShot());
}

// The add-shot sheet's draft becomes a shot; a photo that cannot be used
// still adds the shot, and says why it has no frame.
TEST_F(ShotListTest, TheDraftBecomesAShotAndAnUnusablePhotoIsSaid) {
    BoardShots& shots = model->shots();
    struct Commit {
        const char* what;
        std::function<void(AddShotDraft&)> fill;
        bool framed;
        std::optional<QString> problem;
    };
    const std::vector<Commit> commits{
        {"a board picture", [&](AddShotDraft& d) { d.boardPicture = now().sections[1].items[0]; }, true, std::nullopt},
        {"an upload", [&](AddShotDraft& d) {
             d.source = AddShotDraft::Source::upload;
             d.photo = photoFile("upload.jpg", 200, 300);
         },
         true, std::nullopt},
        {"an upload chosen, only a board picture set", [&](AddShotDraft& d) {
             d.source = AddShotDraft::Source::upload;
             d.boardPicture = now().sections[1].items[0];
         },
         false, std::nullopt},
        {"an upload that is not a photo", [&](AddShotDraft& d) {
             d.source = AddShotDraft::Source::upload;
             d.photo = dir.path() + "/gone.jpg";
         },
         false, QString("That file isn't a photo Veskar Wendle can read.")},
        {"a board picture whose file is gone",
         [&](AddShotDraft& d) { d.boardPicture = MediaItem(id(768), "gone.png", 1, std::nullopt, false); }, false,
         QString("That picture couldn't be copied.")},
    };
    for (const Commit& c : commits) {
        SCOPED_TRACE(c.what);
        model->setProblem(std::nullopt);
        AddShotDraft draft(id(1), 1);
        draft.summary = " \n";
        draft.framing = Framing::wide;
        draft.movement = Movement::drone;
        c.fill(draft);
        shots.setAddShot(draft);
        const std::size_t count = now().shots().size();
        finish(shots.commitAddShot());
        EXPECT_FALSE(shots.addShot());
        ASSERT_EQ(now().shots().size(), count + 1);
        const Shot made = now().scenes[1].shots.back();
        EXPECT_EQ(made.summary, "");
        EXPECT_EQ(made.framing, Framing::wide);
        EXPECT_EQ(made.movement, Movement::drone);
        EXPECT_EQ(made.angle, "Eye level");
        EXPECT_EQ(made.lens, "35mm");
        EXPECT_EQ(made.fps, "25");
        EXPECT_EQ(made.frame.has_value(), c.framed);
        if (made.frame) {
            EXPECT_NE(made.frame->file, picture);
        }
        EXPECT_FALSE(made.frame && made.frame->edits) << "no crop is fitted here";
        EXPECT_EQ(model->problem(), c.problem);
        EXPECT_FALSE(model->pickedShot());
    }
}

// A shot from a picture goes to the end of the last scene with a copy of the
// picture, crop kept; a picture card let go on a tile replaces its frame.
TEST_F(ShotListTest, PicturesBecomeShotsAndFrames) {
    BoardShots& shots = model->shots();
    MediaItem cropped = now().sections[1].items[0];
    cropped.edits = PictureEdits(0, false, std::vector<double>{0, 0, 0.5, 1});
    QFuture<std::optional<QUuid>> made = shots.makeShot(cropped, id(1));
    ASSERT_TRUE(waitFor([&] { return made.isFinished(); }));
    ASSERT_TRUE(made.result());
    EXPECT_EQ(now().scenes[2].shots.back().id, *made.result());
    EXPECT_EQ(now().scenes[2].shots.back().number, "13");
    const MediaItem frame = *now().scenes[2].shots.back().frame;
    EXPECT_NE(frame.file, picture);
    EXPECT_EQ(frame.edits, cropped.edits) << "the picture's own crop, nothing added";

    // Shot 9 is the ninth tile of the grid, whose content begins 34 points down.
    std::vector<std::int64_t> counts;
    for (const ShotScene& scene : now().scenes) counts.push_back(std::int64_t(scene.shots.size()));
    const Rect tile = ShotGrid::layout(counts, 600, 1000).tiles.at(8);
    const Point onShot9{tile.x + 5, ShotGrid::kTitleBand + tile.y + 5};
    EXPECT_FALSE(shots.cardToShot(id(704), onShot9, id(1))) << "a note card";
    EXPECT_FALSE(shots.cardToShot(id(705), {5, 34 + 5}, id(1))) << "a heading";
    EXPECT_FALSE(shots.cardToShot(id(705), {5, 20}, id(1))) << "the title band";
    const std::size_t before = steps();
    EXPECT_TRUE(shots.cardToShot(id(705), onShot9, id(1)));
    ASSERT_TRUE(waitFor([&] { return shot(9)->frame->file != frame9; }));
    expectCrop(*shot(9)->frame, {0.0833, 0, 0.8333, 1});
    EXPECT_TRUE(model->removals().pending().count(frame9));
    EXPECT_EQ(now().free.size(), 5u) << "the card stays";
    EXPECT_EQ(steps(), before + 1);
    model->undo();
    EXPECT_EQ(shot(9)->frame->file, frame9);

    // A section picture dragged out onto a tile frames that shot and stays in its section.
    const Rect tile10 = ShotGrid::layout(counts, 600, 1000).tiles.at(9);
    PictureDrops::dropPicture(*model, id(760), {tile10.x + 5, ShotGrid::kTitleBand + tile10.y + 5}, id(1));
    ASSERT_TRUE(waitFor([&] { return shot(10)->frame->file != frame10; }));
    expectCrop(*shot(10)->frame, {0.0833, 0, 0.8333, 1});
    EXPECT_NE(shot(10)->frame->id, id(760));
    ASSERT_EQ(now().sections[1].items.size(), 1u);
    EXPECT_EQ(now().sections[1].items[0].file, picture);

    // The board goes while the copy runs: nothing changes, the copy is queued.
    QFuture<std::optional<QUuid>> late = shots.makeShot(now().sections[1].items[0], id(1));
    model->subBoards().deleteBoard(id(1));
    const std::set<QString> queued = model->removals().pending();
    ASSERT_TRUE(waitFor([&] { return late.isFinished(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->board(id(1)));
    ASSERT_EQ(model->removals().pending().size(), queued.size() + 1);
    for (const QString& file : model->removals().pending()) {
        if (!queued.count(file)) {
            EXPECT_TRUE(QFile::exists(store->url(file))) << "the copy itself, kept until quit";
        }
    }
}

// The draft names its scene by position; the shot lands once its frame is made,
// in that scene even when the scenes before it went meanwhile.
TEST_F(ShotListTest, ADraftsShotLandsInItsSceneWhateverCameMeanwhile) {
    BoardShots& shots = model->shots();
    AddShotDraft draft(id(1), 1);
    draft.summary = "Gulls over the pier";
    draft.source = AddShotDraft::Source::upload;
    draft.photo = photoFile("gulls.jpg", 300, 200);
    shots.setAddShot(draft);
    const QFuture<void> landing = shots.commitAddShot();
    // Before the frame is made, the first scene goes.
    shots.removeScene(id(801), id(1));
    ASSERT_EQ(now().scenes.size(), 2u);
    finish(landing);
    ASSERT_EQ(now().scenes[0].id, id(802));
    ASSERT_EQ(now().scenes[0].shots.size(), 6u);
    EXPECT_EQ(now().scenes[0].shots.back().summary, "Gulls over the pier");
    EXPECT_TRUE(now().scenes[0].shots.back().frame);
    EXPECT_EQ(now().scenes[1].shots.size(), 4u);
    EXPECT_EQ(now().scenes[0].shots.back().number, "6");
    // A scene that went itself: the position the draft named, as it stands.
    draft.summary = "Harbour wall";
    draft.scene = 0;
    shots.setAddShot(draft);
    const QFuture<void> second = shots.commitAddShot();
    shots.removeScene(id(802), id(1));
    finish(second);
    ASSERT_EQ(now().scenes.size(), 1u);
    EXPECT_EQ(now().scenes[0].shots.back().summary, "Harbour wall");
}

// A draft's shot that lands while the user types (in a shot's description,
// say) is a step of its own: Undo takes back the shot, not the typing with
// it, and a second Undo the typing. Its frame is made off the model's thread
// and lands only once the test lets events through, so the typing comes
// first.
TEST_F(ShotListTest, ADraftsShotLandingWhileTypingIsAStepOfItsOwn) {
    BoardShots& shots = model->shots();
    model->setIsTyping([] { return true; });
    struct Source {
        const char* what;
        std::function<void(AddShotDraft&)> fill;
    };
    const std::vector<Source> sources{
        {"a board picture", [&](AddShotDraft& d) { d.boardPicture = now().sections[1].items[0]; }},
        {"an upload", [&](AddShotDraft& d) {
             d.source = AddShotDraft::Source::upload;
             d.photo = photoFile("upload.jpg", 200, 300);
         }},
    };
    for (const Source& c : sources) {
        SCOPED_TRACE(c.what);
        const std::size_t count = now().shots().size();
        shots.updateShot(id(901), id(1), [](Shot& s) { s.summary = "Dawn"; });
        time.advance(0.2);
        AddShotDraft draft(id(1), 1);
        draft.summary = "Gulls";
        c.fill(draft);
        shots.setAddShot(draft);
        const QFuture<void> landing = shots.commitAddShot();
        shots.updateShot(id(901), id(1), [](Shot& s) { s.summary = "Dawn on"; });
        time.advance(0.2);
        finish(landing);
        shots.updateShot(id(901), id(1), [](Shot& s) { s.summary = "Dawn on the pier"; });
        ASSERT_EQ(now().shots().size(), count + 1);
        ASSERT_EQ(now().scenes[1].shots.back().summary, "Gulls");

        model->undo();
        EXPECT_EQ(shot(1)->summary, "Dawn on") << "the typing after the shot is its own step";
        model->undo();
        EXPECT_EQ(now().shots().size(), count) << "the shot goes by itself";
        EXPECT_EQ(shot(1)->summary, "Dawn on") << "the typing stays";
        model->undo();
        EXPECT_EQ(shot(1)->summary, "Shot 1");
        time.advance(5);
    }
}

// Removing a shot while a field keeps the keyboard (the board's shot menu) is
// a step of its own: Undo brings the shot back and leaves the typing.
TEST_F(ShotListTest, RemovingAShotWhileTypingIsAStepOfItsOwn) {
    BoardShots& shots = model->shots();
    model->setIsTyping([] { return true; });
    shots.updateShot(id(901), id(1), [](Shot& s) { s.summary = "Dawn"; });
    time.advance(0.2);
    shots.removeShot(id(902), id(1));
    ASSERT_FALSE(shot(2));
    model->undo();
    EXPECT_TRUE(shot(2));
    EXPECT_EQ(shot(1)->summary, "Dawn");
}
