/*
 * Exercises how the boxes inside a section get their frames, from computed defaults to the places
 * drawn on the board. Defaults depend on the section's kind, the hero videos and whether the board
 * has a brief section; frames stored in the section lie over them, and placedBoxes() turns the
 * result into board coordinates by adding the section's place and 34 for the area above its boxes.
 * The later tests change that state: pushing boxes clear of obstacles, storing a placed box and
 * resetting a section to its defaults.
 */
#include "StoredBoard.h"

#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/BoxPlacing.h"
#include "WendleCore/Layout/SectionSize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace wendle;

namespace {

void expectFrames(const BoxFrames& got, const std::map<QString, Rect>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [key, r] : want) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(got.contains(key));
        const Rect& g = got.at(key);
        EXPECT_NEAR(g.x, r.x, 0.01);
        EXPECT_NEAR(g.y, r.y, 0.01);
        EXPECT_NEAR(g.width, r.width, 0.01);
        EXPECT_NEAR(g.height, r.height, 0.01);
    }
}

const QString goal = QStringLiteral("goal");
const QString deliverables = QStringLiteral("deliverables");

}  // namespace

class BoxLayoutTest : public StoredBoardTest {};

TEST_F(BoxLayoutTest, DefaultFramesByKindAndVideos) {
    Board plain = BoardParts::board(1);
    plain.sections = {BoardParts::section(1, SectionKind::hero), BoardParts::section(2, SectionKind::brief), BoardParts::section(3, SectionKind::cover)};
    Board noBrief = BoardParts::board(2);
    noBrief.sections = {BoardParts::section(1, SectionKind::hero)};
    // This board and the next are copies, so each is given its own id before all four are stored
    // together. The references taken from the result rely on the boards coming back in the order
    // they went in.
    Board portrait = noBrief;
    portrait.id = BoardParts::uid(1003);
    portrait.setHeroVideos({BoardParts::video(QStringLiteral("/v/tall.mov"), 0.5625)});
    Board two = noBrief;
    two.id = BoardParts::uid(1004);
    two.setHeroVideos({BoardParts::video(QStringLiteral("/v/a.mov"), 16.0 / 9), BoardParts::video(QStringLiteral("/v/b.mov"), 1)});
    const auto back = stored(std::vector<Board>{plain, noBrief, portrait, two});
    const Board &briefed = back[0], &bare = back[1], &tall = back[2], &pair = back[3];

    // Three boxes share 400 less two gaps of 10, which is 126.67 each.
    expectFrames(defaultBoxFrames(briefed.sections[1], briefed, 600, 400),
                 {{goal, Rect(0, 0, 600, 126.67)},
                  {deliverables, Rect(0, 136.67, 600, 126.67)},
                  {QStringLiteral("wants"), Rect(0, 273.33, 600, 126.67)}});
    // In a tall area the split is no longer even: the goal gets 580 where an equal third would be
    // 326.67.
    EXPECT_NEAR(defaultBoxFrames(briefed.sections[1], briefed, 600, 1000).at(goal).height, 580, 0.01);
    // Without a brief section the hero also holds the goal and deliverables. Below the video 180
    // is left; less a gap of 10, the goal gets 60 percent of 170, which is 102. The deliverables
    // would get 68 but are raised to 80, so they end at 512, a little past the area.
    expectFrames(defaultBoxFrames(bare.sections[0], bare, 600, 500),
                 {{QStringLiteral("video"), Rect(0, 0, 600, 310)},
                  {goal, Rect(0, 320, 600, 102)},
                  {deliverables, Rect(0, 432, 600, 80)}});
    // With a brief section on the board the text boxes belong there, and the hero shows the video
    // alone at 16:9: 600 wide gives 337.5 high.
    expectFrames(defaultBoxFrames(briefed.sections[0], briefed, 600, 500),
                 {{QStringLiteral("video"), Rect(0, 0, 600, 337.5)}});
    expectFrames(defaultBoxFrames(briefed.sections[2], briefed, 600, 500),
                 {{QStringLiteral("video"), Rect(0, 0, 600, 310)}, {QStringLiteral("cover"), Rect(0, 320, 600, 180)}});
    // One portrait video takes the full height, 560 × 0.5625 = 315 wide, and the text stands
    // beside it after a gap of 10. The 550 left after the gap between the text boxes is split 60
    // to 40, into 330 and 220.
    expectFrames(defaultBoxFrames(tall.sections[0], tall, 900, 560),
                 {{QStringLiteral("video:/v/tall.mov"), Rect(0, 0, 315, 560)},
                  {goal, Rect(325, 0, 575, 330)},
                  {deliverables, Rect(325, 340, 575, 220)}});
    // Too narrow for the video beside the boxes (a section can be made 240
    // wide): the row on top and the text below, every box with room.
    for (const double width : {240.0, 300.0, 340.0, 400.0}) {
        SCOPED_TRACE(width);
        const BoxFrames narrow = defaultBoxFrames(tall.sections[0], tall, width, 560);
        ASSERT_TRUE(narrow.contains(goal) && narrow.contains(deliverables));
        for (const auto& [key, r] : narrow) {
            EXPECT_GT(r.width, 0) << key.toStdString();
            EXPECT_GE(r.height, 80) << key.toStdString();
        }
        EXPECT_GE(narrow.at(goal).minY(), narrow.at(QStringLiteral("video:/v/tall.mov")).maxY());
    }
    // Videos in a row share one height, found from the width left after the 8 between them: 592 /
    // (16/9 + 1) = 213.12. Each width is that height times the video's own aspect, so the row
    // fills 600 exactly.
    expectFrames(heroVideoFrames(pair, Rect(0, 0, 600, 310)),
                 {{QStringLiteral("video:/v/a.mov"), Rect(0, 0, 378.88, 213.12)},
                  {QStringLiteral("video:/v/b.mov"), Rect(386.88, 0, 213.12, 213.12)}});
    EXPECT_TRUE(defaultBoxFrames(BoardParts::section(9, SectionKind::idea), bare, 600, 500).empty());

    // A video whose size could not be read (aspect 0) is laid out in the row,
    // never beside the boxes with frames of no number.
    Board unread = tall;
    unread.setHeroVideos({BoardParts::video(QStringLiteral("/v/tall.mov"), 0)});
    EXPECT_FALSE(portraitHeroVideo(unread));
    // One sum is enough to check all four numbers, since an infinity or a NaN in any of them makes
    // the sum not finite.
    for (const auto& [key, r] : defaultBoxFrames(unread.sections[0], unread, 900, 560))
        EXPECT_TRUE(std::isfinite(r.x + r.y + r.width + r.height)) << key.toStdString();

    EXPECT_EQ(boxKeys(briefed.sections[0], briefed), std::vector<QString>{QStringLiteral("video")});
    // Key order matters: videos come first, in board order, then the text boxes, and placedBoxes()
    // lists its boxes in the same order. A section kind without boxes gives no list at all.
    EXPECT_EQ(boxKeys(pair.sections[0], pair),
              (std::vector<QString>{QStringLiteral("video:/v/a.mov"), QStringLiteral("video:/v/b.mov"), goal, deliverables}));
    EXPECT_EQ(boxKeys(BoardParts::section(9, SectionKind::logistics), pair), std::nullopt);
    ASSERT_TRUE(heroVideoOfBox(pair, QStringLiteral("video:/v/b.mov")));
    EXPECT_EQ(heroVideoOfBox(pair, QStringLiteral("video:/v/b.mov"))->second, 1u);
    // Once a board has videos of its own, each box is known by its video's path. The plain key
    // names no particular video, so it finds none.
    EXPECT_FALSE(heroVideoOfBox(pair, QStringLiteral("video")));
}

