#include "Common/JsonRecord.h"
#include "Support/Printers.h"

#include <QStringList>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Sample {
    QString name;
    int64_t size = 0;
    int count = 0;
    uint64_t inode = 0;
    bool done = false;
    Date when;
    std::optional<QString> note;
    std::optional<int64_t> limit;
    QStringList tags;
    std::map<QString, int> marks;
    bool operator==(const Sample&) const = default;
};

// Marks travel as a list of "name=count" texts, to show a field's own writer and reader.
Json marksJson(const std::map<QString, int>& marks) {
    Json out = Json::array();
    for (const auto& [k, v] : marks) out.push_back((k + "=" + QString::number(v)).toStdString());
    return out;
}
std::map<QString, int> readMarks(const Json& j) {
    std::map<QString, int> out;
    for (const Json& item : j) {
        const QString text = item.get<QString>();
        const qsizetype eq = text.indexOf(u'=');
        if (eq < 0) throw nlohmann::json::other_error::create(501, "a mark is name=count", &item);
        out[text.left(eq)] = text.mid(eq + 1).toInt();
    }
    return out;
}

using JsonRecord::field;
constexpr auto sampleFields = JsonRecord::fields(
    field("name", &Sample::name), field("size", &Sample::size), field("count", &Sample::count),
    field("inode", &Sample::inode), field("done", &Sample::done), field("when", &Sample::when),
    field("note", &Sample::note), field("limit", &Sample::limit), field("tags", &Sample::tags),
    field("marks", &Sample::marks, &marksJson, &readMarks));

Sample full() {
    return {"A001", int64_t(1) << 53 | 1, -3, UINT64_MAX, true, Date::fromReference(7.5), QString("n"), 9, {"x", "y"},
            {{"a", 1}, {"b", 2}}};
}

Json written(const Sample& s) {
    Json j;
    JsonRecord::write(j, s, sampleFields);
    return j;
}

}  // namespace

TEST(JsonRecord, WritesKeysInFieldOrderLeavesAbsentOptionalsOutAndReadsBackExactly) {
    const Json j = written(full());
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "size", "count", "inode", "done", "when", "note", "limit", "tags",
                                              "marks"}));
    EXPECT_EQ(j["marks"], Json::array({"a=1", "b=2"}));
    EXPECT_EQ(JsonRecord::read<Sample>(j, sampleFields), full());

    Sample bare = full();
    bare.note.reset();
    bare.limit.reset();
    const Json b = written(bare);
    EXPECT_FALSE(b.contains("note"));
    EXPECT_FALSE(b.contains("limit"));
    EXPECT_EQ(JsonRecord::read<Sample>(b, sampleFields), bare);
}

TEST(JsonRecord, OptionalKeysMayBeMissingOrNullAndUnknownKeysAreIgnored) {
    Json j = written(full());
    j.erase("note");
    j["limit"] = nullptr;
    j["later"] = "a key from a newer writer";
    const Sample s = JsonRecord::read<Sample>(j, sampleFields);
    EXPECT_EQ(s.note, std::nullopt);
    EXPECT_EQ(s.limit, std::nullopt);
}

TEST(JsonRecord, ReadingRefusesEveryValueOfTheWrongFormInsteadOfGuessing) {
    const struct {
        const char* what;
        const char* key;
        std::optional<Json> value;  // none: the key is removed
    } cases[] = {
        {"a required key missing", "name", std::nullopt},
        {"a required key null", "size", Json(nullptr)},
        {"text given as a number", "name", Json(5)},
        {"a whole number given as a fraction", "size", Json(1.5)},
        {"a whole number given as text", "size", Json("1")},
        {"a whole number beyond its member", "count", Json(int64_t(1) << 40)},
        {"a negative number for an unsigned member", "inode", Json(-1)},
        {"a Boolean given as a number", "done", Json(1)},
        {"a date given as text", "when", Json("2024-01-01")},
        {"an optional text of the wrong type", "note", Json(3)},
        {"an optional whole number given as a fraction", "limit", Json(2.5)},
        {"a list given as text", "tags", Json("x")},
        {"a value its own reader refuses", "marks", Json::array({"a"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json j = written(full());
        if (c.value) j[c.key] = *c.value;
        else j.erase(c.key);
        EXPECT_THROW(JsonRecord::read<Sample>(j, sampleFields), nlohmann::json::exception);
    }
    EXPECT_THROW(JsonRecord::read<Sample>(Json::array(), sampleFields), nlohmann::json::exception);
}
