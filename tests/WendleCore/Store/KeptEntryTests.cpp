/*
 * Spoils a valid saved layout or board in one place per table row, reads it back, and checks
 * whether KeptEntry::damaged calls the outcome damage. The problem passed to it comes from reading
 * that same spoiled entry, so the reader's report and the verdict are tested together. The rows
 * don't depend on each other's order, as none alters the two samples.
 */
#include "StoreFixture.h"

#include "Common/JsonKit.h"
#include "WendleCore/Board/SavedLayout.h"
#include "WendleCore/Store/KeptEntry.h"

#include <functional>
#include <string>
#include <vector>

using namespace wendle;

// Entries that do not read, told apart: a value this version does not know (a
// name, a text of another form) is another version's; no object, a value
// missing or null, and a value of another JSON type than is written there are
// damage, also deep inside the entry.
TEST(KeptEntry, TellsDamageFromAnotherVersion) {
    const JsonKit::Json layout = *JsonKit::parse(
        R"({"base":"pitch","created":3,"free":[],"id":"00000000-0000-4000-8000-000000000080","lines":[],)"
        R"("name":"Mine","sections":[]})");
    // Both samples must read before they are spoiled, or a row's problem could come from the
    // sample instead of its change.
    ASSERT_TRUE(JsonKit::read<SavedLayout>(layout));
    const JsonKit::Json board = StoreFiles::board(1).toJson();
    ASSERT_TRUE(JsonKit::read<Board>(board));
    struct Row {
        const char* name;
        // Picks both the sample and the type it is read as; the two must agree.
        bool isBoard;
        // Gets the whole entry by reference, so a row can also replace it outright, as "no object"
        // does with 7.
        std::function<void(JsonKit::Json&)> change;
        bool damaged;
    };
    // The same key can fall on either side: "base" as "moodReel" is still text, so false, while
    // "base" as 2 is a number where text was written, so true.
    const std::vector<Row> rows{
        {"a layout kind this version does not know", false, [](JsonKit::Json& j) { j["base"] = "moodReel"; }, false},
        {"an id of another form", false, [](JsonKit::Json& j) { j["id"] = "future"; }, false},
        {"a board layout this version does not know", true, [](JsonKit::Json& j) { j["layout"] = "hologram"; }, false},
        {"text where a date is", false, [](JsonKit::Json& j) { j["created"] = "yesterday"; }, true},
        {"a number where a name is", false, [](JsonKit::Json& j) { j["name"] = 7; }, true},
        {"a number where a kind is", false, [](JsonKit::Json& j) { j["base"] = 2; }, true},
        {"an object where a list is", false, [](JsonKit::Json& j) { j["free"] = JsonKit::Json::object(); }, true},
        {"a number where a section is", false, [](JsonKit::Json& j) { j["sections"] = JsonKit::Json::array({7}); },
         true},
        {"text where true or false is", true, [](JsonKit::Json& j) { j["showShotList"] = "yes"; }, true},
        {"a name missing", false, [](JsonKit::Json& j) { j.erase("name"); }, true},
        {"a name null", false, [](JsonKit::Json& j) { j["name"] = nullptr; }, true},
        {"no object", false, [](JsonKit::Json& j) { j = 7; }, true},
        {"a board's cards in an object", true, [](JsonKit::Json& j) { j["free"] = JsonKit::Json::object(); }, true},
        {"a board's title a list", true, [](JsonKit::Json& j) { j["title"] = JsonKit::Json::array(); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy, so one row's damage never reaches the next.
        JsonKit::Json entry = row.isBoard ? board : layout;
        row.change(entry);
        const JsonKit::Problem problem = row.isBoard ? JsonKit::read<Board>(entry).problem()
                                                     : JsonKit::read<SavedLayout>(entry).problem();
        EXPECT_EQ(KeptEntry::damaged(entry, problem), row.damaged) << problem.text().toStdString();
    }
}