// One video has a stored place, one is new, and one stored place belongs to a video the board does
// not have. The new one goes beside the stored ones instead of back to its default, where it could
// land on them.
TEST_F(BoxLayoutTest, StoredFramesLieOverTheDefaults) {
    Board b = BoardParts::board(1);
    b.setHeroVideos({BoardParts::video(QStringLiteral("/v/a.mov"), 1), BoardParts::video(QStringLiteral("/v/new.mov"), 2)});
    BoardSection hero = BoardParts::section(1, SectionKind::hero);
    hero.boxes = std::map<QString, BoxFrame>{
        {QStringLiteral("video:/v/a.mov"), BoxFrame{20, 30, 100, 100, 7}},
        {QStringLiteral("video:/v/lost.mov"), BoxFrame{500, 0, 100, 100, 8}},
        {goal, BoxFrame{0, 400, 300, 90, std::nullopt}},
    };
    b.sections = {hero};
    const Board back = stored(b);
    const BoxFrames shown = boxFrames(back.sections[0], back, 600, 766);
    // The new video starts at 20 + 100 + 8 = 128 and is 100 high, so at aspect 2 it is 200 wide.
    // The place stored for the lost video does not count as the rightmost; if it did, the new one
    // would start at 608.
    EXPECT_EQ(shown.at(QStringLiteral("video:/v/a.mov")), Rect(20, 30, 100, 100));
    EXPECT_EQ(shown.at(QStringLiteral("video:/v/new.mov")), Rect(128, 30, 200, 100))
        << "a new video goes right of the rightmost stored one, 8 apart, as high";
    EXPECT_EQ(shown.at(goal), Rect(0, 400, 300, 90));

    const auto frames = sectionFrames(back.sections, back);
    const auto placed = placedBoxes(back.sections, frames, back, false);
    QStringList keys;
    for (const PlacedBox& p : placed) keys << p.key;
    EXPECT_EQ(keys, (QStringList{"video:/v/a.mov", "video:/v/new.mov", "goal", "deliverables"}))
        << "the lost video's stored place is never drawn";
    const Rect frame = frames.value(BoardParts::uid(1));
    // Stored frames are relative to the section's box area, so the drawn place adds the section's
    // corner and the 34 above that area. A stored box without a z is drawn at -1, below those that
    // have one.
    EXPECT_EQ(placed[0].frame, Rect(frame.x + 20, frame.y + 34 + 30, 100, 100));
    EXPECT_EQ(placed[0].z, 7);
    EXPECT_EQ(placed[2].z, -1);
    EXPECT_EQ(placed[0].id(), QStringLiteral("00000000-0000-4000-8000-000000000001/video:/v/a.mov"));
}

