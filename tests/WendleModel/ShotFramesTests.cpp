// A shot's frame over a real store: made from real files and fitted, replaced
// and removed files kept until quit, the focused frame, requests, and crops.
#include "ShotListTest.h"

#include "WendleModel/Pictures/PictureReading.h"

#include <algorithm>

// Photos dropped on a shot are stored at most 1800 long and get the centred
// 4:5 or 5:4 starting crop; a board picture keeps its turn; what is not a
// photo (a text file, a FIFO) is said and the frame stays.
TEST_F(ShotListTest, FramesFromFilesAreStoredAndFitted) {
    BoardShots& shots = model->shots();
    struct Drop {
        const char* what;
        int w, h;
        QSize stored;
        std::vector<double> crop;
        double aspect;
    };
    for (const Drop& d : std::vector<Drop>{{"landscape", 6000, 4000, {1800, 1200}, {0.0833, 0, 0.8333, 1}, 1.25},
                                           {"portrait", 3000, 6000, {900, 1800}, {0, 0.1875, 1, 0.625}, 0.8},
                                           {"square", 500, 500, {500, 500}, {0, 0.1, 1, 0.8}, 1.25}}) {
        SCOPED_TRACE(d.what);
        finish(shots.dropShotFrame(id(902), photoFile(QStringLiteral("%1.jpg").arg(d.what), d.w, d.h), 0.5, id(1)));
        ASSERT_TRUE(shot(2)->frame);
        const MediaItem frame = *shot(2)->frame;
        expectCrop(frame, d.crop);
        EXPECT_NEAR(frame.aspect, d.aspect, 1e-9);
        const auto bytes = store->mediaData(frame.file);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(QImage::fromData(*bytes).size(), d.stored);
    }
    EXPECT_EQ(model->removals().pending().size(), 2u) << "the two replaced frames wait for quit";

    // A board picture with one quarter turn: fitted on its turned shape, turn kept.
    MediaItem turned(id(766), picture, 2.0 / 3, std::nullopt, false);
    turned.edits = PictureEdits(1, false, std::nullopt);
    finish(shots.pickShotImage(turned, ShotImagePick(id(1), id(903), 1)));
    ASSERT_TRUE(shot(3)->frame);
    EXPECT_NE(shot(3)->frame->file, picture) << "a frame has a file of its own";
    EXPECT_TRUE(shot(3)->frame->file.endsWith(".png"));
    EXPECT_EQ(shot(3)->frame->edits->turns, 1);
    expectCrop(*shot(3)->frame, {0, 0.0833, 1, 0.8333});
    EXPECT_NEAR(shot(3)->frame->aspect, 0.8, 1e-9);

    // setShotFrame keeps the photo uncropped.
    finish(shots.setShotFrame(id(904), photoFile("plain.jpg", 300, 200), id(1)));
    EXPECT_FALSE(shot(4)->frame->edits);
    EXPECT_DOUBLE_EQ(shot(4)->frame->aspect, 1.5);

    // Not photos: a text file named like one, a FIFO, a missing file.
    const QString text = dir.path() + "/x.jpg";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("some words");
    f.close();
    const QString fifo = dir.path() + "/pipe.jpg";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const MediaItem kept = *shot(2)->frame;
    const std::size_t before = steps();
    for (const QString& path : {text, fifo, dir.path() + "/gone.jpg"}) {
        SCOPED_TRACE(path.toStdString());
        model->setProblem(std::nullopt);
        finish(shots.dropShotFrame(id(902), path, 1, id(1)));
        EXPECT_EQ(model->problem(), QString("That file isn't a photo Veskar Wendle can read."));
        EXPECT_EQ(shot(2)->frame, kept);
    }
    EXPECT_EQ(steps(), before);
    model->setProblem(std::nullopt);
    const ShotImagePick pick(id(1), id(905), 1);
    shots.setShotImagePick(pick);
    finish(shots.pickShotImage(MediaItem(id(767), "gone.png", 1, std::nullopt, false), pick));
    EXPECT_FALSE(shots.shotImagePick()) << "the sheet closes even when the copy fails";
    EXPECT_EQ(model->problem(), QString("That picture couldn't be read."));
    EXPECT_FALSE(shot(5)->frame);
}

