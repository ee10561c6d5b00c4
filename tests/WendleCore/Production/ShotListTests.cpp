/*
 * Exercises the shot list operations on plain vectors of scenes, which the functions change in
 * place. Shots are followed by id, since their positions and numbers change with the edits.
 * Numbers run through all scenes as one sequence: add, remove and move restore it themselves,
 * while groupBySetup leaves it to a later renumber. One test replays random edits on a simple
 * model of ids and compares after each step. The rest cover days, CSV and JSON, the JSON tests
 * starting from one fully filled shot.
 */
#include "WendleCore/Production/ShotList.h"

#include "Support/HostileJson.h"
#include "Support/Rfc4180.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>

using namespace wendle;
using JsonKit::Json;
using ShotList::Place;

namespace {

// Each call makes a new random id, so two shots with the same summary are still different shots.
// Framing and movement keep their defaults, which the CSV test sees as Medium and Static.
Shot shot(const char* summary = "", std::optional<QString> setup = std::nullopt) {
    Shot s{.id = QUuid::createUuid(), .summary = QString::fromUtf8(summary)};
    s.setup = std::move(setup);
    return s;
}

// The location is left empty. The day is kept exactly as given, spaces included, which the tests
// on days depend on.
ShotScene scene(const char* title, std::vector<Shot> shots = {}, const char* day = "") {
    return ShotScene{QUuid::createUuid(), QString::fromUtf8(title), "", QString::fromUtf8(day), std::move(shots)};
}

// Flattens the scenes into one list, so the expected value is simply the running count. Scenes
// without shots leave no trace here.
std::vector<QString> numbers(const std::vector<ShotScene>& scenes) {
    std::vector<QString> out;
    for (const ShotScene& s : scenes)
        for (const Shot& sh : s.shots) out.push_back(sh.number);
    return out;
}

// Keeps an empty inner list for a scene without shots, so the outer index is the scene index.
std::vector<std::vector<QUuid>> layout(const std::vector<ShotScene>& scenes) {
    std::vector<std::vector<QUuid>> out;
    for (const ShotScene& s : scenes) {
        out.emplace_back();
        for (const Shot& sh : s.shots) out.back().push_back(sh.id);
    }
    return out;
}

// Sets both optional fields, setup and frame, so the tests have those keys to remove or set to
// null. The fixed ids make the result the same on each call.
Json shotJson() {
    Shot s = shot("Hero walks \"in\", slowly", QString("A"));
    s.id = QUuid("{7A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}");
    s.number = "3";
    s.framing = Framing::mediumClose;
    s.angle = "Low";
    s.movement = Movement::dollyBack;
    s.lens = "35mm";
    s.fps = "25";
    s.length = "0:10";
    s.audio = "Wild track";
    s.talent = "Ana (M)";
    s.frame = MediaItem(QUuid("{8A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}"), "FRAME.jpg", 1.5, 2.5, false);
    s.mustHave = true;
    return s.toJson();
}

}  // namespace

// The count carries on over the empty scene: two shots, none, then one give 1, 2, 3. A list
// without scenes stays empty.
TEST(ShotList, RenumberRunsAcrossScenes) {
    std::vector<ShotScene> scenes{scene("One", {shot(), shot()}), scene("Empty"), scene("Three", {shot()})};
    ShotList::renumber(scenes);
    EXPECT_EQ(numbers(scenes), (std::vector<QString>{"1", "2", "3"}));
    std::vector<ShotScene> none;
    ShotList::renumber(none);
    EXPECT_TRUE(none.empty());
}