// A stored board's hero video of a sliver's shape (tall or wide past any
// film's) is laid out held to 1:20 and 20:1: beside the brief's boxes, its
// frame and theirs stay within the section.
TEST_F(BoxLayoutTest, AVideoOfAnAbsurdShapeKeepsItsBoxesWithinTheSection) {
    // Left as it is, an aspect of 1e-9 would make a video 766 high less than a millionth of a
    // point wide, and 1e9 would do the same to its height. Held to 20:1, a video 1200 wide is 60
    // high.
    for (const double aspect : {1e-9, 1e-3, 1e3, 1e9}) {
        SCOPED_TRACE(aspect);
        Board b = BoardParts::board(1);
        b.setHeroVideos({BoardParts::video(QStringLiteral("/v/a.mov"), aspect)});
        b.sections = {BoardParts::section(1, SectionKind::brief), BoardParts::section(2, SectionKind::hero)};
        const Board back = stored(b);
        for (const BoardSection& section : back.sections)
            for (const auto& [key, r] : boxFrames(section, back, 1200, 766)) {
                EXPECT_TRUE(std::isfinite(r.x + r.y + r.w() + r.h())) << key.toStdString();
                EXPECT_LE(r.maxY(), 766 + 1e-6) << key.toStdString();
                EXPECT_LE(r.maxX(), 1200 + 1e-6) << key.toStdString();
            }
    }
}

