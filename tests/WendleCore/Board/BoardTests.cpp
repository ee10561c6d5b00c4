/*
 * Pins down how a board is built, stored, compared and queried, mostly on the fixed boards of
 * BoardSample. Layout tests start from a freshly constructed board, while storage tests send a
 * sample through toJson and JsonKit and expect either an equal board or a problem that names the
 * exact path. The damage tables edit a new copy of a good document per row, so rows cannot affect
 * one another. Many rows address cards, sections and trash by index, which ties them to the order
 * of BoardSample::full(): reordering that sample breaks paths and expected lists here.
 */
#include "BoardSample.h"

#include "WendleCore/Board/Board.h"

#include "Support/HostileJson.h"

#include <gtest/gtest.h>

#include <set>

using namespace wendle;
using JsonKit::Json;
using BoardSample::id;

namespace {

// Looks only at the top level of the object; keys inside sections, cards or trash are not
// gathered.
std::set<std::string> boardKeysOf(const Json& j) {
    std::set<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.insert(k);
    return keys;
}

// Goes through text rather than straight from Json to Json, so writing and parsing are tested too.
// It uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value;
// after a failed read the caller gets an empty Board, and its own comparison then goes on against
// that.
Board roundTrip(const Board& b) {
    const auto text = JsonKit::dump(b.toJson());
    EXPECT_TRUE(text);
    const auto back = JsonKit::readText<Board>(*text);
    EXPECT_TRUE(back) << back.problem().text().toStdString();
    return back ? *back : Board();
}

// A fixed moment instead of the clock, so created, edited and the trash's expiry can be compared
// exactly.
const Date kNow = Date::fromReference(790000000);

}  // namespace