TEST(ShotList, AddRemoveAndMovePositionsClamp) {
    std::vector<ShotScene> empty;
    const Shot first = shot("first");
    // With no scene to add to, add creates one titled "Scene 1" and puts the shot there. It
    // returns the id of the shot, not of the scene.
    EXPECT_EQ(ShotList::add(first, 0, empty), first.id);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].title, "Scene 1");
    EXPECT_TRUE(empty[0].location.isEmpty() && empty[0].day.isEmpty());
    EXPECT_EQ(empty[0].shots[0].number, "1");

    // The ends of the 64-bit range would overflow in any arithmetic done on a position before it
    // is clamped.
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    struct Row {
        std::int64_t scene;
        std::size_t landsIn;
    };
    // A scene index outside the list is clamped to the nearest scene: of two scenes, 5 means the
    // last and -3 the first.
    for (const Row& row : std::vector<Row>{{5, 1}, {-3, 0}, {most, 1}, {least, 0}, {1, 1}}) {
        std::vector<ShotScene> two{scene("A", {shot()}), scene("B", {shot()})};
        const QUuid id = ShotList::add(shot(), row.scene, two);
        // The new shot goes behind the one already in the scene, hence index 1.
        EXPECT_EQ(ShotList::locate(id, two), (Place{static_cast<std::int64_t>(row.landsIn), 1})) << row.scene;
        EXPECT_EQ(numbers(two), (std::vector<QString>{"1", "2", "3"}));
        // In the first scene the new shot is second overall. In the last scene the shots of both
        // scenes come before it, so it is third.
        EXPECT_EQ(two[row.landsIn].shots[1].number, row.landsIn == 0 ? "2" : "3");
    }

    std::vector<ShotScene> scenes{scene("A", {shot("a0"), shot("a1"), shot("a2")}), scene("B", {shot("b0")})};
    // Numbered before the copy is taken, so an edit that changes nothing compares equal to it even
    // if it renumbers.
    ShotList::renumber(scenes);
    const auto before = scenes;
    // The ids are copied out now, because the edits below change which shot sits at which index.
    const QUuid a0 = scenes[0].shots[0].id, a1 = scenes[0].shots[1].id, a2 = scenes[0].shots[2].id,
                b0 = scenes[1].shots[0].id;
    // Unlike add, move does not clamp the scene. With two scenes, 2 is the first index out of
    // range, and the whole list must stay as it was.
    for (std::int64_t badScene : {std::int64_t{2}, std::int64_t{-1}, most, least}) {
        ShotList::move(a0, badScene, 0, scenes);
        EXPECT_EQ(scenes, before);
    }
    // An unknown shot, a shot moved next to itself and an unknown neighbour are all ignored.
    ShotList::move(QUuid::createUuid(), 0, 0, scenes);
    ShotList::move(a0, a0, true, scenes);
    ShotList::move(a0, QUuid::createUuid(), false, scenes);
    EXPECT_EQ(scenes, before);
    EXPECT_FALSE(ShotList::remove(QUuid::createUuid(), scenes));
    EXPECT_EQ(scenes, before);

    ShotList::move(a0, 0, 1, scenes);  // counts the two other shots: between them
    EXPECT_EQ(layout(scenes)[0], (std::vector<QUuid>{a1, a0, a2}));
    // The index within a scene is clamped: the largest value puts a1 at the end, and the smallest
    // one further down puts it at the front.
    ShotList::move(a1, 1, most, scenes);
    EXPECT_EQ(layout(scenes)[1], (std::vector<QUuid>{b0, a1}));
    ShotList::move(a1, 0, least, scenes);
    EXPECT_EQ(layout(scenes)[0], (std::vector<QUuid>{a1, a0, a2}));
    // With true the shot lands right after the other one, even across scenes. Scene B loses its
    // last shot but stays in the list.
    ShotList::move(b0, a0, true, scenes);
    EXPECT_EQ(layout(scenes), (std::vector<std::vector<QUuid>>{{a1, a0, b0, a2}, {}}));
    // With false it lands right before the other shot.
    ShotList::move(a2, a1, false, scenes);
    EXPECT_EQ(layout(scenes)[0], (std::vector<QUuid>{a2, a1, a0, b0}));
    EXPECT_EQ(numbers(scenes), (std::vector<QString>{"1", "2", "3", "4"}));

    const auto removed = ShotList::remove(a1, scenes);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->number, "2");  // as it was before the renumbering
    EXPECT_EQ(numbers(scenes), (std::vector<QString>{"1", "2", "3"}));
}

