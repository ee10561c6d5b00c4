/*
 * Checks how a picture's edits are normalised, keyed and applied to its aspect, and how a media
 * item is written to JSON and read back. Edits built through the constructor have their turns
 * reduced to 0 to 3, while edits read from a file keep the number found there, so aspect and key
 * must cope with any value. The reader tests start from one complete JSON item and change a single
 * thing in it, then look at whether the read fails and at which path.
 */
#include "WendleCore/Board/MediaItem.h"

#include "Support/HostileJson.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace wendle;
using JsonKit::Json;

namespace {

const QUuid kId("{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}");

// A set makes the comparison independent of key order, and a key too many fails as surely as one
// too few.
std::set<std::string> mediaKeysOf(const Json& j) {
    std::set<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.insert(k);
    return keys;
}

// Every optional key is filled in, so that a row can remove or spoil any one of them. The id is in
// lower case, which the reader takes although the writer uses upper case.
Json fullItemJson() {
    return Json{{"id", "0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9"},
                {"file", "F00D.jpg"},
                {"aspect", 1.5},
                {"time", 12.25},
                {"isLoop", true},
                {"caption", "Wide of the harbour"},
                {"edits", {{"turns", 1}, {"flipped", true}, {"crop", {0.1, 0.2, 0.5, 0.75}}}}};
}

}  // namespace

TEST(PictureEdits, TheInitializerKeepsTheTwoLowestBitsOfTurns) {
    // Keeping two bits equals a remainder that is never negative: 5 is binary 101 and leaves 01,
    // while -1 has all bits set and leaves 3. A plain % 4 would give -1 there.
    const std::vector<std::pair<std::int64_t, std::int64_t>> rows{
        {0, 0}, {3, 3}, {4, 0}, {5, 1}, {6, 2}, {-1, 3}, {-4, 0},
        {std::numeric_limits<std::int64_t>::min(), 0}, {std::numeric_limits<std::int64_t>::max(), 3}};
    for (const auto& [given, stored] : rows) EXPECT_EQ(PictureEdits(given, false, std::nullopt).turns, stored) << given;
}

TEST(PictureEdits, AspectFollowsTurnsThenCrop) {
    struct Row {
        std::int64_t turns;  // as stored (a file may hold any value)
        std::optional<std::vector<double>> crop;
        double from;
        double expected;
    };
    // An odd number of turns inverts the aspect, then a crop of x, y, width and height multiplies
    // it by width / height. So 1.5 with a crop half as wide and of full height gives 1.5 * 0.5 / 1
    // = 0.75. A crop that cannot be used leaves the aspect as it was.
    const std::vector<Row> rows{
        {1, std::nullopt, 1.5, 1 / 1.5},
        {3, std::nullopt, 2, 0.5},
        {2, std::nullopt, 2, 2},
        {-1, std::nullopt, 2, 2},  // a negative odd count read from a file does not turn
        {0, std::vector<double>{0, 0, 0.5, 1}, 1.5, 0.75},
        {1, std::vector<double>{0, 0, 0.5, 0.5}, 2, 0.5},  // turned first, then cropped
        {1, std::nullopt, 0, 10000},                       // held at 0.0001 before inverting
        {1, std::nullopt, -3, 10000},
        {0, std::vector<double>{0, 0, 0.5}, 1.5, 1.5},     // not four numbers: no crop
        {0, std::vector<double>{0, 0, 0.5, 0}, 1.5, 1.5},  // no height: no crop
        {0, std::vector<double>{}, 1.5, 1.5},
    };
    for (const Row& row : rows) {
        PictureEdits e;
        // Set on the field, since the constructor would turn -1 into 3 and the picture would then
        // count as turned.
        e.turns = row.turns;
        e.crop = row.crop;
        EXPECT_DOUBLE_EQ(e.aspect(row.from), row.expected) << "turns " << row.turns << " from " << row.from;
    }
}

TEST(PictureEdits, KeyTellsEditsApartAndIsNoneOnlyWithoutAnyEdit) {
    struct Row {
        PictureEdits edits;
        QString key;
        bool none;
    };
    PictureEdits readTurns;
    readTurns.turns = -1;  // as a file may hold it
    // The key holds turns and flip, then a colon and the crop to four decimals if there is one.
    // Having a crop is what counts, not its effect: one covering the whole picture, or one with no
    // numbers, still makes the edits differ from none.
    const std::vector<Row> rows{
        {PictureEdits(), "t0f0", true},
        {PictureEdits(1, false, std::nullopt), "t1f0", false},
        {PictureEdits(0, true, std::vector<double>{0.5, 0, 0.5, 1}), "t0f1:0.5000,0.0000,0.5000,1.0000", false},
        {PictureEdits(0, false, std::vector<double>{0, 0, 1, 1}), "t0f0:0.0000,0.0000,1.0000,1.0000", false},
        {PictureEdits(0, false, std::vector<double>{}), "t0f0:", false},
        {PictureEdits(2, false, std::vector<double>{0.33333, -0.00001, 0.12345678}), "t2f0:0.3333,-0.0000,0.1235", false},
        {readTurns, "t-1f0", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.edits.key(), row.key);
        EXPECT_EQ(row.edits.isNone(), row.none) << row.key.toStdString();
    }
    // 0.25 and 0.25001 both print as 0.2500, so these edits share a key without being equal. An
    // equal key therefore doesn't prove equal edits.
    const PictureEdits a(0, false, std::vector<double>{0.25, 0, 0.5, 1});
    const PictureEdits b(0, false, std::vector<double>{0.25001, 0, 0.5, 1});
    EXPECT_EQ(a.key(), b.key());
    EXPECT_NE(a, b);
}