TEST(Board, NewBoardsFollowTheirLayout) {
    using K = SectionKind;
    // What a new board of one layout must hold: its sections in order with their titles, whether a
    // shot list comes with it, and the widths to look up by kind.
    struct Row {
        LayoutKind layout;
        std::vector<std::pair<K, const char*>> sections;
        bool shots;
        std::vector<std::pair<K, double>> widths;
    };
    // The widths also cover kinds the layout does not start with: production begins without a
    // budget or brief section, yet must answer 680 and 560 for them, since such a section can be
    // added later.
    const std::vector<Row> rows{
        {LayoutKind::production,
         {{K::hero, "Hero references"}, {K::references, "Visual references"}, {K::logistics, "Logistics"},
          {K::moodboard, "Moodboard"}, {K::shots, "Shot list"}},
         true,
         {{K::logistics, 600}, {K::budget, 680}, {K::brief, 560}}},
        {LayoutKind::pitch,
         {{K::cover, "Cover"}, {K::idea, "The idea"}, {K::references, "References"}, {K::approach, "Approach"},
          {K::nextSteps, "Next steps"}},
         false,
         {{K::moodboard, 460}, {K::cover, 640}, {K::budget, 680}, {K::brief, 560}}},
        {LayoutKind::moodboard,
         {{K::references, "References"}, {K::moodboard, "Photos"}, {K::words, "Words"}},
         false,
         {{K::references, 760}, {K::idea, 560}}},
        {LayoutKind::story,
         {{K::beats, "Story beats"}, {K::references, "Performance"}, {K::moodboard, "Looks"}, {K::shots, "Shot list"},
          {K::logistics, "Logistics"}},
         true,
         {{K::beats, 480}, {K::budget, 680}}},
        {LayoutKind::social,
         {{K::hooks, "Hooks"}, {K::cutdowns, "Cut-downs \u00B7 9:16"}, {K::captions, "Captions"},
          {K::moodboard, "References"}, {K::shots, "Shot list"}},
         true,
         {{K::moodboard, 420}, {K::cutdowns, 620}, {K::brief, 560}}},
        {LayoutKind::blank, {}, false, {{K::hero, 560}, {K::budget, 680}, {K::brief, 560}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(JsonKit::nameOf(layoutKindNames, row.layout)));
        const Board b(id(1), "T", "", row.layout, kNow);
        ASSERT_EQ(b.sections.size(), row.sections.size());
        std::set<QUuid> ids;
        for (std::size_t i = 0; i < row.sections.size(); ++i) {
            const BoardSection& s = b.sections[i];
            EXPECT_EQ(s.kind, row.sections[i].first);
            EXPECT_EQ(s.title, QString::fromUtf8(row.sections[i].second));
            // A new section carries no size, place or content of its own. The optional fields must
            // be absent, not zero, or they would turn up in the stored form.
            EXPECT_FALSE(s.width || s.x || s.boxes || s.budget);
            EXPECT_TRUE(s.items.empty() && s.text.empty());
            ids.insert(s.id);
        }
        for (const auto& [kind, width] : row.widths) EXPECT_EQ(Layouts::width(row.layout, kind), width);
        EXPECT_EQ(Layouts::includesShotList(row.layout), row.shots);
        // A layout with a shot list starts with one scene of six shots, numbered from 1 as text,
        // so the shot at index 0 has the number "1". A layout without one has no scene at all.
        if (row.shots) {
            ASSERT_EQ(b.scenes.size(), 1u);
            EXPECT_EQ(b.scenes[0].title, "Scene 1");
            EXPECT_TRUE(b.scenes[0].location.isEmpty() && b.scenes[0].day.isEmpty());
            ASSERT_EQ(b.scenes[0].shots.size(), 6u);
            for (std::size_t i = 0; i < 6; ++i) {
                const Shot& s = b.scenes[0].shots[i];
                EXPECT_EQ(s.number, QString::number(i + 1));
                EXPECT_EQ(s.framing, Framing::medium);
                EXPECT_EQ(s.movement, Movement::handheld);
                EXPECT_EQ(s.angle, "Eye level");
                EXPECT_EQ(s.lens, "35mm");
                EXPECT_EQ(s.fps, "25");
                EXPECT_TRUE(s.summary.isEmpty() && s.length.isEmpty() && !s.frame && !s.mustHave && !s.done && !s.setup);
                ids.insert(s.id);
            }
        } else {
            EXPECT_TRUE(b.scenes.empty());
        }
        // The set drops repeats, so a shared id makes it too small. Production must reach 5
        // sections + 6 shots = 11, and blank 0. The scene's own id is not collected.
        EXPECT_EQ(ids.size(), b.sections.size() + (row.shots ? 6 : 0)) << "ids are fresh";
        EXPECT_EQ(b.created, kNow);
        EXPECT_EQ(b.edited, kNow);
        const Json j = b.toJson();
        // Absent optional fields leave no key behind, while the empty client text and the empty
        // free and lines lists are still written. A new field that is written unconditionally
        // fails here.
        EXPECT_EQ(boardKeysOf(j), (std::set<std::string>{"id", "title", "client", "layout", "sections", "free", "lines",
                                                    "scenes", "created", "edited"}));
        // Ids are stored as plain UUID text without braces.
        EXPECT_EQ(j["id"], "00000000-0000-4000-8000-000000000001");
        EXPECT_EQ(roundTrip(b), b);
    }
    EXPECT_EQ(Layouts::offered(), (std::vector<LayoutKind>{LayoutKind::production, LayoutKind::blank}));
    EXPECT_EQ(Layouts::allPresets().size(), Layouts::presets().size() + 1);
    // The budget plan is the one preset that allPresets adds to presets, and it comes last.
    EXPECT_EQ(Layouts::allPresets().back().plan, Layouts::budgetPlan());
    EXPECT_EQ(Layouts::presets()[3].about, "Photos, three across");
    // Names are matched exactly: a capital letter or the title's spelling with a space gives no
    // kind, and there is no fallback.
    EXPECT_FALSE(layoutKindFromName("Production"));
    EXPECT_FALSE(sectionKindFromName("next steps"));
    EXPECT_EQ(defaultWidth(FreeKind::swatch), 140);
    // A card made without a width takes the default of its kind, 460 for a heading; a width that
    // is passed in wins, as 333 does.
    EXPECT_EQ(FreeCard(id(9), FreeKind::heading, 0, 0).width, 460);
    EXPECT_EQ(FreeCard(id(9), FreeKind::heading, 0, 0, 333).width, 333);
}

TEST(Board, TheFullSampleWritesAndReadsBackEqual) {
    const Board b = BoardSample::full();
    const Board back = roundTrip(b);
    EXPECT_EQ(back, b);
    // Written again, the text is the same byte for byte.
    EXPECT_EQ(*JsonKit::dump(back.toJson()), *JsonKit::dump(b.toJson()));
    // Every field of the sample is present, so nothing was left out on the way.
    EXPECT_EQ(boardKeysOf(b.toJson()).size(), 24u);
    EXPECT_EQ(back.heroList->size(), 2u);
    // The sample keeps the single hero equal to the first entry of the list, the same pairing that
    // setHeroVideos produces.
    EXPECT_EQ(back.hero, back.heroList->front());
}

// Checks equality from both sides: texts that differ only in how accents are encoded are equal,
// and a small change in any of the places listed below is not.
TEST(Board, EqualityComparesEveryFieldAndTextsByCanonicalForm) {
    const Board b = BoardSample::full();
    Board composed = b, decomposed = b;
    composed.title = QString::fromUtf8("Caf\u00E9");
    decomposed.title = QString::fromUtf8("Cafe\u0301");
    // Both boards get the one-character form first; the next line replaces the second board's text
    // with the letter A followed by a combining ring.
    composed.free[0].text = decomposed.free[0].text = QString::fromUtf8("\u00C5");
    decomposed.free[0].text = QString::fromUtf8("A\u030A");
    composed.sections[1].items[0].caption = QString::fromUtf8("\u00E9t\u00E9");
    decomposed.sections[1].items[0].caption = QString::fromUtf8("e\u0301te\u0301");
    composed.sections[0].text["goal"] = QString::fromUtf8("\u00F1");
    decomposed.sections[0].text["goal"] = QString::fromUtf8("n\u0303");
    // The four texts sit in the title, a card, a picture's caption and a section's text map, so
    // the canonical comparison has to reach nested records and map values as well.
    EXPECT_EQ(composed, decomposed);

    // Each change must really alter the sample. A reset proves something only while the sample
    // holds that value, and the title point must differ from the one stored there; the trash, its
    // first card's lines and the boxes must exist, as they are dereferenced unchecked.
    const std::vector<std::pair<const char*, std::function<void(Board&)>>> changes{
        {"edited", [](Board& x) { x.edited = x.edited.addingSeconds(0.001); }},
        {"title case", [](Board& x) { x.title = x.title.toUpper(); }},
        {"hero only", [](Board& x) { x.heroList.reset(); }},
        {"empty trash", [](Board& x) { x.trash = std::vector<TrashItem>{}; }},
        {"deep line label", [](Board& x) { x.trash->front().lines.front().label = QStringLiteral("x"); }},
        {"section fill", [](Board& x) { x.sections[0].fills.reset(); }},
        {"box z", [](Board& x) { x.sections[0].boxes->begin()->second.z.reset(); }},
        {"away", [](Board& x) { x.away.reset(); }},
        {"title point", [](Board& x) { x.setTitlePoint({40, 60.25}); }},
    };
    for (const auto& [what, change] : changes) {
        // Starts again from the sample, so one change cannot hide behind an earlier one.
        Board other = b;
        change(other);
        EXPECT_NE(other, b) << what;
    }
}

// Required fields, optional fields and wrong types at many depths. One bad value deep inside
// rejects the board as a whole; nothing is skipped or replaced by a default.
TEST(Board, AFailingValueAnywhereFailsTheWholeBoardAndNamesItsPath) {
    struct Row {
        const char* change;
        std::function<void(Json&)> edit;
        // The path expected in the problem, with keys joined by dots and indexes in brackets. No
        // value means that the edit must still read; an empty string means that the failure is at
        // the root, as when the board is an array.
        std::optional<std::string> failsAt;
    };
    // Missing required fields are named by the path they would have had. Null in an optional field
    // reads as absent, and unknown keys are ignored. A titleAt with one number reads, because its
    // length matters only to titlePoint, but a text among the numbers fails at its index. Nothing
    // is converted: 0 is no flag, "1" no number and 2.5 no whole weight.
    const std::vector<Row> rows{
        {"no scenes", [](Json& j) { j.erase("scenes"); }, "scenes"},
        {"layout case", [](Json& j) { j["layout"] = "Production"; }, "layout"},
        {"unknown grid", [](Json& j) { j["grid"] = "hex"; }, "grid"},
        {"null grid", [](Json& j) { j["grid"] = nullptr; }, std::nullopt},
        {"no tagline", [](Json& j) { j.erase("tagline"); }, std::nullopt},
        {"titleAt of one", [](Json& j) { j["titleAt"] = Json::array({1}); }, std::nullopt},
        {"titleAt of text", [](Json& j) { j["titleAt"] = Json::array({1, "2"}); }, "titleAt[1]"},
        {"unknown key", [](Json& j) { j["later"] = Json::object(); }, std::nullopt},
        {"id not a uuid", [](Json& j) { j["id"] = "{not}"; }, "id"},
        {"created as text", [](Json& j) { j["created"] = "2026"; }, "created"},
        {"card without kind", [](Json& j) { j["free"][4].erase("kind"); }, "free[4].kind"},
        {"card kind case", [](Json& j) { j["free"][0]["kind"] = "Note"; }, "free[0].kind"},
        {"card without detail", [](Json& j) { j["free"][0].erase("detail"); }, "free[0].detail"},
        {"card without z", [](Json& j) { j["free"][0].erase("z"); }, std::nullopt},
        {"list item done", [](Json& j) { j["free"][7]["items"][1]["done"] = 0; }, "free[7].items[1].done"},
        {"rich run flag", [](Json& j) { j["free"][0]["rich"]["paras"][0]["runs"][0]["b"] = "yes"; },
         "free[0].rich.paras[0].runs[0].b"},
        {"section kind", [](Json& j) { j["sections"][2]["kind"] = "calls"; }, "sections[2].kind"},
        {"section without items", [](Json& j) { j["sections"][1].erase("items"); }, "sections[1].items"},
        {"box frame", [](Json& j) { j["sections"][0]["boxes"]["goal"].erase("height"); }, "sections[0].boxes.goal.height"},
        {"fill not text", [](Json& j) { j["sections"][0]["fills"]["goal"] = 1; }, "sections[0].fills.goal"},
        {"section picture", [](Json& j) { j["sections"][1]["items"][1]["isLoop"] = nullptr; },
         "sections[1].items[1].isLoop"},
        {"receipt deep in the budget", [](Json& j) { j["sections"][5]["budget"]["lines"][0]["receipt"]["aspect"] = "1"; },
         "sections[5].budget.lines[0].receipt.aspect"},
        {"hero list video", [](Json& j) { j["heroList"][1].erase("duration"); }, "heroList[1].duration"},
        {"line weight fraction", [](Json& j) { j["lines"][0]["weight"] = 2.5; }, "lines[0].weight"},
        {"line without x2", [](Json& j) { j["lines"][1].erase("x2"); }, "lines[1].x2"},
        {"shot framing", [](Json& j) { j["scenes"][0]["shots"][5]["framing"] = "XWS"; }, "scenes[0].shots[5].framing"},
        {"trash without deleted", [](Json& j) { j["trash"][1].erase("deleted"); }, "trash[1].deleted"},
        {"trash card's line", [](Json& j) { j["trash"][0]["lines"][0]["id"] = 7; }, "trash[0].lines[0].id"},
        {"trash index huge", [](Json& j) { j["trash"][1]["index"] = 1e300; }, "trash[1].index"},
        {"share options", [](Json& j) { j["share"].erase("options"); }, "share.options"},
        {"share reply kind", [](Json& j) { j["share"]["link"]["replies"][0]["kind"] = "liked"; },
         "share.link.replies[0].kind"},
        {"phone token", [](Json& j) { j["phone"]["token"] = nullptr; }, "phone.token"},
        {"budget share", [](Json& j) { j["budgetShare"] = Json::array(); }, "budgetShare"},
        {"away without sentAt", [](Json& j) { j["away"] = Json::object(); }, "away.sentAt"},
        {"board an array", [](Json& j) { j = Json::array({j}); }, ""},
    };
    const Json good = BoardSample::full().toJson();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        Json j = good;
        row.edit(j);
        const auto r = JsonKit::read<Board>(j);
        // ASSERT rather than EXPECT, because the problem can be looked at only when the read has
        // failed.
        if (row.failsAt) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.problem().path, *row.failsAt);
        } else {
            ASSERT_TRUE(r) << r.problem().text().toStdString();
        }
    }
}