// Random edits against a plain model: a list of (scene, shot id) kept by hand.
TEST(ShotList, RandomEditsNeverLoseOrRepeatAShot) {
    // The seed is fixed and the standard defines the output of mt19937, so a failing step comes up
    // again on the next run. The plain remainder is used since library distributions may differ
    // between platforms.
    std::mt19937 random(36);
    // Holds values inside and outside the three scenes, together with both ends of the range, for
    // scene indexes and shot positions alike.
    const std::int64_t extremes[] = {std::numeric_limits<std::int64_t>::min(), -1, 0, 1, 2, 3, 7,
                                     std::numeric_limits<std::int64_t>::max()};
    auto position = [&]() { return extremes[random() % std::size(extremes)]; };
    for (int trial = 0; trial < 60; ++trial) {
        std::vector<ShotScene> scenes{scene("A"), scene("B"), scene("C")};
        std::vector<std::vector<QUuid>> model(3);
        // Removed ids stay in here on purpose of the picks below: a later step can then choose a
        // shot that used to be in the list.
        std::vector<QUuid> known;
        for (int step = 0; step < 60; ++step) {
            const int op = static_cast<int>(random() % 5);
            auto pickId = [&]() {
                if (known.empty() || random() % 8 == 0) return QUuid::createUuid();  // sometimes one not in the list
                return known[random() % known.size()];
            };
            // Searches the model, never the list under test, and gives the scene and the position
            // within it.
            auto find = [&](const QUuid& id) -> std::optional<std::pair<std::size_t, std::size_t>> {
                for (std::size_t s = 0; s < model.size(); ++s)
                    for (std::size_t i = 0; i < model[s].size(); ++i)
                        if (model[s][i] == id) return std::pair{s, i};
                return std::nullopt;
            };
            const auto clampTo = [](std::int64_t v, std::int64_t lo, std::int64_t hi) { return std::max(lo, std::min(v, hi)); };
            if (op == 0) {
                const Shot s = shot();
                const std::int64_t at = position();
                ShotList::add(s, at, scenes);
                // Add clamps the scene to 0..2 and appends, so the model does the same.
                model[clampTo(at, 0, 2)].push_back(s.id);
                known.push_back(s.id);
            } else if (op == 1) {
                const QUuid id = pickId();
                const auto removed = ShotList::remove(id, scenes);
                // The model still has its state from before the removal, so it tells whether the
                // id should have been found.
                const auto where = find(id);
                ASSERT_EQ(removed.has_value(), where.has_value());
                if (where) {
                    EXPECT_EQ(removed->id, id);
                    model[where->first].erase(model[where->first].begin() + static_cast<std::ptrdiff_t>(where->second));
                }
            } else if (op == 2) {
                const QUuid id = pickId();
                const std::int64_t toScene = position(), index = position();
                ShotList::move(id, toScene, index, scenes);
                const auto where = find(id);
                // A scene outside 0..2 makes the move do nothing, whereas the index is clamped
                // further down.
                if (where && toScene >= 0 && toScene < 3) {
                    model[where->first].erase(model[where->first].begin() + static_cast<std::ptrdiff_t>(where->second));
                    auto& to = model[toScene];
                    // The shot has already been erased, so the index counts the other shots only.
                    // In a scene of three, moving one of them to index 2 puts it last.
                    to.insert(to.begin() + clampTo(index, 0, static_cast<std::int64_t>(to.size())), id);
                }
            } else if (op == 3) {
                const QUuid id = pickId(), other = pickId();
                const bool after = random() % 2;
                ShotList::move(id, other, after, scenes);
                const auto where = find(id);
                if (where && id != other) {
                    // Whether the neighbour exists is only looked up after the erase, so a copy is
                    // kept to go back to.
                    auto saved = model;
                    model[where->first].erase(model[where->first].begin() + static_cast<std::ptrdiff_t>(where->second));
                    // Looking up after the erase gives a position that already allows for the gap.
                    // For x, y, z with x moved after z, z is found at 1 and x is inserted at 2,
                    // giving y, z, x.
                    if (const auto target = find(other)) {
                        auto& to = model[target->first];
                        to.insert(to.begin() + static_cast<std::ptrdiff_t>(target->second + (after ? 1 : 0)), id);
                    } else {
                        model = saved;
                    }
                }
            } else {
                // Grouping is stable: within a setup the order stays.
                ShotScene& target = scenes[random() % 3];
                // Together with the missing setups set below, these cover an empty setup, which
                // groups with a missing one, and two that differ only in case, which stay apart.
                const char* setups[] = {"A", "B", "", "a"};
                for (Shot& s : target.shots)
                    s.setup = random() % 4 == 0 ? std::nullopt : std::optional<QString>(setups[random() % 4]);
                const auto beforeGrouping = target.shots;
                ShotList::groupBySetup(target);
                // Groups come in the order in which their setup first appears. Setups B, A, B give
                // both B shots in their old order, then A.
                std::vector<QString> seen;
                for (const Shot& s : beforeGrouping)
                    if (std::find(seen.begin(), seen.end(), s.setup.value_or("")) == seen.end())
                        seen.push_back(s.setup.value_or(""));
                std::vector<QUuid> expected;
                for (const QString& key : seen)
                    for (const Shot& s : beforeGrouping)
                        if (s.setup.value_or("") == key) expected.push_back(s.id);
                // target refers to an element of scenes, so the pointer difference is its index.
                const std::size_t index = static_cast<std::size_t>(&target - scenes.data());
                model[index] = expected;
                ShotList::renumber(scenes);  // as the view model does after grouping
            }
            // Stops at the first step that differs. Going on would compare against a model that no
            // longer matches and bury the cause.
            ASSERT_EQ(layout(scenes), model) << "step " << step << " op " << op;
            // A set drops repeats, so its size equals the count n only if no shot occurs twice.
            // The same count serves as the expected number of each shot, across scene borders.
            std::set<QUuid> ids;
            std::size_t n = 0;
            for (const ShotScene& s : scenes)
                for (const Shot& sh : s.shots) {
                    ids.insert(sh.id);
                    ASSERT_EQ(sh.number, QString::number(++n));
                }
            ASSERT_EQ(ids.size(), n);
        }
    }
}

