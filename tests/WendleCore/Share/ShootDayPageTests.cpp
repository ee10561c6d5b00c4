// The shoot-day page built from a board, and its version.
#include "WendleCore/Share/ShootDayPage.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace wendle;

namespace {

// The number is padded to twelve decimal digits, so 1 gives an id ending in 000000000001. The
// helpers keep their ranges apart: the board is 1, scenes start from 10, shots from 100 and frames
// use 200 upwards. Scene numbers must stay below 90 to avoid running into the shots.
QUuid dayPageId(int n) { return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

Shot dayPageShot(int n, QString summary = {}) {
    Shot s;
    s.id = dayPageId(100 + n);
    s.number = QString::number(n);
    s.summary = std::move(summary);
    return s;
}

// The spaces around the location are deliberate: the page must pass them on, while it trims the
// day.
ShotScene dayPageScene(int n, QString day, std::vector<Shot> shots = {}) {
    ShotScene s;
    s.id = dayPageId(10 + n);
    s.title = QStringLiteral("Scene %1").arg(n);
    s.location = QStringLiteral(" Pier ");
    s.day = std::move(day);
    s.shots = std::move(shots);
    return s;
}

// The fixed id 1 is what the loop over the cases compares each page's boardID with.
Board dayPageBoard(std::vector<ShotScene> scenes, QString title = QStringLiteral("Harbour")) {
    Board b;
    b.id = dayPageId(1);
    b.title = std::move(title);
    b.scenes = std::move(scenes);
    return b;
}

// One row of the table test: the board to build from and the checks on the resulting page. An
// ASSERT inside check ends only that function, so the remaining cases still run.
struct DayPageCase {
    std::string name;
    Board board;
    std::function<void(const ShootDaySnapshot&)> check;
};

TEST(ShootDayPage, BuildsEverySceneShotAndFrameOfTheBoard) {
    // The fields set here differ from a plain shot's, so a field the page forgets to copy cannot
    // pass by chance.
    Shot framed = dayPageShot(1, QStringLiteral("Boat leaves"));
    framed.framing = Framing::mediumClose;
    framed.movement = Movement::dollyBack;
    framed.lens = QStringLiteral("35mm");
    framed.talent = QStringLiteral("Ana (jacket M, shoes 38)");
    framed.mustHave = true;
    framed.done = true;
    framed.frame = MediaItem(dayPageId(200), QStringLiteral("frame.jpg"), 1.5, std::nullopt, false);
    Shot again = dayPageShot(2);
    // The very same item on a second shot: the page should list the picture once and point to it
    // twice.
    again.frame = framed.frame;
    Shot looped = dayPageShot(3);
    // The last argument is the only thing that separates a loop from a still here; the kind
    // checked below follows from it.
    looped.frame = MediaItem(dayPageId(201), QStringLiteral("wave.gif"), 2, std::nullopt, true);
    // The same stored picture framed two more ways in the shot list's crop box.
    Shot cropped = dayPageShot(5);
    // The crop keeps half the width and the full height, so the shape goes from 1.5 to 1.5 * 0.5 =
    // 0.75.
    cropped.frame = MediaItem(dayPageId(202), QStringLiteral("frame.jpg"), 0.75, std::nullopt, false);
    cropped.frame->edits = PictureEdits(0, false, std::vector<double>{0.25, 0, 0.5, 1});
    Shot turned = dayPageShot(6);
    // A quarter turn swaps width and height, so the shape becomes 1 / 1.5. The file name is
    // unchanged, which means a key made from the name alone would clash with the uncropped
    // picture.
    turned.frame = MediaItem(dayPageId(203), QStringLiteral("frame.jpg"), 1.0 / 1.5, std::nullopt, false);
    turned.frame->edits = PictureEdits(1, false, std::nullopt);

    const std::vector<DayPageCase> cases{
        {"an empty title", dayPageBoard({}, QString()),
         [](const ShootDaySnapshot& p) {
             // Only a truly empty title is replaced. The next case keeps its two spaces, so the
             // title is not trimmed before the test.
             EXPECT_EQ(p.title, "Untitled board");
             EXPECT_TRUE(p.scenes.empty());
             EXPECT_TRUE(p.days.empty());
             EXPECT_TRUE(p.media.empty());
         }},
        {"a title of spaces", dayPageBoard({}, QStringLiteral("  ")),
         [](const ShootDaySnapshot& p) { EXPECT_EQ(p.title, "  "); }},
        {"days trimmed, once each, empty ones left out",
         dayPageBoard({dayPageScene(1, QStringLiteral(" Day 1\t")), dayPageScene(2, QStringLiteral(" \t ")),
                       dayPageScene(3, QStringLiteral("Day 1")), dayPageScene(4, QStringLiteral("Day 2\n"))}),
         [](const ShootDaySnapshot& p) {
             // Spaces and tabs are trimmed but a line break is not, so "Day 2\n" keeps its ending.
             // " Day 1\t" and "Day 1" become equal after trimming and are listed once, in the
             // order first met.
             EXPECT_EQ(p.days, (std::vector<QString>{"Day 1", "Day 2\n"}));
             ASSERT_EQ(p.scenes.size(), 4u);  // every scene, whatever its day
             EXPECT_EQ(p.scenes[0].day, "Day 1");
             // The blank day is missing from the list of days, yet its scene stays on the page
             // with an empty day.
             EXPECT_EQ(p.scenes[1].day, "");
             EXPECT_EQ(p.scenes[3].day, "Day 2\n");
             EXPECT_EQ(p.scenes[0].location, " Pier ");
             EXPECT_EQ(p.scenes[2].title, "Scene 3");
         }},
        {"a shot's words, names and flags", dayPageBoard({dayPageScene(1, {}, {framed, dayPageShot(4)})}),
         [](const ShootDaySnapshot& p) {
             const ShootDaySnapshot::Shot& s = p.scenes.at(0).shots.at(0);
             EXPECT_EQ(s.id, dayPageId(101));
             EXPECT_EQ(s.number, "1");
             EXPECT_EQ(s.summary, "Boat leaves");
             // The page carries display words and not the enum values, so changing one of these
             // names changes what the page says.
             EXPECT_EQ(s.framing, "Medium close");
             EXPECT_EQ(s.movement, "Dolly back");
             EXPECT_EQ(s.lens, "35mm");
             EXPECT_EQ(s.talent, "Ana (jacket M, shoes 38)");
             EXPECT_TRUE(s.must);
             EXPECT_TRUE(s.done);
             const ShootDaySnapshot::Shot& bare = p.scenes.at(0).shots.at(1);
             // A shot with nothing set still gets words for framing and movement, from the
             // defaults of a new shot; only the frame is truly absent.
             EXPECT_EQ(bare.frame, std::nullopt);
             EXPECT_EQ(bare.framing, "Medium");
             EXPECT_EQ(bare.movement, "Static");
         }},
        {"one frame on two shots, and a loop", dayPageBoard({dayPageScene(1, {}, {framed, again, looped})}),
         [](const ShootDaySnapshot& p) {
             // Three shots give two entries, because the key is built from the file name and both
             // stills share "m:frame.jpg".
             ASSERT_EQ(p.media.size(), 2u);
             EXPECT_EQ(p.scenes[0].shots[0].frame, "m:frame.jpg");
             EXPECT_EQ(p.scenes[0].shots[1].frame, "m:frame.jpg");
             const ShareMedia& still = p.media.at("m:frame.jpg");
             EXPECT_EQ(still.kind, ShareMedia::Kind::picture);
             EXPECT_EQ(still.source, "frame.jpg");
             EXPECT_EQ(still.aspect, 1.5);
             // The base page knows just the source, kind and shape. No hash is filled in at this
             // stage, and an untouched picture carries no edits.
             EXPECT_FALSE(still.hash || still.posterHash || still.edits);
             EXPECT_EQ(p.media.at("m:wave.gif").kind, ShareMedia::Kind::loop);
         }},
        {"a frame cropped or turned shows so on the phones",
         dayPageBoard({dayPageScene(1, {}, {framed, cropped, turned})}),
         [&](const ShootDaySnapshot& p) {
             // One file gives three entries here, since each framing needs its own edits and
             // shape. The shots are captured by reference, which works because they are declared
             // before the table and outlive it.
             ASSERT_EQ(p.media.size(), 3u);
             const std::vector<ShootDaySnapshot::Shot>& shots = p.scenes.at(0).shots;
             EXPECT_EQ(shots[0].frame, "m:frame.jpg");
             for (const std::size_t i : {1u, 2u}) {
                 const Shot& shot = i == 1 ? cropped : turned;
                 // The frame is dereferenced on the next lines, so an empty one has to stop this
                 // case first.
                 ASSERT_TRUE(shots[i].frame.has_value());
                 ASSERT_EQ(p.media.count(*shots[i].frame), 1u) << i;
                 const ShareMedia& m = p.media.at(*shots[i].frame);
                 EXPECT_EQ(m.source, "frame.jpg");
                 EXPECT_EQ(m.edits, shot.frame->edits) << i;
                 EXPECT_EQ(m.aspect, shot.frame->aspect) << i;
             }
             // Were the two keys equal, one entry would overwrite the other and a shot would show
             // the wrong cut.
             EXPECT_NE(shots[1].frame, shots[2].frame);
         }},
    };
    for (const DayPageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ShootDaySnapshot page = ShootDayPage::base(c.board, QStringLiteral("Nord Studio"));
        EXPECT_EQ(page.version, 1);
        EXPECT_EQ(page.boardID, dayPageId(1));
        EXPECT_EQ(page.studio, "Nord Studio");
        // These are left for later steps to fill. For hideStudio the test is whether it is set at
        // all, so even a stored false would fail here.
        EXPECT_FALSE(page.board || page.logo || page.hideStudio || page.preview);
        c.check(page);
    }
}

TEST(ShootDayPage, TheVersionIgnoresTicksAndFollowsEverythingElse) {
    // One scene with one unticked shot is enough: each change below touches a single thing, so a
    // differing version has one possible cause.
    const Board board = dayPageBoard({dayPageScene(1, QStringLiteral("Day 1"), {dayPageShot(1, QStringLiteral("Wide"))})});
    const ShootDaySnapshot page = ShootDayPage::base(board, QStringLiteral("Nord"));
    const std::optional<QString> version = ShootDayPage::version(page);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->size(), 64);
    // Versions are compared as text, where case matters, so the letters must come out in one case.
    EXPECT_EQ(*version, version->toLower());

    ShootDaySnapshot ticked = page;
    // Ticking a shot is daily work on the page, not a change to it. If ticks counted, each one
    // would make the published page look out of date.
    ticked.scenes[0].shots[0].done = true;
    EXPECT_EQ(ShootDayPage::version(ticked), version);
    ShootDaySnapshot edited = page;
    edited.scenes[0].shots[0].summary = QStringLiteral("Wider");
    EXPECT_NE(ShootDayPage::version(edited), version);
    // The same board under another studio name is a different page, as the name is part of it.
    EXPECT_NE(ShootDayPage::version(ShootDayPage::base(board, QStringLiteral("Other"))), version);
    // A frame cropped anew is a page out of date.
    Board framed = board;
    framed.scenes[0].shots[0].frame = MediaItem(dayPageId(200), QStringLiteral("frame.jpg"), 1.5, std::nullopt, false);
    const std::optional<QString> whole = ShootDayPage::version(ShootDayPage::base(framed, QStringLiteral("Nord")));
    // Item, file name and shape stay as they were and only the crop is new, so the edits
    // themselves must reach the version.
    framed.scenes[0].shots[0].frame->edits = PictureEdits(0, false, std::vector<double>{0, 0.25, 1, 0.5});
    EXPECT_NE(ShootDayPage::version(ShootDayPage::base(framed, QStringLiteral("Nord"))), whole);

    // The board's page and its logo count too; a page that cannot be written has none.
    ShareSnapshot client;
    client.logo = ShareLogo(2, std::nullopt, QStringLiteral("logo.png"));
    client.hideStudio = true;
    // withBoard stores the client page as the day's board and also copies its logo and hideStudio
    // to the day itself. Both places are checked, since either could be missed.
    const ShootDaySnapshot full = ShootDayPage::withBoard(page, client);
    EXPECT_EQ(full.logo, client.logo);
    EXPECT_EQ(full.hideStudio, true);
    EXPECT_EQ(full.board, client);
    EXPECT_NE(ShootDayPage::version(full), version);
    ShootDaySnapshot broken = full;
    // JSON has no way to write infinity, so the page cannot be turned into text and there is
    // nothing to take a version from. Callers have to expect an empty result.
    broken.logo->aspect = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ShootDayPage::version(broken), std::nullopt);
    // A frame whose crop is not a number is left out; the page is still written.
    framed.scenes[0].shots[0].frame->edits->crop->at(0) = std::numeric_limits<double>::quiet_NaN();
    // The bad number is caught while the page is built, earlier than the logo's above: the shot
    // stays without a frame, no media entry is made, and nothing unwritable reaches the version.
    const ShootDaySnapshot unframed = ShootDayPage::base(framed, QStringLiteral("Nord"));
    EXPECT_EQ(unframed.scenes[0].shots[0].frame, std::nullopt);
    EXPECT_TRUE(unframed.media.empty());
    EXPECT_TRUE(ShootDayPage::version(unframed).has_value());
}

}  // namespace