TEST(Board, SurvivesHostileInput) {
    // Every field and every record of the board once; the full sample's repeats
    // add only time.
    const Board lean = BoardSample::lean();
    // The untouched document has to read back equal first; otherwise failures of the damaged
    // variants would say nothing about the damage.
    EXPECT_EQ(JsonKit::read<Board>(lean.toJson()).value(), lean);
    HostileJson::checkReader<Board>(lean.toJson(), HostileJson::nullableAt(BoardSample::nullableShapes()));
}

// The board keeps a title position and hero videos in optional fields, and these accessors give
// them one meaning: what is absent or misshapen gets a default on reading, and setting brings the
// fields back into step.
TEST(Board, TitlePointAndHeroVideosBridgeTheirStoredFields) {
    Board b(id(1), "T", "", LayoutKind::blank, kNow);
    // Only a list of exactly two numbers is a position. With none, one or three the title falls
    // back to (160, 110), although the stored list stays as it was read.
    const std::vector<std::pair<std::optional<std::vector<double>>, Point>> titles{
        {std::nullopt, {160, 110}}, {std::vector<double>{10}, {160, 110}},
        {std::vector<double>{10, 20, 30}, {160, 110}}, {std::vector<double>{10, 20}, {10, 20}}};
    for (const auto& [stored, point] : titles) {
        b.titleAt = stored;
        EXPECT_EQ(b.titlePoint(), point);
    }
    // Setting replaces the whole list, so the third number does not survive.
    b.titleAt = std::vector<double>{1, 2, 3};
    b.setTitlePoint({5, 6});
    EXPECT_EQ(b.titleAt, (std::vector<double>{5, 6}));

    const HeroVideo a{"/v/a.mov", "a.mov", 1, 1, std::nullopt}, c{"/v/c.mov", "c.mov", 2, 2, QStringLiteral("/s/c.mp4")};
    EXPECT_TRUE(b.heroVideos().empty());
    // Without a list, the single hero stands in as a list of one.
    b.hero = a;
    EXPECT_EQ(b.heroVideos(), std::vector<HeroVideo>{a});
    b.heroList = std::vector<HeroVideo>{};
    EXPECT_TRUE(b.heroVideos().empty()) << "an empty list wins over the single hero";
    // Writes both fields: the list in the given order, and its first video as the single hero.
    b.setHeroVideos({c, a});
    EXPECT_EQ(b.hero, c);
    EXPECT_EQ(b.heroList, (std::vector<HeroVideo>{c, a}));
    // Clearing leaves an empty list in place rather than no list, and drops the hero. The stored
    // form therefore says "no videos" with an empty array instead of leaving the key out.
    b.setHeroVideos({});
    EXPECT_FALSE(b.hero);
    EXPECT_EQ(b.toJson()["heroList"], Json::array());
    EXPECT_FALSE(b.toJson().contains("hero"));

    // Read as stored: a lone hero is not moved into the list.
    Json j = b.toJson();
    j.erase("heroList");
    j["hero"] = a.toJson();
    const Board read = *JsonKit::read<Board>(j);
    EXPECT_FALSE(read.heroList);
    EXPECT_EQ(read.heroVideos(), std::vector<HeroVideo>{a});
    // A video that has a copy is played from the copy's path, and one without from its original
    // path.
    EXPECT_EQ(c.file(), "/s/c.mp4");
    EXPECT_EQ(a.file(), "/v/a.mov");
}

