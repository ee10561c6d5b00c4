/*
 * Checks how the model's JSON becomes BriefBoxes and Lines, and the schemas that describe that
 * JSON. The two sides have to agree: reading refuses a record that lacks or mistypes a property,
 * and the schema requires exactly the properties it defines. The tests start from a valid empty
 * record and then fill or damage a copy.
 */
#include "WendleWriting/WriterRecords.h"

#include <gtest/gtest.h>

using namespace wendle::WriterRecords;

namespace {

// The smallest record that can be read: three texts and eight lists, all eleven present though
// empty. Tone is a list here even though the table shows it as one entry.
Json emptyBriefBoxes() {
    Json v = Json::object();
    for (const char* text : {"goal", "idea", "approach"}) v[text] = "";
    for (const char* list : {"deliverables", "wants", "locations", "shootDays", "tone", "talent", "kit", "nextSteps"})
        v[list] = Json::array();
    return v;
}

TEST(WriterRecordsTest, TheBoxTableHasElevenKeysInOrderWithTheToneAsOneEntry) {
    const BriefBoxes empty = BriefBoxes::fromJson(emptyBriefBoxes());
    const auto table = empty.table();
    // Two keys differ from the record's property names: "locations" becomes "location" and
    // "shootDays" becomes "days".
    const QStringList keys{"goal", "deliverables", "wants", "location", "days", "tone",
                           "talent", "kit", "idea", "approach", "nextSteps"};
    ASSERT_EQ(table.size(), static_cast<std::size_t>(keys.size()));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].first, keys[static_cast<qsizetype>(i)]);
        // An empty one-entry box still has one blank string, while an empty list box has no
        // entries at all.
        const bool oneEntry = QStringList{"goal", "tone", "idea", "approach"}.contains(table[i].first);
        EXPECT_EQ(table[i].second, oneEntry ? QStringList{QString()} : QStringList{}) << table[i].first.toStdString();
    }

    Json toned = emptyBriefBoxes();
    toned["tone"] = Json::array({"warm", "quiet", "honest"});
    toned["locations"] = Json::array({"Pier"});
    const auto withTone = BriefBoxes::fromJson(toned).table();
    // Index 5 is tone, its three words joined into a single entry; index 3 is location, which
    // stays a list.
    EXPECT_EQ(withTone[5].second, QStringList{QStringLiteral("warm \u00B7 quiet \u00B7 honest")});
    EXPECT_EQ(withTone[3].second, QStringList{QStringLiteral("Pier")});
}

TEST(WriterRecordsTest, ARecordLackingOrMistypingAPropertyIsNotRead) {
    Json lacking = emptyBriefBoxes();
    lacking.erase("nextSteps");
    Json mistyped = emptyBriefBoxes();
    mistyped["kit"] = "a coat";
    Json nullText = emptyBriefBoxes();
    nullText["idea"] = nullptr;
    // A null text is refused just as a missing one is, and an array in place of the object is a
    // failed read, not an exception.
    for (const Json& bad : {lacking, mistyped, nullText, Json::array()}) {
        const auto read = JsonKit::read<BriefBoxes>(bad);
        EXPECT_FALSE(read.ok()) << bad.dump();
    }
    EXPECT_FALSE(JsonKit::readText<Lines>(R"({"lines":[1]})").ok());
    EXPECT_FALSE(JsonKit::readText<Lines>(R"({"items":[]})").ok());
    const auto lines = JsonKit::readText<Lines>(R"({"lines":["a","b"]})");
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines->lines, (std::vector<QString>{"a", "b"}));
}

TEST(WriterRecordsTest, EachSchemaRequiresExactlyItsPropertiesInOrder) {
    const Json schema = BriefBoxes::schema();
    std::vector<std::string> order;
    for (const auto& [name, property] : schema["properties"].items()) {
        order.push_back(name);
        EXPECT_TRUE(property["description"].is_string()) << name;
        EXPECT_EQ(property.size(), property["type"] == "array" ? 3u : 2u) << name;  // no guides
    }
    // The names were gathered by walking the properties, so this holds only while Json keeps keys
    // as inserted. With sorted keys "approach" would come first, not "goal".
    EXPECT_EQ(Json(order), schema["required"]);
    EXPECT_EQ(order.size(), 11u);
    EXPECT_EQ(schema["additionalProperties"], false);
    EXPECT_EQ(Lines::schema()["required"], Json::array({"lines"}));
}

}  // namespace
