/*
 * Builds a stored board with fixed ids and gives the tests short ways to read it back after an
 * edit. SetUp saves the picture files, writes the board that names them, then makes the model and
 * puts the board on screen. The helpers read through the model on each call, so they show its
 * present state, not the board as first built. Work that ends in a future goes through finish
 * before its result is checked.
 */
#pragma once
// The shot list's fixture: a board of three scenes over a real store, with
// framed shots, shot cards, a note, lines and a shots section.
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

namespace WendleHarness {

// Shot n gets id 900 + n, the same sum that shot(n) looks up, so listShot(9) is found as shot(9)
// wherever it is moved.
inline Shot listShot(int n, std::optional<QString> setup = std::nullopt) {
    Shot s = Board::blankShot();
    s.id = id(900 + n);
    s.summary = QStringLiteral("Shot %1").arg(n);
    s.setup = std::move(setup);
    return s;
}

inline ShotScene listScene(int n, std::vector<Shot> shots) {
    ShotScene scene;
    scene.id = id(800 + n);
    scene.title = QStringLiteral("Scene %1").arg(n);
    scene.location = QStringLiteral("Place %1").arg(n);
    scene.day = QStringLiteral("Day %1").arg(n);
    scene.shots = std::move(shots);
    return scene;
}

inline FreeCard shotCard(int n, int shot) {
    FreeCard card(id(n), FreeKind::shot, 100.0 * n, 1200, 200);
    card.shot = id(900 + shot);
    return card;
}

}  // namespace WendleHarness

// Board 1 on screen. Scene 1: shots 1-3; scene 2: shots 4-8 with setups A,
// B, A, none, B; scene 3: shots 9-12, of which 9 and 10 are framed (stored
// files). Shot cards 701 and 702 show shot 1, 703 shows shot 4; note 704;
// lines 71 (701 to 704), 72 (704 to 702), 73 (703 to 704), 74 (free). A shots
// section stands at the board's origin, 600 wide, with 1000 points for tiles.
class ShotListTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The files come first because startBoard writes the names returned here into the frames
        // and pictures.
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
        // Leaves exactly 1000 points between the title band and the button row, the height tests
        // pass to ShotGrid::layout to find a tile.
        shots.height = ShotGrid::kTitleBand + 1000 + ShotGrid::kButtonRow;
        BoardSection mood(id(751), SectionKind::moodboard, "Mood");
        mood.items = {MediaItem(id(760), picture, 1.5, std::nullopt, false)};
        mood.x = 2000;
        b.sections = {shots, mood};
        std::vector<Shot> third{listShot(9), listShot(10), listShot(11), listShot(12)};
        // The aspects match the saved files: 60 / 40 is 1.5, and 40 / 60 is 2/3.
        third[0].frame = MediaItem(id(961), frame9, 1.5, std::nullopt, false);
        third[1].frame = MediaItem(id(962), frame10, 2.0 / 3, std::nullopt, false);
        b.scenes = {listScene(1, {listShot(1), listShot(2), listShot(3)}),
                    listScene(2, {listShot(4, "A"), listShot(5, "B"), listShot(6, "A"), listShot(7), listShot(8, "B")}),
                    listScene(3, third)};
        // Numbers run on through the scenes, so the first shot of scene 2 is "4" and the last of
        // scene 3 is "12".
        ShotList::renumber(b.scenes);
        FreeCard note(id(704), FreeKind::note, 900, 1200, 200);
        FreeCard photo(id(705), FreeKind::image, 1200, 1200, 200);
        // Shares its file with the moodboard item, so a frame made from either is known as a copy
        // by its different file name.
        photo.media = MediaItem(id(765), picture, 1.5, std::nullopt, false);
        b.free = {shotCard(701, 1), shotCard(702, 1), shotCard(703, 4), note, photo};
        b.lines = {Line(id(71), id(701), id(704), 0, 0, 1, 1), Line(id(72), id(704), id(702), 0, 0, 1, 1),
                   Line(id(73), id(703), id(704), 0, 0, 1, 1), Line(id(74), std::nullopt, std::nullopt, 0, 0, 9, 9)};
        return b;
    }
    // Returns a copy, so a board kept from before an edit can be compared with the one after it.
    // Board 1 must still exist.
    Board now() const { return *model->board(id(1)); }
    std::size_t steps() const { return undoSteps(*model, WendleModel::UndoScope::of(id(1))); }
    // Looks up by id, not by position or number; a removed shot gives nullopt.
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
        // The named copy keeps the board alive through the loop; looping straight over a part of
        // now() would leave a reference into a destroyed temporary.
        const Board shown = now();
        for (const Shot& s : shown.scenes.at(scene).shots) out.push_back(s.id);
        return out;
    }
    QString photoFile(const QString& name, int w, int h, const char* format = "JPEG") const {
        const QString path = dir.path() + u'/' + name;
        EXPECT_TRUE(PictureFiles::flat(w, h).save(path, format));
        return path;
    }
    // Events are processed once more after the future ends, so that changes queued for the model's
    // thread land before the test looks. A timeout ends only this helper, not the calling test.
    static void finish(const QFuture<void>& task) {
        ASSERT_TRUE(waitFor([&] { return task.isFinished(); }));
        QCoreApplication::processEvents();
    }
    // The tolerance lets tests write crops to four decimals: 5:4 out of 1800 by 1200 keeps 1500 /
    // 1800, written 0.8333.
    static void expectCrop(const MediaItem& frame, std::vector<double> crop) {
        ASSERT_TRUE(frame.edits && frame.edits->crop);
        ASSERT_EQ(frame.edits->crop->size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR((*frame.edits->crop)[i], crop[i], 1e-4) << i;
    }

    QString frame9, frame10, picture;

    // The numbers from `from` to `to` as the list writes them.
    static std::vector<QString> count(int from, int to) {
        std::vector<QString> out;
        for (int n = from; n <= to; ++n) out.push_back(QString::number(n));
        return out;
    }
};