// The derived lists differ in what they cover: allMedia keeps to sections and cards, coverMedia
// adds shot frames, and mediaFiles also takes in receipts and trash. Mixing them up would lose
// files that something still refers to.
TEST(Board, DerivedListsGatherEveryUse) {
    Board b = BoardSample::full();
    std::vector<QString> all;
    for (const MediaItem& m : b.allMedia()) all.push_back(m.file);
    EXPECT_EQ(all, (std::vector<QString>{"A1.jpg", "SHARED.jpg", "SHARED.jpg", "CARD.jpg", "DOC.pdf"}))
        << "sections first, then cards; duplicates kept; no frames, receipts or trash";

    // The cover is the shot frame: it comes first, the rest keep their order.
    std::vector<QString> cover;
    for (const MediaItem& m : b.coverMedia()) cover.push_back(m.file);
    EXPECT_EQ(cover, (std::vector<QString>{"FRAME.jpg", "A1.jpg", "SHARED.jpg", "SHARED.jpg", "CARD.jpg", "DOC.pdf"}));
    // No picture has this id, so nothing is moved to the front and the shot frame falls back to
    // its natural place at the end.
    b.cover = id(999);
    cover.clear();
    for (const MediaItem& m : b.coverMedia()) cover.push_back(m.file);
    EXPECT_EQ(cover, (std::vector<QString>{"A1.jpg", "SHARED.jpg", "SHARED.jpg", "CARD.jpg", "DOC.pdf", "FRAME.jpg"}));

    // A set, so SHARED.jpg counts once although two pictures use it. Trashed files belong here
    // because an item in the trash still refers to them.
    EXPECT_EQ(b.mediaFiles(), (std::set<QString>{"A1.jpg", "SHARED.jpg", "CARD.jpg", "DOC.pdf", "FRAME.jpg",
                                                 "TRASHED-CARD.jpg", "TRASHED-FRAME.jpg", "TRASHED-PICTURE.jpg",
                                                 "RECEIPT.pdf"}));
    EXPECT_EQ(b.videoCopies(), (std::set<QString>{"/store/videos/A-COPY.mp4", "/store/videos/C-COPY.mp4",
                                                  "/store/videos/ONLY-IN-TRASH.mp4"}));
    std::vector<QString> videos;
    for (const HeroVideo& v : b.allVideos()) videos.push_back(v.path);
    EXPECT_EQ(videos, (std::vector<QString>{"/v/a.mov", "/v/b.mov", "/v/c.mov", "/v/d.mov"}));
    EXPECT_EQ(b.shots().size(), 6u);

    // Each video with the path gets the copy, the trashed one too, the lone hero as well.
    b.hero = HeroVideo{"/v/d.mov", "d.mov", 1, 1, std::nullopt};
    // Videos are matched by their original path. The list's first video has another path and keeps
    // its copy, while the trashed card's old copy is now named by no video and so leaves
    // videoCopies.
    b.setVideoCopy("/v/d.mov", "/store/videos/D2.mp4");
    EXPECT_EQ(b.hero->copy, "/store/videos/D2.mp4");
    EXPECT_EQ(b.trash->front().card->video->copy, "/store/videos/D2.mp4");
    EXPECT_EQ(b.heroList->front().copy, "/store/videos/A-COPY.mp4");
    EXPECT_FALSE(b.videoCopies().contains("/store/videos/ONLY-IN-TRASH.mp4"));

    EXPECT_EQ(b.trash->at(1).files(), std::vector<QString>{"TRASHED-PICTURE.jpg"});
    EXPECT_EQ(b.trash->at(0).files(), (std::vector<QString>{"TRASHED-CARD.jpg", "TRASHED-FRAME.jpg"}));
    // An item with neither card nor picture has no files and must not fail.
    EXPECT_TRUE(TrashItem{}.files().empty());
    TrashItem t;
    t.deleted = kNow;
    EXPECT_FALSE(t.expired(kNow.addingSeconds(30 * 86400.0)));
    // The limit itself is not yet expired: at 30 × 86,400 = 2,592,000 seconds the item stays, and
    // one second later it has expired.
    EXPECT_TRUE(t.expired(kNow.addingSeconds(30 * 86400.0 + 1)));
}