// However many hero videos a board holds, in whatever video area a section
// stores, every video box has room and none lies on another or on the text
// below: while the row fits at the smallest box height (or the height at
// which the widest video alone spans the area, when that is less) the videos
// share the area's width, else they keep that height and their own shapes,
// and the row runs on to the right.
TEST_F(BoxLayoutTest, ManyHeroVideosGetBoxesWithRoomThatNeverOverlap) {
    const std::vector<Rect> areas{Rect(0, 0, 140, 80), Rect(10, 20, 240, 140), Rect(0, 0, 600, 310),
                                  Rect(0, 0, 1100, 475)};
    // The first video is 16:9 for every count, so it is always the widest; the lowest height below
    // is worked out from that shape.
    const std::vector<double> aspects{16.0 / 9, 1, 9.0 / 16};
    for (int n = 1; n <= 30; ++n) {
        Board b = BoardParts::board(1);
        std::vector<HeroVideo> videos;
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            const double aspect = aspects[std::size_t(i) % aspects.size()];
            videos.push_back(BoardParts::video(QStringLiteral("/v/%1.mov").arg(i), aspect));
            sum += aspect;
        }
        b.setHeroVideos(videos);
        const Board back = stored(b);
        for (const Rect& area : areas) {
            SCOPED_TRACE(testing::Message() << n << " videos in " << area.w() << " x " << area.h());
            BoardSection hero = BoardParts::section(1, SectionKind::hero);
            // A frame stored under the plain key stands for the whole video area, which lets the
            // test choose the area directly. The section is handed over on its own and is not one
            // of the board's sections.
            hero.boxes = std::map<QString, BoxFrame>{{QStringLiteral("video"), BoxFrame{area.x, area.y, area.w(), area.h(), {}}}};
            const BoxFrames frames = defaultBoxFrames(hero, back, 600, 766);
            // For the area 140 wide this is 140 / (16/9) = 78.75, just under the 80 that
            // placeBox() holds a resized box to. A fixed limit of 80 would make even one video
            // wider than that area.
            const double lowest = std::min(BoxPlacing::smallestHeight, area.w() / (16.0 / 9));
            std::vector<Rect> row;
            for (const auto& [key, r] : frames)
                if (isVideoBoxKey(key)) row.push_back(r);
            ASSERT_EQ(row.size(), std::size_t(n));
            // Keys need not come in row order: as text, /v/10.mov sorts before /v/2.mov. The
            // checks below compare neighbours, so the boxes are put in order from the left first.
            std::sort(row.begin(), row.end(), [](const Rect& a, const Rect& c) { return a.minX() < c.minX(); });
            double widths = 0;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const Rect& r = row[i];
                ASSERT_TRUE(std::isfinite(r.x + r.y + r.w() + r.h()));
                EXPECT_GT(r.w(), 0);
                EXPECT_GE(r.h(), lowest - 1e-9);
                EXPECT_EQ(r.minY(), area.minY());
                const double from = i == 0 ? area.minX() : row[i - 1].maxX() + 8;
                EXPECT_GE(r.minX(), from - 1e-9) << "video " << i << " lies on the one before, or left of the area";
                EXPECT_GE(frames.at(goal).minY(), r.maxY() + 10 - 1e-9) << "the goal below the row";
                widths += r.w();
            }
            // rowWidth / sum is the height at which the videos, in their own shapes, fill the
            // width. Three videos in 600 leave 584, which over 3.34 gives about 175. With 30
            // videos in 140 the gaps alone need 232, so rowWidth is negative and the row is
            // allowed to run on to the right.
            const double rowWidth = area.w() - 8 * (n - 1);
            if (std::min(rowWidth / sum, area.h()) >= lowest) {
                // This holds even when the area's height is the limit: one 16:9 video in 600 × 310
                // would need 337.5 to keep its shape, yet its box is still 600 wide.
                EXPECT_NEAR(widths, rowWidth, 1e-6) << "the videos share the area's width";
                EXPECT_LE(row.back().maxX(), area.maxX() + 1e-6);
            }
        }
    }
}