TEST(ShotList, GroupingDaysAndShotsOfADay) {
    // Summaries are numbered in the starting order, so the expected lists below can be read as
    // positions. Shot 2 has no setup and shot 5 an empty one, while shot 7 has a trailing space.
    ShotScene s = scene("S", {shot("1", QString("A")), shot("2"), shot("3", QString("B")), shot("4", QString("A")),
                              shot("5", QString("")), shot("6"), shot("7", QString("A ")), shot("8", QString("Cafe\u0301")),
                              shot("9", QString::fromUtf8("Caf\u00e9"))});
    std::vector<ShotScene> one{s};
    // Gives each shot the number that equals its summary, so the check after grouping shows that
    // numbers travel with their shots.
    ShotList::renumber(one);
    ShotList::groupBySetup(one[0]);
    std::vector<QString> order, numbersAfter;
    for (const Shot& sh : one[0].shots) {
        order.push_back(sh.summary);
        numbersAfter.push_back(sh.number);
    }
    // Shots 2, 5 and 6 form one group, as no setup and an empty setup count as the same. "A " is
    // not trimmed, so shot 7 does not join 1 and 4.
    EXPECT_EQ(order, (std::vector<QString>{"1", "4", "2", "5", "6", "3", "7", "8", "9"}));
    EXPECT_EQ(numbersAfter, (std::vector<QString>{"1", "4", "2", "5", "6", "3", "7", "8", "9"}));  // not renumbered

    // The days differ in outer spaces, in case and in a trailing line break. Scene 3 has an empty
    // day and scene 8 only a tab.
    const std::vector<ShotScene> scenes{scene("1", {shot("a")}, " Wed 18 Nov"), scene("2", {shot("b")}, "Wed 18 Nov"),
                                        scene("3", {}, ""), scene("4", {shot("c")}, "Thu 19 Nov"),
                                        scene("5", {shot("d")}, "wed 18 nov"), scene("6", {shot("e")}, "Wed 18 Nov  "),
                                        scene("7", {shot("f")}, "Wed 18 Nov\n"), scene("8", {}, "\t")};
    // Outer spaces are dropped and repeats are listed once, in order of first appearance. Case
    // counts, and the trailing line break is kept, so those two make days of their own.
    EXPECT_EQ(ShotList::days(scenes),
              (std::vector<QString>{"Wed 18 Nov", "Thu 19 Nov", "wed 18 nov", "Wed 18 Nov\n"}));
    std::vector<QString> onWednesday;
    // The day of each scene is trimmed for the comparison, which brings in scenes 1, 2 and 6. Each
    // result pairs the scene with the shot.
    for (const auto& [sc, sh] : ShotList::shots(QString("Wed 18 Nov"), scenes)) onWednesday.push_back(sh.summary);
    EXPECT_EQ(onWednesday, (std::vector<QString>{"a", "b", "e"}));
    // Without a day there is no filter, so the shots of all scenes come back.
    EXPECT_EQ(ShotList::shots(std::nullopt, scenes).size(), 6u);
    EXPECT_EQ(ShotList::shots(QString(" Wed 18 Nov"), scenes).size(), 0u);  // the given day is not trimmed
    EXPECT_EQ(ShotList::shots(QString("Thu 19 Nov"), scenes)[0].first.title, "4");
}