// Asking for a section's index can change the board: when no section fits, one is added, and
// indexes taken earlier may then be out of date.
TEST(Board, FileManagersAddTheMissingSection) {
    using K = SectionKind;
    struct Row {
        LayoutKind layout;
        std::size_t hero;
        std::size_t heroSections;  // sections after asking for the hero
        std::size_t frames;
    };
    // Pitch stays at five sections because its cover serves as the hero section. Story has
    // neither, so a hero goes in front, making six, and its references move from 1 to 2. Social
    // has no references; behind the new hero its cut-downs at 2 are taken, ahead of the moodboard
    // at 4. Blank gets a hero at 0, then references at 1.
    const std::vector<Row> rows{
        {LayoutKind::production, 0, 5, 1}, {LayoutKind::pitch, 0, 5, 2}, {LayoutKind::story, 0, 6, 2},
        {LayoutKind::social, 0, 6, 2},     {LayoutKind::moodboard, 0, 4, 1}, {LayoutKind::blank, 0, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(JsonKit::nameOf(layoutKindNames, row.layout)));
        Board b(id(1), "T", "", row.layout, kNow);
        const auto before = b.sections;
        EXPECT_EQ(b.heroSectionIndex(), row.hero);
        EXPECT_EQ(b.sections.size(), row.heroSections);
        if (b.sections.size() > before.size()) {
            EXPECT_EQ(b.sections[0].kind, K::hero);
            EXPECT_EQ(b.sections[0].title, "Hero video");
            // Adding the hero only shifts the existing sections by one; their order, ids and
            // content stay.
            EXPECT_TRUE(std::equal(before.begin(), before.end(), b.sections.begin() + 1));
        }
        // Asked on the same board after the hero, so the index already includes the shift.
        EXPECT_EQ(b.framesSectionIndex(), row.frames);
    }
    // Without a hero section the frames index is taken before one is added.
    Board blank(id(1), "T", "", LayoutKind::blank, kNow);
    // On an empty board the new references section is the only one; no hero is added along with
    // it.
    EXPECT_EQ(blank.framesSectionIndex(), 0u);
    EXPECT_EQ(blank.sections[0].kind, K::references);
    EXPECT_EQ(blank.sections[0].title, "References");
    Board pitch(id(1), "T", "", LayoutKind::pitch, kNow);
    // With its references turned into another kind, the pitch has a moodboard at 3, which is used
    // instead of adding a section.
    pitch.sections[2].kind = K::idea;
    pitch.sections[3].kind = K::moodboard;
    EXPECT_EQ(pitch.framesSectionIndex(), 3u);
    Board mood(id(1), "T", "", LayoutKind::moodboard, kNow);
    EXPECT_EQ(mood.framesSectionIndex(), 0u);
}

