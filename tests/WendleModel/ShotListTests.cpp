// The shot list over a real store: edits and their undo steps, the delete
// question, frames made from real files, and shots made from pictures.
#include "Harness.h"
#include "PictureFiles.h"

#include "WendleCore/Layout/ShotGrid.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/PictureDrops.h"
#include "WendleModel/Pictures/CropJob.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/SubBoards/SubBoards.h"

#include <QCoreApplication>
#include <QFile>
#include <sys/stat.h>

using namespace wendle;
using namespace WendleHarness;

namespace {

Shot listShot(int n, std::optional<QString> setup = std::nullopt) {
    Shot s = Board::blankShot();
    s.id = id(900 + n);
    s.summary = QStringLiteral("Shot %1").arg(n);
    s.setup = std::move(setup);
    return s;
}

ShotScene listScene(int n, std::vector<Shot> shots) {
    ShotScene scene;
    scene.id = id(800 + n);
    scene.title = QStringLiteral("Scene %1").arg(n);
    scene.location = QStringLiteral("Place %1").arg(n);
    scene.day = QStringLiteral("Day %1").arg(n);
    scene.shots = std::move(shots);
    return scene;
}

FreeCard shotCard(int n, int shot) {
    FreeCard card(id(n), FreeKind::shot, 100.0 * n, 1200, 200);
    card.shot = id(900 + shot);
    return card;
}

// Board 1 on screen. Scene 1: shots 1-3; scene 2: shots 4-8 with setups A,
// B, A, none, B; scene 3: shots 9-12, of which 9 and 10 are framed (stored
// files). Shot cards 701 and 702 show shot 1, 703 shows shot 4; note 704;
// lines 71 (701 to 704), 72 (704 to 702), 73 (703 to 704), 74 (free). A shots
// section stands at the board's origin, 600 wide, with 1000 points for tiles.
class ShotListTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        frame9 = openStore()->saveMedia(PictureFiles::encoded(PictureFiles::flat(60, 40), "JPEG"), "jpg");
        frame10 = openStore()->saveMedia(PictureFiles::encoded(PictureFiles::flat(40, 60), "JPEG"), "jpg");
        picture = openStore()->saveMedia(PictureFiles::encoded(PictureFiles::flat(300, 200), "PNG"), "png");
        storeBoards({startBoard()});
        makeModel();
        model->setScreen(WendleModel::Screen::board(id(1)));
    }
    Board startBoard() const {
        Board b = board(1);
        b.layout = LayoutKind::production;
        BoardSection shots(id(750), SectionKind::shots, "Shot list");
        shots.x = 0;
        shots.y = 0;
        shots.width = 600;
        shots.height = ShotGrid::kTitleBand + 1000 + ShotGrid::kButtonRow;
        BoardSection mood(id(751), SectionKind::moodboard, "Mood");
        mood.items = {MediaItem(id(760), picture, 1.5, std::nullopt, false)};
        mood.x = 2000;
        b.sections = {shots, mood};
        std::vector<Shot> third{listShot(9), listShot(10), listShot(11), listShot(12)};
        third[0].frame = MediaItem(id(961), frame9, 1.5, std::nullopt, false);
        third[1].frame = MediaItem(id(962), frame10, 2.0 / 3, std::nullopt, false);
        b.scenes = {listScene(1, {listShot(1), listShot(2), listShot(3)}),
                    listScene(2, {listShot(4, "A"), listShot(5, "B"), listShot(6, "A"), listShot(7), listShot(8, "B")}),
                    listScene(3, third)};
        ShotList::renumber(b.scenes);
        FreeCard note(id(704), FreeKind::note, 900, 1200, 200);
        FreeCard photo(id(705), FreeKind::image, 1200, 1200, 200);
        photo.media = MediaItem(id(765), picture, 1.5, std::nullopt, false);
        b.free = {shotCard(701, 1), shotCard(702, 1), shotCard(703, 4), note, photo};
        b.lines = {Line(id(71), id(701), id(704), 0, 0, 1, 1), Line(id(72), id(704), id(702), 0, 0, 1, 1),
                   Line(id(73), id(703), id(704), 0, 0, 1, 1), Line(id(74), std::nullopt, std::nullopt, 0, 0, 9, 9)};
        return b;
    }
    Board now() const { return *model->board(id(1)); }
    std::size_t steps() const { return undoSteps(*model, WendleModel::UndoScope::of(id(1))); }
    std::optional<Shot> shot(int n) const {
        for (const Shot& s : now().shots())
            if (s.id == id(900 + n)) return s;
        return std::nullopt;
    }
    std::vector<QString> numbers() const {
        std::vector<QString> out;
        for (const Shot& s : now().shots()) out.push_back(s.number);
        return out;
    }
    std::vector<QUuid> order(std::size_t scene) const {
        std::vector<QUuid> out;
        const Board shown = now();
        for (const Shot& s : shown.scenes.at(scene).shots) out.push_back(s.id);
        return out;
    }
    QString photoFile(const QString& name, int w, int h, const char* format = "JPEG") const {
        const QString path = dir.path() + u'/' + name;
        EXPECT_TRUE(PictureFiles::flat(w, h).save(path, format));
        return path;
    }
    static void finish(const QFuture<void>& task) {
        ASSERT_TRUE(waitFor([&] { return task.isFinished(); }));
        QCoreApplication::processEvents();
    }
    static void expectCrop(const MediaItem& frame, std::vector<double> crop) {
        ASSERT_TRUE(frame.edits && frame.edits->crop);
        ASSERT_EQ(frame.edits->crop->size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR((*frame.edits->crop)[i], crop[i], 1e-4) << i;
    }

    QString frame9, frame10, picture;
};

std::vector<QString> count(int from, int to) {
    std::vector<QString> out;
    for (int n = from; n <= to; ++n) out.push_back(QString::number(n));
    return out;
}

}  // namespace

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