TEST(MediaItem, RoundTripsWithExactlyItsPresentKeys) {
    MediaItem still(kId, "A.jpg", 1.5, std::nullopt, false);
    MediaItem frame(kId, "B.jpg", 16.0 / 9, 3.5, false);
    // A time of 0.0 is still a time: the key must be written because the value is set, not because
    // it differs from zero.
    MediaItem loop(kId, "C.gif", 0.5, 0.0, true);
    loop.caption = "";
    loop.edits = PictureEdits(3, true, std::vector<double>{0, 0, 1, 0.5});
    struct Row {
        MediaItem item;
        std::set<std::string> keys;
    };
    const std::vector<Row> rows{
        {still, {"id", "file", "aspect", "isLoop"}},
        {frame, {"id", "file", "aspect", "isLoop", "time"}},
        {loop, {"id", "file", "aspect", "isLoop", "time", "caption", "edits"}},
    };
    for (const Row& row : rows) {
        const Json j = row.item.toJson();
        SCOPED_TRACE(j.dump());
        EXPECT_EQ(mediaKeysOf(j), row.keys);
        // Ids are written in upper case without braces, whatever form the QUuid was made from.
        EXPECT_EQ(j["id"], Json("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9"));
        // Going through text, not just the Json value, also shows that numbers such as 16.0 / 9
        // survive printing and parsing unchanged.
        const auto text = JsonKit::dump(j);
        ASSERT_TRUE(text);
        const auto back = JsonKit::readText<MediaItem>(*text);
        ASSERT_TRUE(back) << back.problem().text().toStdString();
        EXPECT_EQ(*back, row.item);
    }
    EXPECT_EQ(mediaKeysOf(loop.toJson()["edits"]), (std::set<std::string>{"turns", "flipped", "crop"}));
    // Turns and flipped are written even when flipped is false; only the crop is left out when
    // unset.
    EXPECT_EQ(mediaKeysOf(PictureEdits(1, false, std::nullopt).toJson()), (std::set<std::string>{"turns", "flipped"}));
}

TEST(MediaItem, ReaderIsStrictAndKeepsTurnsAsRead) {
    struct Row {
        const char* change;
        std::function<void(Json&)> edit;
        std::optional<std::string> failsAt;
    };
    // A null in an optional place reads as absent and an unknown key is passed over, but a missing
    // required key, a wrong type or a braced id fails. The number 1.0 is no integer here, so it
    // fails as turns. The path gives nested keys with dots and list places in brackets, as in
    // edits.crop[2].
    const std::vector<Row> rows{
        {"no isLoop", [](Json& j) { j.erase("isLoop"); }, "isLoop"},
        {"null time", [](Json& j) { j["time"] = nullptr; }, std::nullopt},
        {"null edits", [](Json& j) { j["edits"] = nullptr; }, std::nullopt},
        {"unknown key", [](Json& j) { j["poster"] = 7; }, std::nullopt},
        {"braced id", [](Json& j) { j["id"] = "{0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9}"; }, "id"},
        {"turns 1.0", [](Json& j) { j["edits"]["turns"] = 1.0; }, "edits.turns"},
        {"no flipped", [](Json& j) { j["edits"].erase("flipped"); }, "edits.flipped"},
        {"crop holding text", [](Json& j) { j["edits"]["crop"][2] = "half"; }, "edits.crop[2]"},
        {"turns 7", [](Json& j) { j["edits"]["turns"] = 7; }, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        Json j = fullItemJson();
        row.edit(j);
        const auto r = JsonKit::read<MediaItem>(j);
        if (row.failsAt) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.problem().path, *row.failsAt);
        } else {
            ASSERT_TRUE(r) << r.problem().text().toStdString();
        }
    }
    // The constructor would have stored 3 for 7 (binary 111); the reader must not change what the
    // file says.
    Json seven = fullItemJson();
    seven["edits"]["turns"] = 7;
    EXPECT_EQ(JsonKit::read<MediaItem>(seven)->edits->turns, 7);
    Json noTime = fullItemJson();
    noTime["time"] = nullptr;
    EXPECT_FALSE(JsonKit::read<MediaItem>(noTime)->time);
}

TEST(MediaItem, SurvivesHostileInput) {
    // The listed paths are the optional values; the rows above already show a null time and null
    // edits being accepted.
    HostileJson::checkReader<MediaItem>(fullItemJson(),
                                        HostileJson::nullableAt({"time", "caption", "edits", "edits.crop"}));
}