// Damaged board texts, each with the problem the user's note would name. The
// big one is there for the reading's cost: 100,000 objects in one array read
// in well under a second, also under the sanitizers.
TEST(Board, DamagedTextsFailWithTheirExactProblem) {
    const std::string good = *JsonKit::dump(BoardSample::full().toJson());
    // Returns the text of the sample after one edit, starting from a new document on each call.
    auto edited = [&](const std::function<void(Json&)>& edit) {
        Json j = BoardSample::full().toJson();
        edit(j);
        return *JsonKit::dump(j);
    };
    std::string manyCards = "[";
    for (int i = 0; i < 100000; ++i) manyCards += i ? ",{}" : "{}";
    manyCards += "]";
    // A placeholder text marks the place of the free list. Its three characters, quotes included,
    // are then swapped for the raw array, which avoids building 100,000 Json objects first.
    std::string many = edited([](Json& j) { j["free"] = "@"; });
    many.replace(many.find("\"@\""), 3, manyCards);
    std::string title = good;
    // The searched text, from the key's opening quote to the value's, is nine characters long, so
    // +9 is the first character of the first title in the document. The byte C3 announces a
    // two-byte character, but 28 cannot continue one, so the text is not UTF-8.
    title.replace(title.find("\"title\":\"") + 9, 1, "\xC3\x28");
    struct Row {
        const char* name;
        std::string text;
        std::string problem;
    };
    // A problem inside the board reads as path, colon, reason. When the text as a whole cannot be
    // parsed or is nested too deeply, there is no path, only the reason.
    const std::vector<Row> rows{
        {"truncated", good.substr(0, good.size() - 40), "not valid JSON"},
        {"wrong type deep in the budget",
         edited([](Json& j) { j["sections"][5]["budget"]["lines"][0]["amount"] = "120.50"; }),
         "sections[5].budget.lines[0].amount: expected a number, found a string"},
        {"depth past the limit",
         edited([](Json& j) {
             // Starting from one empty array, the loop wraps it 256 times, giving 257 nested
             // arrays inside the board object. The key is unknown to the board, so the limit has
             // to hold for ignored values too.
             Json deep = Json::array();
             for (int i = 0; i < JsonKit::kNestingLimit; ++i) deep = Json::array({deep});
             j["later"] = deep;
         }),
         "nested deeper than 256 levels"},
        {"100,000 objects in one array", many, "free[0].id: missing"},
        {"invalid UTF-8", title, "not valid JSON"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = JsonKit::readText<Board>(row.text);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.problem().text().toStdString(), row.problem);
    }
    // The unedited text reads, so the failures above come from the damage alone.
    EXPECT_TRUE(JsonKit::readText<Board>(good));
}

// A new item stacks above the count of free cards and every z of cards and boxes.
TEST(Board, NextZStacksAboveEverything) {
    // The result is one more than the largest of the card count and the z values. With no cards,
    // and a section without boxes, that is 0 + 1 = 1.
    Board b;
    b.sections.push_back(BoardSection(id(10), SectionKind::idea, "S"));
    EXPECT_EQ(b.nextZ(), 1);
    // Neither card has a z, so the count decides: 2 + 1 = 3. Once a card has z 7, that outweighs
    // the count and gives 8.
    b.free = {FreeCard(id(4), FreeKind::note, 0, 0), FreeCard(id(5), FreeKind::note, 0, 0)};
    EXPECT_EQ(b.nextZ(), 3);
    b.free[1].z = 7;
    EXPECT_EQ(b.nextZ(), 8);
    // The last value of the frame is its z. At 12 it lies above the card's 7, so the next one is
    // 13: boxes and cards share one stacking order.
    b.sections[0].boxes = std::map<QString, BoxFrame>{{"body", BoxFrame{0, 0, 1, 1, 12}}};
    EXPECT_EQ(b.nextZ(), 13);
}