TEST_F(BoxLayoutTest, PagesForClientsFillNeverPlacedSections) {
    Board b = BoardParts::board(1);
    b.sections = {BoardParts::section(1, SectionKind::hero), BoardParts::section(2, SectionKind::logistics)};
    const Board back = stored(b);
    const auto frames = sectionFrames(back.sections, back);
    // The last argument asks for the client pages. There the goal takes the full width and 60
    // percent of the section's box area less one gap of 10, and the deliverables follow 10 below
    // it, with no room counted for the video above them.
    const auto placed = placedBoxes(back.sections, frames, back, true);
    ASSERT_EQ(placed.size(), 3u);
    const double h = frames.value(BoardParts::uid(1)).height - 34, w = frames.value(BoardParts::uid(1)).width;
    const double g = (h - 10) * 0.6;
    EXPECT_EQ(placed[0].key, QStringLiteral("video"));
    EXPECT_NEAR(placed[1].frame.height, g, 0.01);
    EXPECT_EQ(placed[1].frame.width, w);
    EXPECT_NEAR(placed[2].frame.y - placed[2].origin.y, g + 10, 0.01);

    Board briefed = back;
    briefed.sections.push_back(BoardParts::section(3, SectionKind::brief));
    const auto briefFrames = sectionFrames(briefed.sections, briefed);
    for (const PlacedBox& p : placedBoxes(briefed.sections, briefFrames, briefed, true))
        EXPECT_NE(p.section, BoardParts::uid(3)) << "a never-placed brief section is left out for clients";
    // Outside client pages the brief's three boxes are drawn. The hero is down to its video,
    // because the board now has a brief, which makes four.
    EXPECT_EQ(placedBoxes(briefed.sections, briefFrames, briefed, false).size(), 4u);
}

// The same key can have other words in another kind of section, as the two deliverables
// placeholders show. A key without a text of its own gets its label from the key, each word with a
// capital and the rest in lower case.
TEST(BoxLayout, TextsOfBoxes) {
    EXPECT_EQ(boxText(QStringLiteral("deliverables"), SectionKind::brief).placeholder,
              QStringLiteral("Hero film · 25–30 s\nCut-downs · 9:16 + 16:9\nStills"));
    EXPECT_EQ(boxText(QStringLiteral("deliverables"), SectionKind::hero).placeholder,
              QStringLiteral("Hero film · 30–45 s · 16:9 + 9:16"));
    EXPECT_EQ(boxText(QStringLiteral("wants"), SectionKind::brief).label, QStringLiteral("What the client wants"));
    EXPECT_EQ(boxText(QStringLiteral("video"), SectionKind::hero), (BoxText{QStringLiteral("Video"), QString()}));
    EXPECT_EQ(boxText(QStringLiteral("call TIME"), SectionKind::logistics).label, QStringLiteral("Call Time"));
}