TEST(ShotList, CsvExactBytesAndParsesBack) {
    // Harbour has no shots and writes no row, yet it counts in the scene numbers, so Rooftop is
    // written as "2. Rooftop". A scene without a title still gets its number.
    std::vector<ShotScene> scenes{scene("Harbour", {}, "Wed"), scene("Rooftop", {}, " Thu "), scene("", {})};
    Shot wide = shot("Boats at dawn");
    wide.framing = Framing::wide;
    wide.movement = Movement::whipPan;
    wide.lens = "24mm";
    Shot close = shot("She says \"go\", then runs");
    close.framing = Framing::mediumClose;
    close.movement = Movement::dollyBack;
    close.mustHave = true;
    close.done = true;
    // The line break is what forces the quotes here.
    Shot lines = shot("two\nlines and a \r return");
    // Neither a semicolon nor a tab leads to quotes.
    lines.fps = "semi;colon\ttab";
    scenes[1].shots = {wide, close};
    scenes[2].shots = {lines};
    ShotList::renumber(scenes);
    const QString csv = ShotList::csv(scenes);
    // Quotes inside a field are doubled. Unset flags are written as empty fields, not as "no", and
    // the day keeps its outer spaces, unlike in days().
    EXPECT_EQ(csv,
              "Scene,Location,Day,#,Description,Framing,Angle,Movement,Lens,FPS,Length,Audio,Talent,Must have,Done\n"
              "2. Rooftop,, Thu ,1,Boats at dawn,Wide,,Whip pan,24mm,,,,,,\n"
              "2. Rooftop,, Thu ,2,\"She says \"\"go\"\", then runs\",Medium close,,Dolly back,,,,,,yes,yes\n"
              "3. ,,,3,\"two\nlines and a \r return\",Medium,,Static,,semi;colon\ttab,,,,,\n");
    const auto rows = Rfc4180::parse(csv);
    // The header and three shots. The quoted line break must not start a row of its own.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2][4], close.summary);
    EXPECT_EQ(rows[3][4], lines.summary);
    EXPECT_EQ(rows[3][9], lines.fps);
    for (const QStringList& row : rows) EXPECT_EQ(row.size(), 15);
    // Without a quote, a lone carriage return stays unquoted in this CSV.
    Shot cr = shot("a\rb");
    std::vector<ShotScene> crScenes{scene("S", {cr})};
    EXPECT_TRUE(ShotList::csv(crScenes).contains(",a\rb,"));
    // Without any shots the header is still written.
    EXPECT_EQ(ShotList::csv({scene("Empty")}),
              "Scene,Location,Day,#,Description,Framing,Angle,Movement,Lens,FPS,Length,Audio,Talent,Must have,Done\n");
}