// Replacing a frame twice queues both earlier files; two Undos show the first
// frame with its file still there. Removing the focused frame lets the focus go.
TEST_F(ShotListTest, ReplacedAndRemovedFramesWaitForQuit) {
    BoardShots& shots = model->shots();
    finish(shots.dropShotFrame(id(901), photoFile("one.jpg", 400, 300), 1, id(1)));
    const QString first = shot(1)->frame->file;
    finish(shots.dropShotFrame(id(901), photoFile("two.jpg", 400, 300), 1, id(1)));
    const QString second = shot(1)->frame->file;
    finish(shots.dropShotFrame(id(901), photoFile("three.jpg", 400, 300), 1, id(1)));
    EXPECT_EQ(model->removals().pending(), (std::set<QString>{first, second}));
    model->undo();
    model->undo();
    EXPECT_EQ(shot(1)->frame->file, first);
    EXPECT_TRUE(QFile::exists(store->url(first)));

    const QString key = "frame:" + id(909).toString(QUuid::WithoutBraces).toUpper();
    model->setActiveBox(ActiveBox{id(750), key, false});
    shots.removeShotFrame(id(910), id(1));
    EXPECT_TRUE(model->activeBox()) << "another shot's frame leaves the focus";
    model->pictures().cache().insert(frame9 + "|t1f0", new QImage(4, 4, QImage::Format_RGB32), 64);
    model->pictures().copies().keep(QImage(4, 4, QImage::Format_RGB32), frame9 + "||@384", 64);
    shots.removeShotFrame(id(909), id(1));
    EXPECT_FALSE(shot(9)->frame);
    EXPECT_FALSE(model->pictures().cache().contains(frame9 + "|t1f0")) << "its edited forms go from the cache";
    EXPECT_FALSE(model->pictures().copies().contains(frame9 + "||@384")) << "and its scaled copies";
    EXPECT_FALSE(model->activeBox());
    EXPECT_TRUE(model->removals().pending().count(frame9));
    EXPECT_TRUE(model->removals().pending().count(frame10));
}

// A frame stored just as the program quits, its shot not changed yet: quitting
// gives the shot its frame, saved, and keeps the file.
TEST_F(ShotListTest, AFrameStoredAsTheProgramQuitsIsKept) {
    const auto task = model->shots().setShotFrame(id(904), photoFile("late.jpg", 300, 200), id(1));
    PictureReading::pool().waitForDone();  // stored; the shot not changed yet
    ASSERT_FALSE(task.isFinished());

    model->appWillTerminate();
    ASSERT_TRUE(shot(4)->frame);
    EXPECT_TRUE(QFile::exists(store->url(shot(4)->frame->file)));
    const std::vector<Board> saved = storedBoards();
    const auto first = std::find_if(saved.begin(), saved.end(), [](const Board& b) { return b.id == id(1); });
    ASSERT_NE(first, saved.end());
    EXPECT_EQ(first->shots(), now().shots());
}

// Shots made from board pictures (a new shot; a picture card let go on a
// tile) whose copies are stored just as the program quits: quitting puts them
// on the board, saved there, and keeps their files.
TEST_F(ShotListTest, ShotsFromPicturesCopiedAsTheProgramQuitsAreKept) {
    std::vector<std::int64_t> counts;
    for (const ShotScene& scene : now().scenes) counts.push_back(std::int64_t(scene.shots.size()));
    const Rect tile = ShotGrid::layout(counts, 600, 1000).tiles.at(8);
    const QFuture<std::optional<QUuid>> made = model->shots().makeShot(now().sections[1].items[0], id(1));
    ASSERT_TRUE(model->shots().cardToShot(id(705), {tile.x + 5, ShotGrid::kTitleBand + tile.y + 5}, id(1)));
    PictureReading::pool().waitForDone();  // both copies stored; the board not changed yet
    ASSERT_FALSE(made.isFinished());

    model->appWillTerminate();
    ASSERT_TRUE(made.isFinished() && made.result());
    const Shot added = now().scenes.back().shots.back();
    EXPECT_EQ(added.id, *made.result());
    ASSERT_TRUE(added.frame && shot(9)->frame);
    EXPECT_NE(shot(9)->frame->file, frame9);
    for (const QString& file : {added.frame->file, shot(9)->frame->file})
        EXPECT_TRUE(QFile::exists(store->url(file))) << file.toStdString();
    const std::vector<Board> saved = storedBoards();
    const auto first = std::find_if(saved.begin(), saved.end(), [](const Board& b) { return b.id == id(1); });
    ASSERT_NE(first, saved.end());
    EXPECT_EQ(first->shots(), now().shots());
}

// The frame well holds the focus only while not typing, under the exact key.
TEST_F(ShotListTest, TheFocusedFrameIsReadFromTheActiveBox) {
    const QString shotId = id(909).toString(QUuid::WithoutBraces).toUpper();
    struct Focus {
        const char* what;
        ActiveBox box;
        bool focused;
    };
    for (const Focus& f : std::vector<Focus>{{"not typing", {id(42), "frame:" + shotId, false}, true},
                                             {"typing", {id(750), "frame:" + shotId, true}, false},
                                             {"another case", {id(750), "Frame:" + shotId, false}, false},
                                             {"not an id", {id(750), "frame:12A", false}, false},
                                             {"a shot's text", {id(750), "shot:" + shotId, false}, false}}) {
        SCOPED_TRACE(f.what);
        model->setActiveBox(f.box);
        EXPECT_EQ(model->shots().focusedShotFrame(), f.focused ? std::optional<QUuid>(id(909)) : std::nullopt);
    }
}

