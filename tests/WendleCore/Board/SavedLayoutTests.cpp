/*
 * Checks that a SavedLayout comes back equal from its JSON, that its id and date count in
 * equality, and that the reader refuses damaged JSON and names the path where it failed. Both
 * tests start from one sample layout built out of a board's lists. The second test damages a copy
 * of its JSON one row at a time, then hands the good JSON to the shared hostile-input checks.
 */
#include "BoardSample.h"

#include "WendleCore/Board/SavedLayout.h"

#include "Support/HostileJson.h"

#include <gtest/gtest.h>

using namespace wendle;
using JsonKit::Json;
using BoardSample::id;

namespace {

SavedLayout fromSample() {
    const Board b = BoardSample::lean();
    return SavedLayout{id(900), QStringLiteral("My shoot"), Date::fromReference(790000000.5), b.layout, b.sections,
                       b.free, b.lines};
}

}  // namespace

TEST(SavedLayout, WritesEveryMemberAndReadsBackEqual) {
    const SavedLayout empty{id(901), QString(), Date::fromReference(1), LayoutKind::pitch, {}, {}, {}};
    const Json j = empty.toJson();
    EXPECT_EQ(*JsonKit::dump(j), R"({"base":"pitch","created":1.0,"free":[],"id":"00000000-0000-4000-8000-000000000901","lines":[],"name":"","sections":[]})");
    EXPECT_EQ(*JsonKit::read<SavedLayout>(j), empty);
    const SavedLayout full = fromSample();
    EXPECT_EQ(*JsonKit::readText<SavedLayout>(*JsonKit::dump(full.toJson())), full);

    SavedLayout later = full;
    // One millisecond must be enough to tell two layouts apart, so equality may not round the
    // date.
    later.created = later.created.addingSeconds(0.001);
    EXPECT_NE(later, full);
    SavedLayout sameName = full;
    sameName.id = id(902);
    EXPECT_NE(sameName, full);
}

TEST(SavedLayout, ReaderIsStrict) {
    const Json good = fromSample().toJson();
    const std::vector<std::tuple<const char*, std::function<void(Json&)>, std::optional<std::string>>> rows{
        {"no lines", [](Json& j) { j.erase("lines"); }, "lines"},
        {"no name", [](Json& j) { j.erase("name"); }, "name"},
        {"unknown base", [](Json& j) { j["base"] = "gallery"; }, "base"},
        {"bad card", [](Json& j) { j["free"][0]["kind"] = "sticker"; }, "free[0].kind"},
        {"bad section", [](Json& j) { j["sections"][0]["text"]["goal"] = 3; }, "sections[0].text.goal"},
        {"future key", [](Json& j) { j["colour"] = "red"; }, std::nullopt},
    };
    for (const auto& [what, edit, failsAt] : rows) {
        SCOPED_TRACE(what);
        Json j = good;
        edit(j);
        const auto r = JsonKit::read<SavedLayout>(j);
        // A row without a path must read: an extra key such as "colour" is no error. The assertion
        // also stops the test before problem() is asked of a read that succeeded.
        ASSERT_EQ(r.ok(), !failsAt);
        if (failsAt) {
            EXPECT_EQ(r.problem().path, *failsAt);
        }
    }
    std::vector<std::string> nullable;
    // rfind from position 0 can match only at the start, so this keeps the nullable shapes under
    // the three lists a layout takes from a board.
    for (const std::string& shape : BoardSample::nullableShapes())
        if (shape.rfind("sections[]", 0) == 0 || shape.rfind("free[]", 0) == 0 || shape.rfind("lines[]", 0) == 0)
            nullable.push_back(shape);
    HostileJson::checkReader<SavedLayout>(good, HostileJson::nullableAt(nullable));
}