// Framings are read by their short code and movements by their full name. Both must match exactly:
// a different case or a trailing space gives nothing.
TEST(ShotList, FramingsAndMovementsReadOnlyTheirCodes) {
    for (Framing f : allFramings) EXPECT_EQ(framingFromCode(code(f)), f);
    for (Movement m : allMovements) EXPECT_EQ(movementFromName(name(m)), m);
    EXPECT_EQ(code(Framing::mediumClose), "MCU");
    EXPECT_EQ(name(Framing::mediumClose), "Medium close");
    EXPECT_FALSE(framingFromCode("Medium close"));
    EXPECT_FALSE(framingFromCode("mcu"));
    EXPECT_FALSE(movementFromName("Dolly back "));
}

TEST(ShotList, JsonIsStrict) {
    const Json sample = shotJson();
    // Reading and writing again must give the same JSON, so no field may be lost or altered on the
    // way.
    const auto read = JsonKit::read<Shot>(sample);
    ASSERT_TRUE(read) << read.problem().text().toStdString();
    EXPECT_EQ(read->toJson(), sample);
    EXPECT_EQ(sample["framing"], Json("MCU"));

    // failsAt is the path the reader must report. Left empty, it means that the changed JSON must
    // still be read.
    struct Row {
        const char* change;
        std::function<void(Json&)> edit;
        std::optional<std::string> failsAt;
    };
    // Null is accepted for the optional setup and frame, while a missing mustHave is an error.
    // Inside the frame the path is joined with a dot.
    const std::vector<Row> rows{
        {"framing by its name", [](Json& j) { j["framing"] = "Medium"; }, "framing"},
        {"fps as a number", [](Json& j) { j["fps"] = 25; }, "fps"},
        {"no mustHave", [](Json& j) { j.erase("mustHave"); }, "mustHave"},
        {"movement in lower case", [](Json& j) { j["movement"] = "dolly back"; }, "movement"},
        {"setup null", [](Json& j) { j["setup"] = nullptr; }, std::nullopt},
        {"frame null", [](Json& j) { j["frame"] = nullptr; }, std::nullopt},
        {"frame without aspect", [](Json& j) { j["frame"].erase("aspect"); }, "frame.aspect"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        // Each row starts from an unchanged copy, so the edits do not add up.
        Json j = sample;
        row.edit(j);
        const auto r = JsonKit::read<Shot>(j);
        if (row.failsAt) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.problem().path, *row.failsAt);
        } else {
            ASSERT_TRUE(r) << r.problem().text().toStdString();
        }
    }
    Shot bare = *read;
    bare.frame.reset();
    bare.setup.reset();
    // An optional without a value is left out rather than written as null, which leaves the 13
    // other keys.
    EXPECT_EQ(bare.toJson().size(), 13u);
    EXPECT_FALSE(bare.toJson().contains("setup"));

    ShotScene withShots = scene("Harbour", {*read});
    Json sceneJson = withShots.toJson();
    sceneJson["shots"][0]["done"] = "no";
    // For a list, the path holds the index of the element at fault.
    EXPECT_EQ(JsonKit::read<ShotScene>(sceneJson).problem().path, "shots[0].done");

    // Equality: texts canonically equivalent are equal, everything else counts.
    Shot a = *read, b = *read;
    // One string has é as a single character, the other as e with a combining accent.
    a.summary = QString::fromUtf8("Caf\u00e9");
    b.summary = QString::fromUtf8("Cafe\u0301");
    EXPECT_EQ(a, b);
    // Only a still has its setup "A", and that alone makes the two unequal.
    b.setup.reset();
    EXPECT_NE(a, b);
}

TEST(ShotList, SurvivesHostileInput) {
    // The second argument names the places where null is a legal value. It has to follow the
    // optional fields of the reader.
    HostileJson::checkReader<Shot>(shotJson(), HostileJson::nullableAt({"frame", "setup", "frame.time", "frame.caption",
                                                                        "frame.edits"}));
    ShotScene s = scene("Harbour", {*JsonKit::read<Shot>(shotJson())}, "Wed");
    // The same shot one level down: shots[] in a path stands for an element of the list.
    HostileJson::checkReader<ShotScene>(s.toJson(), HostileJson::nullableAt({"shots[].frame", "shots[].setup",
                                                                             "shots[].frame.time"}));
}