// The requests the views show sheets for are said when set; a viewer keeps
// its identity (the board) from picture to picture.
TEST_F(ShotListTest, RequestsAreSaidAndTheViewerKeepsItsBoard) {
    BoardShots& shots = model->shots();
    int said = 0;
    QObject::connect(&shots, &BoardShots::changed, [&] { ++said; });
    shots.setAddShot(AddShotDraft(id(1), 0));
    shots.setShotImagePick(ShotImagePick(id(1), id(901), 0.8));
    shots.setViewer(Viewer(id(1), id(760)));
    EXPECT_EQ(said, 3);
    EXPECT_NE(ShotImagePick(id(1), id(901), 0.8).id, shots.shotImagePick()->id) << "each request is new";
    const Viewer other(id(1), id(761));
    EXPECT_NE(other, *shots.viewer());
    EXPECT_EQ(other.id(), shots.viewer()->id());
    shots.setViewer(std::nullopt);
    EXPECT_EQ(said, 4);
    EXPECT_FALSE(shots.viewer());
}

// The crop sheet on a frame, and the crop it hands back: none at all for
// edits that change nothing, the aspect that of the file.
TEST_F(ShotListTest, AFrameIsCroppedAsAStepOfItsOwn) {
    BoardShots& shots = model->shots();
    shots.reframeShot(id(901), 0.8, id(1));
    EXPECT_FALSE(model->pictures().cropJob()) << "no frame, no sheet";
    shots.reframeShot(id(909), 0.8, id(1));
    ASSERT_TRUE(model->pictures().cropJob());
    const CropJob job = *model->pictures().cropJob();
    EXPECT_EQ(job.picture, id(961));
    EXPECT_EQ(job.shot, id(909));
    EXPECT_EQ(job.shape, 0.8);
    const std::size_t before = steps();
    finish(model->pictures().setShotFrameEdits(PictureEdits(0, false, std::vector<double>{0.25, 0, 0.5, 1}), job));
    expectCrop(*shot(9)->frame, {0.25, 0, 0.5, 1});
    EXPECT_NEAR(shot(9)->frame->aspect, 0.75, 1e-9) << "half the width of a 60 × 40 file";
    finish(model->pictures().setShotFrameEdits(PictureEdits(), job));
    EXPECT_FALSE(shot(9)->frame->edits);
    EXPECT_NEAR(shot(9)->frame->aspect, 1.5, 1e-9);
    EXPECT_EQ(steps(), before + 2);
    EXPECT_TRUE(model->removals().pending().empty()) << "the file is the same";
    // An Undo right after Done takes the crop back, before the file's shape is read.
    const WendleModel::Task cropped = model->pictures().setShotFrameEdits(PictureEdits(0, false, std::vector<double>{0.25, 0, 0.5, 1}), job);
    model->undo();
    EXPECT_FALSE(shot(9)->frame->edits);
    finish(cropped);
    EXPECT_FALSE(shot(9)->frame->edits) << "the crop does not land after its undo";

    // With a stored shape that is not the file's, a crop undone before the
    // file is read comes back with Redo in the file's shape.
    model->updateQuietly(id(1), [](Board& b) {
        for (ShotScene& scene : b.scenes)
            for (Shot& s : scene.shots)
                if (s.id == id(909)) s.frame->aspect = 1;
    });
    const WendleModel::Task again = model->pictures().setShotFrameEdits(PictureEdits(0, false, std::vector<double>{0.25, 0, 0.5, 1}), job);
    EXPECT_NEAR(shot(9)->frame->aspect, 0.5, 1e-9) << "the stored shape, until the file is read";
    model->undo();
    finish(again);
    EXPECT_DOUBLE_EQ(shot(9)->frame->aspect, 1);
    model->redo();
    ASSERT_TRUE(shot(9)->frame->edits);
    EXPECT_NEAR(shot(9)->frame->aspect, 0.75, 1e-9);
}

// The crop sheet was opened on one frame; a photo that lands on the shot while
// it is open is not the picture the box was drawn on, and keeps no crop of it.
TEST_F(ShotListTest, ACropMadeOnAReplacedFrameLeavesTheNewFrameAlone) {
    BoardShots& shots = model->shots();
    shots.reframeShot(id(909), 0.8, id(1));
    ASSERT_TRUE(model->pictures().cropJob());
    const CropJob job = *model->pictures().cropJob();
    finish(shots.setShotFrame(id(909), photoFile("later.jpg", 300, 200), id(1)));
    const MediaItem landed = *shot(9)->frame;
    ASSERT_NE(landed.id, job.picture);
    const std::size_t before = steps();

    finish(model->pictures().setShotFrameEdits(PictureEdits(1, true, std::vector<double>{0.25, 0, 0.5, 1}), job));
    EXPECT_EQ(*shot(9)->frame, landed);
    EXPECT_EQ(steps(), before) << "nothing to undo";
}