TEST(BoxLayout, PushingBoxesClear) {
    const BoxFrames frames{{QStringLiteral("a"), Rect(0, 0, 100, 50)}, {QStringLiteral("b"), Rect(0, 60, 100, 50)}};
    EXPECT_EQ(pushBoxesClear(frames, {Rect(200, 0, 50, 50)}, false), frames);
    // Only the first box is hit, but both move by the same 50: the obstacle ends at 40, the first
    // box goes to 50 and the second from 60 to 110.
    const BoxFrames down = pushBoxesClear(frames, {Rect(0, 0, 300, 40)}, false);
    EXPECT_EQ(down.at(QStringLiteral("a")), Rect(0, 50, 100, 50)) << "top 10 below the hit";
    EXPECT_EQ(down.at(QStringLiteral("b")), Rect(0, 110, 100, 50));
    // A stack of obstacles: each pass clears the ones met, until none is.
    const std::vector<Rect> stack{Rect(0, 0, 300, 40), Rect(0, 45, 300, 60), Rect(0, 150, 300, 100)};
    for (bool sideways : {false, true}) {
        const std::vector<Rect> obstacles =
            sideways ? std::vector<Rect>{Rect(0, 0, 40, 300), Rect(45, 0, 60, 300), Rect(150, 0, 100, 300)} : stack;
        const BoxFrames moved = pushBoxesClear(frames, obstacles, sideways);
        for (const auto& [key, r] : moved)
            for (const Rect& o : obstacles)
                EXPECT_FALSE(r.minX() < o.maxX() && o.minX() < r.maxX() && r.minY() < o.maxY() && o.minY() < r.maxY())
                    << key.toStdString() << (sideways ? " sideways" : " down");
        EXPECT_EQ(moved.at(QStringLiteral("b")).minY() - moved.at(QStringLiteral("a")).minY(), 60)
            << "the boxes keep their places relative to each other";
    }
}

TEST_F(BoxLayoutTest, PlacingAndResettingBoxes) {
    Board b = BoardParts::board(1);
    b.sections = {BoardParts::section(1, SectionKind::hero, {{goal, QStringLiteral("Keep me")}})};
    b = stored(b);
    const Board before = b;

    Board placed = b;
    // The first placing in a section stores every box, not only the moved one. Otherwise the rest
    // would still follow the defaults and could jump when those change. A resize is held to at
    // least 140 × 80, so 100 × 50 is raised on both sides.
    placeBox(placed, goal, BoardParts::uid(1), Rect(40, 50, 100, 50), true, 3);
    ASSERT_TRUE(placed.sections[0].boxes);
    const auto& boxes = *placed.sections[0].boxes;
    EXPECT_EQ(boxes.at(goal), (BoxFrame{40, 50, 140, 80, 3}));
    // The section's full height less 34 is the box area. Both sizes come from the board as it was
    // before placing, since the other boxes must be stored where they were shown then.
    const double w = sectionWidth(b.sections[0], b), h = sectionHeight(b.sections[0], &b) - 34;
    const BoxFrames defaults = defaultBoxFrames(b.sections[0], b, w, h);
    for (const QString& key : {QStringLiteral("video"), deliverables}) {
        const Rect& r = defaults.at(key);
        EXPECT_EQ(boxes.at(key), (BoxFrame{r.x, r.y, r.width, r.height, std::nullopt})) << "stays where it was shown";
    }
    // This replaces the board that the reference to its boxes points into, so the checks from here
    // on read the boxes through the board again.
    placed = stored(placed);
    placeBox(placed, goal, BoardParts::uid(1), Rect(5, 6, 10, 10), false, 4);
    EXPECT_EQ(placed.sections[0].boxes->at(goal), (BoxFrame{5, 6, 140, 80, 4})) << "a move keeps the stored size";
    // Nothing is stored for this key, so a move has no size to keep and takes the one it is given.
    // The smallest size applies to resizing only, so 10 × 10 stays.
    placeBox(placed, QStringLiteral("video:/new.mov"), BoardParts::uid(1), Rect(1, 2, 10, 10), false, 5);
    EXPECT_EQ(placed.sections[0].boxes->at(QStringLiteral("video:/new.mov")), (BoxFrame{1, 2, 10, 10, 5}));

    Board missing = b;
    // An unknown section id changes nothing, neither in another section nor by making a new one.
    placeBox(missing, goal, BoardParts::uid(77), Rect(0, 0, 200, 200), true, 9);
    EXPECT_EQ(missing, before);

    // A reset drops the whole set of stored frames, so every box of the section returns to its
    // default. Texts are kept apart from the frames and must come through unchanged.
    resetBoxes(placed, BoardParts::uid(1));
    EXPECT_FALSE(placed.sections[0].boxes);
    EXPECT_EQ(placed.sections[0].text, before.sections[0].text);
}
